#pragma once
// The application object: one per process, made in wWinMain. Start runs the program's one
// task (InitInstance); there is no message loop, so the process ends after ExitInstance.
#include <windows.h>

class CWinApp {
public:
    explicit CWinApp(HINSTANCE instance);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // InitInstance, then ExitInstance; returns ExitInstance's exit code.
    int Run();

    HINSTANCE Instance() const { return m_hInstance; }
    // The application object of this process, or nullptr before one is made.
    static CWinApp* Current();

protected:
    // Performs the start; true would ask for a message loop, which this layer does not run.
    virtual bool InitInstance() = 0;
    // Releases what InitInstance set up; the result is the process exit code.
    virtual int ExitInstance();
    void SetExitCode(int code) { m_exitCode = code; }

private:
    HINSTANCE m_hInstance;
    int m_exitCode = 0;
};
