// vxSetDLLErrInfo and vxShowErrMessage: error information through the common services.
#include <zevuraz/error_codes.h>
#include <zevuraz/frame.h>
#include <zevuraz/messages.h>

#include <framework/module_state.h>
#include <q32comm/q32comm.h>

#include "frame/error_text.h"

int vxSetDLLErrInfo(const char* pszText, int nCode, int a, int nModule, int b, int nPlace) {
    if (!zev::IsFormattedErrorCode(nCode)) {
        return c32SetDLLErrInfo(pszText, nCode, a, nModule, b, nPlace);
    }
    char szFormat[zev::kErrTextSize] = "";
    char szText[zev::kErrTextSize] = "";
    // A failed load empties the format, which makes ComposeErrorText hand back pszText itself.
    if (c32GetString(nCode, szFormat, int(sizeof szFormat)) == 0) {
        szFormat[0] = '\0';
    }
    return c32SetDLLErrInfo(zev::ComposeErrorText(szText, szFormat, pszText), nCode, a, nModule, b,
                            nPlace);
}

int vxShowErrMessage(HWND hWnd) {
    const int nCode = c32GetDLLErrorInfo(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // With nothing recorded, or a silent code, no box appears; the record is still cleared and the
    // caller gets 1.
    if (nCode == 0 || nCode == ZEV_ERR_SILENT) {
        c32ResetDLLErrInfo();
        return 1;
    }
    const HWND hOwner = hWnd ? hWnd : vxGetSafeParentHwnd(nullptr);
    // Each word not set below stays 0. Owner and caption travel as pointers cast to integers.
    DWORD_PTR request[kC32MbRequestWords] = {};
    request[kC32MbWordOwner] = reinterpret_cast<DWORD_PTR>(hOwner);
    request[kC32MbWordCaption] = reinterpret_cast<DWORD_PTR>(AfxGetModuleState()->m_lpszCurrentAppName);
    request[kC32MbWordDetail] = 1;
    const int nResult = c32ShowMb(request);
    // The request carries neither code nor text, so the record is cleared only once the box call
    // has returned.
    c32ResetDLLErrInfo();
    return nResult;
}
