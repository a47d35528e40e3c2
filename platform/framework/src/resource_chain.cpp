/*
 * Looks up resources in the current module first and then along the module state's list of
 * libraries, where the first hit wins. AfxFindResourceHandle returns the module that has the
 * resource, AfxLoadString the text itself.
 */
#include <framework/resource_chain.h>

#include <framework/module_state.h>

HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType) {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (FindResourceA(state->m_hCurrentResourceHandle, lpszName, lpszType) != nullptr) {
        return state->m_hCurrentResourceHandle;
    }
    for (CDynLinkLibrary* p = state->m_pFirstLibrary; p != nullptr; p = p->m_pNextDLL) {
        if (p->m_hResource != nullptr && FindResourceA(p->m_hResource, lpszName, lpszType)) {
            return p->m_hResource;
        }
    }
    return nullptr;
}

int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf) {
    // LoadStringA treats a size of 0 as a request for a pointer into the resource, so that size
    // must not reach it.
    if (lpszBuf == nullptr || nMaxBuf == 0) {
        return 0;
    }
    lpszBuf[0] = 0;
    const int nMax = static_cast<int>(nMaxBuf);
    // String blocks hold sixteen ids: a block can exist without the one asked for, so each
    // module is asked for the string itself.
    AFX_MODULE_STATE* state = AfxGetModuleState();
    int n = LoadStringA(state->m_hCurrentResourceHandle, nID, lpszBuf, nMax);
    for (CDynLinkLibrary* p = state->m_pFirstLibrary; n <= 0 && p != nullptr; p = p->m_pNextDLL) {
        if (p->m_hResource != nullptr) {
            n = LoadStringA(p->m_hResource, nID, lpszBuf, nMax);
        }
    }
    // A miss in all modules leaves an empty string and returns 0.
    if (n <= 0) {
        lpszBuf[0] = 0;
        return 0;
    }
    return n;
}
