/*
 * Keeps a process-wide pointer to the latest constructed application object and runs InitInstance,
 * then ExitInstance for the exit code.
 */
#include "framework/ui/win_app.h"

namespace {
CWinApp* g_application = nullptr;
}

CWinApp::CWinApp(HINSTANCE instance) : m_hInstance(instance) { g_application = this; }

CWinApp::~CWinApp() {
    if (g_application == this) g_application = nullptr;
}

CWinApp* CWinApp::Current() { return g_application; }

int CWinApp::Run() {
    InitInstance();
    return ExitInstance();
}

int CWinApp::ExitInstance() { return m_exitCode; }
