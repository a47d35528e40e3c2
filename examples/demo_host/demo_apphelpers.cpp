/*
 * Runs the window and application helpers one after another against the live main frame and prints
 * what each did. RunAppHelpersDemo fixes the order, and most steps act on the frame passed to it.
 * Two statics link OnDemoBarContextMenu, which records each bar menu message, with
 * RightClickDockBars, which posts a click and pumps the queue before reading them. The badge
 * window is static too, so a second run reuses the first one. CDemoInstance stands apart: it looks
 * for an earlier host by the class name that DemoFrameClassName registers.
 */
#include "demo_apphelpers.h"

#include "demo_frame.h"
#include "demo_ids.h"
#include "demo_pictures.h"
#include "demo_x_screen.h"

#include <zevuraz/control_bars.h>
#include <zevuraz/display.h>
#include <zevuraz/frame.h>
#include <zevuraz/media_window.h>
#include <zevuraz/single_instance.h>

#include <framework/thread.h>

#include <handles/unique_handle.h>

#include <vfw.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Passed to both vxCheckPrevInst and vxExitInstance, so the guard released at exit is the one
// asked for at the start.
constexpr char kMutexName[] = "ZEVURAZ Demo Host Instance";
constexpr SIZE kBadge = {32, 16}; // the size of IDB_DEMO_BADGE

// The lParam of the latest WM_BARCONTEXTMENU and a running count. The count is not reset, so a
// reader compares it with a value taken earlier.
LPARAM s_lLastBarMenu = 0;
int s_nBarMenus = 0;

// Handles what is queued and returns without waiting, so posted input takes effect before the
// caller goes on.
void Pump() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// A corner of the view showing the badge bitmap, its greys in the system's button colours.
class CBadge : public CWnd {
public:
    BOOL Create(CWnd* pParent, int x, int y) {
        return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, x, y, kBadge.cx, kBadge.cy,
                        pParent->m_hWnd, nullptr);
    }
    // paint must stay in scope until the bitmap is drawn, because its context is the one drawn
    // into.
    void OnPaint() {
        const handles::unique_paint paint(m_hWnd);
        vxShowResBmp(GetModuleHandleA(nullptr), m_hWnd, paint.get(), IDB_DEMO_BADGE, 0, 0,
                     kBadge.cx, kBadge.cy, 0, 0);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CBadge, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBadge s_badge;

void ShowDisplay() {
    const handles::unique_hdc screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    std::printf("  display: %d bits a pixel, more than 256 colours: %s\n",
                GetDeviceCaps(screen.get(), BITSPIXEL), vxIsDisplayMoreThan256() ? "yes" : "no");
    std::printf("  palette repaint of the host's dialogs: %d (no dialog is open)\n",
                vxPaletteChangeForDialogs());
}

// A right click beside the tool bar on the top dock bar, as the mouse gives it.
void RightClickDockBars(CDemoFrame& frame) {
    vxSubClassDockBar(CBRS_ALIGN_ANY);
    CControlBar* pTop = frame.GetControlBar(AFX_IDW_DOCKBAR_TOP);
    if (pTop == nullptr) {
        std::printf("  no top dock bar\n");
        return;
    }
    RECT rc;
    GetClientRect(pTop->m_hWnd, &rc);
    // Client coordinates, as mouse button messages carry them: in a client area of 800 by 30 the
    // point is (780, 15).
    POINT pt = {rc.right - 20, (rc.top + rc.bottom) / 2};
    PostMessageA(pTop->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(pt.x, pt.y));
    PostMessageA(pTop->m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    // The clicks are only posted so far, so the count taken here is still the one before them.
    const int nBefore = s_nBarMenus;
    Pump();
    // A context menu message carries screen coordinates, so the point is converted before it is
    // compared with the recorded lParam.
    ClientToScreen(pTop->m_hWnd, &pt);
    std::printf("  right click on the top dock bar at screen (%ld,%ld): %d WM_BARCONTEXTMENU, %s\n",
                pt.x, pt.y, s_nBarMenus - nBefore,
                s_lLastBarMenu == MAKELPARAM(pt.x, pt.y) ? "at the click's point" : "elsewhere");
    // An lParam of -1 is how Windows marks a menu asked for from the keyboard.
    SendMessageA(pTop->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pTop->m_hWnd), -1);
}

const char* Shown(HWND hWnd) {
    return IsWindowVisible(hWnd) ? "shown" : "hidden";
}

void ShowAndHideTheToolBar(CDemoFrame& frame) {
    CToolBar& bar = frame.m_wndToolBar;
    vxShowControlBar(nullptr, &bar, FALSE, TRUE);
    std::printf("  tool bar hidden with delay: %s until idle time", Shown(bar.m_hWnd));
    // The delayed hide waits for idle processing, and the message loop is not reached before this
    // function returns, so idle work is run by hand.
    AfxGetThread()->OnIdle(0);
    std::printf(", then %s\n", Shown(bar.m_hWnd));
    vxShowControlBar(nullptr, &bar, TRUE, FALSE);
    std::printf("  shown at once: %s\n", Shown(bar.m_hWnd));

    RECT rcFrame;
    GetWindowRect(frame.m_hWnd, &rcFrame);
    frame.FloatControlBar(&bar, POINT{rcFrame.right - 300, rcFrame.top + 80});
    CFrameWnd* pFloat = bar.GetDockingFrame();
    vxShowControlBar(nullptr, &bar, FALSE, FALSE);
    std::printf("  floating: its small frame %s with the bar", Shown(pFloat->m_hWnd));
    // Taken while the small frame is hidden; comparing it after the bar returns shows whether
    // showing the bar took the activation.
    const HWND hActive = GetActiveWindow();
    vxShowControlBar(nullptr, &bar, TRUE, FALSE);
    std::printf(", %s again at the top, the active window kept: %s\n", Shown(pFloat->m_hWnd),
                GetActiveWindow() == hActive ? "yes" : "no");
    // The last use of pFloat: docking takes the bar out of the small frame, so the pointer must
    // not be relied on afterwards.
    SaveDemoPicture(pFloat->m_hWnd, "floating_tool_bar.png");
    frame.DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    std::printf("  docked at the top again\n");
}

void ShowBadge(CDemoFrame& frame) {
    CWnd& view = frame.m_wndView;
    // Created and placed in the corner on the first run only; later runs draw into the same
    // window.
    if (s_badge.m_hWnd == nullptr) {
        s_badge.Create(&view, 0, 0);
        frame.m_wndView.KeepInCorner(s_badge.m_hWnd);
    }
    // Once into the window's own context, then on each paint into the paint context.
    vxShowResBmp(GetModuleHandleA(nullptr), s_badge.m_hWnd, nullptr, IDB_DEMO_BADGE, 0, 0,
                 kBadge.cx, kBadge.cy, 0, 0);
    // Sends a pending WM_PAINT at once, so the pixel read below comes after OnPaint has drawn.
    s_badge.UpdateWindow();
    const handles::unique_window_dc dc(s_badge.m_hWnd);
    std::printf("  resource bitmap: its light grey face is the button face colour: %s\n",
                GetPixel(dc.get(), 4, 2) == GetSysColor(COLOR_BTNFACE) ? "yes" : "no");
}

// A second of silence as a WAV file, for the media window.
std::string WriteWav() {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    const std::string path = std::string(temp) + "zevuraz_demo.wav";
    // One second at 8000 one-byte samples a second, so the media window should report about 1000
    // ms.
    const DWORD nSamples = 8000;
    std::ofstream out(path, std::ios::binary);
    // Eleven DWORDs make the 44-byte header. The second counts the bytes that follow it: 36 of
    // header and 8000 of samples, 8036. Changing nSamples keeps both size fields right.
    const DWORD header[] = {0x46464952, 36 + nSamples, 0x45564157, 0x20746D66, 16,      0x00010001,
                            8000,       8000,          0x00080001, 0x61746164, nSamples};
    out.write(reinterpret_cast<const char*>(header), sizeof header);
    // Eight-bit WAV samples are unsigned, so silence is the midpoint 0x80 and not zero.
    out.write(std::string(nSamples, '\x80').data(), nSamples);
    return path;
}

void ShowMediaWindow(CDemoFrame& frame) {
    const std::string wav = WriteWav();
    const HWND hMedia =
        vxMCIWndCreate(frame.m_wndView.m_hWnd, GetModuleHandleA(nullptr),
                       WS_CHILD | WS_VISIBLE | MCIWNDF_NOERRORDLG | MCIWNDF_NOMENU, wav.c_str());
    if (hMedia == nullptr) {
        std::printf("  no media window\n");
        return;
    }
    std::printf("  media window with the WAV file: device %ld, length %ld ms\n",
                static_cast<long>(MCIWndGetDeviceID(hMedia)), MCIWndGetLength(hMedia));
    vxMCIWndDestroy(hMedia);
    std::printf("  destroyed after stopping and closing its device: %s\n",
                IsWindow(hMedia) ? "no" : "yes");
    // Deleted after the window is destroyed, since an open device could still hold the file.
    DeleteFileA(wav.c_str());
}

} // namespace

