// The test host: an application object with a main frame window, and dialogs from the
// host's own resources, as a real host has them.
#pragma once

#include <framework/framework.h>

#include "test_host_ids.h"

#include <functional>

class CTestHostApp : public CWinApp {
public:
    CTestHostApp();
};

CTestHostApp& TestHostApp();

// The host's main frame: a real top-level window, created on first use and kept for the
// whole test program, registered as the application's main window.
CWnd& TestMainFrame();

// Dispatches what is queued for this thread's windows.
void PumpPendingMessages();

// A framework dialog that runs a step once its modal loop is running, then closes with
// the step's result.
class CScriptedDialog : public CDialog {
public:
    CScriptedDialog(UINT nIDTemplate, CWnd* pParent, std::function<int(CScriptedDialog&)> step);
    BOOL OnInitDialog() override;

private:
    static void CALLBACK OnTimer(HWND hWnd, UINT, UINT_PTR idEvent, DWORD);
    std::function<int(CScriptedDialog&)> m_step;
};
