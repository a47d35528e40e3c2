/*
 * Keeps a lock-guarded list of subclassed windows for each of two kinds, media windows and dock
 * bars. The subclassing code adds a window before installing its procedure, and that procedure
 * removes it at WM_NCDESTROY. The unload puts back what is still listed.
 */
#include "apphelpers/subclassed_windows.h"

#include <algorithm>

namespace zev {

// An SRW lock is not recursive: a method holding this must not call another that takes the same
// lock.
class CSubclassedWindows::CLock {
public:
    explicit CLock(SRWLOCK& lock) noexcept : m_lock(lock) { AcquireSRWLockExclusive(&m_lock); }
    ~CLock() { ReleaseSRWLockExclusive(&m_lock); }
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    SRWLOCK& m_lock;
};

bool CSubclassedWindows::Contains(HWND hWnd) const {
    const CLock lock(m_lock);
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [hWnd](const Entry& e) { return e.hWnd == hWnd; });
}

bool CSubclassedWindows::Add(HWND hWnd, WNDPROC pfnOurs, WNDPROC pfnPrevious,
                             const LONG_PTR* pUserData) noexcept {
    const CLock lock(m_lock);
    try {
        // The flag tells a saved user data of 0, which is given back, from none saved.
        m_entries.push_back(
            {hWnd, pfnOurs, pfnPrevious, pUserData != nullptr, pUserData ? *pUserData : 0});
    } catch (...) {
        return false;
    }
    return true;
}

void CSubclassedWindows::Remove(HWND hWnd) noexcept {
    const CLock lock(m_lock);
    std::erase_if(m_entries, [hWnd](const Entry& e) { return e.hWnd == hWnd; });
}

void CSubclassedWindows::RestoreAll() noexcept {
    const CLock lock(m_lock);
    for (const Entry& e : m_entries) {
        if (IsWindow(e.hWnd) &&
            GetWindowLongPtrA(e.hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(e.pfnOurs)) {
            // Procedure first: the dock bars' procedure reads its predecessor from GWLP_USERDATA,
            // so it must be out before that slot changes.
            SetWindowLongPtrA(e.hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(e.pfnPrevious));
            if (e.bUserData) {
                SetWindowLongPtrA(e.hWnd, GWLP_USERDATA, e.userData);
            }
        }
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
}

CSubclassedWindows& SubclassedMediaWindows() {
    static CSubclassedWindows s_windows;
    return s_windows;
}

CSubclassedWindows& SubclassedDockBars() {
    static CSubclassedWindows s_windows;
    return s_windows;
}

void ReleaseWindowsAtUnload() noexcept {
    SubclassedDockBars().RestoreAll();
    SubclassedMediaWindows().RestoreAll();
}

} // namespace zev
