// The helper threads of the pipelines: the ordered worker itself, the encrypting writer
// with one buffer (all on the caller's thread) against several (encryption on a helper),
// and the reader's read-ahead of large contents. Whatever the threads, the bytes written,
// the pieces handed on and the failures met must be those of the plain serial loop.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cipher/crypter.h"
#include "engine/container_reader.h"
#include "engine/container_test_support.h"
#include "engine/data_cipher.h"
#include "engine/encrypt_test_support.h"
#include "engine/encrypted_stream_writer.h"
#include "engine/entry_contents_writer.h"
#include "engine/mfcex/file.h"
#include "engine/ordered_worker.h"
#include "engine/oz_file_error.h"
#include "platform/path_separator.h"

namespace {

using namespace EncryptTest;
using ContainerTest::ThrownFileError;
using SLTDLibV2::CContainerReader;
using SLTDLibV2::ContainerEntry;
using SLTDLibV2::ContentSink;
using SLTDLibV2::ContentsProgress;
using SLTDLibV2::EncryptedStreamWriter;
using SLTDLibV2::EntryContentsWriter;
using SLTDLibV2::OrderedWorker;
using SLTDLibV2::MFCEx::CFileW;
using SLTDLibV2::UOZFile;

constexpr uint32_t kCreate = CFileW::modeCreate | CFileW::modeReadWrite | CFileW::shareDenyWrite;
constexpr uint32_t kRead = CFileW::modeRead | CFileW::shareDenyWrite;
constexpr int kCancelled = 1;

const Bytes kDataKey = Pattern(16, 99);

void KeyCrypter(CCrypter& crypter) {
    SLTDLibV2::SetUpDataCrypter(crypter, {16, 16, 2, 2}, {kDataKey.data(), kDataKey.size()});
}

// One stream as the format stores it, computed block by block apart from the writer.
Bytes EncryptStream(Bytes plain, uint64_t ivId) {
    plain.resize(RoundUp(plain.size(), 16), 0);
    CCrypter crypter;
    KeyCrypter(crypter);
    SLTDLibV2::SetEntryIv(crypter, ivId);
    for (size_t at = 0; at < plain.size(); at += 16) crypter.Encrypt(&plain[at], &plain[at], 16, 0);
    return plain;
}

// ---- the ordered worker ---------------------------------------------------------------------

TEST(OrderedWorkerTest, RunsTasksInSubmissionOrderAndHandsItemsBackInThatOrder) {
    std::vector<size_t> ran;  // only the helper writes it, only after Collect is it read
    OrderedWorker worker(3, [&](size_t item) { ran.push_back(item); });
    // Items are reused as they come back, in a rotation the submissions do not follow.
    const std::vector<size_t> order = {2, 0, 1, 0, 2, 1, 1, 0, 2};
    std::vector<size_t> collected;
    size_t next = 0;
    while (next < order.size() || worker.Pending() != 0) {
        while (next < order.size() && worker.Pending() < 2) worker.Submit(order[next++]);
        collected.push_back(worker.Collect());
    }
    EXPECT_EQ(collected, order);
    EXPECT_EQ(ran, order);
}

TEST(OrderedWorkerTest, AFailureSurfacesAtItsOwnItemAndLaterItemsStillRun) {
    std::atomic<int> calls{0};
    OrderedWorker worker(4, [&](size_t item) {
        ++calls;
        if (item == 1) throw UOZFile::FormatError;
        if (item == 2) throw std::runtime_error("other");
    });
    for (size_t item = 0; item < 4; ++item) worker.Submit(item);
    EXPECT_EQ(worker.Collect(), 0u);
    EXPECT_EQ(ThrownFileError([&] { worker.Collect(); }), 0x2000);
    EXPECT_THROW(worker.Collect(), std::runtime_error);
    EXPECT_EQ(worker.Collect(), 3u);
    EXPECT_EQ(worker.Pending(), 0u);
    EXPECT_EQ(calls.load(), 4);
    // The failed items can be used again.
    worker.Submit(1);
    EXPECT_EQ(ThrownFileError([&] { worker.Collect(); }), 0x2000);
}

// ---- the encrypting writer ------------------------------------------------------------------

// Streams around the block and buffer lengths, most following one another, one after a
// gap, one empty.
struct StreamCase {
    uint64_t offset;
    uint64_t ivId;
    Bytes plain;
};

std::vector<StreamCase> Streams(size_t bufferSize) {
    std::vector<StreamCase> streams;
    uint64_t offset = 48;
    uint64_t id = 0;  // the index comes first, with the all-zero vector
    const size_t sizes[] = {100, 1, 15, 16, 17, 0, bufferSize - 1, bufferSize, bufferSize + 1, 3 * bufferSize + 5,
                            31, 33};
    for (const size_t size : sizes) {
        if (id == 7) offset += 5 * bufferSize + 32;  // a gap: the buffer goes out early
        streams.push_back({offset, id, Pattern(size, static_cast<uint32_t>(id + 1))});
        offset += RoundUp(size, 16);
        ++id;
    }
    return streams;
}

// Writes the streams through one writer; the producer alternates between copying in
// (Append) and filling the free space in place (FreeSpace, Commit), in uneven pieces.
Bytes WriteStreams(const std::u16string& path, size_t bufferSize, size_t buffers,
                   const std::vector<StreamCase>& streams) {
    {
        CFileW file(path, kCreate);
        CCrypter crypter;
        KeyCrypter(crypter);
        EncryptedStreamWriter writer(file, crypter, bufferSize, buffers);
        size_t turn = 0;
        for (const StreamCase& s : streams) {
            writer.Begin(s.offset, s.ivId);
            for (size_t at = 0; at < s.plain.size();) {
                size_t piece = std::min<size_t>(s.plain.size() - at, 7 + 13 * (turn % 5));
                if (++turn % 2 == 0) {
                    writer.Append(&s.plain[at], piece);
                } else {
                    const std::span<uint8_t> space = writer.FreeSpace();
                    EXPECT_FALSE(space.empty());
                    piece = std::min(piece, space.size());
                    std::copy_n(&s.plain[at], piece, space.data());
                    writer.Commit(piece);
                }
                at += piece;
            }
            EXPECT_EQ(writer.PlainLength(), s.plain.size());
            EXPECT_EQ(writer.Finish(), RoundUp(s.plain.size(), 16));
        }
        writer.WritePending();
        file.Close();
    }
    return ReadFile(path);
}

TEST(EncryptedStreamWriterTest, EveryBufferCountWritesTheSameStreamsAsBlockByBlockEncryption) {
    TempFolder temp;
    constexpr size_t kSmallBuffer = 64;
    const std::vector<StreamCase> streams = Streams(kSmallBuffer);
    Bytes expected;
    for (const StreamCase& s : streams) {
        const Bytes stored = EncryptStream(s.plain, s.ivId);
        if (expected.size() < s.offset + stored.size()) expected.resize(s.offset + stored.size(), 0);
        std::copy(stored.begin(), stored.end(), expected.begin() + static_cast<ptrdiff_t>(s.offset));
    }
    for (const size_t buffers : {1u, 2u, 3u, 5u}) {
        SCOPED_TRACE(testing::Message() << buffers << " buffers");
        EXPECT_EQ(WriteStreams(temp.Join(std::u16string(u"out").append(Number(buffers))), kSmallBuffer, buffers, streams), expected);
    }
}

TEST(EncryptedStreamWriterTest, AStreamLeftOpenIsNeverWritten) {
    TempFolder temp;
    CFileW file(temp.Join(u"open.bin"), kCreate);
    CCrypter crypter;
    KeyCrypter(crypter);
    for (const size_t buffers : {1u, 3u}) {
        EncryptedStreamWriter writer(file, crypter, 64, buffers);
        writer.Begin(0, 1);
        writer.Append("plain", 5);
        EXPECT_EQ(ThrownFileError([&] { writer.WritePending(); }), 0x1000);
    }
    EXPECT_EQ(file.GetLength(), 0u);
}

// ---- the contents writer over real files -----------------------------------------------------

class RecordingProgress final : public ContentsProgress {
public:
    void Advance(uint64_t bytes) override {
        steps.push_back(bytes);
        if (cancelAt != 0 && steps.size() == cancelAt) throw UOZFile::Cancelled;
    }
    std::vector<uint64_t> steps;
    size_t cancelAt = 0;  // 0: never
};

struct ContentsRun {
    Bytes container;
    std::vector<uint64_t> steps;
    std::vector<EntryContentsWriter::Written> written;
};

ContentsRun WriteContents(const std::u16string& path, const std::vector<std::u16string>& sources, bool compressed,
                          bool overlapped) {
    ContentsRun run;
    RecordingProgress progress;
    {
        CFileW container(path, kCreate);
        CCrypter crypter;
        KeyCrypter(crypter);
        EntryContentsWriter writer(container, crypter, compressed, overlapped);
        uint64_t offset = 160;
        uint64_t id = 1;
        for (const std::u16string& source : sources) {
            CFileW file(source, kRead);
            run.written.push_back(writer.Write(file, file.GetLength(), id++, offset, progress));
            offset += run.written.back().storedLength;
        }
        writer.WritePending();
        container.Close();
    }
    run.container = ReadFile(path);
    run.steps = progress.steps;
    return run;
}

constexpr size_t kBuffer = EntryContentsWriter::kBufferSize;

TEST(EntryContentsWriterTest, OverlappedWritingGivesTheSerialBytesAndProgressSteps) {
    TempFolder temp;
    const std::vector<std::pair<size_t, bool>> files = {
        {5, false}, {kBuffer - 1, false}, {0, false}, {kBuffer + 3, true}, {3 * kBuffer + 100, false}, {77, true}};
    std::vector<std::u16string> sources;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto [size, repetitive] = files[i];
        Bytes bytes = Pattern(size, static_cast<uint32_t>(i + 5));
        if (repetitive) {
            for (size_t at = 0; at < bytes.size(); ++at) bytes[at] = static_cast<uint8_t>("abcabd"[at % 6]);
        }
        sources.push_back(temp.Join(std::u16string(u"src").append(Number(i))));
        WriteFile(sources.back(), bytes);
    }
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const ContentsRun serial = WriteContents(temp.Join(u"serial.bin"), sources, compressed, false);
        const ContentsRun overlapped = WriteContents(temp.Join(u"overlapped.bin"), sources, compressed, true);
        EXPECT_EQ(overlapped.container, serial.container);
        EXPECT_EQ(overlapped.steps, serial.steps);
        ASSERT_EQ(overlapped.written.size(), serial.written.size());
        for (size_t i = 0; i < serial.written.size(); ++i) {
            EXPECT_EQ(overlapped.written[i].storedLength, serial.written[i].storedLength);
            EXPECT_EQ(overlapped.written[i].streamLength, serial.written[i].streamLength);
        }
        if (!compressed) {
            // And both are the format's streams, one after the other.
            Bytes expected(160, 0);
            uint64_t id = 1;
            for (const std::u16string& source : sources) {
                const Bytes stream = EncryptStream(ReadFile(source), id++);
                expected.insert(expected.end(), stream.begin(), stream.end());
            }
            EXPECT_EQ(serial.container, expected);
        }
    }
}

