/*
 * Tests the encryption job end to end. Each test builds inputs in a temporary folder, runs a
 * JobPlan through the fixture's JobRunner, reopens the written container with the password or a
 * wrapping key, and compares its chunk sequence, records and decrypted contents with the sources.
 * Other tests use the runner's onNote hook and answers table to change files, create competing
 * files or cancel in the middle of a job, then check the notification stream, the result triple
 * and what is left on disk. The last tests call data key generation and TemporaryFile commits
 * directly.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/container_test_support.h"
#include "engine/data_key.h"
#include "engine/encrypt_test_support.h"
#include "engine/entry_contents_writer.h"
#include "engine/job_command.h"
#include "engine/mfcex/file_system.h"
#include "engine/oz_file_error.h"
#include "engine/temporary_file.h"
#include "platform/path_separator.h"

namespace {

using namespace EncryptTest;
using SLTDLibV2::Notify::kEncryptBegin;
using SLTDLibV2::Notify::kEncryptEnd;
using SLTDLibV2::Notify::kItemBegin;
using SLTDLibV2::Notify::kItemEnd;
using SLTDLibV2::Notify::kItemProgress;

// Sizes on either side of this writer buffer length make reads end one byte before, exactly at,
// and one byte past a buffer boundary.
constexpr size_t kBuffer = SLTDLibV2::EntryContentsWriter::kBufferSize;

// Each test gets its own TempFolder and JobRunner. The runner's onNote, answers and keepExisting
// fields stay set across Run calls within a test, so loops reassign them or clear them to nullptr.
class EncryptPipelineTest : public ::testing::Test {
protected:
    // A job over the given inputs into <temp>/out.lock with the default password.
    JobPlan Plan(std::vector<std::u16string> inputs) {
        // Only container and inputs are set here. Password, cipher, compress, comment and identity
        // codes keep JobPlan's defaults, and tests override them field by field.
        JobPlan plan;
        plan.container = temp.Join(u"out.lock");
        plan.inputs = std::move(inputs);
        return plan;
    }

    // Success means returned, kind and code are all zero and no text comes with the result.
    void ExpectSuccess(const JobOutcome& outcome) {
        EXPECT_EQ(outcome.returned, 0);
        EXPECT_EQ(outcome.kind, 0);
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(outcome.text, u"");
    }

    // Joins with the platform separator rather than '/', so the built path compares equal to the
    // paths the job reports back in notes and error text.
    std::u16string Sub(const std::u16string& folder, std::u16string_view name) {
        return folder + Platform::kPathSeparator + std::u16string(name);
    }

    TempFolder temp;
    JobRunner runner;
};

TEST_F(EncryptPipelineTest, OneEmptyFileLeavesOnlyTheIndexInTheDataArea) {
    const std::u16string input = temp.Join(u"empty.bin");
    // An empty file still gets a record but contributes no stored bytes.
    WriteFile(input, {});
    const JobPlan plan = Plan({input});
    ExpectSuccess(runner.Run(plan));

    const Container c = InspectWithPassword(plan.container, plan.password);
    ExpectSoundLayout(c);
    // No compression, comment or identity code is requested, so the sequence is the single
    // password key chunk, the plain entry chunk and the end chunk.
    EXPECT_EQ(c.ChunkTypes(), (std::vector<uint16_t>{0x10, 0x12, 0xFFFF}));
    // Cipher chunk 22 + 32, entry chunk 6 + 48, end chunk 6.
    EXPECT_EQ(c.A, 20u + 54 + 54 + 6);
    ASSERT_EQ(c.records.size(), 1u);
    const Record& r = c.records[0];
    EXPECT_EQ(r.name, u"empty.bin");
    EXPECT_EQ(r.parentId, 0u);
    EXPECT_EQ(r.size, 0u);
    EXPECT_EQ(c.C, 114u + (r.permissions ? 10u : 0u) + 2 * 9);
    EXPECT_EQ(c.B, RoundUp(c.C, 16));
    EXPECT_EQ(r.dataOffset, c.A + c.B) << "the running offset, with nothing stored there";
    EXPECT_EQ(c.file.size(), c.A + c.B);
}

TEST_F(EncryptPipelineTest, StoresEachFileRoundedUpToTheBlockAroundBlockAndBufferSizes) {
    // Each size also seeds its Pattern, so every file has distinct contents and a mix-up between
    // entries shows as a content mismatch.
    const std::vector<size_t> sizes = {0, 1, 15, 16, 17, 31, 32, 33, 1000, kBuffer - 1, kBuffer, kBuffer + 1,
                                       2 * kBuffer + 17};
    const std::u16string folder = temp.Join(u"sizes");
    MakeFolder(folder);
    std::map<std::u16string, Bytes> sources;
    for (size_t size : sizes) {
        const std::u16string name = std::u16string(u"f").append(Number(size)).append(u".bin");
        sources[name] = Pattern(size, static_cast<uint32_t>(size));
        WriteFile(Sub(folder, name), sources[name]);
    }
    // The same folder is encrypted twice to the same container path, and the second run writes
    // over the first run's container.
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        JobPlan plan = Plan({folder});
        plan.compress = compress;
        ExpectSuccess(runner.Run(plan));
        const Container c = InspectWithPassword(plan.container, plan.password);
        ExpectSoundLayout(c);
        // Chunk 1 follows the single password key chunk. 0x14 marks compressed entries and 0x12
        // plain ones.
        EXPECT_EQ(c.ChunkTypes().at(1), compress ? 0x14 : 0x12);
        // There is one record per file plus one for the folder itself, which takes id 1 and is the
        // parent of every file.
        ASSERT_EQ(c.records.size(), sizes.size() + 1);
        for (const auto& [name, bytes] : sources) {
            SCOPED_TRACE(std::filesystem::path(name).string());
            const Record& r = c.Named(name);
            EXPECT_EQ(r.parentId, 1u);
            EXPECT_EQ(r.size, bytes.size());
            if (!compress) {
                // Plain storage pads to the 16-byte cipher block: 17 bytes take 32, 1 byte takes
                // 16 and 0 bytes take 0. Compressed lengths depend on the stream, so they are not
                // checked.
                EXPECT_EQ(StoredBytes(c, r), RoundUp(bytes.size(), 16));
            }
            EXPECT_EQ(Contents(c, r), bytes);
        }
        if (!compress) {
            EXPECT_EQ(StoredBytes(c, c.Named(u"f16.bin")), 16u);
            EXPECT_EQ(StoredBytes(c, c.Named(u"f17.bin")), 32u);
        }
    }
}

// Folder and file names are non-ASCII, so record names must round-trip UTF-16 text.
TEST_F(EncryptPipelineTest, FolderGivenWithTrailingSeparatorIsStoredUnderItsNameWithItsTree) {
    const std::u16string folder = temp.Join(u"写真フォルダ");
    const std::u16string inner = Sub(folder, u"中");
    MakeFolder(inner);
    const Bytes top = Pattern(40, 1), deep = Pattern(333, 2);
    WriteFile(Sub(folder, u"日本語.txt"), top);
    WriteFile(Sub(inner, u"深い.bin"), deep);

    // The trailing separator must not produce an empty name: the first record still carries the
    // folder's own name.
    const JobPlan plan = Plan({folder + Platform::kPathSeparator});
    ExpectSuccess(runner.Run(plan));
    const Container c = InspectWithPassword(plan.container, plan.password);
    ExpectSoundLayout(c);
    ASSERT_EQ(c.records.size(), 4u);
    EXPECT_EQ(c.records[0].name, u"写真フォルダ");
    EXPECT_EQ(c.records[0].parentId, 0u);
    // 0x10 is the directory attribute bit, and folder records carry size 0.
    EXPECT_EQ(c.records[0].attributes & 0x10u, 0x10u);
    const Record& innerRecord = c.Named(u"中");
    EXPECT_EQ(innerRecord.parentId, 1u);
    EXPECT_EQ(innerRecord.size, 0u);
    EXPECT_EQ(c.Named(u"日本語.txt").parentId, 1u);
    // Nesting is expressed through parent ids: 中 has the top folder's id 1 as its parent, and the
    // deep file points at 中's own id.
    EXPECT_EQ(c.Named(u"深い.bin").parentId, innerRecord.id);
    EXPECT_EQ(Contents(c, c.Named(u"日本語.txt")), top);
    EXPECT_EQ(Contents(c, c.Named(u"深い.bin")), deep);
}

TEST_F(EncryptPipelineTest, TwoInputsWithTheSameBaseNameAreBothStored) {
    const std::u16string a = temp.Join(u"a"), b = temp.Join(u"b");
    MakeFolder(a);
    MakeFolder(b);
    const Bytes first = Pattern(100, 3), second = Pattern(200, 4);
    WriteFile(Sub(a, u"x.txt"), first);
    WriteFile(Sub(b, u"x.txt"), second);

    // Two inputs from different folders share a base name. Both become top-level records with
    // parent 0, and neither is renamed or dropped.
    const JobPlan plan = Plan({Sub(a, u"x.txt"), Sub(b, u"x.txt")});
    ExpectSuccess(runner.Run(plan));
    const Container c = InspectWithPassword(plan.container, plan.password);
    ExpectSoundLayout(c);
    ASSERT_EQ(c.records.size(), 2u);
    for (const Record& r : c.records) {
        EXPECT_EQ(r.name, u"x.txt");
        EXPECT_EQ(r.parentId, 0u);
    }
    // Records keep input order, so the first x.txt holds a's contents and the second holds b's.
    EXPECT_EQ(Contents(c, c.records[0]), first);
    EXPECT_EQ(Contents(c, c.records[1]), second);
}

TEST_F(EncryptPipelineTest, KeyChunksFollowTheJobAndAllWrapTheSameDataKey) {
    const Bytes code16 = Pattern(16, 5), code32 = Pattern(32, 6), code24 = Pattern(24, 7);
    struct Case {
        const char* what;
        std::u16string password;
        std::u16string comment;
        std::vector<Bytes> codes;
        CipherChoice cipher;
        std::vector<uint16_t> types;
    };
    // In each case a comment chunk 0x13 comes first when a comment is given. Then comes 0x10 for
    // the password and one 0x15 per identity code in the given order, followed by the entry and
    // end chunks.
    const std::vector<Case> cases = {
        {"password", u"pw", u"", {}, kAes16, {0x10, 0x12, 0xFFFF}},
        {"password and comment", u"pw", u"メモ comment", {}, kAes16, {0x13, 0x10, 0x12, 0xFFFF}},
        {"password and two codes", u"pw", u"", {code16, code32}, kAes16, {0x10, 0x15, 0x15, 0x12, 0xFFFF}},
        {"one code, 32-byte key", u"", u"", {code24}, {u"AES", 2, 32, 16}, {0x15, 0x12, 0xFFFF}},
        {"all, Blowfish 56", u"pw", u"c", {code16, code24}, {u"BLOWFISH", 4, 56, 8}, {0x13, 0x10, 0x15, 0x15, 0x12, 0xFFFF}},
    };
    const std::u16string input = temp.Join(u"data.bin");
    const Bytes data = Pattern(77, 8);
    WriteFile(input, data);

    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        JobPlan plan = Plan({input});
        plan.password = k.password;
        plan.comment = k.comment;
        plan.identityCodes = k.codes;
        plan.cipher = k.cipher;
        ExpectSuccess(runner.Run(plan));

        // The wrapping key of each key chunk in directory order.
        std::vector<Bytes> wrappingKeys;
        // The order matters: key chunks are matched to these keys one by one, password first and
        // then the codes as given.
        if (!k.password.empty()) wrappingKeys.push_back(PasswordKeyOf(k.password));
        for (const Bytes& code : k.codes) wrappingKeys.push_back(code);

        // The container is opened with the first wrapping key only. The loop below then checks
        // every key chunk against its own key.
        const Container c = Inspect(plan.container, wrappingKeys.front());
        ExpectSoundLayout(c);
        EXPECT_EQ(c.ChunkTypes(), k.types);
        // The key length plus 16 is rounded up to 16: a 16-byte key gives 32, a 32-byte key 48,
        // and a 56-byte key 72, rounded to 80. The chunk adds 22 bytes, so a 16-byte key gives a
        // 54-byte chunk.
        const size_t wrappedLength = RoundUp(static_cast<uint64_t>(k.cipher.keyLength) + 16, 16);
        size_t keyChunk = 0;
        for (const RawChunk& chunk : c.chunks) {
            if (chunk.type == 0x13) {
                Bytes expected;
                // The comment payload is the UTF-16 text in little-endian byte order with no
                // terminator.
                for (char16_t ch : k.comment) {
                    expected.push_back(static_cast<uint8_t>(ch));
                    expected.push_back(static_cast<uint8_t>(ch >> 8));
                }
                EXPECT_EQ(chunk.payload, expected);
            }
            if (chunk.type != 0x10 && chunk.type != 0x15) continue;
            ASSERT_LT(keyChunk, wrappingKeys.size());
            EXPECT_EQ(chunk.Size(), 22 + wrappedLength);
            EXPECT_EQ(Le(chunk.payload, 0, 4), static_cast<uint64_t>(k.cipher.keyLength));
            EXPECT_EQ(Le(chunk.payload, 4, 4), static_cast<uint64_t>(k.cipher.blockLength));
            EXPECT_EQ(Le(chunk.payload, 8, 4), static_cast<uint64_t>(k.cipher.algorithmId));
            // Payload bytes 0 to 15 hold four little-endian 32-bit fields: key length, block
            // length, algorithm id and a constant 2. The wrapped key follows from byte 16.
            EXPECT_EQ(Le(chunk.payload, 12, 4), 2u);
            // keyChunk advances once per key chunk, so each chunk is unwrapped with the key for
            // its position and must yield the same data key the container was opened with.
            const auto key = Unwrap(Bytes(chunk.payload.begin() + 16, chunk.payload.end()),
                                    static_cast<size_t>(k.cipher.keyLength), wrappingKeys[keyChunk++]);
            ASSERT_TRUE(key.has_value());
            EXPECT_EQ(*key, c.dataKey);
        }
        // Together with the ASSERT_LT above, this requires exactly one key chunk per wrapping key.
        EXPECT_EQ(keyChunk, wrappingKeys.size());
        EXPECT_EQ(Contents(c, c.records.at(0)), data);
    }
}

TEST_F(EncryptPipelineTest, IdentityCodeThatIsNoAesKeyFailsTheJobWithoutAContainer) {
    const std::u16string input = temp.Join(u"data.bin");
    WriteFile(input, Pattern(10, 9));
    JobPlan plan = Plan({input});
    // A 5-byte code is not a valid AES key length. The job fails with kind 1 and code -1, and
    // leaves neither a container nor a temporary file beside the input.
    plan.identityCodes = {Pattern(5, 1)};
    const JobOutcome outcome = runner.Run(plan);
    EXPECT_EQ(outcome.kind, 1);
    EXPECT_EQ(outcome.code, -1);
    EXPECT_FALSE(Exists(plan.container));
    EXPECT_EQ(FolderNames(temp.Path()), std::vector<std::u16string>{u"data.bin"});
}

TEST_F(EncryptPipelineTest, CompressionShrinksRepetitiveContentsAndRecordsTheStreamLength) {
    const std::u16string folder = temp.Join(u"c");
    MakeFolder(Sub(folder, u"sub"));
    Bytes repetitive;
    const std::string line = "The same line of text, over and over again.\n";
    while (repetitive.size() < 3 * kBuffer) repetitive.insert(repetitive.end(), line.begin(), line.end());
    const Bytes random = Pattern(70000, 10);  // does not compress: its stream outgrows it
    WriteFile(Sub(folder, u"rep.txt"), repetitive);
    WriteFile(Sub(folder, u"empty"), {});
    WriteFile(Sub(folder, u"random.bin"), random);

    JobPlan plan = Plan({folder});
    plan.compress = true;
    ExpectSuccess(runner.Run(plan));
    const Container c = InspectWithPassword(plan.container, plan.password);
    ExpectSoundLayout(c);  // also: the file ends exactly where the real streams end
    const Record& rep = c.Named(u"rep.txt");
    ASSERT_TRUE(rep.storedLength.has_value());
    EXPECT_GT(*rep.storedLength, 0u);
    // Repetitive text spanning three buffers must shrink more than fifty-fold.
    EXPECT_LT(StoredBytes(c, rep) * 50, rep.size) << "far fewer bytes stored than the file has";
    EXPECT_EQ(Contents(c, rep), repetitive);  // inflating ends exactly at the stored length
    const Record& rnd = c.Named(u"random.bin");
    // Plain storage is not used as a fallback. The stored length exceeds the 70000-byte source,
    // yet the contents still inflate back exactly.
    EXPECT_GT(*rnd.storedLength, random.size());
    EXPECT_EQ(Contents(c, rnd), random);
    // Empty files and folders record a stored length of exactly 0 rather than no value.
    EXPECT_EQ(c.Named(u"empty").storedLength, std::optional<uint64_t>(0));
    EXPECT_EQ(c.Named(u"sub").storedLength, std::optional<uint64_t>(0));
}

TEST_F(EncryptPipelineTest, EveryCipherCombinationWritesAContainerThatDecryptsToTheSources) {
    const std::vector<CipherChoice> ciphers = {
        {u"AES", 2, 16, 16},      {u"AES", 2, 32, 16},      {u"BLOWFISH", 4, 16, 8}, {u"BLOWFISH", 4, 32, 8},
        {u"BLOWFISH", 4, 56, 8}, {u"CAMELLIA", 6, 16, 16}, {u"CAMELLIA", 6, 32, 16},
    };
    const std::u16string folder = temp.Join(u"in");
    MakeFolder(folder);
    std::map<std::u16string, Bytes> sources;
    // Sizes 8 and 9 straddle the 8-byte Blowfish block, and 16 is one full block for AES and
    // Camellia.
    for (size_t size : {0, 3, 8, 9, 16, 100, 5000}) {
        const std::u16string name = std::u16string(u"s").append(Number(size));
        sources[name] = Pattern(size, static_cast<uint32_t>(size) + 100);
        WriteFile(Sub(folder, name), sources[name]);
    }
    for (const CipherChoice& cipher : ciphers) {
        for (const bool compress : {false, true}) {
            SCOPED_TRACE(std::filesystem::path(std::u16string(cipher.name)).string() + " " +
                         std::to_string(cipher.keyLength) + (compress ? " compressed" : " plain"));
            JobPlan plan = Plan({folder});
            plan.cipher = cipher;
            plan.compress = compress;
            ExpectSuccess(runner.Run(plan));
            const Container c = InspectWithPassword(plan.container, plan.password);
            ExpectSoundLayout(c);
            EXPECT_EQ(c.algorithmId, static_cast<uint32_t>(cipher.algorithmId));
            EXPECT_EQ(c.keyLength, static_cast<uint32_t>(cipher.keyLength));
            EXPECT_EQ(c.blockLength, static_cast<uint32_t>(cipher.blockLength));
            EXPECT_EQ(c.dataKey.size(), static_cast<size_t>(cipher.keyLength));
            for (const auto& [name, bytes] : sources) {
                const Record& r = c.Named(name);
                if (!compress) {
                    // Plain storage pads to the cipher's own block length. For example, 9 bytes
                    // take 16 under Blowfish (block 8) and also 16 under AES (block 16).
                    EXPECT_EQ(StoredBytes(c, r), RoundUp(bytes.size(), cipher.blockLength));
                }
                EXPECT_EQ(Contents(c, r), bytes);
            }
        }
    }
}

TEST_F(EncryptPipelineTest, NotificationsComeInOrderWithTheirCounters) {
    const std::u16string folder = temp.Join(u"tree");
    const std::u16string dest = temp.Join(u"dest");
    MakeFolder(Sub(folder, u"inner"));
    MakeFolder(dest);
    WriteFile(Sub(folder, u"ten"), Pattern(10, 1));
    WriteFile(Sub(folder, u"zero"), {});
    WriteFile(Sub(folder, u"big"), Pattern(2 * kBuffer + 70000, 2));
    WriteFile(Sub(Sub(folder, u"inner"), u"five"), Pattern(5, 3));
    // The total counts file contents only; the folders add nothing to it.
    const uint64_t total = 10 + 2 * kBuffer + 70000 + 5;

    JobPlan plan = Plan({folder});
    plan.container = Sub(dest, u"out.lock");
    bool containerMissingAtBegin = false;
    // This runs inside the EncryptBegin notification, and the destination folder must still be
    // empty at that point.
    runner.onNote = [&](const Note& note) {
        if (note.type == kEncryptBegin) containerMissingAtBegin = FolderNames(dest).empty();
    };
    const JobOutcome outcome = runner.Run(plan);
    ExpectSuccess(outcome);
    EXPECT_TRUE(containerMissingAtBegin) << "notification 1 comes before the container file is created";
    const Container c = InspectWithPassword(plan.container, plan.password);

    const std::vector<Note>& notes = outcome.notes;
    ASSERT_GE(notes.size(), 2u);
    // Every note carries the message value and container path given to the job.
    for (const Note& n : notes) {
        EXPECT_EQ(n.message, kMessage);
        EXPECT_EQ(n.containerPath, plan.container);
    }
    // The first note announces the total with nothing done yet and no item path. The last note
    // reports overall success as 1.
    EXPECT_EQ(notes.front().type, kEncryptBegin);
    EXPECT_EQ(notes.front().totalBytes, total);
    EXPECT_EQ(notes.front().bytesDone, 0u);
    EXPECT_EQ(notes.front().itemPath, u"");
    EXPECT_EQ(notes.back().type, kEncryptEnd);
    EXPECT_EQ(notes.back().success, 1);

    // Between them: for each entry in id order 3, then 4 only for contents, then 5.
    size_t at = 1;
    uint64_t done = 0;
    size_t progressSent = 0;
    for (const Record& r : c.records) {
        SCOPED_TRACE(r.id);
        ASSERT_LT(at, notes.size());
        const Note& begin = notes[at++];
        EXPECT_EQ(begin.type, kItemBegin);
        // itemPath is the full source path, so only its last component is compared with the record
        // name.
        EXPECT_EQ(std::u16string(std::filesystem::path(begin.itemPath).filename().u16string()), r.name);
        EXPECT_EQ(begin.itemSize, r.size);
        EXPECT_EQ(begin.itemBytesDone, 0u);
        EXPECT_EQ(begin.bytesDone, done);
        EXPECT_EQ(begin.totalBytes, total);
        uint64_t itemDone = 0;
        // Progress notes may be absent for an item. When present, their per-item counts strictly
        // increase and never pass the item size, and the overall count is the finished items plus
        // this item's progress.
        while (at < notes.size() && notes[at].type == kItemProgress) {
            const Note& p = notes[at++];
            EXPECT_GT(p.itemBytesDone, itemDone);
            EXPECT_LE(p.itemBytesDone, r.size);
            EXPECT_EQ(p.bytesDone, done + p.itemBytesDone);
            EXPECT_EQ(p.itemPath, begin.itemPath);
            itemDone = p.itemBytesDone;
            ++progressSent;
        }
        ASSERT_LT(at, notes.size());
        const Note& end = notes[at++];
        EXPECT_EQ(end.type, kItemEnd);
        EXPECT_EQ(end.itemBytesDone, r.size);
        done += r.size;
        EXPECT_EQ(end.bytesDone, done);
    }
    // Exactly one note, the EncryptEnd, follows the last item.
    EXPECT_EQ(at, notes.size() - 1);
    EXPECT_EQ(done, total);
    EXPECT_GE(progressSent, 1u);
}

TEST_F(EncryptPipelineTest, CancelFromAnyNotificationLeavesNoContainerAndTheEarlierFileUntouched) {
    const std::u16string input = temp.Join(u"data.bin");
    const std::u16string dest = temp.Join(u"dest");
    MakeFolder(dest);
    WriteFile(input, Pattern(3 * kBuffer, 11));
    const Bytes earlier = Pattern(123, 12);
    // Each notification type is tried as the cancel point, both with and without a file already at
    // the container path.
    for (const uint32_t type : {kEncryptBegin, kItemBegin, kItemProgress, kItemEnd}) {
        for (const bool hasEarlier : {false, true}) {
            SCOPED_TRACE(testing::Message() << "cancel at " << type << (hasEarlier ? " over an earlier file" : ""));
            JobPlan plan = Plan({input});
            plan.container = Sub(dest, u"out.lock");
            if (hasEarlier) WriteFile(plan.container, earlier);
            // Answering 1 to the chosen type cancels the job. The result is kind 1 and code 12,
            // with 12 also returned.
            runner.answers = {{type, 1}};
            const JobOutcome outcome = runner.Run(plan);
            EXPECT_EQ(outcome.returned, 12);
            EXPECT_EQ(outcome.kind, 1);
            EXPECT_EQ(outcome.code, 12);
            EXPECT_EQ(outcome.Types().back(), kEncryptEnd);
            EXPECT_EQ(outcome.notes.back().success, 0);
            // The note just before EncryptEnd is the cancelling one, so no further item notes
            // follow a cancel.
            EXPECT_EQ(outcome.notes.at(outcome.notes.size() - 2).type, type) << "the job stops at once";
            if (hasEarlier) {
                EXPECT_EQ(ReadFile(plan.container), earlier);
                EXPECT_EQ(FolderNames(dest), std::vector<std::u16string>{u"out.lock"});
                // The file is removed so the next iteration without an earlier file starts from an
                // empty dest.
                std::filesystem::remove(std::filesystem::path(plan.container));
            } else {
                EXPECT_TRUE(FolderNames(dest).empty());
            }
        }
    }
}

TEST_F(EncryptPipelineTest, AFileThatAppearsAtTheContainerPathIsReplacedOnlyWhenTheCallerAllows) {
    const std::u16string input = temp.Join(u"data.bin");
    WriteFile(input, Pattern(2 * kBuffer, 21));
    const Bytes appeared = Pattern(77, 22);
    struct Case {
        const char* label;
        bool keepExisting;
        uint32_t appearsAt;  // the notification during which another writer creates the file; 0: none
    } const cases[] = {
        {"keeping, nothing appears", true, 0},
        {"replacing, file appears at the start", false, kEncryptBegin},
        {"replacing, file appears at the last item", false, kItemEnd},
        {"keeping, file appears at the start", true, kEncryptBegin},
        {"keeping, file appears at the last item", true, kItemEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        JobPlan plan = Plan({input});
        runner.keepExisting = c.keepExisting;
        // This stands in for another writer. The file is created during the chosen note only if it
        // is not already there, so at most one write happens per run.
        runner.onNote = [&](const Note& note) {
            if (note.type == c.appearsAt && !Exists(plan.container)) WriteFile(plan.container, appeared);
        };
        const JobOutcome outcome = runner.Run(plan);
        runner.onNote = nullptr;
        // When keeping, a file that appeared mid-job makes the job fail with kind 2, code 80 and
        // the container path as text, the same 80 that TemporaryFile::CommitNew throws below. When
        // replacing, the job's container overwrites the file.
        if (c.keepExisting && c.appearsAt != 0) {
            EXPECT_EQ(outcome.returned, -1);
            EXPECT_EQ(outcome.kind, 2);
            EXPECT_EQ(outcome.code, 80) << "file exists";
            EXPECT_EQ(outcome.text, plan.container);
            EXPECT_EQ(outcome.notes.back().success, 0);
            EXPECT_EQ(ReadFile(plan.container), appeared) << "the other writer's file survives";
        } else {
            ExpectSuccess(outcome);
            EXPECT_EQ(InspectWithPassword(plan.container, plan.password).Named(u"data.bin").size, 2 * kBuffer);
        }
        // Whether the job succeeded or failed, nothing written beside the target remains: only the
        // input and the container are left.
        EXPECT_EQ(FolderNames(temp.Path()), (std::vector<std::u16string>{u"data.bin", u"out.lock"})) << "no temporary left";
        // The container is removed so the next case starts with no container present.
        std::filesystem::remove(std::filesystem::path(plan.container));
    }
}

TEST_F(EncryptPipelineTest, MissingInputFailsWithItsPathAndLeavesTheEarlierFileUntouched) {
    const std::u16string file = temp.Join(u"file.txt");
    WriteFile(file, Pattern(10, 13));
    const Bytes earlier = Pattern(50, 14);
    struct Case {
        std::u16string input;
        std::u16string reported;
    };
    // A trailing separator is dropped from the reported path. A path below a regular file fails
    // the job just like a missing one.
    const std::vector<Case> cases = {
        {temp.Join(u"missing.txt"), temp.Join(u"missing.txt")},
        {temp.Join(u"missing folder") + Platform::kPathSeparator, temp.Join(u"missing folder")},
        {Sub(file, u"below a file"), Sub(file, u"below a file")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::filesystem::path(k.input).string());
        // A valid input comes before the bad one, so one bad input among good ones fails the whole
        // job while the earlier container survives byte for byte.
        JobPlan plan = Plan({file, k.input});
        WriteFile(plan.container, earlier);
        const JobOutcome outcome = runner.Run(plan);
        EXPECT_EQ(outcome.returned, -1);
        EXPECT_EQ(outcome.kind, 2);
        EXPECT_NE(outcome.code, 0);
        EXPECT_EQ(outcome.text, k.reported);
        EXPECT_EQ(ReadFile(plan.container), earlier);
        EXPECT_EQ(FolderNames(temp.Path()), (std::vector<std::u16string>{u"file.txt", u"out.lock"}));
    }
    // Code 2 is checked only for a lone missing file. The cases in the loop only require a nonzero
    // code.
    JobPlan plan = Plan({temp.Join(u"missing.txt")});
    EXPECT_EQ(runner.Run(plan).code, 2) << "file not found";
}

TEST_F(EncryptPipelineTest, ContainerInsideTheFolderBeingEncryptedIsNotSwallowed) {
    const std::u16string folder = temp.Join(u"D");
    MakeFolder(folder);
    const Bytes data = Pattern(500, 15);
    WriteFile(Sub(folder, u"a.txt"), data);
    for (const bool hasEarlier : {false, true}) {
        SCOPED_TRACE(hasEarlier ? "earlier container present" : "no earlier container");
        JobPlan plan = Plan({folder});
        // The container lies inside the folder being encrypted. This is tried both with and
        // without an earlier container already there.
        plan.container = Sub(folder, u"out.lock");
        if (hasEarlier) WriteFile(plan.container, Pattern(4000, 16));
        ExpectSuccess(runner.Run(plan));
        const Container c = InspectWithPassword(plan.container, plan.password);
        ExpectSoundLayout(c);
        // Only the folder and a.txt are recorded, with no entry for out.lock or for anything else
        // written there during the job.
        ASSERT_EQ(c.records.size(), 2u);
        EXPECT_EQ(c.records[0].name, u"D");
        EXPECT_EQ(c.records[1].name, u"a.txt");
        EXPECT_EQ(Contents(c, c.records[1]), data);
        // After the job, the folder holds the source and the new container and nothing else.
        EXPECT_EQ(FolderNames(folder), (std::vector<std::u16string>{u"a.txt", u"out.lock"}));
    }
}

TEST_F(EncryptPipelineTest, FilesThatChangeSizeAfterLayoutStoreExactlyTheirRecordedSizeWithAWarning) {
    const std::u16string shrinks = temp.Join(u"shrinks.bin"), grows = temp.Join(u"grows.bin");
    const std::u16string steady = temp.Join(u"steady.bin"), grewFromEmpty = temp.Join(u"was empty.bin");
    const std::u16string rewritten = temp.Join(u"rewritten.bin");  // same size, new contents and time
    const Bytes shrinkData = Pattern(kBuffer + 5000, 17), growData = Pattern(3000, 18);
    // The files are rewritten at the start of each pass, so both passes begin from the same sizes
    // and contents.
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress ? "compressed" : "plain");
        WriteFile(shrinks, shrinkData);
        WriteFile(grows, growData);
        WriteFile(steady, growData);
        WriteFile(grewFromEmpty, {});
        WriteFile(rewritten, growData);
        JobPlan plan = Plan({shrinks, grows, steady, grewFromEmpty, rewritten});
        plan.compress = compress;
        runner.onNote = [&](const Note& note) {
            if (note.type != kItemBegin) return;
            // Changes happen in ItemBegin, after the job has recorded each size but before that
            // item's contents are stored.
            if (note.itemPath == shrinks) WriteFile(shrinks, Bytes(shrinkData.begin(), shrinkData.begin() + 1234));
            if (note.itemPath == grows) {
                Bytes longer = growData;
                longer.resize(longer.size() + 500, 0xEE);
                WriteFile(grows, longer);
            }
            if (note.itemPath == grewFromEmpty) WriteFile(grewFromEmpty, Pattern(10, 19));
            if (note.itemPath == rewritten) {
                const auto before = std::filesystem::last_write_time(std::filesystem::path(rewritten));
                WriteFile(rewritten, Pattern(growData.size(), 20));
                // The size is unchanged, but the write time is moved an hour on, and this file
                // must be warned about too.
                std::filesystem::last_write_time(std::filesystem::path(rewritten), before + std::chrono::hours(1));
            }
        };
        const JobOutcome outcome = runner.Run(plan);
        ExpectSuccess(outcome);
        std::vector<std::u16string> warned;
        for (const Note& note : outcome.notes) {
            if (note.type != SLTDLibV2::Notify::kItemWarning) continue;
            EXPECT_EQ(note.warning, static_cast<uint32_t>(SLTDLibV2::ItemWarning::kChangedWhileRead));
            warned.push_back(note.itemPath);
        }
        // steady is untouched and gets no warning. Warnings follow input order.
        EXPECT_EQ(warned, (std::vector<std::u16string>{shrinks, grows, grewFromEmpty, rewritten}));
        const Container c = InspectWithPassword(plan.container, plan.password);
        ExpectSoundLayout(c);
        // The shrunk file keeps its recorded size: the 1234 bytes still present are followed by
        // zeros up to the original kBuffer + 5000.
        Bytes expected(shrinkData.begin(), shrinkData.begin() + 1234);
        expected.resize(shrinkData.size(), 0);
        EXPECT_EQ(c.records.at(0).size, shrinkData.size());
        EXPECT_EQ(Contents(c, c.records.at(0)), expected);
        // The grown file stores only its first 3000 bytes, and the 500 appended 0xEE bytes are
        // dropped.
        EXPECT_EQ(Contents(c, c.records.at(1)), growData);
        EXPECT_EQ(Contents(c, c.records.at(2)), growData);
        // A file that was empty when sizes were recorded stays empty in the container, even though
        // it gained 10 bytes.
        EXPECT_EQ(c.records.at(3).size, 0u);
        EXPECT_EQ(Contents(c, c.records.at(4)), Pattern(growData.size(), 20)) << "what was read is stored";
    }
    runner.onNote = nullptr;
}

TEST_F(EncryptPipelineTest, ItemsKeepTheirAttributeData) {
    const std::u16string folder = temp.Join(u"attrs");
    MakeFolder(folder);
    const std::u16string readOnly = Sub(folder, u"ro.txt"), plain = Sub(folder, u"rw.txt");
    WriteFile(readOnly, Pattern(30, 19));
    WriteFile(plain, Pattern(31, 20));
    // Only one file is made read-only, so the two records must differ in attribute bit 1.
    SLTDLibV2::MFCEx::SetAttributes(readOnly, SLTDLibV2::Attr::kReadOnly);
    const SLTDLibV2::AttributeData roData = SLTDLibV2::MFCEx::GetAttributeData(readOnly);
    const SLTDLibV2::AttributeData rwData = SLTDLibV2::MFCEx::GetAttributeData(plain);
    ASSERT_TRUE(roData.attributes & SLTDLibV2::Attr::kReadOnly);

    const JobPlan plan = Plan({folder});
    ExpectSuccess(runner.Run(plan));
    const Container c = InspectWithPassword(plan.container, plan.password);
    ExpectSoundLayout(c);
    EXPECT_EQ(c.Named(u"ro.txt").attributeData, roData);
    EXPECT_EQ(c.Named(u"rw.txt").attributeData, rwData);
    EXPECT_EQ(c.Named(u"ro.txt").attributes & 1u, 1u);
    EXPECT_EQ(c.Named(u"rw.txt").attributes & 1u, 0u);
    // Folders store attribute data of size 0, while the file records store the full AttributeData
    // read before the job.
    EXPECT_EQ(c.records[0].attributeData->Size(), 0u) << "folders store size 0";
}

TEST_F(EncryptPipelineTest, EveryJobGetsAFreshDataKey) {
    const std::u16string input = temp.Join(u"data.bin");
    WriteFile(input, Pattern(64, 21));
    JobPlan plan = Plan({input});
    ExpectSuccess(runner.Run(plan));
    const Container first = InspectWithPassword(plan.container, plan.password);
    ExpectSuccess(runner.Run(plan));
    const Container second = InspectWithPassword(plan.container, plan.password);
    // With the same password and input, the data key and the first key chunk's payload differ
    // between runs, while the contents decrypt the same.
    EXPECT_NE(first.dataKey, second.dataKey);
    EXPECT_NE(first.chunks[0].payload, second.chunks[0].payload);
    EXPECT_EQ(Contents(first, first.records[0]), Contents(second, second.records[0]));
}

// ---- parts ---------------------------------------------------------------------------------

TEST(DataKeyTest, KeysComeFromTheSecureSourceOverTheFullByteRange) {
    // 256 keys of 32 bytes give 8192 bytes, enough to check both uniqueness and coverage of every
    // byte value.
    std::set<int> seen;
    std::set<Bytes> keys;
    for (int i = 0; i < 256; ++i) {
        const SecureBuffer key = SLTDLibV2::NewDataKey(32);
        ASSERT_EQ(key.size(), 32u);
        keys.insert(Bytes(key.begin(), key.end()));
        seen.insert(key.begin(), key.end());
    }
    EXPECT_EQ(keys.size(), 256u) << "keys made within the same second differ";
    // 8192 random bytes miss one of the 256 values with probability about 256 * e^-32.
    EXPECT_EQ(seen.size(), 256u) << "every byte value, 255 included, can occur";
}

TEST(DataKeyTest, FailingRandomSourceIsTheFormatError) {
    const auto failing = [](void*, size_t) { return false; };
    // A random source that reports failure surfaces as the FormatError file error thrown from
    // NewDataKey.
    EXPECT_EQ(ContainerTest::ThrownFileError([&] { SLTDLibV2::NewDataKey(16, failing); }),
              std::optional<int>(SLTDLibV2::UOZFile::FormatError));

    SLTDLibV2::CJobRecord job;
    // This job has a password and one -u value, and is parsed only to feed MakeKeyChunks.
    ASSERT_TRUE(job.Parse(u"a -ppw -u00112233445566778899AABBCCDDEEFF out.lock in"));
    const SLTDLibV2::CipherParameters cipher{16, 16, 2, 2};
    EXPECT_EQ(ContainerTest::ThrownFileError([&] { SLTDLibV2::MakeKeyChunks(job, cipher, failing); }),
              std::optional<int>(SLTDLibV2::UOZFile::FormatError));
    // With the default random source, the same call succeeds and makes two key chunks for this
    // job.
    EXPECT_EQ(SLTDLibV2::MakeKeyChunks(job, cipher).chunks.size(), 2u);
}

// Writes bytes through a temporary file's own open file object and closes it.
void WriteThrough(SLTDLibV2::TemporaryFile& temporary, const std::vector<uint8_t>& bytes) {
    // WriteAt at offset 0 writes the whole buffer through the file object the temporary opened.
    SLTDLibV2::MFCEx::CFileW file;
    temporary.Open(file);
    file.WriteAt(0, bytes.data(), bytes.size());
    file.Close();
}

TEST(TemporaryFileTest, WritesBesideTheTargetAndLeavesNothingUnlessCommitted) {
    TempFolder temp;
    const std::u16string target = temp.Join(u"target.lock");
    WriteFile(target, Pattern(9, 2));
    {
        // Two temporaries for the same target coexist without clashing, and neither touches the
        // target before a commit.
        SLTDLibV2::TemporaryFile a(target), b(target);
        EXPECT_EQ(a.Target(), target);
        WriteThrough(a, Pattern(8, 1));
        WriteThrough(b, Pattern(7, 1));
        EXPECT_EQ(ReadFile(target), Pattern(9, 2)) << "the target is untouched while the temporaries are written";
    }
    // Leaving scope without a commit deletes each temporary, leaving only the target.
    EXPECT_EQ(FolderNames(temp.Path()), std::vector<std::u16string>{u"target.lock"}) << "uncommitted files deleted";
    EXPECT_EQ(ReadFile(target), Pattern(9, 2));

    {
        SLTDLibV2::TemporaryFile t(target);
        WriteThrough(t, Pattern(20, 3));
        // CommitOver replaces the existing target with the temporary's contents.
        t.CommitOver();
    }
    EXPECT_EQ(ReadFile(target), Pattern(20, 3)) << "committed over the earlier file and kept";
    EXPECT_EQ(FolderNames(temp.Path()), std::vector<std::u16string>{u"target.lock"});

    const std::u16string fresh = temp.Join(u"fresh.lock");
    {
        // kept targets an existing file, while made targets a path with no file yet.
        SLTDLibV2::TemporaryFile kept(target), made(fresh);
        WriteThrough(kept, Pattern(5, 4));
        WriteThrough(made, Pattern(6, 5));
        // CommitNew refuses to replace an existing file and throws a CFileExceptionW with OS error
        // 80 that names the target.
        try {
            kept.CommitNew();
            ADD_FAILURE() << "a new-file commit replaced an existing file";
        } catch (const SLTDLibV2::MFCEx::CFileExceptionW& e) {
            EXPECT_EQ(e.m_lOsError, 80);
            EXPECT_EQ(e.m_strFileName, target);
        }
        // For a path with no file yet, CommitNew succeeds.
        made.CommitNew();
    }
    // The failed commit left the target as CommitOver wrote it, and kept's temporary was still
    // deleted on scope exit.
    EXPECT_EQ(ReadFile(target), Pattern(20, 3));
    EXPECT_EQ(ReadFile(fresh), Pattern(6, 5));
    EXPECT_EQ(FolderNames(temp.Path()), (std::vector<std::u16string>{u"fresh.lock", u"target.lock"}));
}

}  // namespace
