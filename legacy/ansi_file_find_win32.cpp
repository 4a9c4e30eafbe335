/*
 * Provides the narrow backend over FindFirstFileA/FindNextFileA and chooses the finder by system
 * family. The backend reads one item ahead. FindFile fetches the first item into m_next, and each
 * FindNextFile moves it into m_current and fetches the one after it. Its return value therefore
 * tells whether another item is waiting, as the CAnsiFileFind protocol requires.
 */
#include <windows.h>
// <windows.h> names FindNextFile as a macro for its own FindNextFileW; lifted before our
// headers so that our member of that name keeps it in this file.
#undef FindNextFile

#include "legacy/ansi_file_find.h"
#include "platform/os_error.h"

namespace SLTDLibV1 {
namespace {

using SLTDLibV2::AttributeData;
using SLTDLibV2::FileTime;

FileTime ToFileTime(const FILETIME& time) { return {time.dwLowDateTime, time.dwHighDateTime}; }

struct NarrowItem {
    std::string name;
    AttributeData data;
};

NarrowItem ToItem(const WIN32_FIND_DATAA& found) {
    NarrowItem item;
    item.name = found.cFileName;
    item.data.attributes = found.dwFileAttributes;
    item.data.creation = ToFileTime(found.ftCreationTime);
    item.data.lastAccess = ToFileTime(found.ftLastAccessTime);
    item.data.lastWrite = ToFileTime(found.ftLastWriteTime);
    item.data.sizeHigh = found.nFileSizeHigh;
    item.data.sizeLow = found.nFileSizeLow;
    return item;
}

// FindFirstFileA / FindNextFileA: names as the system gives them in its ANSI code page.
class NarrowFindBackend final : public AnsiFindBackend {
public:
    ~NarrowFindBackend() override { Close(); }

    bool FindFile(const std::string& pattern) override {
        // Closes any earlier search first, so a reused backend never holds two find handles.
        Close();
        m_current = {};
        WIN32_FIND_DATAA found{};
        m_handle = FindFirstFileA(pattern.c_str(), &found);
        if (m_handle == INVALID_HANDLE_VALUE) {
            m_endError = GetLastError();
            return false;
        }
        m_next = ToItem(found);
        m_endError = 0;
        return true;
    }

    bool FindNextFile() override {
        // Once the listing has ended, the handle is closed. Further calls return false and leave
        // the last item current.
        if (m_handle == INVALID_HANDLE_VALUE) return false;
        m_current = std::move(m_next);
        WIN32_FIND_DATAA found{};
        if (FindNextFileA(m_handle, &found)) {
            m_next = ToItem(found);
            return true;
        }
        // The listing ends when FindNextFileA fails; the error, ERROR_NO_MORE_FILES when the
        // folder is simply exhausted, becomes GetEndError.
        m_endError = GetLastError();
        Close();
        // FindClose may change the thread's last error, so the listing's end error is put back for
        // callers that read the last error.
        Platform::SetLastOsError(m_endError);
        return false;
    }

    uint32_t GetEndError() const override { return m_endError; }
    const std::string& GetFileName() const override { return m_current.name; }
    const AttributeData& GetAttributeData() const override { return m_current.data; }

private:
    void Close() {
        if (m_handle != INVALID_HANDLE_VALUE) FindClose(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

    HANDLE m_handle = INVALID_HANDLE_VALUE;
    NarrowItem m_current;
    NarrowItem m_next;
    uint32_t m_endError = 0;
};

}  // namespace

FinderKind SystemFinderKind() {
    // The version query's platform id: 2 is the NT family.
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const BOOL known = GetVersionExW(&version);
#pragma GCC diagnostic pop
    // A failed version query is treated as the NT family, so the wide finder is chosen.
    return (!known || version.dwPlatformId == VER_PLATFORM_WIN32_NT) ? FinderKind::Wide : FinderKind::Narrow;
}

std::unique_ptr<AnsiFindBackend> MakeNarrowFindBackend() { return std::make_unique<NarrowFindBackend>(); }

}  // namespace SLTDLibV1
