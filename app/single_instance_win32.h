#pragma once
// The named mutex that admits one settings window across processes.
#include <windows.h>

class CSingleInstance {
public:
    // Creates (or opens) the mutex without taking it.
    CSingleInstance();
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Takes the mutex, waiting at most `milliseconds`; true when this process holds it now
    // (also when its last holder ended without giving it back).
    bool Lock(DWORD milliseconds);
    // Gives the mutex back when this process holds it.
    void Unlock();

private:
    HANDLE m_mutex;
    bool m_locked = false;
};
