#include "demo_frame.h"

#include "demo_apphelpers.h"
#include "demo_colours.h"
#include "demo_compositing.h"
#include "demo_ids.h"
#include "demo_dialogs.h"
#include "demo_messages.h"
#include "demo_timecode.h"
#include "demo_timecode_dialog.h"

#include <zevuraz/frame.h>
#include <zevuraz/messages.h>

#include <framework/paint_dc.h>
#include <q32base/q32base.h>

#include <handles/unique_handle.h>

#include <cstdio>
#include <utility>

namespace {

// Each image pixel is drawn as a 2 x 2 block, starting at the origin below in the view's client
// area.
constexpr int kScale = 2;
constexpr POINT kImageOrigin = {20, 20};

void RunColours(CDemoFrame& frame) {
    frame.m_wndView.SetColourTable(ShowLegalisation());
}

void RunTimeCodes(CDemoFrame& frame) {
    ShowTimeCodesAndCommandLine();
    ShowTimeCodeDialog(frame.AnswersBoxes());
}

void RunCompositing(CDemoFrame& frame) {
    // If the buffers could not be made the returned image is empty, and the view goes back to its
    // hint text.
    frame.m_wndView.SetImage(DemoCompositing());
}

void RunMessages(CDemoFrame& frame) {
    ShowMessagesAndMemoryCheck(frame.AnswersBoxes());
}

void RunDialogs(CDemoFrame& frame) {
    ShowDialogsAndColourNotice(&frame, frame.AnswersBoxes());
}

void RunAppHelpers(CDemoFrame& frame) {
    RunAppHelpersDemo(frame);
}

} // namespace

BEGIN_MESSAGE_MAP(CCompositingView, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_SIZE, OnSizeMsg)
END_MESSAGE_MAP()

BOOL CCompositingView::Create(CWnd* pParent) {
    // Created with no size: the id AFX_IDW_PANE_FIRST marks it as the frame's main pane, and
    // RecalcLayout stretches it over the space the bars leave.
    return CreateEx(WS_EX_CLIENTEDGE, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                    pParent->m_hWnd,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)));
}

void CCompositingView::SetImage(const CBuf& image) {
    m_image = image;
    m_colours.clear();
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateWindow();
}

void CCompositingView::SetColourTable(std::vector<LegalisedColour> rows) {
    m_colours = std::move(rows);
    InvalidateRect(m_hWnd, nullptr, TRUE);
    UpdateWindow();
}

void CCompositingView::KeepInCorner(HWND hWnd) {
    m_hCorner = hWnd;
    PlaceCorner();
}

