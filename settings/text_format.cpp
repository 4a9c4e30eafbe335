/*
 * Formats printf-style text with typed arguments for both char and char16_t from one template.
 * Format walks the format string and splits each directive into flags, width and precision. It
 * drops length modifiers and hands the conversion with the next argument to AppendArgument.
 * Numbers are printed by snprintf with a rebuilt narrow directive and widened character by
 * character; %c and %s are padded here. FormatTimeW sends only listed directives to strftime;
 * ReplaceAll does non-overlapping replacement.
 */
#include "settings/text_format.h"

#include <cstdio>

#include "platform/utf.h"
#include "platform/local_time.h"
#include "settings/resource_string.h"

namespace {

template <class Char>
bool IsOneOf(Char c, std::string_view set) {
    // Restricted to ASCII so a wide character is never truncated into a match: char16_t 0x0164
    // would otherwise cast to 'd'. It also keeps negative signed chars out.
    return c > 0 && c < 0x80 && set.find(static_cast<char>(c)) != std::string_view::npos;
}

template <class Char>
bool IsDigit(Char c) {
    return c >= '0' && c <= '9';
}

// The parts of one directive that shape its output, kept as narrow printf text.
struct Directive {
    std::string flags;
    std::string width;
    std::string precision;  // with its leading '.', or empty
};

std::string PrintNarrow(const std::string& directiveText, auto value) {
    // The first call only measures; the buffer gets one more char for snprintf's terminator, which
    // the resize then cuts off.
    int length = std::snprintf(nullptr, 0, directiveText.c_str(), value);
    if (length < 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), directiveText.c_str(), value);
    text.resize(static_cast<size_t>(length));
    return text;
}

template <class Char>
void AppendAscii(std::basic_string<Char>& out, const std::string& ascii) {
    out.append(ascii.begin(), ascii.end());
}

template <class Char>
void AppendPadded(std::basic_string<Char>& out, std::basic_string_view<Char> body, const Directive& d) {
    // Only width and the '-' flag are applied here, and the fill is always spaces. Example: width
    // "5" with body "ab" gives "   ab", or "ab   " with '-'.
    size_t width = d.width.empty() ? 0 : static_cast<size_t>(std::stoul(d.width));
    size_t fill = width > body.size() ? width - body.size() : 0;
    bool left = d.flags.find('-') != std::string::npos;
    if (!left) out.append(fill, Char(' '));
    out.append(body);
    if (left) out.append(fill, Char(' '));
}

// Appends one directive's output; false when the argument is of another kind.
template <class Char>
bool AppendArgument(std::basic_string<Char>& out, const Directive& d, Char conversion,
                    const BasicFormatArgument<Char>& argument) {
    // The directive is rebuilt without its length modifier; each case appends its own. For
    // example, "%-8ld" becomes "%-8" + "lld", which fits the int64 argument.
    const std::string directiveText = "%" + d.flags + d.width + d.precision;
    const auto* integer = std::get_if<int64_t>(&argument.m_value);
    const auto* number = std::get_if<double>(&argument.m_value);
    const auto* text = std::get_if<std::basic_string_view<Char>>(&argument.m_value);
    switch (conversion) {
        case 'd':
        case 'i':
            if (!integer) return false;
            AppendAscii(out, PrintNarrow(directiveText + "lld", static_cast<long long>(*integer)));
            return true;
        case 'u':
        case 'o':
        case 'x':
        case 'X':
            if (!integer) return false;
            // The integer is reinterpreted as unsigned, so -1 prints as 18446744073709551615 with
            // %u or ffffffffffffffff with %x.
            AppendAscii(out, PrintNarrow(directiveText + "ll" + static_cast<char>(conversion),
                                         static_cast<unsigned long long>(*integer)));
            return true;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            // An integer argument is accepted here and converted to double, so %f with 3 prints
            // 3.000000.
            if (!number && !integer) return false;
            AppendAscii(out, PrintNarrow(directiveText + static_cast<char>(conversion),
                                         number ? *number : static_cast<double>(*integer)));
            return true;
        case 'c': {
            if (!integer) return false;
            // The integer is truncated to the character type.
            const Char c = static_cast<Char>(*integer);
            AppendPadded(out, std::basic_string_view<Char>(&c, 1), d);
            return true;
        }
        case 's': {
            if (!text) return false;
            std::basic_string_view<Char> body = *text;
            if (!d.precision.empty()) {
                // A bare "." means precision 0 and prints nothing; "%.3s" with "abcdef" keeps
                // "abc".
                size_t limit = d.precision.size() > 1 ? std::stoul(d.precision.substr(1)) : 0;
                body = body.substr(0, limit);
            }
            AppendPadded(out, body, d);
            return true;
        }
        default:
            // An unknown conversion counts as a mismatch, so its directive is copied as written.
            return false;
    }
}

