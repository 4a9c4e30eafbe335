// Containers assembled by the tests' own builder: valid variations restore, damaged and
// hostile ones are refused as the format error before anything is created.
#include <gtest/gtest.h>

#include <functional>

#include "engine/entry_name.h"
#include "legacy/legacy_container_listing.h"
#include "legacy/legacy_engine_api.h"
#include "legacy_container_oracle.h"
#include "legacy_fixture.h"
#include "legacy_recorder.h"

namespace {

using namespace LegacyTest;

// A folder "表" holding "ソ.txt", and a top-level file: restorable as built.
LegacyBuilder BaseContainer() {
    // No password is set, so the builder's default is used; Extract's default of "pass" has to
    // match it for the restore cases to succeed.
    LegacyBuilder b;
    b.comment = "memo";
    // Indices 2 and 3 are "top.bin" and "empty", the entries that the hostile and name cases edit.
    b.entries = {
        Entry(1, 0, true, "\x95\x5C"),
        Entry(2, 1, false, "\x83\x5C.txt", Pattern(40, 2)),
        Entry(3, 0, false, "top.bin", Pattern(20000, 3)),
        Entry(4, 0, false, "empty"),
    };
    return b;
}

class LegacyReaderTest : public ::testing::Test {
protected:
    // Each call rewrites c.lock and makes sure the output folder exists, so one fixture can run
    // many cases in turn. -ao1 and -edo0 clear the ask and folder flags, as the command tests
    // show. The result is RunJob's return value.
    int32_t Extract(const std::vector<uint8_t>& container, const std::string& password = "pass") {
        WriteBytes(folder.Join(Ascii("c.lock")), container);
        MakeFolder(Out());
        const std::string command = "E -p" + Quoted(password) + " -edir" + Quoted(Out().ansi) + " -ao1 -edo0 " +
                                    Quoted(folder.Join(Ascii("c.lock")).ansi);
        return SLTDLibV1::RunJob(command.c_str());
    }
    Name Out() const { return folder.Join(Ascii("out")); }

    TempFolder folder;
};

TEST_F(LegacyReaderTest, RestoresWhatTheBuilderMakesOnEveryPlatform) {
    const struct {
        std::string what;
        std::function<void(LegacyBuilder&)> vary;
    } cases[] = {
        {"as built", [](LegacyBuilder&) {}},
        {"an unknown chunk between the cipher and entry chunks", [](LegacyBuilder& b) { b.chunksAfterCipher = {{0x77, {1, 2, 3}}}; }},
        {"bytes after the end chunk, before the data area", [](LegacyBuilder& b) { b.bytesAfterEnd = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 1}; }},
        {"a second entry chunk earlier that the last one overrides",
         [](LegacyBuilder& b) { b.chunksAfterCipher = {{0x12, std::vector<uint8_t>(48, 0x55)}}; }},
    };
    for (const auto& c : cases) {
        LegacyBuilder b = BaseContainer();
        c.vary(b);
        EXPECT_EQ(Extract(b.Build()), 0) << c.what << " " << GetLast();
        // The path inside the output folder is built from the Name forms of the double-byte names,
        // so both the ansi and wide spellings line up.
        const Name inner = folder.Join(Ascii("out" + AnsiSeparator()) + kHyou + Ascii(AnsiSeparator()) + kSo + Ascii(".txt"));
        EXPECT_EQ(ReadFile(inner), Pattern(40, 2)) << c.what;
        EXPECT_EQ(ReadFile(folder.Join(Ascii("out" + AnsiSeparator() + "top.bin"))), Pattern(20000, 3)) << c.what;
        EXPECT_TRUE(Exists(folder.Join(Ascii("out" + AnsiSeparator() + "empty")))) << c.what;
        // The restored names are the UTF-16 names of the stored code page 932 bytes.
        EXPECT_EQ(Listing(Out()), (std::vector<std::u16string>{u"empty", u"top.bin", u"\u8868"})) << c.what;
        // Removing the output folder lets the next case start empty; Extract creates it again.
        std::filesystem::remove_all(FsPath(Out()));
    }
}

