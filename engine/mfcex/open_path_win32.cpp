// The path CFileW opens by on Windows: the full path name, adapted to volumes that do not
// keep case or cannot store Unicode names.
#include "engine/mfcex/file_exception.h"
#include "engine/mfcex/open_path.h"
#include "engine/mfcex/win32_support.h"
#include "platform/path_root.h"
#include "platform/path_separator.h"
#include "platform/tick_count.h"

namespace SLTDLibV2::MFCEx {
namespace {

using namespace Win32Support;

// Full paths of this many characters or more are not opened.
constexpr size_t kMaxFullPath = MAX_PATH;

// Root folder of a full path ("C:\", "\\server\share\"), empty when there is none.
std::u16string VolumeRoot(const std::u16string& full) {
    std::u16string root(Platform::PathRoot(full));
    if (!root.empty() && !Platform::IsPathSeparator(root.back())) root += u'\\';
    return root;
}

// How long a volume's flags are reused before the volume is asked again.
constexpr uint32_t kVolumeFlagsLifetimeMs = 2000;

// The file-system flags of the volume at root. A job opens thousands of files on one volume
// and asking the volume is a round trip to its driver, so each thread keeps the last answer
// for a short while (short, so that a drive swapped later is asked anew).
bool VolumeFlags(const std::u16string& root, DWORD& fsFlags) {
    struct LastAnswer {
        std::u16string root;
        DWORD flags = 0;
        uint32_t askedAt = 0;
    };
    thread_local LastAnswer last;
    const uint32_t now = Platform::TickCount();
    if (!last.root.empty() && last.root == root && now - last.askedAt < kVolumeFlagsLifetimeMs) {
        fsFlags = last.flags;
        return true;
    }
    if (!GetVolumeInformationW(Wide(root), nullptr, 0, nullptr, nullptr, &fsFlags, nullptr, 0)) return false;
    last = {root, fsFlags, now};
    return true;
}

// Adapts a full path to volumes that do not keep case (upper case) or cannot store
// Unicode names (the final component becomes the name the file system reports).
void AdaptToVolume(std::u16string& full) {
    const std::u16string root = VolumeRoot(full);
    DWORD fsFlags = 0;
    if (root.empty() || !VolumeFlags(root, fsFlags)) return;
    if ((fsFlags & FILE_CASE_PRESERVED_NAMES) == 0) {
        std::wstring upper(full.size(), L'\0');
        if (LCMapStringW(LOCALE_INVARIANT, LCMAP_UPPERCASE, Wide(full), static_cast<int>(full.size()), upper.data(),
                         static_cast<int>(upper.size())) == static_cast<int>(full.size())) {
            full = FromWide(upper.data(), upper.size());
        }
    }
    if ((fsFlags & FILE_UNICODE_ON_DISK) == 0) {
        WIN32_FIND_DATAW found{};
        const HANDLE find = FindFirstFileW(Wide(full), &found);
        if (find != INVALID_HANDLE_VALUE) {
            FindClose(find);
            size_t cut = full.size();
            while (cut > 0 && !Platform::IsPathSeparator(full[cut - 1])) --cut;
            full = full.substr(0, cut) + FromWide(found.cFileName);
        }
    }
}

}  // namespace

uint32_t OpenPath(const std::u16string& path, std::u16string& full) {
    if (const uint32_t error = FullPathName(path, full)) return error;
    if (full.size() >= kMaxFullPath) return static_cast<uint32_t>(CFileExceptionW::kNoOsError);
    AdaptToVolume(full);
    return 0;
}

}  // namespace SLTDLibV2::MFCEx
