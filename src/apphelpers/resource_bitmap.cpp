/*
 * Draws a bitmap resource unscaled onto a device context by way of a memory context. If a context
 * or the bitmap cannot be had, it returns without drawing.
 */
#include <zevuraz/display.h>

#include <q32comm/q32comm.h>

#include <handles/unique_handle.h>

#include <optional>

void vxShowResBmp(HINSTANCE hModule, HWND hWnd, HDC hDC, UINT nResourceId, int x, int y, int nWidth,
                  int nHeight, int xSrc, int ySrc) {
    // The window's context only when the caller gave none.
    std::optional<handles::unique_window_dc> windowDC;
    if (hDC == nullptr) {
        windowDC.emplace(hWnd);
        if (!*windowDC) {
            return;
        }
        hDC = windowDC->get();
    }
    const handles::unique_hbitmap hBitmap(LoadSysColorBitmap(hModule, nResourceId));
    if (!hBitmap) {
        return;
    }
    const handles::unique_hdc hMemDC(CreateCompatibleDC(hDC));
    if (!hMemDC) {
        return;
    }
    // Declared last, so it is destroyed first, while the bitmap and the memory context still
    // exist.
    const handles::unique_select_object selected(hMemDC.get(), hBitmap.get());
    BitBlt(hDC, x, y, nWidth, nHeight, hMemDC.get(), xSrc, ySrc, SRCCOPY);
}
