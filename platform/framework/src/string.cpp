/*
 * Implements a string that owns a zero-terminated buffer and tracks length and capacity
 * separately. Capacity leaves out the terminator, so a buffer holds m_nCapacity + 1 bytes, and
 * capacity 0 means that m_pchData points at the shared s_empty and must not be freed. Assign
 * replaces the text and Reserve enlarges the buffer while keeping the text; most changes go
 * through these two or build a temporary and move it in. Code that writes through GetBuffer has to
 * call ReleaseBuffer afterwards to bring the length up to date.
 */
#include <framework/string.h>

#include <framework/exception.h>
#include <framework/resource_chain.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Stands in for the buffer of strings that own none. It has to stay zero, because a character
// written here would show up in all of those strings at once.
char s_empty[1] = {0};

bool IsFrameworkSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

} // namespace

CString::CString() : m_pchData(s_empty), m_nLength(0), m_nCapacity(0) {}

CString::CString(const CString& other) : CString() {
    Assign(other.m_pchData, other.m_nLength);
}

CString::CString(CString&& other) noexcept
    : m_pchData(other.m_pchData), m_nLength(other.m_nLength), m_nCapacity(other.m_nCapacity) {
    // The source goes back to the unowned state; otherwise both destructors would free the same
    // buffer.
    other.m_pchData = s_empty;
    other.m_nLength = 0;
    other.m_nCapacity = 0;
}

CString::CString(const char* psz) : CString() {
    if (psz != nullptr) {
        Assign(psz, static_cast<int>(std::strlen(psz)));
    }
}

CString::CString(const char* pch, int nLength) : CString() {
    if (pch != nullptr && nLength > 0) {
        Assign(pch, nLength);
    }
}

CString::CString(char ch, int nRepeat) : CString() {
    if (nRepeat > 0) {
        Reserve(nRepeat);
        std::memset(m_pchData, ch, static_cast<size_t>(nRepeat));
        m_nLength = nRepeat;
        m_pchData[m_nLength] = 0;
    }
}

CString::~CString() {
    if (m_nCapacity != 0) {
        AfxFreeMemory(m_pchData);
    }
}

CString& CString::operator=(const CString& other) {
    if (this != &other) {
        Assign(other.m_pchData, other.m_nLength);
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        if (m_nCapacity != 0) {
            AfxFreeMemory(m_pchData);
        }
        m_pchData = other.m_pchData;
        m_nLength = other.m_nLength;
        m_nCapacity = other.m_nCapacity;
        other.m_pchData = s_empty;
        other.m_nLength = 0;
        other.m_nCapacity = 0;
    }
    return *this;
}

CString& CString::operator=(const char* psz) {
    if (psz == nullptr) {
        Empty();
    } else if (psz >= m_pchData && psz <= m_pchData + m_nLength) {
        // A tail of ourselves: copy before the buffer can change.
        CString copy(psz);
        *this = std::move(copy);
    } else {
        Assign(psz, static_cast<int>(std::strlen(psz)));
    }
    return *this;
}

CString& CString::operator+=(const CString& other) {
    // Two empty strings stay on s_empty: Reserve(0) does nothing, and the terminator below writes
    // a zero over a zero.
    const CString copy(other); // other may be *this
    Reserve(m_nLength + copy.m_nLength);
    std::memcpy(m_pchData + m_nLength, copy.m_pchData, static_cast<size_t>(copy.m_nLength));
    m_nLength += copy.m_nLength;
    m_pchData[m_nLength] = 0;
    return *this;
}

CString& CString::operator+=(const char* psz) {
    // The temporary copies the text before the buffer changes, so psz may point into this string.
    // Null appends nothing.
    return *this += CString(psz);
}

CString& CString::operator+=(char ch) {
    return *this += CString(ch, 1);
}

void CString::Empty() {
    if (m_nCapacity != 0) {
        AfxFreeMemory(m_pchData);
    }
    m_pchData = s_empty;
    m_nLength = 0;
    m_nCapacity = 0;
}

char CString::GetAt(int nIndex) const {
    return (nIndex >= 0 && nIndex < m_nLength) ? m_pchData[nIndex] : 0;
}

// The caller may write up to the reserved capacity plus the terminator. The old text is kept, and
// m_nLength stays at its old value until ReleaseBuffer. With nMinLength 0 on a string without a
// buffer the result is s_empty, which must not be written to.
char* CString::GetBuffer(int nMinLength) {
    Reserve(std::max(nMinLength, m_nLength));
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    // Without a buffer of its own the string points at s_empty, and there is nothing to measure.
    if (m_nCapacity == 0) {
        return;
    }
    // A negative length means measuring up to the terminator: after GetBuffer(10) and writing
    // "abc" the length becomes 3. The search stops at the capacity if no terminator was written.
    if (nNewLength < 0) {
        nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(m_nCapacity)));
    }
    m_nLength = std::min(nNewLength, m_nCapacity);
    m_pchData[m_nLength] = 0;
}

// Text that does not fit the 1024-byte buffer is cut off. When the string is not found, n is 0 and
// Assign empties this string.
bool CString::LoadString(unsigned int nID) {
    char buffer[1024];
    const int n = AfxLoadString(nID, buffer, sizeof buffer);
    Assign(buffer, n);
    return n > 0;
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) {
    if (pszFormat == nullptr) {
        Empty();
        return;
    }
    // The measuring call uses up its va_list, so it works on a copy and leaves args for the real
    // pass.
    va_list probe;
    va_copy(probe, args);
    const int n = std::vsnprintf(nullptr, 0, pszFormat, probe);
    va_end(probe);
    if (n <= 0) {
        Empty();
        return;
    }
    // The text is built in a separate string because an argument may point into this one, as in
    // s.Format("%s!", ...) with the text of s itself. For "%d-%s" with 42 and "ab", n is 5 and six
    // bytes are written.
    CString result;
    result.Reserve(n);
    std::vsnprintf(result.m_pchData, static_cast<size_t>(n) + 1, pszFormat, args);
    result.m_nLength = n;
    *this = std::move(result);
}

