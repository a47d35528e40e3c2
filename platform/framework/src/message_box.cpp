/*
 * Shows a message box over the application's active popup, or over the thread's active window when
 * there is no main window.
 */
#include <framework/message_box.h>

#include <framework/module_state.h>
#include <framework/thread.h>

int AfxMessageBox(LPCSTR lpszText, UINT nType, UINT) {
    HWND hOwner = nullptr;
    CWinThread* pThread = AfxGetThread();
    if (CWnd* pMain = pThread != nullptr ? pThread->GetMainWnd() : nullptr) {
        // An open modal dialog disables the main window, so the popup above it is the right owner.
        hOwner = pMain->m_hWnd != nullptr ? GetLastActivePopup(pMain->m_hWnd) : nullptr;
    }
    if (hOwner == nullptr) {
        hOwner = GetActiveWindow();
    }
    return MessageBoxA(hOwner, lpszText != nullptr ? lpszText : "", AfxGetAppName(), nType);
}
