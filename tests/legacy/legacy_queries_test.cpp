// The legacy engine's container queries, result texts and small entry points.
#include <gtest/gtest.h>

#include "legacy/ansi_file_find.h"
#include "legacy/legacy_engine_api.h"
#include "legacy_container_oracle.h"
#include "legacy_fixture.h"
#include "legacy_recorder.h"

namespace {

using namespace LegacyTest;
using namespace SLTDLibV1;

// The fixture matches the listing tests: a temporary folder per test, plus a helper that writes
// raw bytes into it.
class LegacyQueriesTest : public ::testing::Test {
protected:
    Name Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        const Name path = folder.Join(Ascii(name));
        WriteBytes(path, bytes);
        return path;
    }
    TempFolder folder;
};

// Probe returns 1 only for a container of the legacy version. OpenContainer accepts any file that
// starts with the magic, even one holding nothing else, and refuses a file without it, a folder or
// a missing path.
TEST_F(LegacyQueriesTest, ProbeAndOpenTellContainersApart) {
    LegacyBuilder legacy;
    legacy.entries = {Entry(1, 0, false, "f", "x")};
    LegacyBuilder current = legacy;
    current.version = 2;
    // The file holds only the magic bytes, so there is no version to read; probing reports code 2,
    // the same as another version.
    std::vector<uint8_t> shortFile(kMagic.begin(), kMagic.end());  // the magic, no version
    MakeFolder(folder.Join(Ascii("dir.lock")));
    const struct {
        std::string what;
        Name path;
        int32_t probe;
        LastResult probeResult;
        bool opens;
    } cases[] = {
        {"legacy", Write("l.lock", legacy.Build()), 1, {0, 0, ""}, true},
        {"another version", Write("c.lock", current.Build()), 0, {1, 2, ""}, true},
        {"no magic", Write("t.txt", std::vector<uint8_t>(40, 'x')), 0, {1, 1, ""}, false},
        {"the magic alone", Write("s.lock", shortFile), 0, {1, 2, ""}, true},
        {"a folder", folder.Join(Ascii("dir.lock")), 0, {1, 1, ""}, false},
        {"nothing there", folder.Join(Ascii("none.lock")), 0, {2, 2, ""}, false},
    };
    for (const auto& c : cases) {
        LastResult expected = c.probeResult;
        // Only a failed probe stores a text, and that text is the probed path.
        if (expected.kind != 0) expected.text = c.path.ansi;
        EXPECT_EQ(ProbeContainer(c.path.ansi.c_str()), c.probe) << c.what;
        EXPECT_EQ(GetLast(), expected) << c.what;

        LegacyContainerHandle handle = OpenContainer(c.path.ansi.c_str());
        EXPECT_EQ(handle != nullptr, c.opens) << c.what;
        if (handle != nullptr) {
            EXPECT_EQ(GetLast(), LastResult{}) << c.what;
            // Closing a real handle returns 0; closing a null handle, checked below, returns -1.
            EXPECT_EQ(CloseContainer(handle), 0);
        } else {
            // Kind 2 appears only for the missing file; the other refusals to open are kind 1.
            EXPECT_EQ(GetLast().kind, c.what == "nothing there" ? 2 : 1) << c.what;
            EXPECT_EQ(GetLast().text, c.path.ansi) << c.what;
        }
    }
    EXPECT_EQ(CloseContainer(nullptr), -1);
}

