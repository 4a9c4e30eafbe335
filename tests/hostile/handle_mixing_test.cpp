// Container handles given to the wrong engine, after they were closed, or made up: every
// query of both engines refuses them with its invalid-argument result (1,-1) without reading
// what they point to, and the handle's own engine still serves it afterwards.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/container_builder.h"
#include "engine/container_queries.h"
#include "engine/engine_api.h"
#include "hostile/hostile_fixture.h"
#include "legacy/legacy_container_oracle.h"
#include "legacy/legacy_engine_api.h"

namespace HostileTest {
namespace {

// About the size of an opened container, so a stale handle could point at one.
struct OpenedLookalike {
    uint64_t fields[16];
};

struct Stored {
    int64_t returned;
    int32_t kind, code;
    uint32_t textSize;
    friend bool operator==(const Stored&, const Stored&) = default;
};
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << "returned " << s.returned << " (" << s.kind << "," << s.code << ") text size " << s.textSize;
}

// One query of one engine on a handle, with what it returns when it refuses the handle.
struct HandleQuery {
    const char* what;
    std::function<Stored(void* handle)> call;
    int64_t refused;
};

template <class Call, class Result, class Text>
Stored Ask(Call call, Result getResult, Text getText) {
    const int64_t returned = call();
    int32_t pair[2] = {-99, -99};
    getResult(pair);
    return {returned, pair[0], pair[1], getText()};
}

Stored Current(const std::function<int64_t()>& call) {
    return Ask(call, SLTDLibV2::GetLastResult, [] { return SLTDLibV2::GetLastResultText(nullptr, 0); });
}
Stored Legacy(const std::function<int64_t()>& call) {
    return Ask(call, SLTDLibV1::GetLastResult, [] { return SLTDLibV1::GetLastResultText(nullptr, 0); });
}

const std::vector<HandleQuery>& CurrentQueries() {
    static const std::vector<HandleQuery> queries = {
        {"CheckContainerCipher", [](void* h) { return Current([&] { return SLTDLibV2::CheckContainerCipher(h); }); }, 0},
        {"CheckPassword", [](void* h) { return Current([&] { return SLTDLibV2::CheckPassword(h, u"secret"); }); }, 0},
        {"CloseContainer", [](void* h) { return Current([&] { return SLTDLibV2::CloseContainer(h); }); }, 0},
    };
    return queries;
}

const std::vector<HandleQuery>& LegacyQueries() {
    static const std::vector<HandleQuery> queries = {
        {"CheckContainerCipher", [](void* h) { return Legacy([&] { return SLTDLibV1::CheckContainerCipher(h); }); }, 0},
        {"GetContainerComment", [](void* h) {
             char buffer[32] = {};
             return Legacy([&] { return SLTDLibV1::GetContainerComment(h, buffer, sizeof buffer); });
         }, 0},
        {"CheckPassword", [](void* h) { return Legacy([&] { return SLTDLibV1::CheckPassword(h, "pass"); }); }, 0},
        {"CloseContainer", [](void* h) { return Legacy([&] { return SLTDLibV1::CloseContainer(h); }); }, -1},
    };
    return queries;
}

class HandleMixing : public HostileFixture {
protected:
    void SetUp() override {
        TestSupport::WriteFileBytes(CurrentPath(), Text(ContainerBuild::BuildContainer(ContainerBuild::ContainerPlan{})));
        LegacyTest::LegacyBuilder legacy;
        legacy.comment = "note";
        TestSupport::WriteFileBytes(LegacyPath(), Text(legacy.Build()));
    }

    std::u16string CurrentPath() const { return temp.Join(u"current.lock"); }
    std::u16string LegacyPath() const { return temp.Join(u"legacy.lock"); }
    static std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