// A stream whose padding fills the buffer exactly leaves no empty buffer behind: the next
// file's first step reads real bytes (no progress step of 0), and deflate always gets room.
TEST(EntryContentsWriterTest, AStreamEndingExactlyAtTheBufferEndIsFollowedNormally) {
    TempFolder temp;
    // Uncompressed: one block short of the buffer, padded to it.
    const Bytes plain = Pattern(kBuffer - 5, 21);
    // Compressed: random bytes whose zlib stream, padded, takes the buffer exactly.
    Bytes random = Pattern(kBuffer - 400, 22);
    for (int tries = 0; tries < 64; ++tries) {
        uLongf length = compressBound(static_cast<uLong>(random.size()));
        Bytes packed(length);
        ASSERT_EQ(compress2(packed.data(), &length, random.data(), static_cast<uLong>(random.size()), Z_DEFAULT_COMPRESSION),
                  Z_OK);
        if (RoundUp(length, 16) == kBuffer) break;
        random = Pattern(random.size() + (kBuffer - RoundUp(length, 16)), 22);
    }
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "plain");
        const std::u16string first = temp.Join(u"first.bin");
        const std::u16string second = temp.Join(u"second.bin");
        WriteFile(first, compressed ? random : plain);
        WriteFile(second, Pattern(100, 23));
        for (const bool overlapped : {false, true}) {
            SCOPED_TRACE(overlapped ? "overlapped" : "serial");
            // The first stream starts at the buffer's start, so it ends at the buffer's end.
            const ContentsRun run = WriteContents(temp.Join(u"out.bin"), {first, second}, compressed, overlapped);
            ASSERT_EQ(run.written.size(), 2u);
            EXPECT_EQ(run.written[0].storedLength, kBuffer);
            EXPECT_EQ(run.steps, (std::vector<uint64_t>{compressed ? random.size() : plain.size(), 100}));
        }
    }
}

