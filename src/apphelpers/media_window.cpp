// Media windows that always stop and close their device, and dispatch what is still queued
// for them, before they go away.
#include <zevuraz/media_window.h>

#include "apphelpers/media_window_library.h"
#include "apphelpers/subclassed_windows.h"

#include <vfw.h>

namespace {

// The media window class's own procedure, taken from the first window made here; every
// media window shares it.
WNDPROC s_pfnOldMCIWndProc = nullptr;

LRESULT CALLBACK MCIWndSubclassProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_DESTROY || uMsg == WM_CLOSE) {
        MCIWndStop(hWnd);
        vxMCIWndClose(hWnd);
    }
    if (!IsWindow(hWnd)) {
        return 0;
    }
    if (uMsg == WM_NCDESTROY) {
        zev::SubclassedMediaWindows().Remove(hWnd);
    }
    return CallWindowProcA(s_pfnOldMCIWndProc, hWnd, uMsg, wParam, lParam);
}

} // namespace

HWND vxMCIWndCreate(HWND hWndParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR pszFile) {
    const HWND hWnd = zev::CreateMediaWindow(hWndParent, hInstance, dwStyle, pszFile);
    if (hWnd == nullptr) {
        return nullptr;
    }
    const auto pfnCurrent = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hWnd, GWLP_WNDPROC));
    if (pfnCurrent == &MCIWndSubclassProc) {
        return hWnd;
    }
    // Recorded first, so that an unload can give it back; a window we cannot record is not
    // ours to keep.
    if (!zev::SubclassedMediaWindows().Add(hWnd, &MCIWndSubclassProc,
                                           s_pfnOldMCIWndProc ? s_pfnOldMCIWndProc : pfnCurrent)) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    if (s_pfnOldMCIWndProc == nullptr) {
        s_pfnOldMCIWndProc = pfnCurrent;
    }
    SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MCIWndSubclassProc));
    return hWnd;
}

void vxMCIWndClose(HWND hWnd) {
    MCIWndClose(hWnd);
    MSG msg;
    while (PeekMessageA(&msg, hWnd, 0, 0, PM_NOREMOVE) > 0) {
        if (GetMessageA(&msg, hWnd, 0, 0) >= 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void vxMCIWndDestroy(HWND hWnd) {
    MCIWndDestroy(hWnd);
}
