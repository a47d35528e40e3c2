// SPDX-License-Identifier: Apache-2.0
// Device context of a WM_PAINT handler: BeginPaint on construction, EndPaint on every exit.
#pragma once

#include <framework/wnd.h>

class FW_API CPaintDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

    HDC m_hDC;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};
