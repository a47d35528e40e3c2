// Per-thread map from window handles to window objects.
#pragma once

#include <framework/wnd.h>

#include <unordered_map>

struct CHandleMap {
    std::unordered_map<HWND, CWnd*> permanent; // objects the framework created or subclassed
    std::unordered_map<HWND, CWnd*> temporary; // stand-ins for foreign windows, freed when idle

    static CHandleMap& ForThisThread();
};
