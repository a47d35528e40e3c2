// SPDX-License-Identifier: Apache-2.0
// Module state and extension-module registration: who the application is, where its
// resources are, and which libraries joined the resource chain.
#pragma once

#include <framework/object.h>

#include <windows.h>

class CWinApp;
class CDynLinkLibrary;

struct AFX_MODULE_STATE {
    CWinApp* m_pCurrentWinApp;
    HINSTANCE m_hCurrentInstanceHandle; // the application's module
    HINSTANCE m_hCurrentResourceHandle; // searched first for resources
    const char* m_lpszCurrentAppName;
    CDynLinkLibrary* m_pFirstLibrary; // resource chain, in order of registration
};

// The extension-module record a library keeps and hands to CDynLinkLibrary.
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

FW_API AFX_MODULE_STATE* AfxGetModuleState();
FW_API HINSTANCE AfxGetInstanceHandle();
FW_API HINSTANCE AfxGetResourceHandle();
FW_API void AfxSetResourceHandle(HINSTANCE hResource);
FW_API const char* AfxGetAppName();
FW_API CWinApp* AfxGetApp();

FW_API BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);

// Joins a library's resources to the chain the framework searches; leaves it on destruction.
class FW_API CDynLinkLibrary : public CObject {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};
