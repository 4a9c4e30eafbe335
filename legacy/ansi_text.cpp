/*
 * Scans 8-bit ANSI texts character by character. Every function steps through the text with
 * AnsiCharLength from offset 0, because a trail byte can only be told from a lead byte by starting
 * at a character boundary.
 */
#include "legacy/ansi_text.h"

#include <cstdint>

#include "legacy/ansi_code_page.h"
#include "platform/code_page.h"

namespace SLTDLibV1 {

size_t AnsiCharLength(std::string_view text, size_t pos) {
    // A lead byte in the final position counts as a one-byte character, so no step ever passes the
    // end of the text.
    if (pos + 1 < text.size() && Platform::IsAnsiLeadByte(static_cast<uint8_t>(text[pos]))) return 2;
    return 1;
}

size_t FindAnsiChar(std::string_view text, char c, size_t from) {
    // The scan starts at 0 rather than at from, so an offset from that falls inside a two-byte
    // character is never taken as a boundary.
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t length = AnsiCharLength(text, pos);
        if (pos >= from && length == 1 && text[pos] == c) return pos;
        pos += length;
    }
    return std::string_view::npos;
}

size_t LastAnsiCharOffset(std::string_view text) {
    size_t last = 0;
    for (size_t pos = 0; pos < text.size(); pos += AnsiCharLength(text, pos)) last = pos;
    return last;
}

bool HasLostCharacter(std::string_view text) { return FindAnsiChar(text, '?') != std::string_view::npos; }

std::u16string ToAnsiCharCodes(std::string_view text) {
    std::u16string codes;
    codes.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const auto first = static_cast<uint8_t>(text[pos]);
        if (AnsiCharLength(text, pos) == 2) {
            codes.push_back(static_cast<char16_t>((first << 8) | static_cast<uint8_t>(text[pos + 1])));
            pos += 2;
        } else {
            codes.push_back(first);
            ++pos;
        }
    }
    return codes;
}

std::string FromAnsiCharCodes(std::u16string_view codes) {
    std::string text;
    text.reserve(codes.size() * 2);
    for (const char16_t code : codes) {
        // A code above 0xFF is a two-byte character whose high byte is the lead; a code up to 0xFF
        // gives a single byte.
        if (code > 0xFF) text.push_back(static_cast<char>(code >> 8));
        text.push_back(static_cast<char>(code & 0xFF));
    }
    return text;
}

}  // namespace SLTDLibV1