TEST(EntryContentsWriterTest, CancellingMidFileWithBuffersInFlightStopsAtOnce) {
    TempFolder temp;
    const std::u16string source = temp.Join(u"big.bin");
    WriteFile(source, Pattern(6 * kBuffer + 9, 3));
    for (const bool overlapped : {false, true}) {
        SCOPED_TRACE(overlapped ? "overlapped" : "serial");
        RecordingProgress progress;
        progress.cancelAt = 3;
        CFileW container(temp.Join(u"cancelled.bin"), kCreate);
        {
            CCrypter crypter;
            KeyCrypter(crypter);
            EntryContentsWriter writer(container, crypter, false, overlapped);
            CFileW file(source, kRead);
            EXPECT_EQ(ThrownFileError([&] { writer.Write(file, 6 * kBuffer + 9, 1, 0, progress); }), kCancelled);
        }
        EXPECT_EQ(progress.steps, std::vector<uint64_t>(3, kBuffer)) << "no read after the cancelling answer";
        // Only whole encrypted buffers may have reached the file, never plaintext.
        const Bytes written = ReadFile(temp.Join(u"cancelled.bin"));
        EXPECT_LE(written.size(), 3 * kBuffer);
        const Bytes expected = EncryptStream(Pattern(6 * kBuffer + 9, 3), 1);
        EXPECT_TRUE(std::equal(written.begin(), written.end(), expected.begin()));
        container.Close();
    }
}

