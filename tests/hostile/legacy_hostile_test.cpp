// Legacy containers with directories, descriptors, ids, sizes, offsets and folder chains that
// a legacy writer never makes, assembled by the tests' own builder: each decryption job ends
// in the format error before anything is created, whichever folder rule it runs with, and
// the check meant to refuse it is the one that fired. Names this system cannot hold fail
// the job before anything is created; the others are restored inside the output folder.
#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/format_error.h"
#include "hostile/hostile_fixture.h"
#include "legacy/legacy_container_oracle.h"
#include "legacy/legacy_engine_api.h"

namespace HostileTest {
namespace {

using LegacyTest::BuiltEntry;
using LegacyTest::Entry;
using LegacyTest::LegacyBuilder;
using SLTDLibV2::FormatReason;

// The password is "pass".
LegacyBuilder Sample() {
    LegacyBuilder builder;
    builder.entries = {Entry(1, 0, true, "docs"), Entry(2, 1, false, "a.txt", "alpha"),
                       Entry(3, 0, false, "b.bin", std::string(300, 'b'))};
    return builder;
}

Bytes Changed(const std::function<void(LegacyBuilder&)>& change) {
    LegacyBuilder builder = Sample();
    change(builder);
    return builder.Build();
}

Bytes With(BuiltEntry extra) {
    return Changed([&](LegacyBuilder& b) { b.entries.push_back(extra); });
}

Bytes Named(const std::string& name) { return With(Entry(4, 1, false, name, "x")); }

// The sample with a 32-bit little-endian value written over the bytes at `at`.
Bytes Patched(size_t at, uint32_t value) {
    Bytes file = Sample().Build();
    for (size_t i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(value >> (8 * i));
    return file;
}

struct HostileCase {
    const char* what;
    std::function<Bytes()> make;
    FormatReason reason;  // the check meant to refuse the container
};

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = {
        {"a chunk size below 6", [] { return Patched(20, 5); }, FormatReason::kChunkSize},
        {"a chunk running past the file", [] { return Patched(20, 1u << 30); }, FormatReason::kChunkSize},
        {"no entry chunk", [] { return Changed([](LegacyBuilder& b) { b.writeEntryChunk = false; }); },
         FormatReason::kNoCipherOrEntryChunk},
        {"a key length of 32", [] { return Changed([](LegacyBuilder& b) { b.keyLengthField = 32; }); },
         FormatReason::kCipherParameters},
        {"a descriptor of two blocks", [] { return Changed([](LegacyBuilder& b) { b.descriptorPayloadSize = 32; }); },
         FormatReason::kDescriptorSize},
        {"a descriptor whose digest does not match", [] { return Changed([](LegacyBuilder& b) { b.corruptDescriptorDigest = true; }); },
         FormatReason::kDescriptorDigest},
        {"a data area running past the end", [] { return Changed([](LegacyBuilder& b) { b.dataAreaLength = 1u << 20; }); },
         FormatReason::kDataArea},
        {"a container cut inside the index", [] {
             Bytes f = Sample().Build();
             f.resize(140 + 16);  // the data area of a container with an empty comment starts at 140
             return f;
         }, FormatReason::kDataArea},
        {"a record size one too large", [] {
             return Changed([](LegacyBuilder& b) { b.entries[0].recordSizeDelta = 1; });
         }, FormatReason::kRecordSize},
        {"a kind byte of 7", [] { return Changed([](LegacyBuilder& b) { b.entries[1].kind = 7; }); }, FormatReason::kEntryKind},
        {"id 0", [] {
             return Changed([](LegacyBuilder& b) { b.entries = {Entry(0, 0, false, "zero", "x")}; });
         }, FormatReason::kIdOrder},
        {"ids out of order", [] {
             return Changed([](LegacyBuilder& b) { std::swap(b.entries[1], b.entries[2]); });
         }, FormatReason::kIdOrder},
        {"a parent that was never stored", [] { return With(Entry(4, 9, false, "orphan", "x")); }, FormatReason::kParent},
        {"a file as a parent", [] { return With(Entry(4, 2, false, "inside", "x")); }, FormatReason::kParent},
        {"a recorded size of 2^40", [] {
             BuiltEntry big = Entry(4, 0, false, "big", "abc");
             big.recordedSize = 1ull << 40;
             return With(big);
         }, FormatReason::kContentsBounds},
        {"a data offset that wraps around", [] {
             BuiltEntry wrap = Entry(4, 0, false, "wrap", "abc");
             wrap.dataOffset = ~0ull - 8;
             return With(wrap);
         }, FormatReason::kContentsBounds},
        {"a chain of names longer than any path", [] {
             return Changed([](LegacyBuilder& b) {
                 b.entries.clear();
                 for (uint64_t id = 1; id <= 170; ++id) b.entries.push_back(Entry(id, id - 1, true, std::string(200, 'n')));
             });
         }, FormatReason::kPathTooLong},
    };
    return cases;
}

class LegacyHostile : public HostileFixture, public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

INSTANTIATE_TEST_SUITE_P(Cases, LegacyHostile,
                         ::testing::Combine(::testing::Range<size_t>(0, Cases().size()), ::testing::Values(0, 1, 2)),
                         [](const auto& info) { return CaseName(Cases()[std::get<0>(info.param)].what, std::get<1>(info.param)); });

TEST_P(LegacyHostile, EndsInTheFormatErrorOfItsOwnCheckBeforeCreatingAnything) {
    const auto [index, folderRule] = GetParam();
    WriteContainer(Cases()[index].make());
    MakeOutput();
    const std::string command = "E -p\"pass\" -edir\"" + AnsiOutput() + "\" -ao1 -edo" + std::to_string(folderRule) + " \"" +
                                AnsiContainer() + "\"";
    EXPECT_EQ(SLTDLibV1::RunJob(command.c_str()), 10);
    int32_t pair[2] = {};
    SLTDLibV1::GetLastResult(pair);
    EXPECT_EQ(pair[0], 1);
    EXPECT_EQ(pair[1], 10);
    EXPECT_EQ(static_cast<int>(SLTDLibV2::LastFormatErrorReason()), static_cast<int>(Cases()[index].reason));
    EXPECT_EQ(Items(), kUntouched);
}

struct NameCase {
    const char* what;
    std::string name;  // code page 932
    Restorable restorable;
};

const std::vector<NameCase>& NameCases() {
    static const std::vector<NameCase> cases = {
        {"a name ending in a dot", "a.", {true, false}},
        {"a name ending in a blank", "a ", {true, false}},
        {"a device name", "com1", {true, false}},
        {"a control character", "a\x01z", {true, false}},
        {"a long-path prefix", "\\\\?\\C:", {true, false}},
        {"a double-byte name ending in dots", "\x95\x5C..", {true, false}},
        {"a name that is no code page 932 text", "bad\x81", {false, false}},
    };
    return cases;
}

class LegacyHostileName : public HostileFixture, public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

INSTANTIATE_TEST_SUITE_P(Cases, LegacyHostileName,
                         ::testing::Combine(::testing::Range<size_t>(0, NameCases().size()), ::testing::Values(0, 1, 2)),
                         [](const auto& info) { return CaseName(NameCases()[std::get<0>(info.param)].what, std::get<1>(info.param)); });

// A name this system cannot hold fails the job with the invalid-name error before anything
// is created; one it can hold is restored inside the output folder.
TEST_P(LegacyHostileName, IsRefusedBeforeCreatingAnythingOnlyWhereThisSystemCannotHoldIt) {
    const auto [index, folderRule] = GetParam();
    const NameCase& c = NameCases()[index];
    WriteContainer(Named(c.name));
    MakeOutput();
    const std::string command = "E -p\"pass\" -edir\"" + AnsiOutput() + "\" -ao1 -edo" + std::to_string(folderRule) + " \"" +
                                AnsiContainer() + "\"";
    const int32_t returned = SLTDLibV1::RunJob(command.c_str());
    int32_t pair[2] = {};
    SLTDLibV1::GetLastResult(pair);
    ExpectNameOutcome(c.restorable, returned, pair);
}

TEST_F(HostileFixture, TheLegacySampleItselfRestores) {
    // The cases above differ from this container by their one lie only.
    WriteContainer(Sample().Build());
    MakeOutput();
    const std::string command = "E -p\"pass\" -edir\"" + AnsiOutput() + "\" -ao1 -edo0 \"" + AnsiContainer() + "\"";
    EXPECT_EQ(SLTDLibV1::RunJob(command.c_str()), 0);
    EXPECT_EQ(static_cast<int>(SLTDLibV2::LastFormatErrorReason()), static_cast<int>(FormatReason::kNone));
    EXPECT_EQ(Items(), (std::vector<std::string>{"c.lock", "out/", "out/b.bin", "out/docs/", "out/docs/a.txt"}));
    EXPECT_EQ(TestSupport::ReadFileBytes(temp.Join(u"out/docs/a.txt")), "alpha");
}

}  // namespace
}  // namespace HostileTest
