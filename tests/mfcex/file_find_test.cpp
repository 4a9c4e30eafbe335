/*
 * Exercises CFileFindW, the wildcard folder search, against a temporary folder that holds files
 * with Japanese and surrogate-pair names plus one subfolder. A search starts with FindFile and
 * then calls FindNextFile repeatedly, reading the current item's name, path, kind and attributes
 * after each step. GetEndError and the platform's last OS error report why the walk stopped, and
 * GetRoot gives the folder that was searched.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/mfcex/file_find.h"
#include "engine/mfcex/file_system.h"
#include "platform/os_error.h"
#include "support/temp_folder.h"

namespace {

using SLTDLibV2::MFCEx::CFileFindW;
using TestSupport::TempFolder;
namespace WinError = Platform::WinError;

// U+20BB7 (outside the basic plane: a surrogate pair in UTF-16).
const std::u16string kNonBmpName = u"\U00020BB7野家.dat";

// A fixture folder: three files (Japanese and non-BMP names among them) and a subfolder.
struct Fixture {
    TempFolder folder;
    // Builds the content: a three-byte file, a five-byte file with a Japanese name, an empty file
    // under kNonBmpName and an empty subfolder.
    Fixture() {
        TestSupport::WriteFileBytes(folder.Join(u"plain.txt"), "abc");
        TestSupport::WriteFileBytes(folder.Join(u"日本語.txt"), "12345");
        TestSupport::WriteFileBytes(folder.Join(kNonBmpName), "");
        SLTDLibV2::MFCEx::CreateFolder(folder.Join(u"サブ"));
    }
};

struct Listing {
    std::map<std::u16string, bool> items;  // name -> is a folder, dots left out
    int dots = 0;
    // The search's end error, read once the loop has stopped; kNoMoreFiles means the walk finished
    // normally.
    uint32_t endError = 0;
};

// Lists a pattern the way the engine walks folders, checking each item's path on the way.
Listing List(CFileFindW& find, const std::u16string& pattern, const std::u16string& folder) {
    Listing listing;
    // FindFile only starts the search; the loop relies on no item being current until the first
    // FindNextFile.
    bool more = find.FindFile(pattern);
    EXPECT_TRUE(more) << "nothing found";
    while (more) {
        // FindNextFile makes the next item current and returns false when that item was the last
        // one, so the body still handles the final item before the loop ends.
        more = find.FindNextFile();
        // The '.' and '..' entries are counted but not recorded. A whole-folder wildcard expects
        // exactly two of them, and a narrower pattern expects none.
        if (find.IsDots()) {
            EXPECT_TRUE(find.IsDirectory());
            ++listing.dots;
            continue;
        }
        // Each item's path must be the listed folder, one separator, then the name.
        EXPECT_EQ(find.GetFilePath(), folder + Platform::kPathSeparator + find.GetFileName());
        // emplace reports false for a name that is already present, so an item listed twice fails
        // here instead of being merged silently.
        EXPECT_TRUE(listing.items.emplace(find.GetFileName(), find.IsDirectory()).second) << "listed twice";
    }
    listing.endError = find.GetEndError();
    return listing;
}

TEST(FileFindW, ListsAFolderWithUnicodeNames) {
    Fixture fixture;
    const std::map<std::u16string, bool> everything = {
        {u"plain.txt", false}, {u"日本語.txt", false}, {kNonBmpName, false}, {u"サブ", true}};
    // '*.*' must match everything '*' does, including the subfolder name that has no dot, as
    // Windows wildcards do.
    for (const std::u16string& wildcard : {std::u16string(u"*"), std::u16string(u"*.*")}) {
        CFileFindW find;
        const Listing listing = List(find, fixture.folder.Join(wildcard), fixture.folder.Path());
        EXPECT_EQ(listing.items, everything);
        EXPECT_EQ(listing.dots, 2);
        EXPECT_EQ(listing.endError, WinError::kNoMoreFiles);
        // The end error is also left as the thread's last OS error, which callers may read instead
        // of GetEndError.
        EXPECT_EQ(Platform::LastOsError(), WinError::kNoMoreFiles);
        EXPECT_EQ(find.GetRoot(), fixture.folder.Path());
    }
}

TEST(FileFindW, PatternsSelectNames) {
    Fixture fixture;
    struct Case {
        std::u16string pattern;
        std::set<std::u16string> names;
    };
    // '?' matches exactly one character and '*' matches any run of characters, including the two
    // UTF-16 units of the surrogate pair in kNonBmpName. None of these patterns matches the dot
    // entries.
    const Case cases[] = {
        {u"日本語.txt", {u"日本語.txt"}},
        {u"*.txt", {u"plain.txt", u"日本語.txt"}},
        {u"?lain.*", {u"plain.txt"}},
        {u"*野家*", {kNonBmpName}},
    };
    for (const Case& c : cases) {
        CFileFindW find;
        const Listing listing = List(find, fixture.folder.Join(c.pattern), fixture.folder.Path());
        std::set<std::u16string> names;
        for (const auto& [name, isFolder] : listing.items) names.insert(name);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(listing.dots, 0);
        EXPECT_EQ(listing.endError, WinError::kNoMoreFiles);
    }
}

TEST(FileFindW, ItemAttributesComeWithTheListing) {
    Fixture fixture;
    CFileFindW find;
    ASSERT_TRUE(find.FindFile(fixture.folder.Join(u"日本語.txt")));
    EXPECT_FALSE(find.FindNextFile());  // the only item, made current
    EXPECT_EQ(find.GetFileName(), u"日本語.txt");
    // The length is 5 because the fixture wrote five bytes to this file.
    EXPECT_EQ(find.GetLength(), 5u);
    EXPECT_FALSE(find.IsDirectory());
    EXPECT_FALSE(find.IsReadOnly());
    EXPECT_TRUE(find.IsArchived());
    EXPECT_EQ(find.GetAttributeData(), SLTDLibV2::MFCEx::GetAttributeData(fixture.folder.Join(u"日本語.txt")));
    find.Close();
    // After Close the current item's data is gone, so the name reads as empty.
    EXPECT_TRUE(find.GetFileName().empty());
}

TEST(FileFindW, FailuresTellMissingNameFromMissingFolder) {
    Fixture fixture;
    struct Case {
        std::u16string pattern;
        uint32_t error;
    };
    // A missing final name, or a pattern with no match, gives kFileNotFound. A missing folder in
    // front of the wildcard gives kPathNotFound.
    const Case cases[] = {
        {fixture.folder.Join(u"ない.txt"), WinError::kFileNotFound},
        {fixture.folder.Join(u"*.none"), WinError::kFileNotFound},
        {fixture.folder.Join(u"ない") + Platform::kPathSeparator + u"*", WinError::kPathNotFound},
    };
    for (const Case& c : cases) {
        CFileFindW find;
        // The last error is cleared first, so that the check below proves FindFile itself set it.
        Platform::SetLastOsError(0);
        EXPECT_FALSE(find.FindFile(c.pattern));
        EXPECT_EQ(find.GetEndError(), c.error);
        EXPECT_EQ(Platform::LastOsError(), c.error);
        // Once FindFile has failed, FindNextFile keeps returning false.
        EXPECT_FALSE(find.FindNextFile());
    }
}

TEST(FileFindW, NullPatternListsTheCurrentFolder) {
    Fixture fixture;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(fixture.folder.Path()));
    CFileFindW find;
    std::set<std::u16string> names;
    std::u16string root;
    // FindFile with no argument searches the current folder, which is why the test switches into
    // the fixture folder and restores the old one afterwards.
    bool more = find.FindFile();
    while (more) {
        more = find.FindNextFile();
        if (!find.IsDots()) names.insert(find.GetFileName());
    }
    // The names and the root are captured while the fixture folder is current; the checks run only
    // after the old folder is restored.
    root = find.GetRoot();
    std::filesystem::current_path(before);
    EXPECT_EQ(names, (std::set<std::u16string>{u"plain.txt", u"日本語.txt", kNonBmpName, u"サブ"}));
    EXPECT_EQ(root, fixture.folder.Path());
}

}  // namespace
