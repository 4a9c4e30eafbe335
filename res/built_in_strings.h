#pragma once
// The string table compiled into the program, for homes without resources (POSIX) and for
// checking the resources against it.
#include <span>

struct BuiltInString {
    unsigned id;
    const char16_t* text;
};

// Every entry, in ascending id order.
std::span<const BuiltInString> BuiltInStrings();

// The text of one id, or nullptr when the table has none.
const char16_t* FindBuiltInString(unsigned id);
