#include "demo_tour.h"

#include "demo_compositing.h"
#include "demo_frame.h"
#include "demo_ids.h"
#include "demo_pictures.h"
#include "demo_x_screen.h"

#include <q32base/q32base.h>

#include <handles/unique_handle.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct TourStep {
    std::string what;
    std::function<bool()> run; // false: the step failed
};

// Borrowed, not owned: the frame must outlive the last tick.
CDemoFrame* s_pFrame = nullptr;
std::vector<TourStep> s_steps;
size_t s_nNext = 0;
int s_nFailed = 0;

// A click on tool-bar button nIndex, as the mouse would give it.
bool ClickToolBarButton(int nIndex) {
    CToolBar& bar = s_pFrame->m_wndToolBar;
    RECT rc;
    bar.GetItemRect(nIndex, &rc);
    if (IsRectEmpty(&rc))
        return false;
    // The button's centre in tool bar coordinates: a button spanning 24 to 48 across and 2 to 24
    // down is clicked at (36, 13).
    const LPARAM pt = MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    PostMessageA(bar.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, pt);
    PostMessageA(bar.m_hWnd, WM_LBUTTONUP, 0, pt);
    return true;
}

// A menu item chosen: the command the menu sends for item nItem of menu nMenu.
bool ChooseMenuItem(int nMenu, int nItem) {
    const HMENU hMenu = GetSubMenu(GetMenu(s_pFrame->m_hWnd), nMenu);
    // GetMenuItemID also gives UINT(-1) for a submenu or a position that does not exist, so one
    // test covers these and a missing menu.
    const UINT nID = hMenu ? GetMenuItemID(hMenu, nItem) : UINT(-1);
    if (nID == UINT(-1))
        return false;
    PostMessageA(s_pFrame->m_hWnd, WM_COMMAND, MAKEWPARAM(nID, 0), 0);
    return true;
}

bool TakePicture(HWND hWnd, const char* pszName) {
    return SaveDemoPicture(hWnd, pszName);
}

// The composited image as the view shows it: the pixel of the disc centre on the screen
// must be the buffer's.
bool CheckCompositedView() {
    const CCompositingView& view = s_pFrame->m_wndView;
    const DWORD_PTR hBuf = view.Image().fnGetHandle();
    const BYTE* pBits = buf32GetBits(hBuf);
    int w = 0, h = 0, bpp = 0;
    if (!pBits || !buf32GetWHU(hBuf, &w, &h, &bpp))
        return false;
    const POINT at = view.ImageToClient(102, 50);
    const COLORREF shown = GetPixel(handles::unique_window_dc(view.m_hWnd).get(), at.x, at.y);
    // The offset counts three bytes a pixel and no padding between rows: with w = 320 the pixel
    // starts at byte (16000 + 102) * 3 = 48306.
    const BYTE* p = pBits + (50 * w + 102) * 3;
    std::printf("  view pixel of the disc centre (%d,%d,%d): %s the buffer\n", GetRValue(shown),
                GetGValue(shown), GetBValue(shown),
                shown == RGB(p[0], p[1], p[2]) ? "matches" : "differs from");
    // A differing pixel fails the step before any picture is written.
    return shown == RGB(p[0], p[1], p[2]) &&
           SaveBufferPng(view.Image(), DemoPicturePath("composited.png").c_str());
}

void BuildSteps() {
    s_steps.clear();
    s_steps.push_back({"takes a picture of the main window as it opened",
                       [] { return TakePicture(s_pFrame->m_hWnd, "main_window_start.png"); }});
    s_steps.push_back({"chooses Demo > Broadcast-legal colours from the menu",
                       [] { return ChooseMenuItem(0, 0); }});
    s_steps.push_back({"looks at the legalised colours in the view",
                       [] { return TakePicture(s_pFrame->m_hWnd, "colour_table.png"); }});
    const std::vector<DemoCommand>& commands = CDemoFrame::Commands();
    for (size_t i = 1; i < commands.size(); ++i) {
        s_steps.push_back({std::string("clicks the tool bar button ") + commands[i].pszButtonText,
                           [i] { return ClickToolBarButton(int(i)); }});
        if (commands[i].nID == ID_DEMO_COMPOSITING) {
            s_steps.push_back({"looks at the composited image in the view and saves it",
                               [] { return CheckCompositedView(); }});
        }
    }
    s_steps.push_back({"takes a picture of the main window with the composited image",
                       [] { return TakePicture(s_pFrame->m_hWnd, "main_window.png"); }});
    s_steps.push_back({"closes the main window", [] {
                           PostMessageA(s_pFrame->m_hWnd, WM_CLOSE, 0, 0);
                           return true;
                       }});
}

void CALLBACK OnTick(HWND hWnd, UINT, UINT_PTR idTimer, DWORD) {
    // A demonstration's boxes run loops of their own, which see this timer too: wait for it.
    if (s_pFrame->IsBusy())
        return;
    if (s_nNext >= s_steps.size()) {
        KillTimer(hWnd, idTimer);
        return;
    }
    // Advanced before the step runs, so index 0 prints as step 1, and a failed step is counted but
    // not repeated.
    const TourStep& step = s_steps[s_nNext++];
    std::printf("\n[tour %zu/%zu] the user %s\n", s_nNext, s_steps.size(), step.what.c_str());
    if (!step.run()) {
        std::printf("[tour] that step FAILED\n");
        ++s_nFailed;
    }
}

} // namespace

void StartDemoTour(CDemoFrame& frame) {
    s_pFrame = &frame;
    s_nNext = 0;
    s_nFailed = 0;
    StartDemoPictures();
    BuildSteps();
    SetTimer(frame.m_hWnd, 0x70, 150, &OnTick);
}

bool FinishDemoTour() {
    // The second test catches a loop that ended early: closing the window by hand after 3 of 9
    // steps leaves no failure but is not a finished tour.
    bool ok = s_nFailed == 0 && s_nNext == s_steps.size();
    std::printf("\nThe tour took %zu of %zu steps, %d failed.\nPictures:\n", s_nNext,
                s_steps.size(), s_nFailed);
    const std::vector<std::string> pictures = ListDemoPictures();
    for (const std::string& path : pictures) {
        PngImage png;
        if (ReadPng(path.c_str(), &png)) {
            std::printf("  %s (%ux%u, %zu colours)\n", path.c_str(), png.width, png.height,
                        CountColours(png));
        } else {
            std::printf("  %s (not a PNG picture)\n", path.c_str());
            // An unreadable picture fails the tour even when every step succeeded.
            ok = false;
        }
    }
    return ok && !pictures.empty();
}