void CCompositingView::PlaceCorner() const {
    if (m_hCorner == nullptr || !::IsWindow(m_hCorner))
        return;
    RECT client, corner;
    ::GetClientRect(m_hWnd, &client);
    ::GetWindowRect(m_hCorner, &corner);
    const int w = corner.right - corner.left, h = corner.bottom - corner.top;
    ::SetWindowPos(m_hCorner, nullptr, client.right - w - kMargin, client.bottom - h - kMargin, 0,
                   0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CCompositingView::OnSizeMsg(WPARAM, LPARAM) {
    PlaceCorner();
    return Default();
}

// One row a colour: its name, then swatches as it is, legal for NTSC and legal for PAL, each
// with its RGB values.
void CCompositingView::PaintColourTable(HDC hDC) const {
    constexpr int kRow = 26, kSwatch = 40, kColumn = 150;
    const int x0 = kImageOrigin.x, y0 = kImageOrigin.y;
    ::SetBkMode(hDC, TRANSPARENT);
    const char* heads[] = {"colour", "as it is", "legal for NTSC", "legal for PAL"};
    for (int c = 0; c < 4; ++c) {
        ::TextOutA(hDC, x0 + (c == 0 ? 0 : 80 + (c - 1) * kColumn), y0, heads[c],
                   lstrlenA(heads[c]));
    }
    for (size_t r = 0; r < m_colours.size(); ++r) {
        const LegalisedColour& row = m_colours[r];
        const int y = y0 + kRow * int(r + 1);
        ::TextOutA(hDC, x0, y + 4, row.pszName, lstrlenA(row.pszName));
        const COLORREF shown[] = {row.original, row.ntsc, row.pal};
        for (int c = 0; c < 3; ++c) {
            const int x = x0 + 80 + c * kColumn;
            const RECT swatch = {x, y, x + kSwatch, y + kRow - 4};
            const handles::unique_hbrush brush(::CreateSolidBrush(shown[c]));
            ::FillRect(hDC, &swatch, brush.get());
            ::FrameRect(hDC, &swatch, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
            char sz[32];
            const int n = wsprintfA(sz, "%d,%d,%d", GetRValue(shown[c]), GetGValue(shown[c]),
                                    GetBValue(shown[c]));
            ::TextOutA(hDC, x + kSwatch + 6, y + 4, sz, n);
        }
    }
}

POINT CCompositingView::ImageToClient(int x, int y) const {
    // With the scale of 2 and the origin (20, 20), image pixel (102, 50) lands at (224, 120).
    return {kImageOrigin.x + kScale * x, kImageOrigin.y + kScale * y};
}

void CCompositingView::OnPaint() {
    CPaintDC dc(this);
    RECT rc;
    ::GetClientRect(m_hWnd, &rc);
    ::FillRect(dc.m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    int w = 0, h = 0;
    if (!m_colours.empty()) {
        PaintColourTable(dc.m_hDC);
        return;
    }
    if (m_image.fnGetHandle() == 0) {
        const char szHint[] = "Demo > Compositing merges the image shown here.";
        ::SetBkMode(dc.m_hDC, TRANSPARENT);
        ::TextOutA(dc.m_hDC, kImageOrigin.x, kImageOrigin.y, szHint, sizeof szHint - 1);
        return;
    }
    int bpp = 0;
    if (!buf32GetWHU(m_image.fnGetHandle(), &w, &h, &bpp))
        return;
    const POINT o = ImageToClient(0, 0);
    const RECT target = {o.x, o.y, o.x + kScale * w, o.y + kScale * h};
    m_image.fnShowImageBuf(dc.m_hDC, &target, 0, 0, nullptr, 0, 0);
}

BEGIN_MESSAGE_MAP(CDemoFrame, CFrameWnd)
ON_MESSAGE(WM_DESTROY, OnDestroyMsg)
ON_MESSAGE(WM_BARCONTEXTMENU, OnBarContextMenu)
END_MESSAGE_MAP()

CDemoFrame::CDemoFrame(bool bAnswerBoxes) : m_bAnswerBoxes(bAnswerBoxes) {}

const std::vector<DemoCommand>& CDemoFrame::Commands() {
    // New demonstrations join here: one row each, in menu and tool-bar order.
    static const std::vector<DemoCommand> commands = {
        {ID_DEMO_COLOURS, "&Broadcast-legal colours", "Colours", &RunColours},
        {ID_DEMO_TIMECODES, "&Time codes and command line", "Times", &RunTimeCodes},
        {ID_DEMO_COMPOSITING, "&Compositing", "Merge", &RunCompositing},
        {ID_DEMO_MESSAGES, "&Messages and memory", "Boxes", &RunMessages},
        {ID_DEMO_DIALOGS, "&Dialog fields and colour notice", "Fields", &RunDialogs},
        {ID_DEMO_APPHELPERS, "&Application helpers", "Helpers", &RunAppHelpers},
    };
    // The table is built on the first call and shared afterwards, so menu, tool bar and Run see
    // the same rows in the same order.
    return commands;
}

BOOL CDemoFrame::CreateMain() {
    // A FALSE from here on means that the window is not complete; the frame itself may already
    // exist by then.
    const RECT place = kPlace;
    if (!Create(DemoFrameClassName(), "ZEVURAZ Demo", WS_OVERLAPPEDWINDOW, &place))
        return FALSE;

    HMENU hDemo = ::CreatePopupMenu();
    for (const DemoCommand& c : Commands())
        ::AppendMenuA(hDemo, MF_STRING, c.nID, c.pszMenuText);
    ::AppendMenuA(hDemo, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hDemo, MF_STRING, ID_DEMO_EXIT, "E&xit");
    HMENU hHelp = ::CreatePopupMenu();
    ::AppendMenuA(hHelp, MF_STRING, ID_DEMO_ABOUT, "&About the demo");
    HMENU hBar = ::CreateMenu();
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hDemo), "&Demo");
    ::AppendMenuA(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(hHelp), "&Help");
    ::SetMenu(m_hWnd, hBar); // the window owns the menu from here on

    std::vector<UINT> ids;
    for (const DemoCommand& c : Commands())
        ids.push_back(c.nID);
    // The buttons must exist before their texts are set, since SetButtonText addresses them by
    // position, which is also the row in Commands().
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.SetButtons(ids.data(), int(ids.size())))
        return FALSE;
    for (size_t i = 0; i < Commands().size(); ++i)
        m_wndToolBar.SetButtonText(int(i), Commands()[i].pszButtonText);
    // Both the bar and the frame have to allow docking before the bar can be docked.
    m_wndToolBar.EnableDocking(CBRS_ALIGN_ANY);
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndToolBar, AFX_IDW_DOCKBAR_TOP);

    if (!m_wndView.Create(this))
        return FALSE;
    // Done once the tool bar and the view both exist, so that the layout places them together
    // before the window is shown.
    RecalcLayout();
    ::ShowWindow(m_hWnd, SW_SHOW);
    UpdateWindow();
    return TRUE;
}

bool CDemoFrame::Run(UINT nID) {
    for (const DemoCommand& c : Commands()) {
        if (c.nID == nID) {
            // The flag stays set for the whole demonstration, including the message loops of boxes
            // and dialogs it opens.
            m_bBusy = true;
            c.pfnRun(*this);
            m_bBusy = false;
            return true;
        }
    }
    // An id without a row is no error: OnCommand goes on to Exit, About and the base class.
    return false;
}

BOOL CDemoFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT nID = LOWORD(wParam);
    // A high word of 0 means a menu choice or a button click; accelerators and other notifications
    // carry another value and go to the base class.
    if (HIWORD(wParam) == 0 && Run(nID))
        return TRUE;
    // Posted, so the window starts to close after this handler has returned.
    if (nID == ID_DEMO_EXIT && HIWORD(wParam) == 0) {
        ::PostMessageA(m_hWnd, WM_CLOSE, 0, 0);
        return TRUE;
    }
    if (nID == ID_DEMO_ABOUT && HIWORD(wParam) == 0) {
        vxShowMessageText(m_hWnd, MB_OK | MB_ICONINFORMATION,
                          "ZEVURAZ Demo: the library's demonstrations in one host.");
        return TRUE;
    }
    return CFrameWnd::OnCommand(wParam, lParam);
}

LRESULT CDemoFrame::OnBarContextMenu(WPARAM wParam, LPARAM lParam) {
    return OnDemoBarContextMenu(wParam, lParam);
}

LRESULT CDemoFrame::OnDestroyMsg(WPARAM, LPARAM) {
    ::PostQuitMessage(0);
    // The quit message ends the message loop; Default still gives the framework its own handling
    // of WM_DESTROY.
    return Default();
}
