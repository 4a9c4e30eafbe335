/*
 * Converts between UTF-16 and UTF-8 by decoding one code point at a time and re-encoding it.
 * NextUtf16 and NextUtf8 move an index past each sequence and report whether it was well-formed,
 * while AppendUtf8 and AppendUtf16 encode. The checked conversions give nullopt at the first bad
 * sequence. ToUtf8 and ToUtf16 instead append U+FFFD for it and carry on.
 */
#include "platform/utf.h"

#include <cstdint>

namespace Platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Receives only values the decoders produced; for example, U+00E9 becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+1F600 minus 0x10000 is 0xF600, giving the high unit 0xD83D and the low unit 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

// Decodes one code point from UTF-16 at i; returns false on an unpaired surrogate.
bool NextUtf16(std::u16string_view text, size_t& i, char32_t& cp) {
    char16_t u = text[i++];
    if (u < 0xD800 || u > 0xDFFF) {
        cp = u;
        return true;
    }
    // A high surrogate counts only when a low one follows; a lone low surrogate, or a high one at
    // the end, fails after consuming one unit.
    if (u <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
        cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i++] - 0xDC00);
        return true;
    }
    return false;
}

// Decodes one code point from UTF-8 at i; returns false on ill-formed input
// (bad lead or continuation bytes, overlong forms, surrogates, values past U+10FFFF).
bool NextUtf8(std::string_view text, size_t& i, char32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    uint8_t lead = byte(i);
    size_t extra;
    char32_t min;
    if (lead < 0x80) {
        cp = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++i;
        return false;
    }
    // The last continuation byte, at i + extra, must lie inside the text; a cut-off sequence
    // consumes only its lead byte.
    if (i + extra >= text.size()) {
        ++i;
        return false;
    }
    for (size_t k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            // The bad byte is not consumed, so the replacing conversion resumes at it: E2 41 42
            // gives U+FFFD, then "A" and "B".
            i += k;
            return false;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    // Rejects overlong forms such as C0 80 (value 0, below min 0x80), surrogates and values past
    // U+10FFFF; the whole sequence is consumed either way.
    return cp >= min && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

}  // namespace

std::optional<std::string> Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        if (!NextUtf16(text, i, cp)) return std::nullopt;
        AppendUtf8(out, cp);
    }
    return out;
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        if (!NextUtf8(text, i, cp)) return std::nullopt;
        AppendUtf16(out, cp);
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        AppendUtf8(out, NextUtf16(text, i, cp) ? cp : kReplacement);
    }
    return out;
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        AppendUtf16(out, NextUtf8(text, i, cp) ? cp : kReplacement);
    }
    return out;
}

}  // namespace Platform
