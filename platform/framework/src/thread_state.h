// The framework's state of one thread: its handle maps, its creation hook, its thread object
// and the message it is handling.
//
// It lives behind a system TLS slot and is freed when the thread detaches from this DLL,
// or when this DLL is unloaded, not in thread_local objects: MinGW's threads library frees a
// thread_local's storage at thread exit before the C++ runtime runs its destructor, which
// then reads freed memory; and each load of a DLL gets thread_local storage of its own,
// which no unload gives back, so a host that loads and unloads us would grow by it.
#pragma once

#include "handle_map.h"

#include <handles/unique_handle.h>

class CWinThread;

// The message a window procedure of the framework is handling, for CWnd::Default.
struct AfxCurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct AfxThreadState {
    CHandleMap maps;
    handles::unique_hhook hookCreate; // set while this thread creates a framework window
    CWnd* pWndInit = nullptr;         // the object the next window created is attached to
    CWinThread* pThread = nullptr;    // the thread's framework object, or null
    AfxCurrentMessage current = {0, 0, 0};
};

// The calling thread's state, made on first use; throws CMemoryException* without memory.
AfxThreadState& AfxGetThreadState();
// The calling thread's state, or null when it has none yet.
AfxThreadState* AfxFindThreadState();

// For the DLL's entry point: the slot on load, the calling thread's state when a thread
// ends or the DLL is unloaded, and the slot itself on unload.
bool AfxThreadStateStartup();
void AfxThreadStateEnd();
void AfxThreadStateShutdown();
