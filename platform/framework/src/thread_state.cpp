#include "thread_state.h"

#include <new>

namespace {

DWORD s_slot = TLS_OUT_OF_INDEXES;

} // namespace

AfxThreadState* AfxFindThreadState() {
    // TlsGetValue clears the last error, which the caller's caller may still want to read.
    const DWORD dwError = GetLastError();
    auto* p = static_cast<AfxThreadState*>(TlsGetValue(s_slot));
    SetLastError(dwError);
    return p;
}

AfxThreadState& AfxGetThreadState() {
    if (AfxThreadState* p = AfxFindThreadState()) {
        return *p;
    }
    auto* p = new (std::nothrow) AfxThreadState;
    if (p == nullptr || !TlsSetValue(s_slot, p)) {
        delete p;
        AfxThrowMemoryException();
    }
    return *p;
}

bool AfxThreadStateStartup() {
    s_slot = TlsAlloc();
    return s_slot != TLS_OUT_OF_INDEXES;
}

void AfxThreadStateEnd() {
    if (AfxThreadState* p = AfxFindThreadState()) {
        TlsSetValue(s_slot, nullptr);
        // The thread's windows are destroyed with it, without a message to their objects:
        // an object that outlives its thread must not claim a window that is gone, or a
        // window that later gets the same handle.
        for (const auto& [hWnd, pWnd] : p->maps.permanent) {
            pWnd->m_hWnd = nullptr;
        }
        delete p;
    }
}

void AfxThreadStateShutdown() {
    TlsFree(s_slot);
    s_slot = TLS_OUT_OF_INDEXES;
}
