// The framework's objects of one thread that need cleaning up when the thread ends: its
// handle maps and its creation hook.
//
// They live behind a system TLS slot and are freed when the thread detaches from this DLL,
// not in thread_local objects: MinGW's threads library frees a thread_local's storage at
// thread exit before the C++ runtime runs its destructor, which then reads freed memory.
// Plain thread_local values without a destructor are safe and stay as they are.
#pragma once

#include "handle_map.h"

#include <handles/unique_handle.h>

struct AfxThreadState {
    CHandleMap maps;
    handles::unique_hhook hookCreate; // set while this thread creates a framework window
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
