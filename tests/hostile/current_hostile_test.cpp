// Damaged chunk directories, entry descriptors and indexes of current containers, and folder
// chains no file system should see: each decryption job ends in the format error before
// anything is created, whichever folder rule it runs with, and the check meant to refuse it
// is the one that fired. Names this system cannot hold fail the job before anything is
// created; the others are restored inside the output folder.
#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/byte_reader.h"
#include "engine/container_builder.h"
#include "engine/engine_api.h"
#include "engine/format_error.h"
#include "hostile/hostile_fixture.h"

namespace HostileTest {
namespace {

using namespace ContainerBuild;
using SLTDLibV2::FormatReason;

// Holds the value RunJob returns plus the two values GetLastResult writes. Equality is defaulted
// so EXPECT_EQ compares all three, and operator<< prints them on a mismatch.
struct JobResult {
    int32_t returned, kind, code;
    friend bool operator==(const JobResult&, const JobResult&) = default;
};
std::ostream& operator<<(std::ostream& out, const JobResult& r) {
    return out << "returned " << r.returned << " (" << r.kind << "," << r.code << ")";
}
// The format error: RunJob returns 10, and GetLastResult reports (1, 10).
constexpr JobResult kFormatError{10, 1, 10};

// A folder "docs" (id 1) holds a.txt, and b.bin of 300 bytes sits at the root (parent 0). No
// password is set here.
ContainerPlan Sample() {
    ContainerPlan plan;
    plan.entries = {Folder(1, 0, u"docs"), File(2, 1, u"a.txt", "alpha"), File(3, 0, u"b.bin", std::string(300, 'b'))};
    return plan;
}

// Where each chunk of a built container starts.
std::vector<size_t> ChunkOffsets(const Bytes& file) {
    // Each chunk starts with a 32-bit little-endian size that includes its own header, followed by
    // a 16-bit type at +4. The walk is only meant for containers as BuildContainer makes them,
    // before damage.
    std::vector<size_t> offsets;
    size_t at = ContainerFormat::kHeaderSize;
    for (;;) {
        offsets.push_back(at);
        const uint32_t size = LoadLittleEndian32(file.data() + at);
        const uint16_t type = LoadLittleEndian16(file.data() + at + 4);
        at += size;
        // The end chunk's offset is pushed before returning, so back() is always the end chunk.
        if (type == ContainerFormat::ChunkType::kEnd) return offsets;
    }
}

// Returns the offset of the first chunk of that type. If there is none, it records a test failure
// and returns 0.
size_t ChunkOfType(const Bytes& file, uint16_t type) {
    for (size_t at : ChunkOffsets(file)) {
        if (LoadLittleEndian16(file.data() + at + 4) == type) return at;
    }
    ADD_FAILURE() << "no chunk of type " << type;
    return 0;
}

// The sample with its entry descriptor changed and encrypted again in place.
Bytes WithDescriptor(std::function<void(EntryDescriptor&, uint64_t fileSize)> change) {
    const ContainerPlan plan = Sample();
    Bytes file = BuildContainer(plan);
    // The descriptor is the entry chunk's payload, which begins just past that chunk's header.
    const size_t at = ChunkOfType(file, ContainerFormat::ChunkType::kEntry) + ContainerFormat::kChunkHeaderSize;
    const Bytes key = TestDataKey(plan.cipher.keyLength);
    // The descriptor's encrypted size depends on the cipher's block length. It is decrypted with
    // the same test data key the builder used.
    const size_t size = EntryDescriptorSize(plan.cipher.blockLength);
    EntryDescriptor d = DecryptEntryDescriptor(Bytes(file.begin() + at, file.begin() + at + size), plan.cipher, key);
    // The file size is passed in so changes can aim just past the end, e.g. a data area offset of
    // size + 16.
    change(d, file.size());
    const Bytes payload = EncryptEntryDescriptor(d, plan.cipher, key);
    // The re-encrypted descriptor overwrites the old one in place. No other byte of the container
    // changes.
    std::copy(payload.begin(), payload.end(), file.begin() + at);
    return file;
}

// WithDescriptor is used here only to read the data area offset. The rebuilt file it returns is
// discarded.
uint64_t SampleDataArea() {
    uint64_t offset = 0;
    WithDescriptor([&](EntryDescriptor& d, uint64_t) { offset = d.dataAreaOffset; });
    return offset;
}

// Adds file id 4 with content "x" inside docs (parent 1), carrying the name under test.
Bytes Named(const std::u16string& name) {
    ContainerPlan plan = Sample();
    plan.entries.push_back(File(4, 1, name, "x"));
    return BuildContainer(plan);
}

struct HostileCase {
    const char* what;
    std::function<Bytes()> make;
    // Checked against LastFormatErrorReason, so a case fails if some other check refuses it first.
    FormatReason reason;  // the check meant to refuse the container
};

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = {
        {"a chunk size below 6", [] {
             // Five bytes cannot hold even the size and type fields read at the start of every
             // chunk.
             Bytes f = BuildContainer(Sample());
             StoreLittleEndian32(f.data() + ContainerFormat::kHeaderSize, 5);
             return f;
         }, FormatReason::kChunkSize},
        {"a chunk running past the file", [] {
             Bytes f = BuildContainer(Sample());
             StoreLittleEndian32(f.data() + ContainerFormat::kHeaderSize, static_cast<uint32_t>(f.size()));
             return f;
         }, FormatReason::kChunkSize},
        {"no end chunk", [] {
             Bytes f = BuildContainer(Sample());
             // Truncating at the end chunk's offset removes exactly that chunk.
             f.resize(ChunkOffsets(f).back());
             return f;
         }, FormatReason::kNoEndChunk},
        {"a second entry chunk", [] {
             Bytes f = BuildContainer(Sample());
             const size_t entry = ChunkOfType(f, ContainerFormat::ChunkType::kEntry);
             // A full copy of the entry chunk, its length taken from its own size field, is
             // inserted just before the end chunk.
             const Bytes copy(f.begin() + entry, f.begin() + entry + LoadLittleEndian32(f.data() + entry));
             f.insert(f.begin() + ChunkOffsets(f).back(), copy.begin(), copy.end());
             return f;
         }, FormatReason::kEntryChunkTwice},
        {"no key slot at all", [] {
             ContainerPlan plan = Sample();
             // With the password cleared, the plan carries no key slot.
             plan.password.clear();
             return BuildContainer(plan);
         }, FormatReason::kNoUsableKey},
        {"a key slot with a mode this engine cannot use", [] {
             Bytes f = BuildContainer(Sample());
             // Writes 1 into the 32-bit field 12 bytes into the cipher chunk's payload, past the 6
             // bytes of size and type.
             StoreLittleEndian32(f.data() + ChunkOfType(f, ContainerFormat::ChunkType::kCipher) + 6 + 12, 1);
             return f;
         }, FormatReason::kNoUsableKey},
        {"a data area starting past the end", [] { return WithDescriptor([](EntryDescriptor& d, uint64_t n) { d.dataAreaOffset = n + 16; }); }, FormatReason::kDataArea},
        {"a data area running past the end", [] { return WithDescriptor([](EntryDescriptor& d, uint64_t n) { d.dataAreaLength = n; }); }, FormatReason::kDataArea},
        {"a data area wrapping around", [] { return WithDescriptor([](EntryDescriptor& d, uint64_t) { d.dataAreaLength = ~0ull - 8; }); }, FormatReason::kDataArea},
        {"an index longer than the data area", [] {
             // The index claims one byte more than the whole data area.
             return WithDescriptor([](EntryDescriptor& d, uint64_t) { d.indexLength = d.dataAreaLength + 1; });
         }, FormatReason::kDataArea},
        {"an index length of 2^63", [] { return WithDescriptor([](EntryDescriptor& d, uint64_t) { d.indexLength = 1ull << 63; }); }, FormatReason::kDataArea},
        {"an index length splitting the last record", [] { return WithDescriptor([](EntryDescriptor& d, uint64_t) { d.indexLength -= 1; }); }, FormatReason::kRecordSize},
        {"a container cut inside the index", [] {
             Bytes f = BuildContainer(Sample());
             // Keeps only the first 16 bytes of the data area and drops everything after.
             f.resize(SampleDataArea() + 16);
             return f;
         }, FormatReason::kDataArea},
        {"a chain of names longer than any path", [] {
             // There are 170 folders, each named with 200 'n' characters, each inside the previous
             // one (id 1 at the root). The chain is 34,000 characters before separators, and must
             // end in kPathTooLong.
             ContainerPlan plan;
             const std::u16string name(200, u'n');
             for (uint64_t id = 1; id <= 170; ++id) plan.entries.push_back(Folder(id, id - 1, name));
             return BuildContainer(plan);
         }, FormatReason::kPathTooLong},
    };
    return cases;
}

// A stored name that one system or another cannot hold as one item in the output folder.
struct NameCase {
    const char* what;
    std::u16string name;
    Restorable restorable;
};

// The zero character and the unpaired surrogate are marked {false, false}. Every other case here
// is {true, false}, and restorable.Here() picks the outcome on the running system.
const std::vector<NameCase>& NameCases() {
    static const std::vector<NameCase> cases = {
        {"a name ending in a dot", u"a.", {true, false}},
        {"a name ending in a blank", u"a ", {true, false}},
        {"a device name with an extension", u"aux.txt", {true, false}},
        {"a device name with a superscript digit", u"LPT\u00B9", {true, false}},
        {"a control character", u"a\u0001b", {true, false}},
        {"a long-path prefix", u"\\\\?\\C:", {true, false}},
        {"a zero character", std::u16string(u"a\0b", 3), {false, false}},
        {"an unpaired surrogate", u"a\xD800z", {false, false}},
    };
    return cases;
}

class HostileJob : public HostileFixture {
protected:
    // The folder rule is written after -edo as one character, '0' + folderRule, so only 0 to 9 are
    // spelled correctly. The parameters pass 0, 1 and 2.
    JobResult Extract(int folderRule) {
        const std::u16string command = u"e -p\"secret\" -edir\"" + Output() + u"\" -ao1 -edo" +
                                       std::u16string(1, static_cast<char16_t>(u'0' + folderRule)) + u" \"" + Container() + u"\"";
        const int32_t returned = SLTDLibV2::RunJob(command.c_str());
        int32_t pair[2] = {};
        SLTDLibV2::GetLastResult(pair);
        return {returned, pair[0], pair[1]};
    }
};

class CurrentHostile : public HostileJob, public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

// Every hostile case runs under each folder rule 0, 1 and 2. That gives three tests per case, each
// named by CaseName from its description and rule.
INSTANTIATE_TEST_SUITE_P(Cases, CurrentHostile,
                         ::testing::Combine(::testing::Range<size_t>(0, Cases().size()), ::testing::Values(0, 1, 2)),
                         [](const auto& info) { return CaseName(Cases()[std::get<0>(info.param)].what, std::get<1>(info.param)); });

TEST_P(CurrentHostile, EndsInTheFormatErrorOfItsOwnCheckBeforeCreatingAnything) {
    const auto [index, folderRule] = GetParam();
    WriteContainer(Cases()[index].make());
    MakeOutput();
    // The job must give the format error, with its own check as the recorded reason, and
    // kUntouched must equal the items still present.
    EXPECT_EQ(Extract(folderRule), kFormatError);
    EXPECT_EQ(static_cast<int>(SLTDLibV2::LastFormatErrorReason()), static_cast<int>(Cases()[index].reason));
    EXPECT_EQ(Items(), kUntouched);
}

class CurrentHostileName : public HostileJob, public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

INSTANTIATE_TEST_SUITE_P(Cases, CurrentHostileName,
                         ::testing::Combine(::testing::Range<size_t>(0, NameCases().size()), ::testing::Values(0, 1, 2)),
                         [](const auto& info) { return CaseName(NameCases()[std::get<0>(info.param)].what, std::get<1>(info.param)); });

// A name this system cannot hold fails the job with the invalid-name error before anything
// is created; one it can hold is restored inside the output folder.
TEST_P(CurrentHostileName, IsRefusedBeforeCreatingAnythingOnlyWhereThisSystemCannotHoldIt) {
    const auto [index, folderRule] = GetParam();
    const NameCase& c = NameCases()[index];
    WriteContainer(Named(c.name));
    MakeOutput();
    const JobResult result = Extract(folderRule);
    // ExpectNameOutcome compares the return and the reported pair with what restorable says for
    // this system.
    ExpectNameOutcome(c.restorable, result.returned, {result.kind, result.code});
}

TEST_F(HostileFixture, AFileAndAFolderOfOneNameFailOnTheSecondAndStayInside) {
    // Both names are acceptable; only restoring shows that they collide.
    ContainerPlan plan;
    // A folder and a file both named "same" sit at the root. Each name passes the checks on its
    // own, so the collision shows only while restoring.
    plan.entries = {Folder(1, 0, u"same"), File(2, 0, u"same", "x")};
    WriteContainer(BuildContainer(plan));
    MakeOutput();
    const std::u16string command = u"e -p\"secret\" -edir\"" + Output() + u"\" -ao1 -edo0 \"" + Container() + u"\"";
    // The job returns -1 with (2, 5), unlike the format error. The folder made first stays inside
    // out/.
    EXPECT_EQ(SLTDLibV2::RunJob(command.c_str()), -1);
    int32_t pair[2] = {};
    SLTDLibV2::GetLastResult(pair);
    EXPECT_EQ(pair[0], 2);
    EXPECT_EQ(pair[1], 5);  // access denied: a folder cannot become a file
    EXPECT_EQ(Items(), (std::vector<std::string>{"c.lock", "out/", "out/same/"}));
}

}  // namespace
}  // namespace HostileTest
