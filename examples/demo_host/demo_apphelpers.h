// The application and window helpers in the demo host: a previous instance found by the
// demo's own class and mutex, the dock bars handing their context menu to the host, the
// tool bar shown and hidden docked and floating, the display depth, a resource bitmap in
// the system colours, and a media window.
#pragma once

#include <windows.h>

class CDemoFrame;

// The demo host's own window class for its main frame: another demo host is found by it.
LPCSTR DemoFrameClassName();

// The single-instance guard of the demo host, for the life of main(): made before the main
// frame exists; released (as far as the guard allows) at the end.
class CDemoInstance {
public:
    CDemoInstance();
    ~CDemoInstance();
    CDemoInstance(const CDemoInstance&) = delete;
    CDemoInstance& operator=(const CDemoInstance&) = delete;

    // The main window of a demo host that already runs, or null when this one is the first.
    HWND PreviousWindow() const { return m_hPrevious; }

private:
    HWND m_hPrevious;
};

// The demonstration itself, run by its command (Demo > Application helpers).
void RunAppHelpersDemo(CDemoFrame& frame);

// The main frame's handler of WM_BARCONTEXTMENU: prints the point and keeps it.
LRESULT OnDemoBarContextMenu(WPARAM wParam, LPARAM lParam);