    // Every query of the table refuses the handle; a successful probe of each engine first
    // leaves (0,0) behind, so the refusal must be the query's own.
    void ExpectRefusedByEvery(const std::vector<HandleQuery>& queries, void* handle, const char* what) {
        for (const HandleQuery& query : queries) {
            SCOPED_TRACE(std::string(what) + " to " + query.what);
            ASSERT_EQ(SLTDLibV2::ProbeContainer(CurrentPath().c_str()), 1);
            ASSERT_EQ(SLTDLibV1::ProbeContainer(Ascii(LegacyPath()).c_str()), 1);
            EXPECT_EQ(query.call(handle), (Stored{query.refused, 1, -1, 0}));
        }
    }
};

TEST_F(HandleMixing, EveryQueryRefusesAHandleItDidNotHandOut) {
    void* current = SLTDLibV2::OpenContainer(CurrentPath().c_str());
    void* legacy = SLTDLibV1::OpenContainer(Ascii(LegacyPath()).c_str());
    ASSERT_NE(current, nullptr);
    ASSERT_NE(legacy, nullptr);
    void* closedCurrent = SLTDLibV2::OpenContainer(CurrentPath().c_str());
    void* closedLegacy = SLTDLibV1::OpenContainer(Ascii(LegacyPath()).c_str());
    ASSERT_EQ(SLTDLibV2::CloseContainer(closedCurrent), 0);
    ASSERT_EQ(SLTDLibV1::CloseContainer(closedLegacy), 0);
    // Memory that was freed: reading through it would be reported by the address sanitizer.
    auto lookalike = std::make_unique<OpenedLookalike>();
    // Kept as a number (volatile, so the compiler does not follow it) until it is a handle.
    const volatile uintptr_t freedAddress = reinterpret_cast<uintptr_t>(lookalike.get());
    lookalike.reset();
    void* freed = reinterpret_cast<void*>(freedAddress);

    const struct {
        const char* what;
        void* handle;
    } toLegacy[] = {{"a current handle", current}, {"a closed legacy handle", closedLegacy}, {"no handle", nullptr},
                    {"freed memory", freed}},
      toCurrent[] = {{"a legacy handle", legacy}, {"a closed current handle", closedCurrent}, {"no handle", nullptr},
                     {"freed memory", freed}};
    for (const auto& c : toLegacy) ExpectRefusedByEvery(LegacyQueries(), c.handle, c.what);
    for (const auto& c : toCurrent) ExpectRefusedByEvery(CurrentQueries(), c.handle, c.what);

    // Neither engine closed or changed the other's handle.
    EXPECT_EQ(Current([&] { return SLTDLibV2::CheckPassword(current, u"secret"); }), (Stored{1, 0, 0, 0}));
    EXPECT_EQ(Legacy([&] { return SLTDLibV1::CheckPassword(legacy, "pass"); }), (Stored{1, 0, 0, 0}));
    char comment[8] = {};
    EXPECT_EQ(SLTDLibV1::GetContainerComment(legacy, comment, sizeof comment), 5u);
    EXPECT_STREQ(comment, "note");
    EXPECT_EQ(Current([&] { return SLTDLibV2::CloseContainer(current); }), (Stored{0, 0, 0, 0}));
    EXPECT_EQ(Legacy([&] { return SLTDLibV1::CloseContainer(legacy); }), (Stored{0, 0, 0, 0}));
}

TEST_F(HandleMixing, AHandleClosesOnceInItsOwnEngine) {
    void* current = SLTDLibV2::OpenContainer(CurrentPath().c_str());
    void* legacy = SLTDLibV1::OpenContainer(Ascii(LegacyPath()).c_str());
    ASSERT_NE(current, nullptr);
    ASSERT_NE(legacy, nullptr);
    EXPECT_NE(current, legacy);
    EXPECT_EQ(Current([&] { return SLTDLibV2::CloseContainer(current); }), (Stored{0, 0, 0, 0}));
    EXPECT_EQ(Current([&] { return SLTDLibV2::CloseContainer(current); }), (Stored{0, 1, -1, 0}));
    EXPECT_EQ(Legacy([&] { return SLTDLibV1::CloseContainer(legacy); }), (Stored{0, 0, 0, 0}));
    EXPECT_EQ(Legacy([&] { return SLTDLibV1::CloseContainer(legacy); }), (Stored{-1, 1, -1, 0}));
    // A new container opened after the close never takes over the closed handle.
    void* reopened = SLTDLibV2::OpenContainer(CurrentPath().c_str());
    EXPECT_NE(reopened, current);
    EXPECT_EQ(Current([&] { return SLTDLibV2::CheckContainerCipher(current); }), (Stored{0, 1, -1, 0}));
    EXPECT_EQ(Current([&] { return SLTDLibV2::CheckContainerCipher(reopened); }), (Stored{1, 0, 0, 0}));
    SLTDLibV2::CloseContainer(reopened);
}

}  // namespace
}  // namespace HostileTest
