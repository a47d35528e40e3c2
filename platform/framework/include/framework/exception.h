// SPDX-License-Identifier: Apache-2.0
// The framework's exceptions are thrown as pointers and released with Delete().
#pragma once

#include <framework/object.h>

#include <cstddef>

class FW_API CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(bool bAutoDelete = true);
    ~CException() override;
    // Frees a heap-allocated exception; a static one is left alone.
    virtual void Delete();

protected:
    bool m_bAutoDelete;
};

class FW_API CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
};

[[noreturn]] FW_API void AfxThrowMemoryException();

// The framework's allocation: memory, or a thrown CMemoryException pointer, never null.
FW_API void* AfxAllocMemory(std::size_t nBytes);
FW_API void AfxFreeMemory(void* p);

// Test hook: the nth following AfxAllocMemory call fails (1 is the next one); 0 turns it off.
// It reaches every allocation of the framework: CString and CStringArray storage and every
// CObject made with new. Off by default, and costs one atomic load when off. Returns the
// count that was left: 0 when the failure has happened (or none was set).
FW_API int AfxTestFailAllocation(int nth);
