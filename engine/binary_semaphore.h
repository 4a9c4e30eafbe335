#pragma once
// A lock that any thread may release (a semaphore of count 1, maximum 1), and a value kept
// under such a lock of its own.
#include <condition_variable>
#include <mutex>
#include <utility>

namespace SLTDLibV2 {

// Built on a mutex and a condition variable rather than std::binary_semaphore: the
// library's semaphore loses wake-ups with the mingw-w64 runtime and can leave a waiter
// blocked for ever.
class CBinarySemaphore {
public:
    CBinarySemaphore() = default;
    CBinarySemaphore(const CBinarySemaphore&) = delete;
    CBinarySemaphore& operator=(const CBinarySemaphore&) = delete;

    void Acquire() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this] { return m_available; });
        m_available = false;
    }
    // Releasing a semaphore that is already free leaves it free (the count stays at 1).
    void Release() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_available = true;
        }
        m_changed.notify_one();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_available = true;
};

// Holds a semaphore for the lifetime of the scope.
class CSemaphoreLock {
public:
    explicit CSemaphoreLock(CBinarySemaphore& semaphore) : m_semaphore(semaphore) { m_semaphore.Acquire(); }
    ~CSemaphoreLock() { m_semaphore.Release(); }
    CSemaphoreLock(const CSemaphoreLock&) = delete;
    CSemaphoreLock& operator=(const CSemaphoreLock&) = delete;

private:
    CBinarySemaphore& m_semaphore;
};

// One datum guarded by its own semaphore; read and written as whole copies, or changed
// in place by a function run under the lock.
template <class T>
class CGuarded {
public:
    explicit CGuarded(T initial = T()) : m_value(std::move(initial)) {}

    T Get() {
        CSemaphoreLock lock(m_semaphore);
        return m_value;
    }
    void Set(T value) {
        CSemaphoreLock lock(m_semaphore);
        m_value = std::move(value);
    }
    template <class F>
    auto Update(F&& change) {
        CSemaphoreLock lock(m_semaphore);
        return change(m_value);
    }

private:
    CBinarySemaphore m_semaphore;
    T m_value;
};

}  // namespace SLTDLibV2
