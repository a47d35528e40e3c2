// q32MyWinHelp: opens help, keeping every request for hosts and tests to see.
#include <q32comm/q32comm.h>

#include <cstring>
#include <mutex>

namespace {
std::mutex s_lock;
Q32HelpRequest s_last;
int s_nRequests = 0;
} // namespace

extern "C" {

void q32MyWinHelp(HWND hWnd, const char* pszHelpFile, UINT uCommand, DWORD dwData) {
    Q32HelpRequest request{};
    request.hWnd = hWnd;
    request.uCommand = uCommand;
    request.dwData = dwData;
    request.bHelpFileNull = pszHelpFile == nullptr;
    if (pszHelpFile) {
        std::strncpy(request.szHelpFile, pszHelpFile, sizeof request.szHelpFile - 1);
    }
    // The system's help viewer reports a missing file in a box of its own; a file that is
    // not there is only recorded.
    if (pszHelpFile && GetFileAttributesA(pszHelpFile) != INVALID_FILE_ATTRIBUTES) {
        request.bOpened = WinHelpA(hWnd, pszHelpFile, uCommand, ULONG_PTR(dwData)) ? 1 : 0;
    }
    std::lock_guard<std::mutex> guard(s_lock);
    s_last = request;
    ++s_nRequests;
}

int q32GetLastHelpRequest(Q32HelpRequest* pRequest) {
    std::lock_guard<std::mutex> guard(s_lock);
    if (pRequest && s_nRequests > 0) {
        *pRequest = s_last;
    }
    return s_nRequests;
}

void q32ResetHelpRequests() {
    std::lock_guard<std::mutex> guard(s_lock);
    s_last = Q32HelpRequest{};
    s_nRequests = 0;
}
}