template <class Char>
std::basic_string<Char> Format(std::basic_string_view<Char> format,
                               std::initializer_list<BasicFormatArgument<Char>> arguments) {
    std::basic_string<Char> out;
    auto next = arguments.begin();
    size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            out += format[i++];
            continue;
        }
        // start marks the '%' so an unusable directive can be copied back unchanged.
        const size_t start = i++;
        Directive d;
        while (i < format.size() && IsOneOf(format[i], "-+ 0#")) d.flags += static_cast<char>(format[i++]);
        while (i < format.size() && IsDigit(format[i])) d.width += static_cast<char>(format[i++]);
        if (i < format.size() && format[i] == '.') {
            d.precision += '.';
            ++i;
            while (i < format.size() && IsDigit(format[i])) d.precision += static_cast<char>(format[i++]);
        }
        // Modifiers may repeat, so "ll", "hh" and "I64" are all skipped.
        for (;;) {
            if (i < format.size() && IsOneOf(format[i], "hlLqjzt")) {
                ++i;
            } else if (i + 2 < format.size() && format[i] == 'I' &&
                       ((format[i + 1] == '6' && format[i + 2] == '4') || (format[i + 1] == '3' && format[i + 2] == '2'))) {
                i += 3;
            } else {
                break;
            }
        }
        // The format ended inside a directive: the rest is copied as written and no argument is
        // taken, so "50%" stays "50%".
        if (i >= format.size()) {
            out.append(format.substr(start));
            break;
        }
        const Char conversion = format[i++];
        // "%%" takes no argument.
        if (conversion == '%') {
            out += Char('%');
            continue;
        }
        // Each directive takes its argument, matched or not, so the ones after it stay in step.
        bool written = false;
        if (next != arguments.end()) written = AppendArgument(out, d, conversion, *next++);
        // A missing or mismatched argument leaves the directive text itself. FormatA("%d items",
        // {"x"}) gives "%d items". Arguments beyond the last directive are never read.
        if (!written) out.append(format.substr(start, i - start));
    }
    return out;
}

template <class Char>
std::basic_string<Char> Replace(std::basic_string_view<Char> text, std::basic_string_view<Char> search,
                                std::basic_string_view<Char> replacement) {
    // Without this, find would match an empty search at every position and never advance.
    if (search.empty()) return std::basic_string<Char>(text);
    std::basic_string<Char> out;
    size_t from = 0;
    // The search resumes after the replaced match, so matches never overlap: "aaa" with "aa"
    // becomes "ba".
    for (size_t at = text.find(search); at != text.npos; at = text.find(search, from)) {
        out.append(text.substr(from, at - from));
        out.append(replacement);
        from = at + search.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

std::string FormatA(std::string_view format, std::initializer_list<FormatArgumentA> arguments) {
    return Format<char>(format, arguments);
}

std::u16string FormatW(std::u16string_view format, std::initializer_list<FormatArgumentW> arguments) {
    return Format<char16_t>(format, arguments);
}

// The string-table text is loaded, then formatted exactly like a literal format.
std::string FormatA(unsigned stringId, std::initializer_list<FormatArgumentA> arguments) {
    return FormatA(LoadResourceStringA(stringId), arguments);
}

std::u16string FormatW(unsigned stringId, std::initializer_list<FormatArgumentW> arguments) {
    return FormatW(LoadResourceStringW(stringId), arguments);
}

std::u16string FormatTimeW(std::u16string_view format, int64_t time) {
    const auto local = Platform::ToLocalTime(time);
    // A time with no local form gives empty text, not a partial string.
    if (!local) return {};
    std::u16string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const char16_t c = format[i];
        // A '%' as the last character has no directive after it and is copied.
        if (c != u'%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char16_t directive = format[++i];
        if (directive == u'%') {
            out += u'%';
        } else if (IsOneOf(directive, "YmdHMSyjIpaAbBcxXUWw")) {
            // Only directives every C library knows reach strftime (an unknown one may abort).
            const char directiveText[3] = {'%', static_cast<char>(directive), '\0'};
            char buffer[128];
            // strftime returns 0 when the result does not fit in 128 bytes or is empty, and then
            // nothing is appended.
            size_t length = std::strftime(buffer, sizeof buffer, directiveText, &*local);
            out += Platform::ToUtf16(std::string_view(buffer, length));
        } else {
            // Unlisted directives are copied with their '%', so "%Q" stays "%Q".
            out += u'%';
            out += directive;
        }
    }
    return out;
}

// Loads the string-table text, then formats it as above.
std::u16string FormatTimeW(unsigned stringId, int64_t time) { return FormatTimeW(LoadResourceStringW(stringId), time); }

std::string ReplaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
    return Replace(text, search, replacement);
}

std::u16string ReplaceAll(std::u16string_view text, std::u16string_view search, std::u16string_view replacement) {
    return Replace(text, search, replacement);
}
