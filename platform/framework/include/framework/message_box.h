// SPDX-License-Identifier: Apache-2.0
// The application's message box: owned by what the application shows on top, captioned
// with the application's name.
#pragma once

#include <framework/fw_api.h>

// A box over the main window's last active popup (the main window itself, or the active
// window when there is no main window), with the application's name as its caption.
// nType is passed to the system as it is. nIDHelp is accepted for hosts that pass one; this
// framework has no help context for boxes.
FW_API int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
