// vxColorFilter: legalise a colour and tell the user when it changed.
#include <zevuraz/colour.h>
#include <zevuraz/frame.h>

#include "colour/colour_filter_dlg.h"
#include "frame/export_guard.h"

#include <framework/wnd.h>

int g_bShowColorNotice = 1;

namespace {
constexpr int kNtsc = 1;
constexpr int kPal = 2;

// A drag or tracking mode of the host ends before the modal notice takes the input.
void CancelHostMouseCapture(const CWnd* pMain) {
    const HWND hCapture = GetCapture();
    if (hCapture == nullptr || pMain == nullptr) {
        return;
    }
    const CWnd* pTop = CWnd::FromHandle(hCapture)->GetTopLevelParent();
    if (pTop != nullptr && pTop->m_hWnd == pMain->m_hWnd) {
        SendMessageA(hCapture, WM_CANCELMODE, 0, 0);
    }
}

// The notice for a colour that changed; 1 when the user saw it.
int NotifyChange(COLORREF crSaved, COLORREF crLegal, HWND hWndHint) {
    const auto* pMain = reinterpret_cast<const CWnd*>(kvtRunCallBack(0, 0, 0, 0));
    CancelHostMouseCapture(pMain);
    HWND hOwner = vxGetSafeParentHwnd(hWndHint);
    if (hOwner == nullptr) {
        hOwner = AfxGetSafeHwnd(pMain);
    }
    CColorFilterDlg dlg(crSaved, crLegal, CWnd::FromHandle(hOwner));
    const INT_PTR nResult = dlg.DoModal();
    // DoModal's -1 also ends a notice that was open, when the host quits or destroys its
    // owner: only a notice that never opened counts as not shown.
    if (!dlg.m_bOpened) {
        return 0;
    }
    if (nResult == IDOK) {
        g_bShowColorNotice = dlg.m_bShowNext;
    }
    return 1;
}
} // namespace

int vxColorFilter(COLORREF* pColor, int nStandard, HWND hWndHint, int bNotify) {
    if (pColor == nullptr) {
        return 0;
    }
    const COLORREF crSaved = *pColor;
    if (nStandard == kNtsc) {
        ConvertToNTSC(pColor);
    } else if (nStandard == kPal) {
        ConvertToPAL(pColor);
    }
    *pColor = (*pColor & 0x00FFFFFFu) | (crSaved & 0xFF000000u);
    if (!g_bShowColorNotice || !bNotify || *pColor == crSaved) {
        return 0;
    }
    // The notice's window objects need memory: without it nobody sees a notice, and the
    // colour stays legalised.
    return zev::CallOrFail(0, [&] { return NotifyChange(crSaved, *pColor, hWndHint); });
}
