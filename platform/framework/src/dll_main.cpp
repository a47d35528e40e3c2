#include "thread_state.h"

#include <windows.h>

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD dwReason, LPVOID lpReserved) {
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        return AfxThreadStateStartup() ? TRUE : FALSE;
    case DLL_THREAD_DETACH:
        AfxThreadStateEnd();
        break;
    case DLL_PROCESS_DETACH:
        // At process exit the other threads are gone mid-step: free nothing then.
        if (lpReserved == nullptr) {
            AfxThreadStateEnd();
        }
        AfxThreadStateShutdown();
        break;
    default:
        break;
    }
    return TRUE;
}
