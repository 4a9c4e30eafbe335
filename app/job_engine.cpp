/*
 * Adapts the current and legacy engine libraries to CJobEngine. Each adapter owns its job command
 * and forwards the notify-window, run, poll and result calls to its own library. It reports the
 * result text only in its own width and returns an empty string for the other. The factories hand
 * the adapter out as a unique_ptr, so whoever holds it owns the command for the whole job.
 */
#include "app/job_engine.h"

#include <algorithm>

#include "engine/engine_api.h"
#include "legacy/legacy_engine_api.h"

namespace {

// Texts as long as the engines hold them: first ask for the size, then fetch.
std::u16string CurrentResultText() {
    const uint32_t bytes = SLTDLibV2::GetLastResultText(nullptr, 0);
    // The size is in bytes, and fewer than 2 cannot hold one UTF-16 unit; for example 12 bytes
    // gives 6 units.
    if (bytes < 2) return {};
    std::u16string text(bytes / 2, u'\0');
    SLTDLibV2::GetLastResultText(text.data(), bytes);
    // Trimming at the first null removes the terminator the engine wrote, along with any unused
    // tail.
    text.resize(std::char_traits<char16_t>::length(text.c_str()));
    return text;
}

std::string LegacyResultText() {
    const uint32_t size = SLTDLibV1::GetLastResultText(nullptr, 0);
    // The legacy size counts bytes, so it is also the count of chars. The text is trimmed at its
    // first null in the same way.
    if (size == 0) return {};
    std::string text(size, '\0');
    SLTDLibV1::GetLastResultText(text.data(), size);
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

class CCurrentJobEngine : public CJobEngine {
public:
    explicit CCurrentJobEngine(std::u16string command) : m_command(std::move(command)) {}
    // Overwrites the command's characters with zeros before the string releases its storage.
    ~CCurrentJobEngine() override { std::fill(m_command.begin(), m_command.end(), u'\0'); }

    bool IsWide() const override { return true; }
    bool SetNotifyWindow(void* window, uint32_t message) override { return SLTDLibV2::SetNotifyWindow(window, message); }
    // c_str stays valid for the whole run because the adapter owns m_command.
    void RunJob() override { SLTDLibV2::RunJob(m_command.c_str()); }
    bool IsJobRunning() override { return SLTDLibV2::IsJobRunning(); }
    void ClearNotifyWindow() override { SLTDLibV2::ClearNotifyWindow(); }
    void GetLastResult(int32_t result[2]) override { SLTDLibV2::GetLastResult(result); }
    std::u16string LastResultTextW() override { return CurrentResultText(); }
    std::string LastResultTextA() override { return {}; }

private:
    std::u16string m_command;
};

class CLegacyJobEngine : public CJobEngine {
public:
    explicit CLegacyJobEngine(std::string command) : m_command(std::move(command)) {}
    // Zeroes the ANSI command the same way as the current adapter.
    ~CLegacyJobEngine() override { std::fill(m_command.begin(), m_command.end(), '\0'); }

    bool IsWide() const override { return false; }
    bool SetNotifyWindow(void* window, uint32_t message) override { return SLTDLibV1::SetNotifyWindow(window, message); }
    void RunJob() override { SLTDLibV1::RunJob(m_command.c_str()); }
    bool IsJobRunning() override { return SLTDLibV1::IsJobRunning(); }
    void ClearNotifyWindow() override { SLTDLibV1::ClearNotifyWindow(); }
    void GetLastResult(int32_t result[2]) override { SLTDLibV1::GetLastResult(result); }
    std::u16string LastResultTextW() override { return {}; }
    std::string LastResultTextA() override { return LegacyResultText(); }

private:
    std::string m_command;
};

}  // namespace

std::unique_ptr<CJobEngine> MakeCurrentJobEngine(std::u16string command) {
    return std::make_unique<CCurrentJobEngine>(std::move(command));
}

std::unique_ptr<CJobEngine> MakeLegacyJobEngine(std::string command) {
    return std::make_unique<CLegacyJobEngine>(std::move(command));
}
