#pragma once
// printf-style formatting of ANSI and UTF-16 text with typed arguments, the same on every
// platform: %d %i %u %x %X %o %c take integers, %f %F %e %E %g %G take numbers, %s takes text
// of the format's own width; flags, width and precision work as in printf and length
// modifiers (h l ll I64 z) are accepted and ignored. A directive whose argument is missing or
// of another kind is copied as it stands, so a wrong call shows instead of misbehaving.
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

template <class Char>
class BasicFormatArgument {
public:
    template <std::integral T>
    BasicFormatArgument(T value) : m_value(static_cast<int64_t>(value)) {}
    template <std::floating_point T>
    BasicFormatArgument(T value) : m_value(static_cast<double>(value)) {}
    BasicFormatArgument(std::basic_string_view<Char> text) : m_value(text) {}
    BasicFormatArgument(const std::basic_string<Char>& text) : m_value(std::basic_string_view<Char>(text)) {}
    BasicFormatArgument(const Char* text) : m_value(std::basic_string_view<Char>(text)) {}

    std::variant<int64_t, double, std::basic_string_view<Char>> m_value;
};

using FormatArgumentA = BasicFormatArgument<char>;
using FormatArgumentW = BasicFormatArgument<char16_t>;

std::string FormatA(std::string_view format, std::initializer_list<FormatArgumentA> arguments);
std::u16string FormatW(std::u16string_view format, std::initializer_list<FormatArgumentW> arguments);

// Formats with the string-table text of stringId as format.
std::string FormatA(unsigned stringId, std::initializer_list<FormatArgumentA> arguments);
std::u16string FormatW(unsigned stringId, std::initializer_list<FormatArgumentW> arguments);

// time (seconds since 1970, UTC) as local time, with strftime-style directives (%Y %m %d %H
// %M %S %y %j %I %p %a %A %b %B %c %x %X %U %W %w, %%); other directives are copied as they
// stand. A time that has no local form gives an empty text.
std::u16string FormatTimeW(std::u16string_view format, int64_t time);
std::u16string FormatTimeW(unsigned stringId, int64_t time);

// text with every occurrence of search replaced, left to right, without rescanning the
// replacements. An empty search changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement);
std::u16string ReplaceAll(std::u16string_view text, std::u16string_view search, std::u16string_view replacement);
