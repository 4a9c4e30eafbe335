#pragma once
// The one gate for names read from a container: a stored name becomes a single path
// component under the output folder only if it passes here. Listing and testing show any
// name; only restoring asks whether the system it runs on can hold the name safely.
#include <string_view>

namespace SLTDLibV2 {

// The file-name rules of a system an entry may be restored on.
enum class NameRules { kPosix, kWindows };

// The rules of the system this program runs on.
#ifdef _WIN32
inline constexpr NameRules kLocalNameRules = NameRules::kWindows;
#else
inline constexpr NameRules kLocalNameRules = NameRules::kPosix;
#endif

// False for names that could leave the output folder or be stored as something else than
// asked for under the given rules. Everywhere: empty, "." and "..", the separator '/', the
// zero character and an unpaired surrogate (it has no UTF-8 form). Under the Windows rules
// also: the separator '\\', control characters U+0001..U+001F, the characters < > : " | ? *
// (a colon would open an alternate stream), a trailing dot or blank (the file system drops
// them, so "a." would land on "a"), and the device names CON, PRN, AUX, NUL, CONIN$,
// CONOUT$, COM0-COM9 and LPT0-LPT9 (also with superscript 1-3), with or without an
// extension, in any letter case.
bool IsRestorableEntryName(std::u16string_view name, NameRules rules);

// What makes a name unrestorable under the rules, first found in the order above.
enum class NameFault {
    kNone,
    kEmptyOrDots,        // empty, "." or ".."
    kCharacter,          // a character the rules forbid (the separator, zero, a control or reserved one)
    kUnpairedSurrogate,
    kTrailingDotOrBlank,
    kDeviceName,
};
struct NameProblem {
    NameFault fault = NameFault::kNone;
    char16_t character = 0;  // for kCharacter: the first forbidden one
};
NameProblem FindNameProblem(std::u16string_view name, NameRules rules);

}  // namespace SLTDLibV2
