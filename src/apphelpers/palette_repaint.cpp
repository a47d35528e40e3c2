// After a palette change, the host's dialogs repaint themselves and their controls.
#include <zevuraz/display.h>
#include <zevuraz/frame.h>

#include <framework/wnd.h>

#include "frame/export_guard.h"

#include <vector>

namespace {

HWND TopLevelParent(HWND hWnd) {
    CWnd* pWnd = CWnd::FromHandle(hWnd);
    CWnd* pTop = pWnd != nullptr ? pWnd->GetTopLevelParent() : nullptr;
    return pTop != nullptr ? pTop->m_hWnd : nullptr;
}

struct WindowList {
    std::vector<HWND> windows;
    bool bFailed = false;
};

BOOL CALLBACK TakeWindow(HWND hWnd, LPARAM lParam) {
    auto& list = *reinterpret_cast<WindowList*>(lParam);
    try {
        list.windows.push_back(hWnd);
        return TRUE;
    } catch (...) { // nothing may unwind through the system's frames
        list.bFailed = true;
        return FALSE;
    }
}

// The top-level windows in Z order, taken at once: a walk by GW_HWNDNEXT ends at a window
// that another program destroys while it is at it, and misses the host's dialogs below.
// False when the list cannot be had.
bool TopLevelWindows(WindowList& list) {
    EnumWindows(&TakeWindow, reinterpret_cast<LPARAM>(&list));
    return !list.bFailed;
}

} // namespace

int vxPaletteChangeForDialogs() {
    // The framework's stand-ins for foreign windows are allocated: when that fails, the
    // window at hand is not touched yet and the call gives 0.
    return zev::CallOrFail(0, [] {
        auto* pMain = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
        const HWND hHostTop = pMain != nullptr ? TopLevelParent(pMain->m_hWnd) : nullptr;
        WindowList list;
        if (!TopLevelWindows(list))
            return 0;
        int bRepainted = 0;
        for (HWND hWnd : list.windows) {
            if ((GetWindowLongA(hWnd, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME) == 0 ||
                hHostTop == nullptr || TopLevelParent(hWnd) != hHostTop) {
                continue;
            }
            // Without WS_CLIPCHILDREN the invalidation reaches the child controls too.
            const LONG nStyle = GetWindowLongA(hWnd, GWL_STYLE);
            SetWindowLongA(hWnd, GWL_STYLE, nStyle & ~static_cast<LONG>(WS_CLIPCHILDREN));
            InvalidateRect(hWnd, nullptr, FALSE);
            SetWindowLongA(hWnd, GWL_STYLE, nStyle);
            bRepainted = 1;
        }
        return bRepainted;
    });
}
