// The Windows side of the 8-bit file services: the two finders, drive roots and short names.
#include <windows.h>
// <windows.h> names FindNextFile as a macro for its own FindNextFileW; lifted before our
// headers so that our member of that name keeps it in this file.
#undef FindNextFile

#include <gtest/gtest.h>

#include "legacy/ansi_file.h"
#include "legacy/ansi_file_find.h"
#include "legacy/legacy_engine_api.h"
#include "legacy_container_oracle.h"
#include "legacy_fixture.h"
#include "legacy_recorder.h"

namespace {

using namespace LegacyTest;
using namespace SLTDLibV1;

// FindNextFile must be called before each read. Its false result still leaves the last entry
// readable, so the loop reads that entry before stopping. After a complete listing the finder's
// end error is 18, and "." and ".." are skipped.
std::vector<std::string> List(FinderKind kind, const std::string& folder) {
    CAnsiFileFind find(kind);
    std::vector<std::string> names;
    bool more = find.FindFile(folder + "\\*");
    while (more) {
        more = find.FindNextFile();
        if (!find.IsDots()) names.push_back(find.GetFileName());
    }
    EXPECT_EQ(find.GetEndError(), 18u);
    std::sort(names.begin(), names.end());
    return names;
}

// On this system family SystemFinderKind picks the wide finder.
TEST(AnsiFileWindows, TheNtFamilyUsesTheWideFinder) { EXPECT_EQ(SystemFinderKind(), FinderKind::Wide); }

TEST(AnsiFileWindows, BothFindersListCodePageNamesAlike) {
    TempFolder folder;
    for (const Name& name : {kHyou + Ascii(".txt"), kSo, kAngou, Ascii("plain")}) WriteFile(folder.Join(name), "x");
    // Sorted by byte value, so the ASCII name comes before the double-byte ones.
    const std::vector<std::string> expected = {"plain", "\x83\x5C", "\x88\xC3\x8D\x86", "\x95\x5C.txt"};
    EXPECT_EQ(List(FinderKind::Wide, folder.Path().ansi), expected);
    EXPECT_EQ(List(FinderKind::Narrow, folder.Path().ansi), expected);
}

TEST(AnsiFileWindows, TheWideFinderMarksNamesOutsideTheCodePage) {
    TempFolder folder;
    // The name holds a character with no code page 932 form, and the wide finder lists it with '?'
    // in its place.
    WriteFile(folder.Join({"", u"caf\u00E9"}), "x");
    EXPECT_EQ(List(FinderKind::Wide, folder.Path().ansi), std::vector<std::string>{"caf?"});
}

TEST(AnsiFileWindows, ADriveRootIsNeverCreated) {
    // A drive root always exists, so CreateAnsiFolder returns without throwing.
    EXPECT_NO_THROW(CreateAnsiFolder("C:\\"));
}

// The job is given the short path, but the record must store the file's long name. The assert
// stops the test where the volume keeps no short names.
TEST(AnsiFileWindows, AShortPathIsStoredUnderItsLongName) {
    TempFolder folder;
    const Name file = folder.Join(Ascii("a rather long file name.text"));
    WriteFile(file, "contents");
    char shortPath[MAX_PATH] = {};
    const DWORD length = GetShortPathNameA(file.ansi.c_str(), shortPath, MAX_PATH);
    ASSERT_GT(length, 0u);
    ASSERT_NE(std::string(shortPath), file.ansi) << "the file system keeps no short names";

    const Name container = folder.Join(Ascii("c.lock"));
    const std::string command = "A -p\"pw\" " + Quoted(container.ansi) + " " + Quoted(shortPath);
    ASSERT_EQ(SLTDLibV1::RunJob(command.c_str()), 0) << GetLast();
    const ParsedContainer parsed = ParseContainer(ReadBytes(container), "pw");
    ASSERT_EQ(parsed.records.size(), 1u);
    EXPECT_EQ(parsed.records[0].name, "a rather long file name.text");
}

}  // namespace
