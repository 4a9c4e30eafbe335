/*
 * Target wraps the static Callback with this recorder as its context, so each send the notifier
 * makes is appended to delivered in arrival order. Callback reads the type from wParam and the
 * record address from lParam, and Copy chooses the record's type from that code. Copy takes the
 * strings and counters at once, while the record is still live, because the sender may change it
 * afterwards. The return value is the stored answer for that type. Types lists delivered types in
 * order, for sequence checks.
 */
#pragma once
// A notify callback for tests: records every notification with a copy of what its record
// said at that moment, and answers from a per-type table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/notify_target.h"
#include "engine/progress_records.h"

namespace EngineTest {

// Fields that do not apply to a notification's type keep their defaults.
struct Delivered {
    uint32_t message = 0;
    uint32_t type = 0;
    const void* record = nullptr;
    // Copies of the fields that matter to the tests, read during the call.
    std::u16string path;         // container path (progress, job end)
    std::u16string detail;       // item path / destination path
    uint64_t bytesDone = 0;
    uint64_t itemBytesDone = 0;
    // Stays -1 for other types, so a missing copy is visible.
    int32_t success = -1;        // job end only
};

class NotificationRecorder {
public:
    std::map<uint32_t, intptr_t> answers;  // by type; 0 when absent
    std::vector<Delivered> delivered;

    SLTDLibV2::NotifyTarget Target() { return SLTDLibV2::NotifyTarget::Callback(&Callback, this); }

    std::vector<uint32_t> Types() const {
        std::vector<uint32_t> types;
        for (const Delivered& d : delivered) types.push_back(d.type);
        return types;
    }

    // Follows the window-procedure shape: wParam is the type, lParam the record address, and the
    // return value is the answer.
    static intptr_t Callback(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam) {
        auto* self = static_cast<NotificationRecorder*>(context);
        Delivered d;
        d.message = message;
        d.type = static_cast<uint32_t>(wParam);
        d.record = reinterpret_cast<const void*>(lParam);
        // Copied before storing, during the call, while the sender's record is still valid.
        Copy(d);
        self->delivered.push_back(d);
        const auto answer = self->answers.find(d.type);
        return answer == self->answers.end() ? 0 : answer->second;
    }

private:
    // Null becomes empty, as for encrypt begin with no item path.
    static std::u16string Text(const char16_t* text) { return text ? std::u16string(text) : std::u16string(); }

    static void Copy(Delivered& d) {
        using namespace SLTDLibV2;
        // Unknown types keep only message, type and record.
        switch (d.type) {
            case Notify::kEncryptBegin:
            case Notify::kItemBegin:
            case Notify::kItemProgress:
            case Notify::kItemEnd: {
                const auto* r = static_cast<const EncryptProgressRecord*>(d.record);
                d.path = Text(r->containerPath);
                d.detail = Text(r->itemPath);
                d.bytesDone = r->bytesDone;
                d.itemBytesDone = r->itemBytesDone;
                break;
            }
            case Notify::kDecryptBegin:
            case Notify::kEntryBegin:
            case Notify::kEntryProgress:
            case Notify::kEntryEnd: {
                const auto* r = static_cast<const DecryptProgressRecord*>(d.record);
                d.path = Text(r->containerPath);
                d.detail = Text(r->destinationPath);
                d.bytesDone = r->bytesDone;
                d.itemBytesDone = r->entryBytesDone;
                break;
            }
            case Notify::kDamagedEntry: {
                const auto* r = static_cast<const DamagedEntryRecord*>(d.record);
                d.path = Text(r->containerPath);
                // Both paths are joined into one string with " -> ".
                d.detail = Text(r->entryPath) + u" -> " + Text(r->destinationPath);
                break;
            }
            case Notify::kOverwriteQuestion:
                d.detail = Text(static_cast<const OverwriteQuestionRecord*>(d.record)->destinationPath);
                break;
            case Notify::kEncryptEnd:
            case Notify::kDecryptEnd: {
                const auto* r = static_cast<const JobEndRecord*>(d.record);
                d.path = Text(r->containerPath);
                d.success = r->success;
                break;
            }
            default:
                break;
        }
    }
};

}  // namespace EngineTest
