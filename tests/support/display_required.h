#pragma once
// Whether the test run promised a display for window tests. The full test script runs the
// Windows tests on a virtual display and sets VAULTRIX_REQUIRE_DISPLAY=1; there a window that
// cannot be created is a failure. A hand-started run without a display may skip instead.
#include <cstdlib>
#include <string_view>

inline bool DisplayRequired() {
    const char* value = std::getenv("VAULTRIX_REQUIRE_DISPLAY");
    return value != nullptr && std::string_view(value) == "1";
}
