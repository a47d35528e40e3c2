// SPDX-License-Identifier: Apache-2.0
// The framework's byte string (system code page). Storage is allocated and freed inside the
// framework DLL only, so strings can be handed between modules freely.
#pragma once

#include <framework/fw_api.h>

#include <cstdarg>

class FW_API CString {
public:
    CString();
    CString(const CString& other);
    CString(CString&& other) noexcept;
    CString(const char* psz);
    CString(const char* pch, int nLength);
    CString(char ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);
    CString& operator+=(const CString& other);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);

    int GetLength() const { return m_nLength; }
    bool IsEmpty() const { return m_nLength == 0; }
    void Empty();
    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    operator const char*() const { return m_pchData; }

    // Writable buffer of at least nMinLength characters plus the zero; ReleaseBuffer(-1)
    // takes the length from the zero terminator.
    char* GetBuffer(int nMinLength);
    void ReleaseBuffer(int nNewLength = -1);

    // Loads a string resource through the framework's resource chain (the application
    // first, then the registered libraries). False, and an empty string, when none has it.
    bool LoadString(unsigned int nID);
#ifdef WINFRAME_BUILD
    // LoadString as a host built with UNICODE spells it (see CWnd's spellings in wnd.h).
    bool LoadStringW(unsigned int nID);
#endif

    void Format(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* pszFormat, va_list args);

    // White space is what the framework trims: spaces, tabs and line ends.
    void TrimLeft();
    void TrimRight();
    void Trim();
    void MakeUpper();
    void MakeLower();

    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    CString Left(int nCount) const;
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Right(int nCount) const;

    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;

private:
    void Assign(const char* pch, int nLength);
    void Reserve(int nCapacity);

    char* m_pchData; // always zero-terminated; points at s_empty when nothing is allocated
    int m_nLength;   // characters before the terminator
    int m_nCapacity; // characters the allocation holds, terminator excluded; 0 for s_empty
};

FW_API CString operator+(const CString& a, const CString& b);
FW_API CString operator+(const CString& a, const char* b);
FW_API CString operator+(const char* a, const CString& b);
FW_API bool operator==(const CString& a, const char* b);
FW_API bool operator==(const CString& a, const CString& b);
inline bool operator!=(const CString& a, const char* b) {
    return !(a == b);
}
inline bool operator!=(const CString& a, const CString& b) {
    return !(a == b);
}
