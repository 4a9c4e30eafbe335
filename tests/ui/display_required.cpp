// The window tests need a display (under Wine, an X server such as xvfb-run's). Without one
// no window can be made; the whole run then fails at once with that reason instead of every
// case waiting out its time-outs, and it never counts as skipped.
#include <windows.h>

#include <gtest/gtest.h>

namespace {

class DisplayRequired : public ::testing::Environment {
public:
    void SetUp() override {
        HWND probe = CreateWindowExW(0, L"STATIC", L"display probe", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                     GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(probe, nullptr) << "no display: run the window tests under xvfb-run (scripts/test.sh does)";
        DestroyWindow(probe);
    }
};

[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new DisplayRequired);

}  // namespace