TEST_F(LegacyReaderTest, RefusesDamagedAndHostileContainersBeforeCreatingAnything) {
    using Vary = std::function<void(LegacyBuilder&)>;
    using Cut = std::function<void(std::vector<uint8_t>&)>;
    const struct {
        std::string what;
        Vary vary;
        Cut cut;
    } cases[] = {
        {"another version", [](LegacyBuilder& b) { b.version = 2; }, nullptr},
        {"no cipher chunk", [](LegacyBuilder& b) { b.writeCipherChunk = false; }, nullptr},
        {"no entry chunk", [](LegacyBuilder& b) { b.writeEntryChunk = false; }, nullptr},
        {"a key length of 32", [](LegacyBuilder& b) { b.keyLengthField = 32; }, nullptr},
        {"a block length of 8", [](LegacyBuilder& b) { b.blockLengthField = 8; }, nullptr},
        {"another algorithm", [](LegacyBuilder& b) { b.algorithmField = 4; }, nullptr},
        {"a descriptor of 40 bytes", [](LegacyBuilder& b) { b.descriptorPayloadSize = 40; }, nullptr},
        {"a descriptor of 32 bytes", [](LegacyBuilder& b) { b.descriptorPayloadSize = 32; }, nullptr},
        {"a descriptor whose digest fails", [](LegacyBuilder& b) { b.corruptDescriptorDigest = true; }, nullptr},
        {"a data area beyond the file", [](LegacyBuilder& b) { b.dataAreaOffset = 1u << 30; }, nullptr},
        {"a data area longer than the file", [](LegacyBuilder& b) { b.dataAreaLength = 1u << 30; }, nullptr},
        {"an index longer than the data area", [](LegacyBuilder& b) { b.indexLength = 1u << 20; }, nullptr},
        {"an index length that splits a record", [](LegacyBuilder& b) { b.indexLength = 30; }, nullptr},
        {"a record size one too large", [](LegacyBuilder& b) { b.entries[2].recordSizeDelta = 1; }, nullptr},
        {"a record size one too small", [](LegacyBuilder& b) { b.entries[2].recordSizeDelta = -1; }, nullptr},
        {"a kind of 2", [](LegacyBuilder& b) { b.entries[2].kind = 2; }, nullptr},
        {"a repeated id", [](LegacyBuilder& b) { b.entries[3].id = 3; }, nullptr},
        {"descending ids", [](LegacyBuilder& b) { std::swap(b.entries[2].id, b.entries[3].id); }, nullptr},
        {"an unknown parent", [](LegacyBuilder& b) { b.entries[1].parentId = 9; }, nullptr},
        {"a file as parent", [](LegacyBuilder& b) { b.entries[3].parentId = 3; b.entries[3].id = 5; }, nullptr},
        {"its own parent", [](LegacyBuilder& b) { b.entries[0].parentId = 1; }, nullptr},
        {"a parent listed later", [](LegacyBuilder& b) { b.entries.push_back(Entry(5, 6, false, "x", "1")); b.entries.push_back(Entry(6, 0, true, "d")); }, nullptr},
        {"file bytes beyond the data area", [](LegacyBuilder& b) { b.entries[2].dataOffset = 1u << 20; }, nullptr},
        {"file bytes inside the index", [](LegacyBuilder& b) { b.entries[2].dataOffset = 140 + 4 + 16; }, nullptr},
        {"a chunk size below 6", nullptr, [](std::vector<uint8_t>& f) { f[20] = 5; f[21] = f[22] = f[23] = 0; }},
        {"a container cut inside the directory", nullptr, [](std::vector<uint8_t>& f) { f.erase(f.begin() + 60, f.end()); }},
        {"a container cut inside the last file", nullptr, [](std::vector<uint8_t>& f) { f.erase(f.end() - 100, f.end()); }},
        {"a header only", nullptr, [](std::vector<uint8_t>& f) { f.erase(f.begin() + 20, f.end()); }},
    };
    for (const auto& c : cases) {
        LegacyBuilder b = BaseContainer();
        // A case either edits the builder or cuts the built bytes, and an empty std::function
        // skips that step.
        if (c.vary) c.vary(b);
        std::vector<uint8_t> bytes = b.Build();
        // Cutting after building damages bytes that the builder's fields cannot describe, such as
        // a chunk size or the file length.
        if (c.cut) c.cut(bytes);
        // Every case is reported as code 10 with the container path as text, whichever check
        // catches it.
        EXPECT_EQ(Extract(bytes), 10) << c.what << " " << GetLast();
        EXPECT_EQ(GetLast(), (LastResult{1, 10, folder.Join(Ascii("c.lock")).ansi})) << c.what;
        // An empty output folder shows that the refusal came before any entry was created.
        EXPECT_TRUE(Listing(Out()).empty()) << c.what;
        std::filesystem::remove_all(FsPath(Out()));
    }
}

