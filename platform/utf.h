#pragma once
// Checked conversions between UTF-16 (the engines' wide strings) and UTF-8
// (POSIX file names, terminals). Ill-formed input is refused, never guessed at.
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// UTF-16 to UTF-8; nullopt when the input holds an unpaired surrogate.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

// UTF-8 to UTF-16; nullopt when the input is not well-formed UTF-8.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// Conversions for text that is known to be well-formed (our own literals, paths we built);
// ill-formed units become U+FFFD instead of failing.
std::string ToUtf8(std::u16string_view text);
std::u16string ToUtf16(std::string_view text);

}  // namespace Platform
