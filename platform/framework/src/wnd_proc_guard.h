// The framework's procedures call handlers through this: an exception stops here, is
// reported through the thread object and gives the message the framework's answer.
#pragma once

#include <framework/exception.h>
#include <framework/thread.h>

#include <windows.h>

template <typename Handler>
LRESULT AfxCallGuarded(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                       Handler&& handler) noexcept {
    const MSG msg = {hWnd, message, wParam, lParam, 0, {0, 0}};
    try {
        return handler();
    } catch (CException* e) {
        LRESULT lResult = 0;
        try {
            lResult = AfxProcessWndProcException(e, &msg);
        } catch (...) {
            // A report that throws in turn has nowhere else to go.
        }
        e->Delete();
        return lResult;
    } catch (...) {
        try {
            return AfxProcessWndProcException(nullptr, &msg);
        } catch (...) {
            return 0;
        }
    }
}
