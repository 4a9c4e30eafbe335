#pragma once
// The program's command-line record: the run mode and the paths sorted by what the engines'
// probes say they are (current container, legacy container, plain item). The first path
// that cannot be classified ends the classification with a message and mode -1.
#include <cstdint>
#include <string>
#include <vector>

#include "app/run_mode.h"
#include "framework/command_line_info.h"

class CJobCommandLineInfo : public CCommandLineInfo {
public:
    void ParseParam(std::u16string_view param, bool isSwitch, bool last) override;

    int32_t m_nRunMode = RunMode::kSettings;
    bool m_bHasContainer = false;
    bool m_bHasPlain = false;
    std::vector<std::u16string> m_allInputs;          // every path, unchanged, in order
    std::vector<std::u16string> m_currentContainers;  // long paths of current containers
    std::vector<std::string> m_legacyContainers;      // long ANSI paths of legacy containers
    std::u16string m_errorTextW;
    std::string m_errorTextA;

private:
    void ClassifyPath(const std::u16string& path);
    void ClassifyAsLegacy(const std::u16string& path);
    void Fail(std::u16string text);
    void DecideMode();
};
