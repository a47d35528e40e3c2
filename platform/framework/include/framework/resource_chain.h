// SPDX-License-Identifier: Apache-2.0
// Resource search over the application and the registered libraries, in that order.
#pragma once

#include <framework/fw_api.h>

#include <windows.h>

// The module that holds the named resource, or null.
FW_API HINSTANCE AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);

// Loads string nID from the first module of the chain that has it; returns its length,
// 0 (and an empty buffer) when none has it.
FW_API int AfxLoadString(UINT nID, LPSTR lpszBuf, UINT nMaxBuf);
