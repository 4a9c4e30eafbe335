/*
 * Checks the single-call queries by the value each returns together with the (kind, code) pair it
 * stores. The queries cover probing a path, opening a handle, checking its cipher and password,
 * closing it, and reading the comment. Test containers are small BuildContainer variants that each
 * change one thing: the legacy version, an identity key only, the password "Geheim", a cipher that
 * is not offered, or a damaged first chunk. ProbeContainer, HasPasswordChunk and
 * GetContainerComment take a path. CheckContainerCipher and CheckPassword need a handle from
 * OpenContainer, which is closed afterwards.
 */
#include "engine/container_queries.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/container_builder.h"
#include "engine/decrypt_test_support.h"
#include "engine/engine_api.h"

namespace {

using namespace ContainerBuild;
using namespace DecryptTest;

// The stored pair after a query, with what it returned.
struct Answer {
    int64_t returned = 0;
    int32_t kind = 0;
    int32_t code = 0;
    // Defaulted equality compares all three fields, and PrintTo below makes a failure show them.
    friend bool operator==(const Answer&, const Answer&) = default;
};

void PrintTo(const Answer& a, std::ostream* os) { *os << a.returned << " with (" << a.kind << "," << a.code << ")"; }

// The query's value arrives already computed, because the argument is evaluated before this runs;
// only then is the pair that call stored read back.
Answer Stored(int64_t returned) {
    int32_t pair[2] = {};
    SLTDLibV2::GetLastResult(pair);
    return {returned, pair[0], pair[1]};
}

std::u16string LastText() {
    std::vector<char16_t> text(2048);
    // The buffer length is given in bytes, two per UTF-16 unit, and the text is taken up to its
    // first zero.
    SLTDLibV2::GetLastResultText(text.data(), static_cast<uint32_t>(text.size() * 2));
    return text.data();
}

Bytes Legacy() {
    ContainerPlan plan;
    plan.entries = {File(1, 0, u"a", "x")};
    plan.version = 1;
    return BuildContainer(plan);
}

Bytes IdentityOnly() {
    ContainerPlan plan;
    plan.password.clear();
    plan.identityKeys = {std::array<uint8_t, 16>{1, 2, 3}};
    plan.entries = {File(1, 0, u"a", "x")};
    return BuildContainer(plan);
}

Bytes Current(const std::u16string& comment = {}) {
    ContainerPlan plan;
    plan.password = u"Geheim";
    plan.comment = comment;
    plan.entries = {File(1, 0, u"a", "x")};
    return BuildContainer(plan);
}

Bytes UnusableCipher() {
    ContainerPlan plan;
    plan.cipher = {24, 16, 2, 2};  // AES with a 24-byte key: not offered
    return BuildContainer(plan);
}

// A cipher chunk whose size field says 3 bytes.
Bytes DamagedDirectory() {
    // Offset 20 comes right after the 16-byte magic and the 4-byte version. With no comment, the
    // password cipher chunk is the first chunk there.
    Bytes bytes = Current();
    bytes[20] = 3;
    bytes[21] = bytes[22] = bytes[23] = 0;
    return bytes;
}

class ContainerQueriesTest : public ::testing::Test {
protected:
    std::u16string Make(const Bytes& bytes, const std::u16string& name = u"c.lock") {
        const std::u16string path = temp.Join(name);
        WriteBytes(path, bytes);
        return path;
    }

