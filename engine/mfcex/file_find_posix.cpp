// CFileFindW on opendir/readdir: the pattern's folder is listed and its final component
// is matched against each name.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "engine/mfcex/file_find.h"
#include "engine/mfcex/posix_support.h"
#include "platform/os_error.h"
#include "platform/posix_errors.h"
#include "platform/utf.h"

namespace SLTDLibV2::MFCEx {
namespace {

using namespace PosixSupport;

bool IsMatchAll(std::u16string_view pattern) { return pattern == u"*" || pattern == u"*.*"; }

// '*' matches any run of characters, '?' any one; everything else matches itself.
bool Matches(std::u16string_view name, std::u16string_view pattern) {
    size_t n = 0, p = 0;
    size_t starP = std::u16string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::u16string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*') ++p;
    return p == pattern.size();
}

}  // namespace

class CFileFindW::Search {
public:
    Search(DIR* dir, std::u16string pattern) : m_dir(dir), m_pattern(std::move(pattern)) {}
    ~Search() { closedir(m_dir); }

    DIR* m_dir;
    std::u16string m_pattern;  // the final component of the search pattern
};

void CFileFindW::SearchCloser::operator()(Search* search) const { delete search; }

uint32_t CFileFindW::StartSearch(const std::u16string& pattern, SearchPtr& search, Item& first, std::u16string& root) {
    const auto full = FullPath(pattern);
    if (!full) return Platform::FailWithOsError(Platform::WinError::kInvalidName);
    const size_t slash = full->rfind(u'/');
    root = full->substr(0, slash);
    std::u16string namePattern = full->substr(slash + 1);
    if (namePattern.empty()) return Platform::FailWithOsError(Platform::WinError::kFileNotFound);

    const auto folder = NativePath(root.empty() ? std::u16string(u"/") : root);
    if (!folder) return Platform::FailWithOsError(Platform::WinError::kInvalidName);
    DIR* dir = opendir(folder->c_str());
    if (dir == nullptr) {
        // The folder itself is what is missing: Windows says "path not found".
        return Platform::FailWithOsError(errno == ENOENT ? Platform::WinError::kPathNotFound : Platform::FailWithErrnoForPath(errno, *folder));
    }
    search.reset(new Search(dir, std::move(namePattern)));
    const uint32_t error = NextItem(*search, first);
    if (error == Platform::WinError::kNoMoreFiles) return Platform::FailWithOsError(Platform::WinError::kFileNotFound);
    return error;
}

uint32_t CFileFindW::NextItem(Search& search, Item& item) {
    const bool matchAll = IsMatchAll(search.m_pattern);
    for (;;) {
        errno = 0;
        const dirent* entry = readdir(search.m_dir);
        if (entry == nullptr) {
            return errno != 0 ? Platform::FailWithOsError(Platform::WindowsErrorFromErrno(errno)) : Platform::FailWithOsError(Platform::WinError::kNoMoreFiles);
        }
        auto name = Platform::Utf8ToUtf16(entry->d_name);
        if (!name) {
            // A name that is not UTF-8 cannot be named to the engine. Ending the listing
            // with an error beats leaving the item out silently.
            if (matchAll) return Platform::FailWithOsError(Platform::WinError::kInvalidName);
            continue;
        }
        if (!matchAll && !Matches(*name, search.m_pattern)) continue;

        struct statx st {};
        if (const int error = ExamineItem(dirfd(search.m_dir), entry->d_name, st, item.kind)) {
            // Gone since it was listed: leave it out. Any other failure (a folder that may
            // be listed but not entered) ends the listing, so no item is dropped unnoticed.
            if (error == ENOENT) continue;
            return Platform::FailWithOsError(Platform::WindowsErrorFromErrno(error));
        }
        item.name = std::move(*name);
        item.data = AttributeDataFromStat(st, item.name);
        item.permissions = PermissionsFromStat(st);
        item.identity = IdentityFromStat(st);
        return 0;
    }
}

}  // namespace SLTDLibV2::MFCEx
