#pragma once
// A notify callback for the legacy engine's tests: records every notification with copies of
// its record's fields taken during the call, and answers from a per-type table (0 when
// absent) or a list of overwrite answers.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "legacy/legacy_engine_api.h"
#include "legacy/legacy_notifier.h"

namespace LegacyTest {

struct Seen {
    uint32_t message = 0;
    uint32_t type = 0;
    std::string containerPath;
    std::string itemPath;  // progress: item path; 16: target path; 17: entry path
    uint64_t totalSize = 0, totalDone = 0, itemSize = 0, itemDone = 0;
    int32_t success = -1;  // 2 and 12
    SLTDLibV2::AttributeData existing, stored;  // 16
    uint32_t warning = 0;  // 6
};

class LegacyRecorder {
public:
    std::map<uint32_t, intptr_t> answers;
    // Answers consumed in order by the notifications of a type, before `answers` applies.
    std::map<uint32_t, std::deque<intptr_t>> sequences;
    std::vector<Seen> seen;
    // Called during a notification of this type, before it is answered.
    std::map<uint32_t, std::function<void()>> during;

    // Registers with the legacy engine; unregisters when destroyed.
    explicit LegacyRecorder(uint32_t message = 0x8001) { SLTDLibV1::SetNotifyCallback(&Callback, this, message); }
    ~LegacyRecorder() { SLTDLibV1::ClearNotifyWindow(); }

    std::vector<uint32_t> Types() const {
        std::vector<uint32_t> types;
        for (const Seen& s : seen) types.push_back(s.type);
        return types;
    }
    // Types without the throttled progress notifications, whose number depends on the clock.
    std::vector<uint32_t> UnthrottledTypes() const {
        std::vector<uint32_t> types;
        for (const Seen& s : seen) {
            if (s.type != 4 && s.type != 5 && s.type != 14) types.push_back(s.type);
        }
        return types;
    }
    std::vector<Seen> OfType(uint32_t type) const {
        std::vector<Seen> out;
        for (const Seen& s : seen) {
            if (s.type == type) out.push_back(s);
        }
        return out;
    }

private:
    static std::string Text(const char* text) { return text ? std::string(text) : std::string(); }

    static intptr_t Callback(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        auto* self = static_cast<LegacyRecorder*>(context);
        Seen s;
        s.message = message;
        s.type = static_cast<uint32_t>(wParam);
        if (s.type == 2 || s.type == 12) {
            const auto* r = reinterpret_cast<const SLTDLibV1::LegacyJobEndRecord*>(lParam);
            s.success = r->success;
            s.containerPath = Text(r->containerPath);
        } else if (s.type == SLTDLibV1::LegacyNotify::kItemWarning) {
            const auto* r = reinterpret_cast<const SLTDLibV1::LegacyItemWarningRecord*>(lParam);
            s.containerPath = Text(r->containerPath);
            s.itemPath = Text(r->itemPath);
            s.warning = static_cast<uint32_t>(r->warning);
        } else if (s.type == SLTDLibV1::LegacyNotify::kDamagedEntry) {
            const auto* r = reinterpret_cast<const SLTDLibV1::LegacyDamagedEntryRecord*>(lParam);
            s.containerPath = Text(r->containerPath);
            s.itemPath = Text(r->entryPath);
        } else if (s.type == 16) {
            const auto* r = reinterpret_cast<const SLTDLibV1::LegacyOverwriteQuestion*>(lParam);
            s.itemPath = Text(r->targetPath);
            s.existing = r->existing;
            s.stored = r->stored;
        } else {
            const auto* r = reinterpret_cast<const SLTDLibV1::LegacyProgressRecord*>(lParam);
            s.containerPath = Text(r->containerPath);
            s.itemPath = Text(r->itemPath);
            s.totalSize = r->totalSize;
            s.totalDone = r->totalDone;
            s.itemSize = r->itemSize;
            s.itemDone = r->itemDone;
        }
        self->seen.push_back(s);
        const auto hook = self->during.find(s.type);
        if (hook != self->during.end()) hook->second();
        std::deque<intptr_t>& sequence = self->sequences[s.type];
        if (!sequence.empty()) {
            const intptr_t answer = sequence.front();
            sequence.pop_front();
            return answer;
        }
        const auto answer = self->answers.find(s.type);
        return answer == self->answers.end() ? 0 : answer->second;
    }
};

// The last result pair and text of the legacy engine.
struct LastResult {
    int32_t kind = 0, code = 0;
    std::string text;
    friend bool operator==(const LastResult&, const LastResult&) = default;
};

inline LastResult GetLast() {
    LastResult r;
    int32_t pair[2] = {0, 0};
    SLTDLibV1::GetLastResult(pair);
    r.kind = pair[0];
    r.code = pair[1];
    const uint32_t size = SLTDLibV1::GetLastResultText(nullptr, 0);
    if (size != 0) {
        std::string buffer(size, '\0');
        SLTDLibV1::GetLastResultText(buffer.data(), size);
        r.text = buffer.c_str();
    }
    return r;
}

inline std::ostream& operator<<(std::ostream& out, const LastResult& r) {
    return out << "(" << r.kind << ", " << r.code << ", \"" << r.text << "\")";
}

// Makes the next throttled notification of every kind due, whatever the clock says.
inline void ResetThrottles() {
    auto& t = SLTDLibV1::LegacyThrottles::Process();
    t.total.MarkSent(0);
    t.item.MarkSent(0);
    t.entry.MarkSent(0);
}

}  // namespace LegacyTest
