/*
 * Holds a named mutex shared by all processes that open the same name. Lock waits up to the given
 * time to own it, Unlock releases it only while it is held, and the destructor releases it and
 * closes the handle.
 */
#include "app/single_instance_win32.h"

namespace {
constexpr wchar_t kMutexName[] = L"{D58A8F11-4F3E-72a7-4548-6661FB906A76}";
}

CSingleInstance::CSingleInstance() : m_mutex(CreateMutexW(nullptr, FALSE, kMutexName)) {}

CSingleInstance::~CSingleInstance() {
    Unlock();
    if (m_mutex != nullptr) CloseHandle(m_mutex);
}

bool CSingleInstance::Lock(DWORD milliseconds) {
    // A repeated Lock does not wait again, and the mutex is not acquired a second time.
    if (m_locked) return true;
    // Without the mutex nothing can be shared; this process then shows its own window.
    if (m_mutex == nullptr) return true;
    const DWORD waited = WaitForSingleObject(m_mutex, milliseconds);
    // WAIT_ABANDONED means the previous owner ended without releasing the mutex; ownership still
    // passes to this process.
    m_locked = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    return m_locked;
}

void CSingleInstance::Unlock() {
    // m_locked is cleared even when there is no mutex, so the destructor's Unlock is harmless.
    if (m_locked && m_mutex != nullptr) ReleaseMutex(m_mutex);
    m_locked = false;
}
