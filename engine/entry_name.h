#pragma once
// The one gate for names read from a container: a stored name becomes a single path
// component under the output folder only if it passes here.
#include <string_view>

namespace SLTDLibV2 {

// False for names that could leave the output folder, name a device, or be stored as
// something else than asked for: empty, "." and "..", separators '/' and '\\', control
// characters U+0000..U+001F, the characters < > : " | ? *, a trailing dot or blank (the
// Windows file system drops them, so "a." would land on "a"), an unpaired surrogate (it has
// no UTF-8 form), and the device names CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-COM9 and
// LPT0-LPT9 (also with superscript 1-3), with or without an extension, in any letter case.
// The same rules hold on every platform, so a container restores the same way everywhere.
bool IsAcceptableEntryName(std::u16string_view name);

}  // namespace SLTDLibV2
