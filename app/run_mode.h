#pragma once
// The program's run modes and the rules both command-line records share: the "e" and "d"
// switches, and the mode chosen at the last argument from what the paths turned out to be.
#include <cstdint>
#include <string>
#include <string_view>

namespace RunMode {
inline constexpr int32_t kError = -1;
inline constexpr int32_t kSettings = 0;
inline constexpr int32_t kEncrypt = 1;
inline constexpr int32_t kDecrypt = 2;
}  // namespace RunMode

// The mode after a switch: "e" encrypts and "d" decrypts in either letter case; any other
// switch leaves the mode as it was.
template <class Char>
int32_t RunModeAfterSwitch(std::basic_string_view<Char> param, int32_t mode) {
    if (param.size() != 1) return mode;
    const Char letter = (param[0] >= Char('A') && param[0] <= Char('Z')) ? Char(param[0] - 'A' + 'a') : param[0];
    if (letter == Char('e')) return RunMode::kEncrypt;
    if (letter == Char('d')) return RunMode::kDecrypt;
    return mode;
}

// One argument of a record still without an error: a switch may change the mode, a path is
// classified; a classification that throws ends in mode -1.
template <class Char, class Classify>
void ApplyArgument(int32_t& mode, std::basic_string_view<Char> param, bool isSwitch, Classify classify) {
    if (mode == RunMode::kError) return;
    if (isSwitch) {
        mode = RunModeAfterSwitch(param, mode);
        return;
    }
    try {
        classify(std::basic_string<Char>(param));
    } catch (...) {
        mode = RunMode::kError;
    }
}

// The mode at the last argument. Only a settings-mode run with at least one path changes:
// containers alone decrypt, anything plain (with or without containers) encrypts.
int32_t DecideRunMode(int32_t mode, bool anyPath, bool hasContainer, bool hasPlain);
