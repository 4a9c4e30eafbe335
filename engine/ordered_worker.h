#pragma once
// A helper thread that runs one task per submitted item, strictly in submission order, so
// that work with a serial dependency (a CBC chain) can go on beside the caller's own work.
// Items are small numbers (buffer slots) below the count given at construction; an item is
// pending from Submit until Collect hands it back. What a task throws is kept with its item
// and rethrown by the Collect that hands that item back, so the caller meets failures in
// the order it would have met them doing the work itself.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace SLTDLibV2 {

class OrderedWorker {
public:
    using Task = std::function<void(size_t item)>;

    OrderedWorker(size_t itemCount, Task task);
    // Drops the tasks not yet started, lets the running one finish and joins the thread.
    ~OrderedWorker();
    OrderedWorker(const OrderedWorker&) = delete;
    OrderedWorker& operator=(const OrderedWorker&) = delete;

    // Queues the item's task; the item must not be pending already.
    void Submit(size_t item);
    // Waits for the task of the oldest pending item and returns that item, or rethrows what
    // its task threw. Only call while something is pending.
    size_t Collect();
    // True when the oldest pending item's task has run (Collect would not wait).
    bool OldestDone();
    size_t Pending();

private:
    void Run();

    Task m_task;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<size_t> m_todo;     // submitted, not started
    std::deque<size_t> m_pending;  // submitted, not collected, oldest first
    std::vector<char> m_done;      // by item
    std::vector<std::exception_ptr> m_error;  // by item
    bool m_stop = false;
    std::thread m_thread;  // last: started once everything above exists
};

}  // namespace SLTDLibV2
