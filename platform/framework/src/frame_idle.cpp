/*
 * Carries out the showing, hiding and layout that this thread's frames have put off, so that many
 * requests cost one pass.
 */
#include <framework/frame_wnd.h>

#include "handle_map.h"

#include <vector>

void AfxIdleUpdateFrames() {
    CHandleMap* map = CHandleMap::FindForThisThread();
    if (map == nullptr) {
        return;
    }
    // Collected first, because showing windows can run code that changes the map during the walk.
    std::vector<CFrameWnd*> frames;
    for (const auto& [hWnd, pWnd] : map->permanent) {
        if (pWnd->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
            frames.push_back(static_cast<CFrameWnd*>(pWnd));
        }
    }
    // Bars first, so that the layouts below see their final visibility.
    for (CFrameWnd* pFrame : frames) {
        // A copy, since handlers run by the showing may add or remove bars.
        const std::vector<CControlBar*> bars = pFrame->m_listControlBars;
        for (CControlBar* pBar : bars) {
            pBar->ApplyDelayedShow();
        }
    }
    for (CFrameWnd* pFrame : frames) {
        // -1 means no request; 0 is a real one, SW_HIDE.
        if (pFrame->m_nShowDelay >= 0) {
            const int nShow = pFrame->m_nShowDelay;
            pFrame->m_nShowDelay = -1;
            pFrame->ShowWindow(nShow);
        }
        if (pFrame->m_nIdleFlags & CFrameWnd::idleLayout) {
            const BOOL bNotify = (pFrame->m_nIdleFlags & CFrameWnd::idleNotify) != 0;
            // Cleared before the call, so that a layout requested from inside it is kept for the
            // next pass.
            pFrame->m_nIdleFlags &= ~(CFrameWnd::idleLayout | CFrameWnd::idleNotify);
            pFrame->RecalcLayout(bNotify);
        }
    }
}
