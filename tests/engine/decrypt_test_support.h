#pragma once
// Running decryption jobs in tests: a fresh folder, containers written into it, the job run
// with a recording notify callback that can answer overwrite questions from a script, and
// the resulting folder tree read back with the standard library.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "engine/engine_api.h"
#include "engine/notification_recorder.h"
#include "engine/progress_records.h"
#include "support/temp_folder.h"

namespace DecryptTest {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

inline constexpr uint32_t kMessage = 0x8003;

struct Result {
    int32_t returned = 0;
    int32_t kind = 0;
    int32_t code = 0;
    friend bool operator==(const Result&, const Result&) = default;
};

inline void PrintTo(const Result& r, std::ostream* os) { *os << "(" << r.kind << "," << r.code << ") returned " << r.returned; }

inline Result LastResult(int32_t returned) {
    int32_t pair[2] = {};
    SLTDLibV2::GetLastResult(pair);
    return {returned, pair[0], pair[1]};
}

inline Result Failed(int32_t kind, int32_t code) { return {kind == 1 ? code : -1, kind, code}; }
inline const Result kSucceeded{0, 0, 0};

inline void WriteBytes(const std::u16string& path, const Bytes& bytes) {
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Records every notification; answers overwrite questions from a script (cancelling when it
// runs out) and other types from the recorder's table.
class ScriptedRecorder : public EngineTest::NotificationRecorder {
public:
    std::deque<intptr_t> overwriteAnswers;
    int questions = 0;
    // Called during each notification of this type, before it is answered.
    std::map<uint32_t, std::function<void()>> during;

    static intptr_t Answer(void* context, uint32_t message, uintptr_t type, intptr_t record) {
        auto* self = static_cast<ScriptedRecorder*>(context);
        const intptr_t fromTable = Callback(context, message, type, record);
        if (const auto hook = self->during.find(static_cast<uint32_t>(type)); hook != self->during.end()) hook->second();
        if (type != SLTDLibV2::Notify::kOverwriteQuestion) return fromTable;
        ++self->questions;
        if (self->overwriteAnswers.empty()) return 0;
        const intptr_t answer = self->overwriteAnswers.front();
        self->overwriteAnswers.pop_front();
        return answer;
    }

    // The types delivered, without the throttled progress notifications.
    std::vector<uint32_t> TypesWithoutProgress() const {
        std::vector<uint32_t> types = Types();
        types.erase(std::remove(types.begin(), types.end(), SLTDLibV2::Notify::kEntryProgress), types.end());
        return types;
    }

    const EngineTest::Delivered* Last(uint32_t type) const {
        for (auto it = delivered.rbegin(); it != delivered.rend(); ++it) {
            if (it->type == type) return &*it;
        }
        return nullptr;
    }
};

// Runs a job command with the recorder as the notify target.
inline Result RunRecorded(const std::u16string& command, ScriptedRecorder& recorder) {
    SLTDLibV2::SetNotifyCallback(&ScriptedRecorder::Answer, &recorder, kMessage);
    const int32_t returned = SLTDLibV2::RunJob(command.c_str());
    const Result result = LastResult(returned);
    SLTDLibV2::ClearNotifyWindow();
    return result;
}

inline std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

inline std::u16string DecryptCommand(const std::u16string& container, const std::u16string& output,
                                     const std::u16string& password = u"secret", int ao = 1, int edo = 0) {
    std::u16string command = u"e";
    if (!password.empty()) command += u" -p" + Quoted(password);
    command += u" -edir" + Quoted(output) + u" -ao" + std::u16string(1, char16_t(u'0' + ao)) + u" -edo" +
               std::u16string(1, char16_t(u'0' + edo)) + u" " + Quoted(container);
    return command;
}

// Every item under root as a relative path with '/' separators, folders ending in '/'.
inline std::vector<std::string> Tree(const std::u16string& root) {
    std::vector<std::string> items;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(fs::path(root), error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::u8string relative = fs::relative(it->path(), fs::path(root)).generic_u8string();
        std::string item(relative.begin(), relative.end());
        if (it->is_directory()) item += '/';
        items.push_back(item);
    }
    std::sort(items.begin(), items.end());
    return items;
}

inline std::string Utf8(const std::u16string& text) {
    const std::u8string u8 = fs::path(text).generic_u8string();
    return std::string(u8.begin(), u8.end());
}

}  // namespace DecryptTest
