// The windows the library subclassed, with what it replaced: how the library knows its own
// procedure is in a window's chain whatever a host did to the window since (properties,
// user data, procedures of its own on top), and what it gives back when it is unloaded
// while such windows live on.
#pragma once

#include <windows.h>

#include <vector>

namespace zev {

class CSubclassedWindows {
public:
    // Whether hWnd is recorded (it got pfnOurs and has not been destroyed since).
    bool Contains(HWND hWnd) const;

    // Records hWnd with the procedure it had before pfnOurs and, for a subclass that takes
    // the window's user data, the user data before. False, with nothing recorded, when
    // memory runs out.
    bool Add(HWND hWnd, WNDPROC pfnOurs, WNDPROC pfnPrevious,
             const LONG_PTR* pUserData = nullptr) noexcept;

    // The window is being destroyed (WM_NCDESTROY): its handle may be reused.
    void Remove(HWND hWnd) noexcept;

    // At our unload: every recorded window that still lives and still has our procedure on
    // top gets its previous procedure and user data back. A window whose chain a host
    // subclassed on top of ours cannot be given back and keeps calling into us.
    void RestoreAll() noexcept;

private:
    struct Entry {
        HWND hWnd;
        WNDPROC pfnOurs;
        WNDPROC pfnPrevious;
        bool bUserData; // userData is to be given back
        LONG_PTR userData;
    };
    class CLock;
    // Windows may live on several threads; our unload may come on yet another.
    mutable SRWLOCK m_lock = SRWLOCK_INIT;
    std::vector<Entry> m_entries;
};

// The media windows and the dock bars, each set restored at our unload.
CSubclassedWindows& SubclassedMediaWindows();
CSubclassedWindows& SubclassedDockBars();

// At our unload (FreeLibrary, not process exit): gives back every window we subclassed.
void ReleaseWindowsAtUnload() noexcept;

} // namespace zev
