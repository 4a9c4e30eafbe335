#include "settings/shell_win32.h"

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>


namespace ShellUtility {
namespace {

// COM for the calling thread, for the life of one call. A thread that already runs COM in
// another model keeps it, and is not uninitialised by us.
class ComScope {
public:
    ComScope() : m_result(CoInitialize(nullptr)) {}
    ~ComScope() {
        if (SUCCEEDED(m_result)) CoUninitialize();
    }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;

private:
    HRESULT m_result;
};

template <class Interface>
struct Released {
    Interface* p = nullptr;
    ~Released() {
        if (p) p->Release();
    }
};

}  // namespace

std::optional<std::u16string> ShortcutTarget(const std::u16string& linkPath) {
    ComScope com;
    Released<IShellLinkW> link;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                reinterpret_cast<void**>(&link.p))))
        return std::nullopt;
    Released<IPersistFile> file;
    if (FAILED(link.p->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file.p)))) return std::nullopt;
    if (FAILED(file.p->Load(reinterpret_cast<const wchar_t*>(linkPath.c_str()), STGM_READ))) return std::nullopt;
    wchar_t target[MAX_PATH] = {};
    if (FAILED(link.p->GetPath(target, MAX_PATH, nullptr, SLGP_UNCPRIORITY))) return std::nullopt;
    return std::u16string(reinterpret_cast<const char16_t*>(target));
}

}  // namespace ShellUtility
