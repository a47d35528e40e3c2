// The system's media window library (msvfw32.dll), loaded when the first media window is
// made rather than with ours: a host that never makes one neither loads it nor pays for
// what loading it costs (the registry keys Wine's copy leaves open at every load).
#pragma once

#include <windows.h>

namespace zev {

// MCIWndCreateA, after loading the library if it is not loaded yet. Null when the library
// or the function cannot be found, or the window cannot be made.
HWND CreateMediaWindow(HWND hWndParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR pszFile);

// At our unload: gives the library back unless bKeep, which a media window that outlives us
// needs (its procedure is the library's).
void ReleaseMediaWindowLibrary(bool bKeep) noexcept;

} // namespace zev
