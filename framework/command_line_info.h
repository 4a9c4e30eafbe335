#pragma once
// The command-line record of our framework layer: what the standard handling keeps (the
// shell command and the first file name) and a virtual ParseParam hook that derived records
// extend. Wide (UTF-16) and ANSI records share the one template.
#include <span>
#include <string>
#include <string_view>

template <class Char>
class CCommandLineInfoT {
public:
    using String = std::basic_string<Char>;
    using StringView = std::basic_string_view<Char>;

    enum ShellCommand { FileNew, FileOpen };

    virtual ~CCommandLineInfoT() = default;

    // One argument: the text after the "-" or "/" of a switch, or the whole path. `last` is
    // true for the final argument only. The standard handling records the first path and,
    // at the last argument, turns FileNew into FileOpen when a path was recorded.
    virtual void ParseParam(StringView param, bool isSwitch, bool last) { ParseStandard(param, isSwitch, last); }

    ShellCommand m_nShellCommand = FileNew;
    String m_strFileName;

protected:
    void ParseStandard(StringView param, bool isSwitch, bool last) {
        if (!isSwitch && m_strFileName.empty()) m_strFileName = String(param);
        if (last && m_nShellCommand == FileNew && !m_strFileName.empty()) m_nShellCommand = FileOpen;
    }
};

using CCommandLineInfo = CCommandLineInfoT<char16_t>;
using CCommandLineInfoA = CCommandLineInfoT<char>;

// Feeds every argument after the program's own (arguments[0]) to info.ParseParam: a
// leading "-" or "/" marks a switch, whose parameter is the rest of the text.
template <class Char>
void ParseCommandLine(std::span<const std::basic_string<Char>> arguments, CCommandLineInfoT<Char>& info) {
    for (size_t i = 1; i < arguments.size(); ++i) {
        std::basic_string_view<Char> argument = arguments[i];
        const bool isSwitch = !argument.empty() && (argument[0] == Char('-') || argument[0] == Char('/'));
        if (isSwitch) argument.remove_prefix(1);
        info.ParseParam(argument, isSwitch, i + 1 == arguments.size());
    }
}
