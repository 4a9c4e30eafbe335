#pragma once
// Environments for the job builders that answer from a script and log every question, so
// a test sees the exact order of prompts, messages and runs. Log lines are UTF-16:
// "exists? P", "probe P", "ask: T", "info: T", "save: P", "password", "unlock V: C",
// "folder", "run: C".
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/decrypt_job.h"
#include "app/encrypt_job.h"
#include "legacy/ansi_code_page.h"
#include "platform/code_page.h"

namespace JobFakes {

template <class Char>
std::u16string Wide(const std::basic_string<Char>& text) {
    if constexpr (sizeof(Char) == 1) {
        return Platform::CodePageToUtf16(Platform::CodePage::kAnsi, text).value_or(u"<not code page text>");
    } else {
        return text;
    }
}

template <class Char>
std::basic_string<Char> Narrow(const std::u16string& text) {
    if constexpr (sizeof(Char) == 1) {
        return SLTDLibV1::AnsiCodePage::FromWide(text);
    } else {
        return text;
    }
}

// The text with the system's error description (inside the full-width parentheses of the
// file-access message) replaced by "*", so cases do not depend on the platform's wording.
inline std::u16string MaskSystemText(const std::u16string& text) {
    const size_t open = text.find(u'（');
    const size_t close = text.find(u'）');
    if (open == std::u16string::npos || close == std::u16string::npos || close < open) return text;
    return text.substr(0, open + 1) + u"*" + text.substr(close);
}

template <class Char>
class FakeEncryptEnvironment : public EncryptJobEnvironment<Char> {
public:
    using String = std::basic_string<Char>;

    std::set<String> existing;
    std::map<String, uint32_t> probeErrors;
    bool replaceAnswer = true;
    std::optional<String> saveAnswer;
    std::optional<NewPassword<Char>> passwordAnswer;
    String desktop = Narrow<Char>(u"D:\\Desktop");
    String documents = Narrow<Char>(u"D:\\Documents");
    String program = Narrow<Char>(u"P:\\Program");
    std::vector<std::u16string> log;
    std::vector<String> commands;

    bool PathExists(const String& path) override {
        log.push_back(u"exists? " + Wide(path));
        return existing.count(path) != 0;
    }
    uint32_t ProbeNewFile(const String& path) override {
        log.push_back(u"probe " + Wide(path));
        const auto found = probeErrors.find(path);
        return found == probeErrors.end() ? 0 : found->second;
    }
    bool AskReplace(const String& text) override {
        log.push_back(u"ask: " + Wide(text));
        return replaceAnswer;
    }
    void ShowInformation(const String& text) override { log.push_back(u"info: " + Wide(text)); }
    std::optional<String> AskSavePath(const String& proposed) override {
        log.push_back(u"save: " + Wide(proposed));
        return saveAnswer;
    }
    std::optional<NewPassword<Char>> AskNewPassword() override {
        log.push_back(u"password");
        return passwordAnswer;
    }
    String DesktopFolder() override { return desktop; }
    String DocumentsFolder() override { return documents; }
    String ProgramFolder() override { return program; }
    void RunProgress(const String& command) override {
        log.push_back(u"run: " + Wide(command));
        commands.push_back(command);
    }
};

template <class Char>
class FakeDecryptEnvironment : public DecryptJobEnvironment<Char> {
public:
    using String = std::basic_string<Char>;

    // One answer per unlock prompt, in order; an exhausted list cancels.
    std::deque<std::optional<String>> unlockAnswers;
    std::optional<String> folderAnswer;
    String desktop = Narrow<Char>(u"D:\\Desktop");
    String program = Narrow<Char>(u"P:\\Program");
    std::vector<std::u16string> log;
    std::vector<String> commands;

    std::optional<String> AskUnlockPassword(void* container, uint16_t engineVersion, const String& comment) override {
        log.push_back(u"unlock " + Wide(std::basic_string<Char>(1, Char('0' + engineVersion / 100))) + u": " + Wide(comment));
        if (container == nullptr || unlockAnswers.empty()) return std::nullopt;
        std::optional<String> answer = unlockAnswers.front();
        unlockAnswers.pop_front();
        return answer;
    }
    std::optional<String> AskOutputFolder() override {
        log.push_back(u"folder");
        return folderAnswer;
    }
    void ShowInformation(const String& text) override { log.push_back(u"info: " + Wide(text)); }
    String DesktopFolder() override { return desktop; }
    String ProgramFolder() override { return program; }
    void RunProgress(const String& command) override {
        log.push_back(u"run: " + Wide(command));
        commands.push_back(command);
    }
};

}  // namespace JobFakes
