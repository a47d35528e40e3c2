#include <framework/dialog.h>

#include <framework/resource_chain.h>
#include <framework/thread.h>

#include "wnd_proc_guard.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_WM_VSCROLL()
END_MESSAGE_MAP()

namespace {

// Centres hWnd over hWndOwner, or over the work area when there is none or it is minimised,
// and keeps it on the work area of the monitor that the owner is on.
void CentreOver(HWND hWnd, HWND hWndOwner) {
    if (hWndOwner != nullptr && (!::IsWindowVisible(hWndOwner) || ::IsIconic(hWndOwner))) {
        hWndOwner = nullptr;
    }
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    const HMONITOR hMonitor = hWndOwner ? ::MonitorFromWindow(hWndOwner, MONITOR_DEFAULTTONEAREST)
                                        : ::MonitorFromWindow(hWnd, MONITOR_DEFAULTTOPRIMARY);
    if (!::GetMonitorInfoA(hMonitor, &monitor)) {
        return;
    }
    const RECT work = monitor.rcWork;
    RECT over = work, rc;
    if (hWndOwner != nullptr) {
        ::GetWindowRect(hWndOwner, &over);
    }
    ::GetWindowRect(hWnd, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    int x = (over.left + over.right - w) / 2;
    int y = (over.top + over.bottom - h) / 2;
    // The caption stays reachable: the top left wins where the dialog is larger than the area.
    x = std::max<int>(work.left, std::min<int>(x, work.right - w));
    y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
    ::SetWindowPos(hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CDialog))) {
            auto* pDlg = static_cast<CDialog*>(pWnd);
            RECT before = {}, after = {};
            ::GetWindowRect(hWnd, &before);
            // An initialisation that threw leaves the focus where the system puts it.
            const LRESULT r = AfxCallGuarded(hWnd, message, wParam, lParam,
                                             [pDlg]() -> LRESULT { return pDlg->OnInitDialog(); });
            ::GetWindowRect(hWnd, &after);
            pDlg->m_bMovedInInit = !::EqualRect(&before, &after);
            return r;
        }
        return TRUE;
    }
    return FALSE;
}

CDialog::CDialog()
    : m_nIDHelp(0), m_lpszTemplateName(nullptr), m_pParentWnd(nullptr), m_nModalResult(-1) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)),
      m_pParentWnd(pParentWnd), m_nModalResult(-1) {}

// The name is kept as a pointer, so a string must stay valid until the window is created. A
// numeric name such as MAKEINTRESOURCEA(130) also gives help ID 130, a string gives 0.
CDialog::CDialog(LPCSTR lpszTemplateName, CWnd* pParentWnd)
    : m_nIDHelp(IS_INTRESOURCE(lpszTemplateName) ? LOWORD(lpszTemplateName) : 0),
      m_lpszTemplateName(lpszTemplateName), m_pParentWnd(pParentWnd), m_nModalResult(-1) {}

CDialog::~CDialog() {
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
}

BOOL CDialog::CreateFromTemplate(HWND hWndParent) {
    // A dialog object holds one window at a time, so a second creation is refused.
    if (m_lpszTemplateName == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    const HINSTANCE hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    const HRSRC hRes = hInst ? FindResourceA(hInst, m_lpszTemplateName, RT_DIALOG) : nullptr;
    const HGLOBAL hTemplate = hRes ? LoadResource(hInst, hRes) : nullptr;
    const auto* pTemplate =
        static_cast<LPCDLGTEMPLATEA>(hTemplate ? LockResource(hTemplate) : nullptr);
    if (pTemplate == nullptr) {
        return FALSE;
    }
    AfxHookWindowCreate(this);
    const HWND hWnd = CreateDialogIndirectParamA(hInst, pTemplate, hWndParent, AfxDlgProc, 0);
    // Unhooked before the result is looked at, so that a failed creation does not leave the hook
    // in place.
    AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCEA(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCSTR lpszTemplateName, CWnd* pParentWnd) {
    m_lpszTemplateName = lpszTemplateName;
    m_pParentWnd = pParentWnd;
    return CreateFromTemplate(AfxGetSafeHwnd(pParentWnd));
}

INT_PTR CDialog::DoModal() {
    HWND hWndParent = AfxGetSafeHwnd(m_pParentWnd);
    if (hWndParent == nullptr) {
        if (CWinThread* pThread = AfxGetThread()) {
            hWndParent = AfxGetSafeHwnd(pThread->GetMainWnd());
        }
    }
    if (hWndParent != nullptr) {
        hWndParent = GetAncestor(hWndParent, GA_ROOT);
    }
    // The owner is disabled while the dialog runs, as the system's modal dialogs do it.
    const bool bEnableParent = hWndParent != nullptr && ::IsWindowEnabled(hWndParent);
    if (bEnableParent) {
        ::EnableWindow(hWndParent, FALSE);
    }
    m_nModalResult = -1;
    m_nFlags |= WF_CONTINUEMODAL;
    m_bMovedInInit = false;
    if (CreateFromTemplate(hWndParent)) {
        // Still hidden here: neither the template nor the initialisation showed it.
        if (!m_bMovedInInit && (GetStyle() & (WS_VISIBLE | WS_CHILD)) == 0) {
            CentreOver(m_hWnd, hWndParent);
        }
        RunModalLoop();
    }
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    if (bEnableParent) {
        ::EnableWindow(hWndParent, TRUE);
    }
    if (m_hWnd != nullptr) {
        if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd) {
            ::SetActiveWindow(hWndParent);
        }
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        DestroyWindow();
    }
    return m_nModalResult;
}

void CDialog::RunModalLoop() {
    m_nFlags |= WF_MODALLOOP;
    // A dialog whose template lacks WS_VISIBLE is shown once the queue first runs empty, after the
    // messages of its creation are handled.
    bool bShowPending = (GetStyle() & WS_VISIBLE) == 0;
    MSG msg;
    // The handle is tested too, since a handler may destroy the window without calling EndDialog.
    while ((m_nFlags & WF_CONTINUEMODAL) != 0 && m_hWnd != nullptr) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowPending) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowPending = false;
                continue;
            }
            WaitMessage();
            continue;
        }
        if (!GetMessageA(&msg, nullptr, 0, 0)) {
            // Let the thread's own loop see the quit request too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Keyboard navigation such as Tab, Enter and Esc is handled here; messages it takes must
        // not be dispatched again.
        if (!IsDialogMessageA(m_hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    m_nFlags &= ~WF_MODALLOOP;
}

BOOL CDialog::OnInitDialog() {
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    if ((m_nFlags & WF_CONTINUEMODAL) != 0) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // The empty message wakes WaitMessage, so that the loop tests the cleared flag at once.
        // Outside a modal run the window is just hidden and can be shown again.
        PostMessage(WM_NULL);
    } else if (m_hWnd != nullptr) {
        ::ShowWindow(m_hWnd, SW_HIDE);
    }
}

void CDialog::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
}

void CDialog::OnOK() {
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}
