// Process attach: join the framework's resource chain, keep our module handle, build the
// colour tables. A host that unloads us takes us out of the chain again and gets back the
// windows we subclassed; at process exit nothing is torn down, the process is going away.
#include "frame/startup.h"

#include "apphelpers/subclassed_windows.h"
#include "colour/broadcast_legal.h"

#include <framework/exception.h>
#include <framework/module_state.h>

HINSTANCE g_hLibInstance = nullptr;

namespace {

AFX_EXTENSION_MODULE s_extensionModule = {FALSE, nullptr, nullptr};
// Our link in the framework's resource chain, from attach until a host unloads us. Set
// and cleared under the loader's lock.
CDynLinkLibrary* s_pResourceLink = nullptr;

bool Attach(HINSTANCE hInstance) noexcept {
    AfxInitExtensionModule(s_extensionModule, hInstance);
    try {
        s_pResourceLink = new CDynLinkLibrary(s_extensionModule, FALSE);
    } catch (CException* e) {
        // Without the link our dialog and strings cannot be found: refuse to load.
        e->Delete();
        return false;
    }
    g_hLibInstance = hInstance;
    zev::InitNTSCTables();
    zev::InitPALTables();
    return true;
}

// FreeLibrary unmaps our image next: the chain must not keep pointing into it.
void LeaveResourceChain() noexcept {
    delete s_pResourceLink;
    s_pResourceLink = nullptr;
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved) {
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        return Attach(hInstance) ? TRUE : FALSE;
    case DLL_PROCESS_DETACH:
        // A null reserved pointer is FreeLibrary (or a failed attach); otherwise the
        // process is exiting and the framework may be gone already.
        if (pReserved == nullptr) {
            // Windows we subclassed that outlive us must not call into the unmapped image.
            zev::ReleaseWindowsAtUnload();
            LeaveResourceChain();
        }
        return TRUE;
    default:
        return TRUE;
    }
}
