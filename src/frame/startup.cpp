// Process attach: join the framework's resource chain, keep our module handle, build the
// colour tables. Nothing is torn down at detach: the process is going away.
#include "frame/startup.h"

#include "colour/broadcast_legal.h"

#include <framework/module_state.h>

#include <new>

HINSTANCE g_hLibInstance = nullptr;

namespace {
AFX_EXTENSION_MODULE s_extensionModule = {FALSE, nullptr, nullptr};
}

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID) {
    if (dwReason != DLL_PROCESS_ATTACH) {
        return TRUE;
    }
    AfxInitExtensionModule(s_extensionModule, hInstance);
    // Owned by the resource chain for the life of the process.
    new (std::nothrow) CDynLinkLibrary(s_extensionModule, FALSE);
    g_hLibInstance = hInstance;
    zev::InitNTSCTables();
    zev::InitPALTables();
    return TRUE;
}