LPCSTR DemoFrameClassName() {
    static const char kName[] = "ZevuraDemoHostFrame";
    static bool s_bRegistered = false;
    // The flag is set only on success, so a failed registration is tried again at the next call.
    if (!s_bRegistered) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        // A system colour index is passed as a brush with one added, so that index 0 does not look
        // like a null brush.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kName;
        s_bRegistered = RegisterClassA(&wc) != 0;
    }
    return kName;
}

CDemoInstance::CDemoInstance() : m_hPrevious(vxCheckPrevInst(DemoFrameClassName(), kMutexName)) {
    if (m_hPrevious != nullptr) {
        std::printf("another demo host runs (its main window %p)\n",
                    static_cast<void*>(m_hPrevious));
    } else {
        std::printf("first demo host: guard \"%s\" made\n", kMutexName);
    }
}

CDemoInstance::~CDemoInstance() {
    std::printf("guard released at exit: %d (it has no owner and stays until the process ends)\n",
                vxExitInstance(kMutexName));
}

LRESULT OnDemoBarContextMenu(WPARAM, LPARAM lParam) {
    ++s_nBarMenus;
    s_lLastBarMenu = lParam;
    // Tested before the split into coordinates, where -1 would read as the point (-1,-1).
    if (lParam == -1) {
        std::printf("  WM_BARCONTEXTMENU (%d) from the keyboard: lParam -1\n", WM_BARCONTEXTMENU);
    } else {
        // The casts keep the sign for monitors left of or above the primary one: 0xFFF6 prints as
        // -10, not 65526.
        std::printf("  WM_BARCONTEXTMENU (%d) at screen (%d,%d)\n", WM_BARCONTEXTMENU,
                    static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    }
    return 0;
}

void RunAppHelpersDemo(CDemoFrame& frame) {
    std::printf("\nApplication and window helpers\n");
    ShowDisplay();
    RightClickDockBars(frame);
    ShowAndHideTheToolBar(frame);
    ShowBadge(frame);
    ShowMediaWindow(frame);
    SaveDemoPicture(frame.m_hWnd, "main_frame_helpers.png");
}
