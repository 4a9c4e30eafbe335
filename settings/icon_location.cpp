/*
 * Splits a DefaultIcon value into its file and icon index, and finds a path's extension. Both work
 * by scanning UTF-16 text without locale rules.
 */
#include "settings/icon_location.h"

#include "platform/path_separator.h"

std::u16string LowerCaseExtension(std::u16string_view path) {
    // Scans back from the end, so the last dot wins. Meeting a separator first means the file name
    // has no dot, so "a.b\c" gives empty.
    for (size_t i = path.size(); i > 0; --i) {
        const char16_t c = path[i - 1];
        if (Platform::IsPathSeparator(c)) break;
        if (c != u'.') continue;
        std::u16string extension(path.substr(i - 1));
        for (char16_t& e : extension)
            if (e >= u'A' && e <= u'Z') e = static_cast<char16_t>(e - u'A' + u'a');
        return extension;
    }
    return {};
}

IconLocation ParseIconLocation(std::u16string_view value) {
    const size_t comma = value.rfind(u',');
    if (comma == value.npos) return {std::u16string(value), 0};
    std::u16string_view number = value.substr(comma + 1);
    size_t i = 0;
    while (i < number.size() && (number[i] == u' ' || number[i] == u'\t')) ++i;
    bool negative = false;
    if (i < number.size() && (number[i] == u'+' || number[i] == u'-')) negative = number[i++] == u'-';
    long long index = 0;
    // Digits stop adding once the index reaches 0x7FFFFFFF, and a larger value is clamped to it.
    // So "x,-99999999999" gives -2147483647.
    for (; i < number.size() && number[i] >= u'0' && number[i] <= u'9' && index < 0x7FFFFFFF; ++i)
        index = index * 10 + (number[i] - u'0');
    if (index > 0x7FFFFFFF) index = 0x7FFFFFFF;
    return {std::u16string(value.substr(0, comma)), static_cast<int>(negative ? -index : index)};
}
