// SPDX-License-Identifier: Apache-2.0
// Growable array of framework strings, owned by the array.
#pragma once

#include <framework/object.h>
#include <framework/string.h>

class FW_API CStringArray : public CObject {
public:
    CStringArray();
    ~CStringArray() override;
    CStringArray(const CStringArray&) = delete;
    CStringArray& operator=(const CStringArray&) = delete;

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    bool IsEmpty() const { return m_nSize == 0; }
    int GetUpperBound() const { return m_nSize - 1; }

    // Index of the new element.
    int Add(const CString& str);
    // An index outside the array yields an empty string (read) or does nothing (write).
    CString GetAt(int nIndex) const;
    void SetAt(int nIndex, const CString& str);
    const CString& operator[](int nIndex) const;
    void RemoveAll();
    // Drops the strings from nNewSize on, or appends empty ones up to it.
    void SetSize(int nNewSize);

private:
    void Grow();

    CString* m_pData; // room for m_nMaxSize strings; only the first m_nSize are constructed
    int m_nSize;
    int m_nMaxSize;
};
