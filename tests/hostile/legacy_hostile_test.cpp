// Legacy containers with ids, sizes, offsets, names and folder chains that a legacy writer
// never makes: each decryption job ends in the format error before anything is created,
// whichever folder rule it runs with.
#include <cctype>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "hostile/hostile_fixture.h"
#include "hostile/legacy_hostile_builder.h"
#include "legacy/legacy_engine_api.h"

namespace HostileTest {
namespace {

std::vector<LegacyItem> Sample() {
    return {LegacyFolder(1, 0, "docs"), LegacyFile(2, 1, "a.txt", "alpha"), LegacyFile(3, 0, "b.bin", std::string(300, 'b'))};
}

std::vector<uint8_t> With(LegacyItem extra) {
    std::vector<LegacyItem> items = Sample();
    items.push_back(std::move(extra));
    return BuildLegacy(items);
}

std::vector<uint8_t> Named(const std::string& name) { return With(LegacyFile(4, 1, name, "x")); }

struct HostileCase {
    const char* what;
    std::function<std::vector<uint8_t>()> make;
};

const std::vector<HostileCase>& Cases() {
    static const std::vector<HostileCase> cases = {
        {"id 0", [] { return BuildLegacy({LegacyFile(0, 0, "zero", "x")}); }},
        {"a recorded size of 2^40", [] {
             LegacyItem big = LegacyFile(4, 0, "big", "abc");
             big.recordedSize = 1ull << 40;
             return With(big);
         }},
        {"a data offset that wraps around", [] {
             LegacyItem wrap = LegacyFile(4, 0, "wrap", "abc");
             wrap.recordedOffset = ~0ull - 8;
             return With(wrap);
         }},
        {"a container cut inside the index", [] {
             std::vector<uint8_t> f = BuildLegacy(Sample());
             f.resize(140 + 16);  // the data area of a container with an empty comment starts at 140
             return f;
         }},
        {"a name ending in a dot", [] { return Named("a."); }},
        {"a name ending in a blank", [] { return Named("a "); }},
        {"a device name", [] { return Named("com1"); }},
        {"a control character", [] { return Named("a\x01z"); }},
        {"a long-path prefix", [] { return Named("\\\\?\\C:"); }},
        {"a double-byte name ending in dots", [] { return Named("\x95\x5C.."); }},
        {"a chain of names longer than any path", [] {
             std::vector<LegacyItem> items;
             for (uint64_t id = 1; id <= 170; ++id) items.push_back(LegacyFolder(id, id - 1, std::string(200, 'n')));
             return BuildLegacy(items);
         }},
    };
    return cases;
}

class LegacyHostile : public HostileFixture, public ::testing::WithParamInterface<std::tuple<size_t, int>> {};

INSTANTIATE_TEST_SUITE_P(Cases, LegacyHostile,
                         ::testing::Combine(::testing::Range<size_t>(0, Cases().size()), ::testing::Values(0, 1, 2)),
                         [](const auto& info) {
                             std::string name = Cases()[std::get<0>(info.param)].what;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name + "_edo" + std::to_string(std::get<1>(info.param));
                         });

TEST_P(LegacyHostile, EndsInTheFormatErrorBeforeCreatingAnything) {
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
    EXPECT_EQ(Items(), kUntouched);
}

TEST_F(HostileFixture, TheLegacySampleItselfRestores) {
    // The cases above differ from this container by their one lie only.
    WriteContainer(BuildLegacy(Sample()));
    MakeOutput();
    const std::string command = "E -p\"pass\" -edir\"" + AnsiOutput() + "\" -ao1 -edo0 \"" + AnsiContainer() + "\"";
    EXPECT_EQ(SLTDLibV1::RunJob(command.c_str()), 0);
    EXPECT_EQ(Items(), (std::vector<std::string>{"c.lock", "out/", "out/b.bin", "out/docs/", "out/docs/a.txt"}));
    EXPECT_EQ(TestSupport::ReadFileBytes(temp.Join(u"out/docs/a.txt")), "alpha");
}

}  // namespace
}  // namespace HostileTest
