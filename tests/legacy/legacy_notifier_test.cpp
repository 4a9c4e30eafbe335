// Delivery, cancellation and throttling of the legacy engine's notifications.
#include <gtest/gtest.h>

#include "legacy/legacy_errors.h"
#include "legacy/legacy_notifier.h"

namespace {

using namespace SLTDLibV1;

// A fake tick count; each step sets it before sending, and Clock hands it to the notifier.
uint32_t g_now = 0;
uint32_t Clock() { return g_now; }

// Answering is a callback target that records each message's wParam as the notification type and
// returns a fixed answer.
struct Answering {
    intptr_t answer = 0;
    std::vector<uint32_t> types;
    // The context pointer is the Answering object itself. The message number and lParam are not
    // used.
    static intptr_t Callback(void* context, uint32_t, uintptr_t wParam, intptr_t) {
        auto* self = static_cast<Answering*>(context);
        self->types.push_back(static_cast<uint32_t>(wParam));
        return self->answer;
    }
};

TEST(LegacyNotifier, EachThrottledKindKeepsItsOwnTime) {
    Answering target;
    LegacyThrottles throttles;
    // Throttles are held outside the notifier and passed in; a fresh set means no kind has a stamp
    // yet.
    LegacyNotifier notifier(NotifyTarget::Callback(&Answering::Callback, &target), 0x8001, &Clock, throttles);
    LegacyProgressRecord record;
    const struct {
        uint32_t now;
        uint32_t type;
        bool sent;
    } steps[] = {
        {5000, LegacyNotify::kTotalProgress, true},   // the first of each kind goes out
        {5000, LegacyNotify::kItemProgress, true},    // another kind has its own stamp
        {5000, LegacyNotify::kEntryProgress, true},
        {5400, LegacyNotify::kTotalProgress, false},  // within a second
        {6000, LegacyNotify::kTotalProgress, false},  // exactly a second: still skipped
        {6001, LegacyNotify::kTotalProgress, true},
        {6001, LegacyNotify::kItemProgress, true},    // its last one was at 5000
        {6500, LegacyNotify::kEntryProgress, true},
        {100, LegacyNotify::kEntryProgress, true},    // the tick count went back: sent
        {900, LegacyNotify::kEntryProgress, false},
    };
    // Clearing the recorded types for each step lets the size show whether this step's message
    // went out.
    for (const auto& step : steps) {
        g_now = step.now;
        target.types.clear();
        // A kind is sent only when more than 1000 ticks have passed since its own last send. So
        // 6001 after 5000 (1001) goes out, 6000 (1000) does not. A tick count lower than the stamp
        // is also sent and becomes the new stamp, which is why 900 after 100 is skipped.
        EXPECT_EQ(notifier.SendThrottled(step.type, record), step.sent) << step.now << " " << step.type;
        EXPECT_EQ(target.types.size(), step.sent ? 1u : 0u);
    }
}

TEST(LegacyNotifier, NonZeroAnswersCancel) {
    // For each listed type, an answer of -1 throws _tagEroor and an answer of 0 does not.
    for (const uint32_t type : {1u, 3u, 11u, 13u, 15u}) {
        Answering target;
        target.answer = -1;
        LegacyThrottles throttles;
        LegacyNotifier notifier(NotifyTarget::Callback(&Answering::Callback, &target), 0x8001, &Clock, throttles);
        EXPECT_THROW(notifier.Send(type, LegacyProgressRecord{}), UOZFile::_tagEroor);
        target.answer = 0;
        EXPECT_NO_THROW(notifier.Send(type, LegacyProgressRecord{}));
    }
    Answering target;
    target.answer = 7;
    LegacyThrottles throttles;
    LegacyNotifier notifier(NotifyTarget::Callback(&Answering::Callback, &target), 0x8001, &Clock, throttles);
    // With fresh throttles a nonzero tick value makes the first entry-progress message go out, so
    // its answer of 7 is seen and cancels.
    g_now = 1;
    EXPECT_THROW(notifier.SendThrottled(LegacyNotify::kEntryProgress, LegacyProgressRecord{}), UOZFile::_tagEroor);
    // The job-end answer is ignored.
    EXPECT_NO_THROW(notifier.JobEnd(LegacyNotify::kEncryptEnd, LegacyJobEndRecord{}));
}

TEST(LegacyNotifier, OverwriteAnswersOutsideOneToFourCancel) {
    // AskOverwrite returns answers 1 to 4 as they are; anything else throws. Type 16 is sent
    // either way.
    for (const intptr_t answer : {-1, 0, 1, 2, 3, 4, 5}) {
        Answering target;
        target.answer = answer;
        LegacyThrottles throttles;
        LegacyNotifier notifier(NotifyTarget::Callback(&Answering::Callback, &target), 0x8001, &Clock, throttles);
        if (answer >= 1 && answer <= 4) {
            EXPECT_EQ(notifier.AskOverwrite(LegacyOverwriteQuestion{}), answer);
        } else {
            EXPECT_THROW(notifier.AskOverwrite(LegacyOverwriteQuestion{}), UOZFile::_tagEroor) << answer;
        }
        EXPECT_EQ(target.types, std::vector<uint32_t>{16});
    }
}

TEST(LegacyNotifier, NoTargetSendsNothingAndCancelsNothing) {
    LegacyThrottles throttles;
    // Without a target, Send does nothing, while AskOverwrite still throws because a missing
    // answer counts as 0.
    LegacyNotifier notifier(NotifyTarget{}, 0x8001, &Clock, throttles);
    EXPECT_NO_THROW(notifier.Send(LegacyNotify::kEncryptBegin, LegacyProgressRecord{}));
    EXPECT_THROW(notifier.AskOverwrite(LegacyOverwriteQuestion{}), UOZFile::_tagEroor);  // 0 is no answer
}

}  // namespace