// ---- the reader's read-ahead -----------------------------------------------------------------

class RecordingSink final : public ContentSink {
public:
    void Write(const uint8_t* data, size_t size) override {
        pieces.push_back(size);
        bytes.insert(bytes.end(), data, data + size);
        if (cancelAt != 0 && pieces.size() == cancelAt) throw UOZFile::Cancelled;
    }
    std::vector<size_t> pieces;
    Bytes bytes;
    size_t cancelAt = 0;  // 0: never
};

TEST(ContainerReaderTest, LargeContentsComeInTheSamePiecesWhetherReadAheadOrNot) {
    constexpr size_t kPiece = CContainerReader::kContentBufferSize;
    static_assert(CContainerReader::kReadAheadThreshold > kPiece);
    TempFolder temp;
    const std::u16string folder = temp.Join(u"in");
    MakeFolder(folder);
    // Below and above the read-ahead threshold, ending inside a block and on one.
    const std::vector<size_t> sizes = {CContainerReader::kReadAheadThreshold - 16, CContainerReader::kReadAheadThreshold,
                                       9 * kPiece + 5, 6 * kPiece};
    std::map<std::u16string, Bytes> sources;
    for (size_t i = 0; i < sizes.size(); ++i) {
        const std::u16string name = std::u16string(u"f").append(Number(i));
        sources[name] = Pattern(sizes[i], static_cast<uint32_t>(40 + i));
        WriteFile(folder + Platform::kPathSeparator + name, sources[name]);
    }
    JobPlan plan;
    plan.container = temp.Join(u"c.lock");
    plan.inputs = {folder};
    JobRunner runner;
    ASSERT_EQ(runner.Run(plan).returned, 0);

    CContainerReader reader(plan.container);
    reader.Unlock(plan.password, false);
    reader.ReadIndex();
    for (const ContainerEntry& entry : reader.Entries()) {
        if (entry.isFolder) continue;
        SCOPED_TRACE(std::string(entry.record.name.begin(), entry.record.name.end()));
        const Bytes& source = sources.at(entry.record.name);
        // A first reading abandoned by the sink after two pieces must leave the reader sound.
        RecordingSink abandoned;
        abandoned.cancelAt = 2;
        EXPECT_EQ(ThrownFileError([&] { reader.ReadContents(entry, abandoned); }), kCancelled);
        EXPECT_EQ(abandoned.pieces, (std::vector<size_t>{kPiece, kPiece}));

        RecordingSink sink;
        reader.ReadContents(entry, sink);
        std::vector<size_t> expected(source.size() / kPiece, kPiece);
        if (source.size() % kPiece != 0) expected.push_back(source.size() % kPiece);
        EXPECT_EQ(sink.pieces, expected);
        EXPECT_TRUE(sink.bytes == source);
    }
}

}  // namespace
