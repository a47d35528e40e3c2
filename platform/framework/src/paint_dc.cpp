/*
 * Pairs BeginPaint with EndPaint over the object's lifetime, skipping EndPaint when BeginPaint
 * gave no DC.
 */
#include <framework/paint_dc.h>

CPaintDC::CPaintDC(CWnd* pWnd) : m_hDC(nullptr), m_ps{}, m_hWnd(AfxGetSafeHwnd(pWnd)) {
    m_hDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    if (m_hDC != nullptr) {
        ::EndPaint(m_hWnd, &m_ps);
    }
}
