// CFileFindW on FindFirstFileW/FindNextFileW.
#include <windows.h>
// <windows.h> names FindNextFile as a macro for its own FindNextFileW; lifted before our
// headers so that our member of that name keeps it in this file.
#undef FindNextFile

#include "engine/mfcex/file_find.h"
#include "engine/mfcex/win32_support.h"
#include "platform/os_error.h"
#include "platform/path_separator.h"

namespace SLTDLibV2::MFCEx {
namespace {

using namespace Win32Support;

// Builds an Item from one find record. The size fields are filled only for non-folders, so a
// folder keeps the size a fresh Item starts with, and the kind is derived from the copied
// attributes.
CFileFindW::Item ItemFrom(const WIN32_FIND_DATAW& found) {
    CFileFindW::Item item;
    item.name = FromWide(found.cFileName);
    item.data.attributes = found.dwFileAttributes;
    item.data.creation = FromFiletime(found.ftCreationTime);
    item.data.lastAccess = FromFiletime(found.ftLastAccessTime);
    item.data.lastWrite = FromFiletime(found.ftLastWriteTime);
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        item.data.sizeHigh = found.nFileSizeHigh;
        item.data.sizeLow = found.nFileSizeLow;
    }
    item.kind = KindFromAttributes(item.data);
    return item;
}

}  // namespace

// Owns the find handle: destroying a Search closes it with FindClose, and SearchCloser deletes it,
// so the handle lives exactly as long as the SearchPtr that StartSearch fills.
class CFileFindW::Search {
public:
    explicit Search(HANDLE handle) : m_handle(handle) {}
    ~Search() { FindClose(m_handle); }

    HANDLE m_handle;
};

void CFileFindW::SearchCloser::operator()(Search* search) const { delete search; }

uint32_t CFileFindW::StartSearch(const std::u16string& pattern, SearchPtr& search, Item& first, std::u16string& root) {
    if (pattern.size() >= MAX_PATH) {
        SetLastError(Platform::WinError::kBadArguments);
        return Platform::WinError::kBadArguments;
    }
    std::u16string full;
    if (const uint32_t error = FullPathName(pattern, full)) return error;
    // Walks back to just after the last separator; the root is everything before that separator,
    // e.g. "C:\data\*.txt" stops with cut at 8 and gives root "C:\data"; with no separator cut
    // reaches 0 and root is empty.
    size_t cut = full.size();
    while (cut > 0 && !Platform::IsPathSeparator(full[cut - 1])) --cut;
    root = full.substr(0, cut == 0 ? 0 : cut - 1);

    WIN32_FIND_DATAW found{};
    // The pattern goes to FindFirstFileW as given, not its full form; the full form only serves to
    // derive root.
    const HANDLE handle = FindFirstFileW(Wide(pattern), &found);
    if (handle == INVALID_HANDLE_VALUE) return Platform::LastOsFailure();
    search.reset(new Search(handle));
    first = ItemFrom(found);
    return 0;
}

uint32_t CFileFindW::NextItem(Search& search, Item& item) {
    WIN32_FIND_DATAW found{};
    // The end of the listing is also a failure here and is returned as the last OS error; item is
    // left untouched whenever 0 is not returned.
    if (!FindNextFileW(search.m_handle, &found)) return Platform::LastOsFailure();
    item = ItemFrom(found);
    return 0;
}

}  // namespace SLTDLibV2::MFCEx
