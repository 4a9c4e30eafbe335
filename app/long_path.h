#pragma once
// The long form of an existing item's path, or the operating-system error that prevented it.
#include <cstdint>
#include <string>

struct LongPathResult {
    std::u16string path;  // empty on failure
    uint32_t error = 0;   // Windows error number; 0 on success
};

LongPathResult LongPathOf(const std::u16string& path);
