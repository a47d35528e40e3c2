// The system's memory answers as the library sees them: its imports of GlobalAlloc and
// GlobalMemoryStatus are patched, so a test chooses which blocks can be had and how much
// paging file is free. Everything not steered gets the system's own answer.
#pragma once

#include "import_patch.h"

#include <windows.h>

#include <set>
#include <vector>

struct GlobalAllocCall {
    UINT uFlags;
    SIZE_T nBytes;
};

// One at a time per process.
class CMemorySeam {
public:
    CMemorySeam();
    ~CMemorySeam();
    CMemorySeam(const CMemorySeam&) = delete;
    CMemorySeam& operator=(const CMemorySeam&) = delete;

    bool IsActive() const { return m_alloc.IsActive() && m_status.IsActive(); }

    // Every request of this size fails.
    void RefuseSize(SIZE_T nBytes) { m_refused.insert(nBytes); }
    // The next nCount requests fail, whatever their size.
    void RefuseNext(int nCount) { m_nRefuseNext = nCount; }
    // Reported as the free paging file instead of the real figure.
    void SetAvailPageFile(SIZE_T nBytes) {
        m_bPageFileSet = true;
        m_nAvailPageFile = nBytes;
    }

    const std::vector<GlobalAllocCall>& Allocations() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    static HGLOBAL WINAPI OnGlobalAlloc(UINT uFlags, SIZE_T nBytes);
    static void WINAPI OnGlobalMemoryStatus(LPMEMORYSTATUS pStatus);

    CImportPatch m_alloc;
    CImportPatch m_status;
    std::set<SIZE_T> m_refused;
    int m_nRefuseNext = 0;
    bool m_bPageFileSet = false;
    SIZE_T m_nAvailPageFile = 0;
    std::vector<GlobalAllocCall> m_calls;
};
