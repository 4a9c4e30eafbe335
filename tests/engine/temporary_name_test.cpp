// Names of temporary files: what marks one, and which of them a later run reports.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/encrypt_test_support.h"
#include "engine/temporary_name.h"
#include "platform/process_id.h"

namespace {

using namespace EncryptTest;

// No process has this id: beyond Linux's largest, and a multiple of 4 as Windows ids are.
constexpr uint32_t kEndedProcess = 99999996;

std::u16string Digits(uint32_t value) {
    std::u16string text;
    for (const char c : std::to_string(value)) text += static_cast<char16_t>(c);
    return text;
}

TEST(TemporaryNameTest, ANewSuffixCarriesThisProcessAndDiffersEachTime) {
    const std::u16string a = SLTDLibV2::NewTemporarySuffix(), b = SLTDLibV2::NewTemporarySuffix();
    EXPECT_NE(a, b);
    EXPECT_EQ(a.substr(0, 4 + Digits(Platform::CurrentProcessId()).size() + 1), u".~vx" + Digits(Platform::CurrentProcessId()) + u"-");
    EXPECT_EQ(SLTDLibV2::TemporaryFileOwner(u"report.doc" + a), Platform::CurrentProcessId());
}

TEST(TemporaryNameTest, OnlyTheExactShapeNamesAnOwner) {
    const struct {
        std::u16string name;
        std::optional<uint32_t> owner;
    } cases[] = {
        {u"a.txt.~vx123-0123456789ab", 123u},
        {u"a.~vx4294967295-ffffffffffff", 4294967295u},
        {u"a.~vx1-0123456789ab.~vx2-0123456789ab", 2u},
        {u".~vx123-0123456789ab", std::nullopt},         // no target name before it
        {u"a.~vx-0123456789ab", std::nullopt},           // no process id
        {u"a.~vx4294967296-0123456789ab", std::nullopt},  // beyond any id
        {u"a.~vx12x-0123456789ab", std::nullopt},
        {u"a.~vx123-0123456789a", std::nullopt},   // 11 digits
        {u"a.~vx123-0123456789abc", std::nullopt},  // 13 digits
        {u"a.~vx123-0123456789AB", std::nullopt},   // not as this tool writes them
        {u"a.~0123456789ab", std::nullopt},         // an earlier tool's temporary: no owner to ask
        {u"a.txt", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SLTDLibV2::TemporaryFileOwner(c.name), c.owner) << std::string(c.name.begin(), c.name.end());
    }
}

TEST(TemporaryNameTest, OnlyFilesOfEndedProcessesAreStaleAndNoneIsDeleted) {
    TempFolder temp;
    const std::u16string ended = u"a.lock.~vx" + Digits(kEndedProcess) + u"-0123456789ab";
    const std::u16string ours = u"b.lock.~vx" + Digits(Platform::CurrentProcessId()) + u"-0123456789ab";
    for (const std::u16string& name : {ended, ours, std::u16string(u"c.lock"), std::u16string(u"d.~vx1-zz")}) {
        WriteFile(temp.Join(name), Pattern(3, 1));
    }
    std::filesystem::create_directory(std::filesystem::path(temp.Join(u"e.~vx" + Digits(kEndedProcess) + u"-0123456789ab")));
    EXPECT_EQ(SLTDLibV2::StaleTemporaryFiles(temp.Path()), std::vector<std::u16string>{ended});
    EXPECT_EQ(FolderNames(temp.Path()).size(), 5u);
    EXPECT_TRUE(SLTDLibV2::StaleTemporaryFiles(temp.Join(u"missing")).empty());
}

}  // namespace
