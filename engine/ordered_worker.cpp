/*
 * Runs a task on one background thread for the items Submit queues, in queue order, while Collect
 * hands items back oldest first. One mutex guards all the state. One condition variable wakes both
 * the thread (new work or stop) and Collect (an item done). Flags and exception slots kept per
 * item carry each outcome from Run to Collect.
 */
#include "engine/ordered_worker.h"

#include "engine/oz_file_error.h"

namespace SLTDLibV2 {

OrderedWorker::OrderedWorker(size_t itemCount, Task task)
    : m_task(std::move(task)), m_done(itemCount, 0), m_error(itemCount), m_thread([this] { Run(); }) {}

OrderedWorker::~OrderedWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void OrderedWorker::Submit(size_t item) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (item >= m_done.size()) throw UOZFile::InternalError;
        // Clearing the slots lets an item be submitted again after Collect has handed it back.
        m_done[item] = 0;
        m_error[item] = nullptr;
        m_todo.push_back(item);
        m_pending.push_back(item);
    }
    m_changed.notify_all();
}

size_t OrderedWorker::Collect() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_pending.empty()) throw UOZFile::InternalError;
    const size_t item = m_pending.front();
    // Collect waits only on the oldest item, so a later item that finishes first waits for its
    // turn.
    m_changed.wait(lock, [&] { return m_done[item] != 0; });
    m_pending.pop_front();
    // The item is popped before the rethrow, so a failed item is no longer pending.
    if (std::exception_ptr error = std::exchange(m_error[item], nullptr)) std::rethrow_exception(error);
    return item;
}

bool OrderedWorker::OldestDone() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return !m_pending.empty() && m_done[m_pending.front()] != 0;
}

size_t OrderedWorker::Pending() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_pending.size();
}

void OrderedWorker::Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [&] { return m_stop || !m_todo.empty(); });
        if (m_stop) return;
        const size_t item = m_todo.front();
        m_todo.pop_front();
        // The task runs without the lock, so Submit, Collect and OldestDone can go on meanwhile.
        lock.unlock();
        std::exception_ptr error;
        try {
            m_task(item);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        m_error[item] = error;
        m_done[item] = 1;
        m_changed.notify_all();
    }
}

}  // namespace SLTDLibV2
