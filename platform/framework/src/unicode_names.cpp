// The W spellings of the members that <windows.h> renames per character set, for hosts built
// with UNICODE: each is the A member itself, called without virtual dispatch, so that a
// virtual table slot named DefWindowProcW holds the framework's own default processing.
#include <framework/string.h>
#include <framework/wnd.h>

int CWnd::GetDlgItemTextW(int nID, LPSTR lpStr, int nMaxCount) const {
    return CWnd::GetDlgItemTextA(nID, lpStr, nMaxCount);
}

LRESULT CWnd::SendMessageW(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CWnd::SendMessageA(message, wParam, lParam);
}

BOOL CWnd::PostMessageW(UINT message, WPARAM wParam, LPARAM lParam) const {
    return CWnd::PostMessageA(message, wParam, lParam);
}

void CWnd::SetWindowTextW(LPCSTR lpszString) {
    CWnd::SetWindowTextA(lpszString);
}

void CWnd::GetWindowTextW(CString& rString) const {
    CWnd::GetWindowTextA(rString);
}

LRESULT CWnd::DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::DefWindowProcA(message, wParam, lParam);
}

bool CString::LoadStringW(unsigned int nID) {
    return CString::LoadStringA(nID);
}
