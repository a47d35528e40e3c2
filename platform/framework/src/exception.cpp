#include <framework/exception.h>

#include <cstdlib>
#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)

namespace {
// Thrown when memory is too short to allocate an exception object.
CMemoryException s_outOfMemory;
int s_nFailCountdown = 0;

CMemoryException* NewMemoryException() {
    CMemoryException* p = new (std::nothrow) CMemoryException();
    return p != nullptr ? p : &s_outOfMemory;
}
} // namespace

CException::CException(bool bAutoDelete) : m_bAutoDelete(bAutoDelete) {}

CException::~CException() = default;

void CException::Delete() {
    if (m_bAutoDelete && this != &s_outOfMemory) {
        delete this;
    }
}

CMemoryException::CMemoryException() : CException(true) {}

void AfxThrowMemoryException() {
    throw NewMemoryException();
}

void* AfxAllocMemory(std::size_t nBytes) {
    if (s_nFailCountdown > 0 && --s_nFailCountdown == 0) {
        AfxThrowMemoryException();
    }
    void* p = std::malloc(nBytes == 0 ? 1 : nBytes);
    if (p == nullptr) {
        AfxThrowMemoryException();
    }
    return p;
}

void AfxFreeMemory(void* p) {
    std::free(p);
}

void AfxTestFailAllocation(int nth) {
    s_nFailCountdown = nth > 0 ? nth : 0;
}