void CString::TrimLeft() {
    int i = 0;
    while (i < m_nLength && IsFrameworkSpace(m_pchData[i])) {
        ++i;
    }
    // The tail is copied into a new string before the old buffer goes. For two blanks and "ab", i
    // is 2 and two characters are copied.
    if (i > 0) {
        *this = CString(m_pchData + i, m_nLength - i);
    }
}

void CString::TrimRight() {
    int n = m_nLength;
    while (n > 0 && IsFrameworkSpace(m_pchData[n - 1])) {
        --n;
    }
    // Shortens in place and keeps the buffer, so a string of blanks ends with length 0 but a
    // capacity above 0.
    if (n < m_nLength) {
        m_nLength = n;
        m_pchData[n] = 0;
    }
}

void CString::Trim() {
    // Trimming the right end first leaves TrimLeft less to copy.
    TrimRight();
    TrimLeft();
}

void CString::MakeUpper() {
    for (int i = 0; i < m_nLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(m_pchData[i]);
        // Changes ASCII letters only, whatever the locale; other bytes, accented letters included,
        // stay as they are.
        if (c >= 'a' && c <= 'z') {
            m_pchData[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
}

void CString::MakeLower() {
    for (int i = 0; i < m_nLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(m_pchData[i]);
        if (c >= 'A' && c <= 'Z') {
            m_pchData[i] = static_cast<char>(c - 'A' + 'a');
        }
    }
}

int CString::Find(char ch, int nStart) const {
    if (nStart < 0 || nStart >= m_nLength) {
        return -1;
    }
    // Searches by length, so a zero byte inside the text does not end the search.
    const void* p = std::memchr(m_pchData + nStart, ch, static_cast<size_t>(m_nLength - nStart));
    return p == nullptr ? -1 : static_cast<int>(static_cast<const char*>(p) - m_pchData);
}

int CString::Find(const char* pszSub, int nStart) const {
    // Unlike the search for a character, a start at the very end is allowed: an empty pszSub is
    // found there, so on "abc" a start of 3 gives 3.
    if (pszSub == nullptr || nStart < 0 || nStart > m_nLength) {
        return -1;
    }
    const char* p = std::strstr(m_pchData + nStart, pszSub);
    return p == nullptr ? -1 : static_cast<int>(p - m_pchData);
}

CString CString::Left(int nCount) const {
    nCount = std::clamp(nCount, 0, m_nLength);
    return CString(m_pchData, nCount);
}

CString CString::Mid(int nFirst) const {
    return Mid(nFirst, m_nLength);
}

CString CString::Mid(int nFirst, int nCount) const {
    nFirst = std::clamp(nFirst, 0, m_nLength);
    // The limit uses the clamped nFirst and so cannot go negative. For "hello", Mid(3, 10) has its
    // count cut to 2 and gives "lo".
    nCount = std::clamp(nCount, 0, m_nLength - nFirst);
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, m_nLength);
    return CString(m_pchData + m_nLength - nCount, nCount);
}

int CString::Compare(const char* psz) const {
    // Null compares like an empty string.
    return std::strcmp(m_pchData, psz ? psz : "");
}

int CString::CompareNoCase(const char* psz) const {
    // Works on upper-case copies, so it can throw when memory runs out, and letters outside ASCII
    // still differ by case.
    CString a(*this);
    CString b(psz);
    a.MakeUpper();
    b.MakeUpper();
    return a.Compare(b);
}

void CString::Assign(const char* pch, int nLength) {
    if (nLength <= 0) {
        Empty();
        return;
    }
    if (nLength > m_nCapacity) {
        // The new text is copied before the old buffer is freed, because pch may point into it. If
        // the allocation throws, the string is unchanged. The size is exact, with no room to grow.
        char* p = static_cast<char*>(AfxAllocMemory(static_cast<size_t>(nLength) + 1));
        std::memcpy(p, pch, static_cast<size_t>(nLength));
        if (m_nCapacity != 0) {
            AfxFreeMemory(m_pchData);
        }
        m_pchData = p;
        m_nCapacity = nLength;
    } else {
        // The source may overlap the destination when it is part of this string, which memcpy does
        // not allow.
        std::memmove(m_pchData, pch, static_cast<size_t>(nLength));
    }
    m_nLength = nLength;
    m_pchData[m_nLength] = 0;
}

void CString::Reserve(int nCapacity) {
    if (nCapacity <= m_nCapacity) {
        return;
    }
    char* p = static_cast<char*>(AfxAllocMemory(static_cast<size_t>(nCapacity) + 1));
    // The extra byte carries the terminator along, also when the source is s_empty.
    std::memcpy(p, m_pchData, static_cast<size_t>(m_nLength) + 1);
    if (m_nCapacity != 0) {
        AfxFreeMemory(m_pchData);
    }
    m_pchData = p;
    m_nCapacity = nCapacity;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

bool operator==(const CString& a, const char* b) {
    return a.Compare(b) == 0;
}

bool operator==(const CString& a, const CString& b) {
    return a.GetLength() == b.GetLength() && a.Compare(b) == 0;
}
