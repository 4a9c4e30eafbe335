#pragma once
// Character-wise work on 8-bit texts in the ANSI code page. A double-byte character's
// second byte may equal an ASCII character (0x5C, the backslash, in "表" and "ソ"), so every
// search steps from character to character, never from byte to byte.
#include <cstddef>
#include <string>
#include <string_view>

namespace SLTDLibV1 {

// Bytes taken by the character that starts at pos: 2 for a lead byte followed by another
// byte, else 1.
size_t AnsiCharLength(std::string_view text, size_t pos);

// Offset of the first character equal to the single-byte character c, or npos.
size_t FindAnsiChar(std::string_view text, char c, size_t from = 0);

// Offset of the last character of a non-empty text (0 for an empty one).
size_t LastAnsiCharOffset(std::string_view text);

// True when the text holds a "?" character: the mark of a character lost in conversion.
bool HasLostCharacter(std::string_view text);

// The text as one code per character: a single byte b as b, a double-byte character as
// lead x 256 + trail (never below 0x8100, so never taken for an ASCII character). Searching
// these codes for blanks and quotes is searching the text character-wise; FromAnsiCharCodes
// gives back exactly the bytes.
std::u16string ToAnsiCharCodes(std::string_view text);
std::string FromAnsiCharCodes(std::u16string_view codes);

}  // namespace SLTDLibV1
