#pragma once
// One argument quoted for a Windows command line so that the child's argument splitter
// (CommandLineToArgvW) gives it back unchanged: inner quotes escaped, and the backslashes
// before a quote or the closing quote doubled.
#include <string>

namespace TestSupport {

inline std::wstring QuoteArgument(const std::u16string& arg) {
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (char16_t c : arg) {
        if (c == u'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == u'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += static_cast<wchar_t>(c);
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

}  // namespace TestSupport
