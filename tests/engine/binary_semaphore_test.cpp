#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/binary_semaphore.h"

namespace {

using SLTDLibV2::CBinarySemaphore;
using SLTDLibV2::CGuarded;

// Each side releases what the other waits for, so every hand-off crosses threads; a lost
// wake-up would leave both waiting.
TEST(BinarySemaphore, HandsOffBetweenThreadsWithoutLosingAWakeUp) {
    constexpr int kRounds = 20000;
    CBinarySemaphore ping;
    CBinarySemaphore pong;
    ping.Acquire();
    pong.Acquire();
    int handedOver = 0;
    std::thread other([&] {
        for (int i = 0; i < kRounds; ++i) {
            ping.Acquire();
            ++handedOver;
            pong.Release();
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        ping.Release();
        pong.Acquire();
    }
    other.join();
    EXPECT_EQ(handedOver, kRounds);
}

TEST(BinarySemaphore, GuardedValueChangesOneAtATime) {
    constexpr int kThreads = 4;
    constexpr int kIncrements = 5000;
    CGuarded<long> counter{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kIncrements; ++i) {
                // Read and write in separate steps under one hold of the lock.
                counter.Update([](long& value) {
                    const long seen = value;
                    std::this_thread::yield();
                    value = seen + 1;
                });
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(counter.Get(), long{kThreads} * kIncrements);
}

}  // namespace
