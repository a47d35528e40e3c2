/*
 * Implements a growing array of CString in raw memory, where just the first m_nSize slots hold
 * constructed objects. Add constructs in place, SetSize adds or destroys at the end, and Grow
 * moves the strings to a larger block. Reading outside the range gives an empty string; SetAt
 * ignores such an index.
 */
#include <framework/string_array.h>

#include <framework/exception.h>

#include <cstddef>
#include <new>
#include <utility>

namespace {
// operator[] returns a reference, so its answer for a bad index must outlive the call.
const CString s_emptyString;
}

CStringArray::CStringArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0) {}

CStringArray::~CStringArray() {
    RemoveAll();
}

void CStringArray::Grow() {
    const int nNewMax = m_nMaxSize == 0 ? 8 : m_nMaxSize * 2;
    // The framework's allocation: a failure throws and leaves the array as it was.
    auto* p = static_cast<CString*>(AfxAllocMemory(sizeof(CString) * std::size_t(nNewMax)));
    for (int i = 0; i < m_nSize; ++i) {
        // The move takes over the buffer without allocating, so no string can fail halfway
        // through.
        new (p + i) CString(std::move(m_pData[i]));
        m_pData[i].~CString();
    }
    AfxFreeMemory(m_pData);
    m_pData = p;
    m_nMaxSize = nNewMax;
}

int CStringArray::Add(const CString& str) {
    if (m_nSize == m_nMaxSize) {
        Grow();
    }
    new (m_pData + m_nSize) CString(str);
    // Counted only after construction, so a copy that throws leaves the size right.
    return m_nSize++;
}

void CStringArray::SetSize(int nNewSize) {
    nNewSize = nNewSize > 0 ? nNewSize : 0;
    while (m_nSize > nNewSize) {
        m_pData[--m_nSize].~CString();
    }
    while (m_nSize < nNewSize) {
        Add(CString());
    }
}

CString CStringArray::GetAt(int nIndex) const {
    return (*this)[nIndex];
}

void CStringArray::SetAt(int nIndex, const CString& str) {
    if (nIndex >= 0 && nIndex < m_nSize) {
        m_pData[nIndex] = str;
    }
}

const CString& CStringArray::operator[](int nIndex) const {
    return (nIndex >= 0 && nIndex < m_nSize) ? m_pData[nIndex] : s_emptyString;
}

void CStringArray::RemoveAll() {
    SetSize(0);
    AfxFreeMemory(m_pData);
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}