    TestSupport::TempFolder temp;
};

TEST_F(ContainerQueriesTest, ProbeTellsCurrentContainersFromEverythingElse) {
    struct Case {
        const char* label;
        std::function<std::u16string()> path;
        Answer expected;
    };
    // Version 7 has the magic and a full version field, so it counts as another version rather
    // than as a non-container.
    const auto header = BuildHeader(7);
    const Bytes otherVersion(header.begin(), header.end());
    const Bytes magicOnly(header.begin(), header.begin() + 16);
    const std::vector<Case> cases = {
        {"current", [this] { return Make(Current()); }, {1, 0, 0}},
        {"legacy", [this] { return Make(Legacy()); }, {0, 1, 2}},
        {"other version", [&] { return Make(otherVersion); }, {0, 1, 2}},
        {"plain file", [this] { return Make(Bytes{'h', 'e', 'l', 'l', 'o'}); }, {0, 1, 1}},
        {"empty file", [this] { return Make(Bytes{}); }, {0, 1, 1}},
        {"magic without version", [&] { return Make(magicOnly); }, {0, 1, 1}},
        {"folder", [this] { return temp.Path(); }, {0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::u16string path = c.path();
        EXPECT_EQ(Stored(SLTDLibV2::ProbeContainer(path.c_str())), c.expected);
        // Success and the in-kind refusals leave no result text; only the missing file below
        // stores one, which is its path.
        EXPECT_EQ(LastText(), u"");
    }

    const std::u16string missing = temp.Join(u"missing.lock");
    // A file that is not there gives kind 2 code 2, whereas a file that exists but is not a
    // current container gives kind 1.
    EXPECT_EQ(Stored(SLTDLibV2::ProbeContainer(missing.c_str())), (Answer{0, 2, 2}));
    EXPECT_EQ(LastText(), missing);
}

TEST_F(ContainerQueriesTest, OpenAcceptsAnyVersionAndTheCipherCheckJudgesIt) {
    struct Case {
        const char* label;
        Bytes bytes;
        Answer cipher;
    };
    const std::vector<Case> cases = {
        {"current", Current(), {1, 0, 0}},
        {"identity only", IdentityOnly(), {1, 0, 0}},
        {"legacy", Legacy(), {0, 1, 2}},
        {"unusable parameters", UnusableCipher(), {0, 1, 2}},
        {"damaged directory", DamagedDirectory(), {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::u16string path = Make(c.bytes);
        SLTDLibV2::ContainerHandle handle = SLTDLibV2::OpenContainer(path.c_str());
        // Opening succeeds in every case, even for the legacy file and the damaged directory, so
        // refusing those falls to CheckContainerCipher.
        ASSERT_NE(handle, nullptr);
        // This only reads the pair that OpenContainer left, which is success.
        EXPECT_EQ(Stored(handle != nullptr), (Answer{1, 0, 0}));
        EXPECT_EQ(Stored(SLTDLibV2::CheckContainerCipher(handle)), c.cipher);
        EXPECT_EQ(Stored(SLTDLibV2::CloseContainer(handle)), (Answer{0, 0, 0}));
    }

    const std::u16string plain = Make(Bytes{'n', 'o', 't'}, u"plain.txt");
    // A file without the magic, or a folder, cannot be opened; the null return comes with kind 1
    // code 1.
    EXPECT_EQ(SLTDLibV2::OpenContainer(plain.c_str()), nullptr);
    EXPECT_EQ(Stored(0), (Answer{0, 1, 1}));
    EXPECT_EQ(SLTDLibV2::OpenContainer(temp.Path().c_str()), nullptr);
    EXPECT_EQ(Stored(0), (Answer{0, 1, 1}));
}

TEST_F(ContainerQueriesTest, PasswordQueries) {
    struct Case {
        const char* label;
        Bytes bytes;
        std::u16string password;
        Answer check;
        Answer hasPassword;
    };
    // Code 6 means the password does not open the slot, and code 7 means there is no password
    // chunk. HasPasswordChunk takes the path, so it runs after the handle is closed.
    const std::vector<Case> cases = {
        {"right password", Current(), u"Geheim", {1, 0, 0}, {1, 0, 0}},
        {"letter case differs", Current(), u"geheim", {0, 1, 6}, {1, 0, 0}},
        {"empty password", Current(), u"", {0, 1, 6}, {1, 0, 0}},
        {"identity only", IdentityOnly(), u"Geheim", {0, 1, 7}, {0, 1, 7}},
        {"damaged directory", DamagedDirectory(), u"Geheim", {0, 1, 2}, {0, 1, 2}},
        {"legacy", Legacy(), u"secret", {0, 1, 2}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::u16string path = Make(c.bytes);
        SLTDLibV2::ContainerHandle handle = SLTDLibV2::OpenContainer(path.c_str());
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(Stored(SLTDLibV2::CheckPassword(handle, c.password.c_str())), c.check);
        SLTDLibV2::CloseContainer(handle);
        EXPECT_EQ(Stored(SLTDLibV2::HasPasswordChunk(path.c_str())), c.hasPassword);
    }
}

TEST_F(ContainerQueriesTest, CommentIsHandedOutByTheWideTextRule) {
    const std::u16string comment = u"コメント: 中身の説明";
    const std::u16string path = Make(Current(comment));
    const uint32_t needed = SLTDLibV2::GetContainerComment(path.c_str(), nullptr, 0);
    // The needed size is in bytes and includes the terminator: two per unit, plus 2 for the final
    // zero.
    EXPECT_EQ(Stored(needed), (Answer{2 * static_cast<int64_t>(comment.size()) + 2, 0, 0}));

    std::vector<char16_t> buffer(needed / 2, u'#');
    EXPECT_EQ(SLTDLibV2::GetContainerComment(path.c_str(), buffer.data(), needed), needed);
    EXPECT_EQ(std::u16string(buffer.data(), buffer.size() - 1), comment);
    EXPECT_EQ(buffer.back(), u'\0');

    // A short buffer gets what fits, terminated.
    std::vector<char16_t> small(4, u'#');
    // 8 bytes hold four units: three of the comment and the terminator. The return is still the
    // full needed size.
    EXPECT_EQ(SLTDLibV2::GetContainerComment(path.c_str(), small.data(), 8), needed);
    EXPECT_EQ(std::u16string(small.data()), comment.substr(0, 3));

    const std::u16string none = Make(Current(), u"none.lock");
    // A container with no comment returns 0 as success; a damaged directory also returns 0, but
    // with kind 1 code 2.
    EXPECT_EQ(Stored(SLTDLibV2::GetContainerComment(none.c_str(), buffer.data(), needed)), (Answer{0, 0, 0}));
    EXPECT_EQ(Stored(SLTDLibV2::GetContainerComment(Make(DamagedDirectory(), u"d.lock").c_str(), nullptr, 0)),
              (Answer{0, 1, 2}));
}

TEST_F(ContainerQueriesTest, NullArgumentsFailWithoutThrowing) {
    // A null argument gives a zero or false return with kind 1 code -1.
    EXPECT_EQ(Stored(SLTDLibV2::ProbeContainer(nullptr)), (Answer{0, 1, -1}));
    EXPECT_EQ(Stored(SLTDLibV2::CheckContainerCipher(nullptr)), (Answer{0, 1, -1}));
    EXPECT_EQ(Stored(SLTDLibV2::CheckPassword(nullptr, u"x")), (Answer{0, 1, -1}));
    EXPECT_EQ(Stored(SLTDLibV2::CloseContainer(nullptr)), (Answer{0, 1, -1}));
}

}  // namespace
