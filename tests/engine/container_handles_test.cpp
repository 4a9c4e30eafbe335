// The process-wide table of container handles: a handle is found only with the tag of the
// engine that opened it, closes once, is never handed out again, and keeps its container
// alive for a query that holds it while another thread closes the handle.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>

#include "engine/container_handles.h"

namespace {

using SLTDLibV2::CContainerHandles;

constexpr uint32_t kOwnTag = 0x41414141;
constexpr uint32_t kOtherTag = 0x42424242;

TEST(ContainerHandles, FoundAndTakenOnlyWithTheOpeningEnginesTag) {
    CContainerHandles handles;
    auto opened = std::make_shared<int>(7);
    void* handle = handles.Add(kOwnTag, opened);
    ASSERT_NE(handle, nullptr);
    EXPECT_NE(handle, static_cast<void*>(opened.get()));

    const struct {
        const char* what;
        const void* handle;
        uint32_t tag;
        bool found;
    } lookups[] = {
        {"its own engine", handle, kOwnTag, true},
        {"the other engine", handle, kOtherTag, false},
        {"no handle", nullptr, kOwnTag, false},
        {"the container's address", opened.get(), kOwnTag, false},
    };
    for (const auto& l : lookups) {
        EXPECT_EQ(handles.Find(l.handle, l.tag) == opened, l.found) << l.what;
        if (!l.found) {
            EXPECT_EQ(handles.Take(l.handle, l.tag), nullptr) << l.what;
        }
    }
    EXPECT_EQ(handles.Take(handle, kOwnTag), opened);
    EXPECT_EQ(handles.Find(handle, kOwnTag), nullptr);
    EXPECT_EQ(handles.Take(handle, kOwnTag), nullptr);
}

TEST(ContainerHandles, AClosedHandleIsNeverHandedOutAgain) {
    CContainerHandles handles;
    std::set<void*> seen;
    for (int i = 0; i < 1000; ++i) {
        void* handle = handles.Add(kOwnTag, std::make_shared<int>(i));
        EXPECT_TRUE(seen.insert(handle).second) << i;
        handles.Take(handle, kOwnTag);
    }
}

TEST(ContainerHandles, AQueryKeepsItsContainerWhileAnotherThreadCloses) {
    CContainerHandles handles;
    void* handle = handles.Add(kOwnTag, std::make_shared<int>(42));
    const std::shared_ptr<void> held = handles.Find(handle, kOwnTag);
    std::thread closer([&] { EXPECT_NE(handles.Take(handle, kOwnTag), nullptr); });
    closer.join();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(*static_cast<const int*>(held.get()), 42);
    EXPECT_EQ(handles.Find(handle, kOwnTag), nullptr);
}

}  // namespace
