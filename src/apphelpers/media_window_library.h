// The system's media window library (msvfw32.dll), loaded when the first media window is
// made rather than with ours: a host that never makes one neither loads it nor pays for
// what loading it costs (the registry keys Wine's copy leaves open at every load).
//
// Once loaded it stays for the rest of the process, also when we are unloaded: it leaves
// its window class registered when it is unloaded, and loaded again at another address it
// can make no media window (the class exists), under Wine at least; and media windows that
// outlive us keep its procedure.
#pragma once

#include <windows.h>

namespace zev {

// MCIWndCreateA, after loading the library if it is not loaded yet. Null when the library
// or the function cannot be found, or the window cannot be made.
HWND CreateMediaWindow(HWND hWndParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR pszFile);

} // namespace zev
