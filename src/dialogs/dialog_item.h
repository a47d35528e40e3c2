// The control of a dialog by id, for the numeric field functions.
#pragma once

#include <framework/wnd.h>

#include <windows.h>

namespace zev {

// Null when there is no dialog or the dialog has no such control.
inline HWND DialogItem(HWND hDlg, int nID) {
    return hDlg != nullptr ? GetDlgItem(hDlg, nID) : nullptr;
}

inline HWND DialogItem(const CWnd* pDlg, int nID) {
    return DialogItem(pDlg != nullptr ? pDlg->m_hWnd : nullptr, nID);
}

} // namespace zev
