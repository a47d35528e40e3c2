// Showing and hiding a control bar of a docking frame, at once or at the frame's idle time.
#include <zevuraz/control_bars.h>

#include <framework/frame_wnd.h>

#include "frame/export_guard.h"

namespace {

void ShowControlBar(const CWnd* pInsertAfter, CControlBar* pBar, int bShow, int bDelay) {
    CFrameWnd* pFrame = pBar != nullptr ? pBar->GetDockingFrame() : nullptr;
    if (pFrame == nullptr) {
        return;
    }
    if (bDelay) {
        pBar->DelayShow(bShow);
        pFrame->DelayRecalcLayout();
    } else {
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                               (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        pBar->DelayShow(bShow);
        if (bShow || !pBar->IsFloating()) {
            pFrame->RecalcLayout(FALSE);
        }
    }
    if (!pBar->IsFloating()) {
        return;
    }
    // pFrame is the small frame the bar floats in: it is shown with its first visible bar
    // and hidden with its last.
    const int nVisible =
        pBar->m_pDockBar != nullptr ? pBar->m_pDockBar->GetDockedVisibleCount() : (bShow ? 1 : 0);
    if (nVisible == 1 && bShow) {
        pFrame->m_nShowDelay = -1;
        if (bDelay) {
            pFrame->m_nShowDelay = SW_SHOWNA;
            pFrame->RecalcLayout(FALSE);
        } else {
            pFrame->SetWindowPos(pInsertAfter, 0, 0, 0, 0,
                                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        }
    } else if (nVisible == 0) {
        pFrame->m_nShowDelay = -1;
        if (bDelay) {
            pFrame->m_nShowDelay = SW_HIDE;
        } else {
            pFrame->ShowWindow(SW_HIDE);
        }
    } else if (!bDelay) {
        pFrame->RecalcLayout(FALSE);
    }
}

} // namespace

void vxShowControlBar(const CWnd* pInsertAfter, CControlBar* pBar, int bShow, int bDelay) {
    // The bar's and the frame's overrides are the host's: what they throw stops here.
    zev::CallOrSkip([&] { ShowControlBar(pInsertAfter, pBar, bShow, bDelay); });
}
