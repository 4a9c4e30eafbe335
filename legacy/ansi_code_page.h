#pragma once
// The ANSI code page the legacy engine's 8-bit strings are written in: the system's ANSI
// code page on Windows (932 on the systems we serve), code page 932 elsewhere, so that a
// legacy container names its files the same way on every platform.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace SLTDLibV1::AnsiCodePage {

// True when the byte begins a double-byte character.
bool IsLeadByte(uint8_t byte);

// The UTF-16 form of an 8-bit text; nullopt when a byte sequence is no character of the
// code page (a lone lead byte, an unassigned code).
std::optional<std::u16string> ToWide(std::string_view text);

// The 8-bit form of a UTF-16 text. A character without an exact form in the code page (and
// an unpaired surrogate) comes out as "?", one for each UTF-16 unit, which no real file name
// contains: callers look for it to find names the code page cannot hold.
std::string FromWide(std::u16string_view text);

}  // namespace SLTDLibV1::AnsiCodePage
