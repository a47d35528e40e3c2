/*
 * Answers run-time type questions by walking the chain of CRuntimeClass records from an object's
 * class up to CObject, whose null base ends the walk, and supplies CObject's own new and delete.
 */
#include <framework/object.h>

#include <framework/exception.h>

#include <cstdlib>

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // Starting at this makes a class count as derived from itself. Records are compared by
    // address, not by name.
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass) {
            return true;
        }
    }
    return false;
}

const CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), nullptr};

CObject::~CObject() = default;

const CRuntimeClass* CObject::GetRuntimeClass() const {
    return &classCObject;
}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return pClass != nullptr && GetRuntimeClass()->IsDerivedFrom(pClass);
}

void* CObject::operator new(std::size_t nBytes) {
    return AfxAllocMemory(nBytes);
}

void* CObject::operator new(std::size_t nBytes, const std::nothrow_t&) noexcept {
    // malloc may return null for size 0, which would look like a failure.
    return std::malloc(nBytes == 0 ? 1 : nBytes);
}

void CObject::operator delete(void* p) noexcept {
    AfxFreeMemory(p);
}

void CObject::operator delete(void* p, const std::nothrow_t&) noexcept {
    AfxFreeMemory(p);
}
