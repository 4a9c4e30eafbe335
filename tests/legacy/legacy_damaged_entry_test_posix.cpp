// Entries whose stored bytes are gone when they are restored: the container is cut short
// while the job runs (POSIX lets a file open for reading be shortened). Each is reported
// (notification 17); the answer lets the job go on without it or fails the job naming it.
#include <gtest/gtest.h>

#include "legacy/legacy_engine_api.h"
#include "legacy_fixture.h"
#include "legacy_recorder.h"

namespace {

using namespace LegacyTest;

struct CutCase {
    const char* label;
    intptr_t answer;
    int32_t kind, code;
    const char* text;  // the result text; null for the container's path
    std::vector<std::string> reported;  // entry paths of notification 17
};

TEST(LegacyDamagedEntry, EntriesCutOffWhileRestoringAreReportedAndTheAnswerDecides) {
    TempFolder folder;
    const Name container = folder.Join(Ascii("box.lock"));
    const Name out = folder.Join(Ascii("out"));
    for (const char* name : {"a.txt", "b.bin", "c.txt"}) {
        WriteFile(folder.Join(Ascii(name)), std::string(name) == "b.bin" ? Pattern(50000, 2) : std::string(name));
    }
    {
        const std::string command = "A -ppw " + Quoted(container.ansi) + " " + Quoted(folder.Join(Ascii("a.txt")).ansi) +
                                    " " + Quoted(folder.Join(Ascii("b.bin")).ansi) + " " +
                                    Quoted(folder.Join(Ascii("c.txt")).ansi);
        ASSERT_EQ(SLTDLibV1::RunJob(command.c_str()), 0);
    }
    const std::string whole = ReadFile(container);
    // The contents follow the index in entry order: this takes the end of b.bin and all of c.txt.
    const size_t cut = whole.size() - 20000;

    const CutCase cases[] = {
        {"fail", 0, 1, 10, "b.bin", {"b.bin"}},
        {"go_on", 1, 0, 0, "", {"b.bin", "c.txt"}},
        {"cancel", -1, 1, 12, nullptr, {"b.bin"}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.label);
        WriteFile(container, whole);
        std::filesystem::remove_all(FsPath(out));
        LegacyRecorder recorder;
        recorder.answers[SLTDLibV1::LegacyNotify::kDamagedEntry] = c.answer;
        recorder.during[SLTDLibV1::LegacyNotify::kEntryBegin] = [&] {
            if (std::filesystem::file_size(FsPath(container)) != cut) std::filesystem::resize_file(FsPath(container), cut);
        };
        const std::string command = "E -ppw -ao1 -edo0 -edir" + Quoted(out.ansi) + " " + Quoted(container.ansi);
        SLTDLibV1::RunJob(command.c_str());
        EXPECT_EQ(GetLast(), (LastResult{c.kind, c.code, c.text != nullptr ? c.text : container.ansi}));
        std::vector<std::string> reported;
        for (const Seen& s : recorder.OfType(SLTDLibV1::LegacyNotify::kDamagedEntry)) reported.push_back(s.itemPath);
        EXPECT_EQ(reported, c.reported);
        // Only the whole file is restored: no damaged entry leaves a file behind.
        EXPECT_EQ(Listing(out), std::vector<std::u16string>{u"a.txt"});
        EXPECT_EQ(ReadFile(folder.Join(Ascii("out/a.txt"))), "a.txt");
    }
}

}  // namespace
