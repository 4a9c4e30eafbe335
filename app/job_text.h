#pragma once
// Texts of the job builders in either width: the wide builders work on UTF-16 strings, the
// legacy ones on ANSI strings. These overloads pick the string-table loader, the formatter
// and the file-access message of the caller's width.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "app/error_text.h"
#include "settings/resource_string.h"
#include "settings/text_format.h"

template <class Char>
std::basic_string<Char> LoadJobText(unsigned id) {
    if constexpr (sizeof(Char) == 1) {
        return LoadResourceStringA(id);
    } else {
        return LoadResourceStringW(id);
    }
}

template <class Char>
std::basic_string<Char> FormatJobText(unsigned id, std::initializer_list<BasicFormatArgument<Char>> arguments) {
    if constexpr (sizeof(Char) == 1) {
        return FormatA(id, arguments);
    } else {
        return FormatW(id, arguments);
    }
}

template <class Char>
std::basic_string<Char> JobFileAccessMessage(uint32_t osError, std::basic_string_view<Char> heading,
                                             FileAccessAdvice advice) {
    if constexpr (sizeof(Char) == 1) {
        return FileAccessMessageA(osError, heading, advice);
    } else {
        return FileAccessMessageW(osError, heading, advice);
    }
}

// An ASCII literal in the caller's width ("lock" as u"lock").
template <class Char>
std::basic_string<Char> AsciiText(std::string_view ascii) {
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// The text with every double quote doubled, so that it stays one quoted value in a job
// command.
template <class Char>
std::basic_string<Char> DoubleQuotes(std::basic_string_view<Char> text) {
    std::basic_string<Char> out;
    out.reserve(text.size());
    for (Char c : text) {
        out += c;
        if (c == Char('"')) out += c;
    }
    return out;
}

// Appends the value between double quotes.
template <class Char>
void AppendQuoted(std::basic_string<Char>& out, std::basic_string_view<Char> value) {
    out += Char('"');
    out += value;
    out += Char('"');
}
