#include <framework/string_array.h>

#include <cstddef>
#include <utility>

namespace {
const CString s_emptyString;
}

CStringArray::CStringArray() : m_pData(nullptr), m_nSize(0), m_nMaxSize(0) {}

CStringArray::~CStringArray() {
    delete[] m_pData;
}

int CStringArray::Add(const CString& str) {
    if (m_nSize == m_nMaxSize) {
        const int nNewMax = m_nMaxSize == 0 ? 8 : m_nMaxSize * 2;
        CString* p = new CString[static_cast<size_t>(nNewMax)];
        for (int i = 0; i < m_nSize; ++i) {
            p[i] = std::move(m_pData[i]);
        }
        delete[] m_pData;
        m_pData = p;
        m_nMaxSize = nNewMax;
    }
    m_pData[m_nSize] = str;
    return m_nSize++;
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
    delete[] m_pData;
    m_pData = nullptr;
    m_nSize = 0;
    m_nMaxSize = 0;
}
