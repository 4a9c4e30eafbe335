#pragma once
// The command-line record of an encryption in the legacy format: the same switches and mode
// rule, with every path that is a legacy container or a plain item kept unchanged as ANSI
// text for the legacy engine.
#include <cstdint>
#include <string>
#include <vector>

#include "app/run_mode.h"
#include "framework/command_line_info.h"

class CLegacyCommandLineInfo : public CCommandLineInfoA {
public:
    void ParseParam(std::string_view param, bool isSwitch, bool last) override;

    int32_t m_nRunMode = RunMode::kSettings;
    bool m_bHasContainer = false;
    bool m_bHasPlain = false;
    std::vector<std::string> m_inputs;
    std::string m_errorTextA;
};

// The program's wide arguments in the ANSI code page, with "?" for every character the code
// page cannot hold (which the classification then refuses with string 159).
std::vector<std::string> AnsiArguments(const std::vector<std::u16string>& arguments);
