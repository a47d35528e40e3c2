/*
 * Keeps the one module state of the process: the instance and resource handles, the application's
 * name and object, and the list of extension libraries. The getters read it afresh at each call,
 * so a change such as AfxSetResourceHandle takes effect at once. Library objects enter the list
 * when constructed and leave it when destroyed.
 */
#include <framework/module_state.h>

#include <framework/thread.h>

IMPLEMENT_DYNAMIC(CDynLinkLibrary, CObject)

namespace {

// The executable's name without folder and extension: the application's name until an
// application object names itself.
const char* ExeBaseName() {
    // Static, because the module state keeps the pointer for good.
    static char s_szExeName[MAX_PATH];
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A path that fills the buffer is cut and still ends in a zero; a failed call gives an empty
    // name.
    path[n < sizeof path ? n : sizeof path - 1] = 0;
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '\\' || *p == '/') {
            base = p + 1;
        }
    }
    lstrcpynA(s_szExeName, base, sizeof s_szExeName);
    // Only the last dot counts: app.one.exe becomes app.one.
    if (char* dot = strrchr(s_szExeName, '.')) {
        *dot = 0;
    }
    return s_szExeName;
}

AFX_MODULE_STATE MakeModuleState() {
    // Resources come from the executable too until AfxSetResourceHandle names another module.
    const HINSTANCE hExe = GetModuleHandleA(nullptr);
    return {nullptr, hExe, hExe, ExeBaseName(), nullptr};
}

} // namespace

// Made once, on first use from whichever thread comes first; its fields are then the
// user-interface thread's to change.
AFX_MODULE_STATE* AfxGetModuleState() {
    static AFX_MODULE_STATE s_moduleState = MakeModuleState();
    return &s_moduleState;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE hResource) {
    AfxGetModuleState()->m_hCurrentResourceHandle = hResource;
}

const char* AfxGetAppName() {
    return AfxGetModuleState()->m_lpszCurrentAppName;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule) {
    state.hModule = hModule;
    state.hResource = hModule;
    state.bInitialized = TRUE;
    return TRUE;
}

// The handles are copied, so AfxInitExtensionModule must have filled the state before.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem)
    : m_hModule(state.hModule), m_hResource(state.hResource), m_bSystem(bSystem),
      m_pNextDLL(nullptr) {
    // Walking the links instead of the objects treats an empty list like any other; new libraries
    // go to the end, so the list keeps the order of construction.
    CDynLinkLibrary** pp = &AfxGetModuleState()->m_pFirstLibrary;
    while (*pp != nullptr) {
        pp = &(*pp)->m_pNextDLL;
    }
    *pp = this;
}

CDynLinkLibrary::~CDynLinkLibrary() {
    for (CDynLinkLibrary** pp = &AfxGetModuleState()->m_pFirstLibrary; *pp;
         pp = &(*pp)->m_pNextDLL) {
        // The link that led here is pointed past this object, which works for the first entry as
        // well.
        if (*pp == this) {
            *pp = m_pNextDLL;
            break;
        }
    }
}
