/*
 * Parses the command line for a legacy-format run. Each argument gets the standard parse and then
 * the shared switch-and-path rule, with paths classified by the legacy probe. The last argument
 * settles the run mode. AnsiArguments converts the wide arguments into the ANSI strings this
 * record takes.
 */
#include "app/legacy_command_line_info.h"

#include "app/legacy_path_class.h"
#include "legacy/ansi_code_page.h"

void CLegacyCommandLineInfo::ParseParam(std::string_view param, bool isSwitch, bool last) {
    ParseStandard(param, isSwitch, last);
    ApplyArgument(m_nRunMode, param, isSwitch, [this](const std::string& path) {
        LegacyPathClass found = ClassifyLegacyPath(path);
        if (found.kind == LegacyPathClass::kContainer || found.kind == LegacyPathClass::kPlain) {
            // The path is kept as it was given, not found.longPath; a kNothing result adds nothing
            // and changes no mode.
            m_inputs.push_back(path);
            (found.kind == LegacyPathClass::kContainer ? m_bHasContainer : m_bHasPlain) = true;
        } else if (found.kind == LegacyPathClass::kError) {
            // Mode -1 also stops later arguments, because ApplyArgument ignores everything once
            // the mode is kError.
            m_errorTextA = std::move(found.errorText);
            m_nRunMode = RunMode::kError;
        }
    });
    if (!last) return;
    // Example: no switch (mode 0), a file-open command and only containers give 2; a mode of -1
    // comes through unchanged, and the list is then emptied.
    m_nRunMode = DecideRunMode(m_nRunMode, m_nShellCommand == FileOpen, m_bHasContainer, m_bHasPlain);
    if (m_nRunMode == RunMode::kError) m_inputs.clear();
}

std::vector<std::string> AnsiArguments(const std::vector<std::u16string>& arguments) {
    std::vector<std::string> ansi;
    ansi.reserve(arguments.size());
    for (const std::u16string& argument : arguments) ansi.push_back(SLTDLibV1::AnsiCodePage::FromWide(argument));
    return ansi;
}
