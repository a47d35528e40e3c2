#include <framework/exception.h>

#include <atomic>
#include <cstdlib>
#include <new>

IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CMemoryException, CException)

namespace {
// Thrown when memory is too short to allocate an exception object.
CMemoryException s_outOfMemory;
// Set by tests, possibly while other threads allocate.
std::atomic<int> s_nFailCountdown{0};

// Whether this allocation is the one the test hook fails; one load when the hook is off.
bool HookFailsThisAllocation() {
    int n = s_nFailCountdown.load(std::memory_order_relaxed);
    while (n > 0 && !s_nFailCountdown.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
}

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
    if (HookFailsThisAllocation()) {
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

int AfxTestFailAllocation(int nth) {
    return s_nFailCountdown.exchange(nth > 0 ? nth : 0);
}
