/*
 * Gives tests one application object and one visible main frame, each built on first use, and
 * dispatches queued messages. A scripted dialog starts a timer while it initialises; the timer's
 * callback runs the step and ends the modal loop with its result.
 */
#include "test_host.h"

#include <utility>

CTestHostApp::CTestHostApp() : CWinApp("ZEVURAZ Test Host") {}

CTestHostApp& TestHostApp() {
    static CTestHostApp app;
    return app;
}

CWnd& TestMainFrame() {
    static CWnd frame;
    // While the handle is null, each call tries again to create the window.
    if (frame.m_hWnd == nullptr) {
        frame.CreateEx(0, nullptr, "Test Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                       nullptr, nullptr);
        TestHostApp().m_pMainWnd = &frame;
    }
    return frame;
}

void PumpPendingMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

CScriptedDialog::CScriptedDialog(UINT nIDTemplate, CWnd* pParent,
                                 std::function<int(CScriptedDialog&)> step)
    : CDialog(nIDTemplate, pParent), m_step(std::move(step)) {}

BOOL CScriptedDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    // A timer fires only from a message loop: by then the modal loop runs.
    SetTimer(m_hWnd, 1, 10, &CScriptedDialog::OnTimer);
    return TRUE;
}

void CALLBACK CScriptedDialog::OnTimer(HWND hWnd, UINT, UINT_PTR idEvent, DWORD) {
    // A timer repeats until killed. If the step pumped messages with the timer still running, it
    // could be entered a second time.
    KillTimer(hWnd, idEvent);
    auto* pDlg = static_cast<CScriptedDialog*>(CWnd::FromHandlePermanent(hWnd));
    if (pDlg != nullptr) {
        pDlg->EndDialog(pDlg->m_step(*pDlg));
    }
}