TEST_F(LegacyQueriesTest, CipherCommentAndPasswordQueries) {
    LegacyBuilder good;
    good.password = "\x95\x5C-pw";
    good.comment = "\x83\x5C\x83\x5C memo";
    good.entries = {Entry(1, 0, false, "f", "x")};
    LegacyBuilder longKey = good;
    // A 32-byte key makes the cipher check fail with code 2, and the right password is then
    // refused with 6.
    longKey.keyLengthField = 32;
    LegacyBuilder noComment = good;
    noComment.comment.clear();
    LegacyBuilder otherVersion = good;
    otherVersion.version = 3;
    const struct {
        std::string what;
        LegacyBuilder builder;
        int32_t cipher;
        int32_t cipherCode;
        std::string comment;
        int32_t password;  // CheckPassword with the right password (the key length is the chunk's)
    } cases[] = {
        {"legacy", good, 1, 0, good.comment, 1},
        {"a 32-byte key", longKey, 0, 2, good.comment, 0},
        {"an empty comment", noComment, 1, 0, "", 1},
        {"another version", otherVersion, 0, 2, "", 0},
    };
    for (const auto& c : cases) {
        const Name path = Write("q.lock", c.builder.Build());
        LegacyContainerHandle handle = OpenContainer(path.ansi.c_str());
        ASSERT_NE(handle, nullptr) << c.what;

        EXPECT_EQ(CheckContainerCipher(handle), c.cipher) << c.what;
        EXPECT_EQ(GetLast(), (LastResult{c.cipherCode == 0 ? 0 : 1, c.cipherCode, c.cipherCode == 0 ? "" : path.ansi})) << c.what;

        // A null buffer asks for the size including the terminator. The comment here is 4
        // double-byte bytes, a blank and "memo", so 9 bytes plus 1 gives 10; an empty comment
        // returns 0.
        const uint32_t size = GetContainerComment(handle, nullptr, 0);
        EXPECT_EQ(size, c.comment.empty() ? 0u : c.comment.size() + 1) << c.what;
        if (size != 0) {
            std::string buffer(size, 'x');
            EXPECT_EQ(GetContainerComment(handle, buffer.data(), size), size);
            EXPECT_EQ(buffer, c.comment + '\0');
        }
        // Another version refuses password checks with 2; every other failed check here uses 6.
        const int32_t refusal = c.what == "another version" ? 2 : 6;
        EXPECT_EQ(CheckPassword(handle, "\x95\x5C-pw"), c.password) << c.what;
        EXPECT_EQ(GetLast(), (c.password == 1 ? LastResult{} : LastResult{1, refusal, path.ansi})) << c.what;
        // Changing the letter case fails even for the containers that accept the exact password.
        EXPECT_EQ(CheckPassword(handle, "\x95\x5C-PW"), 0) << c.what;
        EXPECT_EQ(GetLast(), (LastResult{1, refusal, path.ansi})) << c.what;
        EXPECT_EQ(CloseContainer(handle), 0);
    }
}

TEST_F(LegacyQueriesTest, TextsAreHandedOutInWholeCharactersWithinTheBuffer) {
    // The last result text of a failed probe is the path: one ending in two 表.
    const Name path = folder.Join(Ascii("n") + kHyou + kHyou);
    ASSERT_EQ(ProbeContainer(path.ansi.c_str()), 0);
    const std::string text = path.ansi;
    // Needed counts the terminator and is returned whatever the buffer size, as the loop checks.
    const uint32_t needed = static_cast<uint32_t>(text.size() + 1);
    EXPECT_EQ(GetLastResultText(nullptr, 0), needed);
    const struct {
        uint32_t size;
        std::string copied;
    } cases[] = {
        {needed, text},
        {needed + 5, text},
        {needed - 1, text.substr(0, text.size() - 2)},  // no room for the whole last 表
        {needed - 2, text.substr(0, text.size() - 2)},
        {needed - 3, text.substr(0, text.size() - 4)},
        {1, ""},
    };
    for (const auto& c : cases) {
        // Four guard bytes past the given size show that nothing is written beyond it.
        std::string buffer(c.size + 4, '#');
        EXPECT_EQ(GetLastResultText(buffer.data(), c.size), needed) << c.size;
        EXPECT_EQ(buffer.substr(0, c.copied.size()), c.copied) << c.size;
        // Every byte from the end of the copied text up to the given size is zero-filled.
        EXPECT_EQ(buffer.substr(c.copied.size(), c.size - c.copied.size()), std::string(c.size - c.copied.size(), '\0'));
        EXPECT_EQ(buffer.substr(c.size), "####") << c.size;
    }
    // Success leaves no text; a buffer is then left alone.
    LegacyBuilder b;
    // A builder with no entries still yields a legacy container, so the probe succeeds.
    const Name ok = Write("ok.lock", b.Build());
    ASSERT_EQ(ProbeContainer(ok.ansi.c_str()), 1);
    std::string untouched = "####";
    // With no stored text the call returns 0 and leaves the buffer unwritten.
    EXPECT_EQ(GetLastResultText(untouched.data(), 4), 0u);
    EXPECT_EQ(untouched, "####");
}

// After initialization the selected finder kind equals the system one. A null window is not
// accepted for notifications, clearing reports 1, and no job is running.
TEST(LegacyEngine, SmallEntryPoints) {
    EXPECT_EQ(EngineVersion(), 100);
    EngineInitialize();
    EXPECT_EQ(SelectedFinderKind(), SystemFinderKind());
    EXPECT_FALSE(SetNotifyWindow(nullptr, 0x8001));
    EXPECT_EQ(ClearNotifyWindow(), 1);
    EXPECT_FALSE(IsJobRunning());
}

}  // namespace
