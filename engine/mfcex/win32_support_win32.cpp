#include "engine/mfcex/win32_support.h"

#include "platform/os_error.h"

namespace SLTDLibV2::MFCEx::Win32Support {

uint32_t FullPathName(const std::u16string& path, std::u16string& full) {
    // The needed size can change between the two calls if the current folder does; retry then.
    std::wstring buffer;
    for (;;) {
        const DWORD needed = GetFullPathNameW(Wide(path), static_cast<DWORD>(buffer.size()), buffer.data(), nullptr);
        if (needed == 0) return Platform::LastOsFailure();
        if (needed < buffer.size()) {
            full = FromWide(buffer.data(), needed);
            return 0;
        }
        buffer.assign(needed + 1, L'\0');
    }
}

}  // namespace SLTDLibV2::MFCEx::Win32Support
