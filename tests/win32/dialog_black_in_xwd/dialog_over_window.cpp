// A plain modal dialog (no framework, no library) placed over a window of its own process,
// to measure when Wine leaves it unpainted on the X server. Options, each name=value:
//   under=frame|none|child  what lies beneath: a top-level frame, nothing, or a frame that
//                           is itself a child of another top-level window
//   cover=N                 percent of the dialog's width that lies over that window
//   margin=N                with cover=100, pixels from the dialog's right edge to that
//                           window's (negative: the dialog reaches past it)
//   owned=1|0               the frame owns the dialog, or the desktop does
//   visible=0|1             WS_VISIBLE in the dialog's template
//   pane=0|1                a child window fills the frame's client area
//   modeless=0|1            CreateDialog and a loop of our own instead of DialogBox
//   hold=MS                 how long the dialog stays open
// Prints "dialog L T R B" (screen coordinates) once the dialog is shown, then "closed".
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Options {
    std::string under = "frame";
    int cover = 100;
    int margin = 40;
    bool owned = true;
    bool visible = false;
    bool pane = false;
    bool modeless = false;
    int hold = 6000;
};

Options s_opt;
HWND s_hBelow = nullptr; // the window the dialog is placed over

constexpr RECT kFrame = {100, 100, 740, 500};

LRESULT CALLBACK FrameProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        FillRect(hdc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(hWnd, &ps);
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

HWND MakeWindows(HINSTANCE hInst) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = hInst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = "PlainFrame";
    RegisterClassA(&wc);
    const int w = kFrame.right - kFrame.left, h = kFrame.bottom - kFrame.top;
    HWND hFrame = nullptr;
    if (s_opt.under == "child") {
        HWND hTop = CreateWindowExA(0, "PlainFrame", "Outer", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    kFrame.left - 50, kFrame.top - 50, w + 100, h + 100, nullptr,
                                    nullptr, hInst, nullptr);
        hFrame = CreateWindowExA(WS_EX_CLIENTEDGE, "PlainFrame", "", WS_CHILD | WS_VISIBLE, 30, 30,
                                 w, h, hTop, nullptr, hInst, nullptr);
    } else if (s_opt.under == "frame") {
        hFrame = CreateWindowExA(0, "PlainFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 kFrame.left, kFrame.top, w, h, nullptr, nullptr, hInst, nullptr);
    }
    if (hFrame && s_opt.pane) {
        RECT rc;
        GetClientRect(hFrame, &rc);
        CreateWindowExA(0, "STATIC", "pane", WS_CHILD | WS_VISIBLE | SS_WHITERECT, 0, 0, rc.right,
                        rc.bottom, hFrame, nullptr, hInst, nullptr);
    }
    if (hFrame)
        UpdateWindow(GetAncestor(hFrame, GA_ROOT));
    return hFrame;
}

// The dialog's left edge so that cover percent of its width lies over the window below,
// whose right edge it straddles; vertically in the middle of that window.
void Place(HWND hDlg) {
    RECT below = kFrame;
    if (s_hBelow)
        GetWindowRect(s_hBelow, &below);
    RECT rc;
    GetWindowRect(hDlg, &rc);
    const int w = rc.right - rc.left, h = rc.bottom - rc.top;
    const int overlap = w * s_opt.cover / 100;
    const int x = below.right - overlap - (s_opt.cover == 100 ? s_opt.margin : 0);
    const int y = (below.top + below.bottom - h) / 2;
    SetWindowPos(hDlg, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK DialogProc(HWND hDlg, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
    case WM_INITDIALOG:
        Place(hDlg);
        SetTimer(hDlg, 1, 300, nullptr);
        SetTimer(hDlg, 2, s_opt.hold, nullptr);
        return TRUE;
    case WM_TIMER:
        KillTimer(hDlg, wParam);
        if (wParam == 1) {
            RECT rc;
            GetWindowRect(hDlg, &rc);
            std::printf("dialog %ld %ld %ld %ld\n", rc.left, rc.top, rc.right, rc.bottom);
            std::fflush(stdout);
        } else if (s_opt.modeless) {
            DestroyWindow(hDlg);
            PostQuitMessage(0);
        } else {
            EndDialog(hDlg, IDOK);
        }
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            if (s_opt.modeless) {
                DestroyWindow(hDlg);
                PostQuitMessage(0);
            } else {
                EndDialog(hDlg, LOWORD(wParam));
            }
        }
        return TRUE;
    }
    return FALSE;
}

void Parse(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* eq = std::strchr(argv[i], '=');
        if (!eq)
            continue;
        const std::string key(argv[i], std::size_t(eq - argv[i])), value(eq + 1);
        if (key == "under")
            s_opt.under = value;
        else if (key == "cover")
            s_opt.cover = std::atoi(value.c_str());
        else if (key == "margin")
            s_opt.margin = std::atoi(value.c_str());
        else if (key == "owned")
            s_opt.owned = value != "0";
        else if (key == "visible")
            s_opt.visible = value != "0";
        else if (key == "pane")
            s_opt.pane = value != "0";
        else if (key == "modeless")
            s_opt.modeless = value != "0";
        else if (key == "hold")
            s_opt.hold = std::atoi(value.c_str());
    }
}

} // namespace

int main(int argc, char** argv) {
    Parse(argc, argv);
    const HINSTANCE hInst = GetModuleHandleA(nullptr);
    s_hBelow = MakeWindows(hInst);
    HWND hOwner = s_opt.owned && s_hBelow ? GetAncestor(s_hBelow, GA_ROOT) : nullptr;
    const char* templ = MAKEINTRESOURCEA(s_opt.visible ? 101 : 100);
    if (s_opt.modeless) {
        HWND hDlg = CreateDialogParamA(hInst, templ, hOwner, DialogProc, 0);
        ShowWindow(hDlg, SW_SHOW);
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0) > 0) {
            if (!IsDialogMessageA(hDlg, &m)) {
                TranslateMessage(&m);
                DispatchMessageA(&m);
            }
        }
    } else {
        DialogBoxParamA(hInst, templ, hOwner, DialogProc, 0);
    }
    std::printf("closed\n");
    return 0;
}