// Any stored name is listed and tested; extraction refuses, before creating anything and
// naming the entry, a name this system cannot hold as one item, and restores the others.
TEST_F(LegacyReaderTest, ListsEveryNameAndRestoresOnlyThoseThisSystemCanHold) {
    const struct {
        std::string what;
        // The name replaces "top.bin", which has no parent, so its listed path is the bare stored
        // name.
        std::string name;  // given to the top-level file "top.bin"
        bool posix;        // restorable under the POSIX rules
        bool windows;      // restorable under the Windows rules
    } cases[] = {
        {"the name ..", "..", false, false},
        {"an empty name", "", false, false},
        {"a name with a slash", "../evil", false, false},
        {"a name that is no code page 932 text", "bad\x81", false, false},
        {"a name with a backslash", "..\\evil", true, false},
        {"a drive-relative name", "C:evil", true, false},
        {"a device name", "NUL.txt", true, false},
        {"a name ending in a dot", "x.", true, false},
        {"a name with a tab", "tab\tname", true, false},
        {"an ordinary name", "plain.bin", true, true},
    };
    for (const auto& c : cases) {
        LegacyBuilder b = BaseContainer();
        b.entries[2].name = c.name;
        const std::vector<uint8_t> bytes = b.Build();
        WriteBytes(folder.Join(Ascii("c.lock")), bytes);
        const std::string container = folder.Join(Ascii("c.lock")).ansi;

        std::vector<SLTDLibV1::LegacyListedEntry> listed;
        // Listing accepts every stored name, including "..", an empty name and one with a slash,
        // and reports it byte for byte.
        ASSERT_EQ(SLTDLibV1::ListContainer(container.c_str(), "pass", listed), 0) << c.what << " " << GetLast();
        ASSERT_EQ(listed.size(), b.entries.size()) << c.what;
        EXPECT_EQ(listed[2].path, c.name) << c.what;
        std::vector<SLTDLibV1::LegacyEntryTestFailure> failures;
        // Testing reads every entry's contents without creating files, so it also passes for names
        // that extraction refuses.
        EXPECT_EQ(SLTDLibV1::TestContainer(container.c_str(), "pass", failures), 0) << c.what << " " << GetLast();
        EXPECT_TRUE(failures.empty()) << c.what;

        // kLocalNameRules picks which column applies on the platform the tests run on.
        const bool restorable = SLTDLibV2::kLocalNameRules == SLTDLibV2::NameRules::kPosix ? c.posix : c.windows;
        if (restorable) {
            EXPECT_EQ(Extract(bytes), 0) << c.what << " " << GetLast();
            // The restored file is found under exactly the stored name and holds the 20000-byte
            // pattern.
            EXPECT_EQ(ReadFile(folder.Join(Ascii("out" + AnsiSeparator() + c.name))), Pattern(20000, 3)) << c.what;
        } else {
            EXPECT_EQ(Extract(bytes), -1) << c.what;
            // The refusal returns -1 with a kind 2 result whose text is the entry's name, not the
            // container path.
            EXPECT_EQ(GetLast(), (LastResult{2, 123, c.name})) << c.what;  // the invalid-name error
            // Nothing at all is created in the output folder for a name that cannot be restored.
            EXPECT_TRUE(Listing(Out()).empty()) << c.what;
        }
        std::filesystem::remove_all(FsPath(Out()));
    }
}

TEST_F(LegacyReaderTest, AWrongPasswordIsRefusedAsSuch) {
    // A wrong password returns 6 with the container path, and the output folder stays empty.
    EXPECT_EQ(Extract(BaseContainer().Build(), "wrong"), 6);
    EXPECT_EQ(GetLast(), (LastResult{1, 6, folder.Join(Ascii("c.lock")).ansi}));
    EXPECT_TRUE(Listing(Out()).empty());
}

}  // namespace
