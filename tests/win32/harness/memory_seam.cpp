/*
 * Routes one library's memory imports to static hooks, which reach the live object through
 * s_pActive because the API signatures have no room for a context pointer. Allocation requests are
 * logged first, then refused by count or by size, and otherwise passed on.
 */
#include "memory_seam.h"

namespace {
CMemorySeam* s_pActive = nullptr;
HMODULE Library() {
    return GetModuleHandleA("ZEVURAZ.dll");
}
} // namespace

CMemorySeam::CMemorySeam()
    : m_alloc(Library(), "KERNEL32.dll", "GlobalAlloc",
              reinterpret_cast<void*>(&CMemorySeam::OnGlobalAlloc)),
      m_status(Library(), "KERNEL32.dll", "GlobalMemoryStatus",
               reinterpret_cast<void*>(&CMemorySeam::OnGlobalMemoryStatus)) {
    s_pActive = this;
}

CMemorySeam::~CMemorySeam() {
    // The patches are members and are undone after this body; a hook entered in between finds null
    // and calls the system directly.
    s_pActive = nullptr;
}

HGLOBAL WINAPI CMemorySeam::OnGlobalAlloc(UINT uFlags, SIZE_T nBytes) {
    CMemorySeam* self = s_pActive;
    if (!self) {
        return GlobalAlloc(uFlags, nBytes);
    }
    self->m_calls.push_back({uFlags, nBytes});
    // The count is spent first, even on a size that m_refused would have turned down anyway.
    if (self->m_nRefuseNext > 0) {
        --self->m_nRefuseNext;
        return nullptr;
    }
    if (self->m_refused.count(nBytes)) {
        return nullptr;
    }
    return self->m_alloc.Original<decltype(&GlobalAlloc)>()(uFlags, nBytes);
}

void WINAPI CMemorySeam::OnGlobalMemoryStatus(LPMEMORYSTATUS pStatus) {
    CMemorySeam* self = s_pActive;
    if (!self) {
        GlobalMemoryStatus(pStatus);
        return;
    }
    self->m_status.Original<decltype(&GlobalMemoryStatus)>()(pStatus);
    if (self->m_bPageFileSet) {
        pStatus->dwAvailPageFile = self->m_nAvailPageFile;
    }
}
