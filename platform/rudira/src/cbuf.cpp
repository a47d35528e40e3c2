// CBuf: one reference of a q32Base.dll buffer per object.
#include <rudira/cbuf.h>

#include <q32base/q32base.h>

#include "copy_ledger.h"

#include <cstdint>

CBuf::CBuf() : m_hBuf(0) {
    rudira::NoteCreated();
}

CBuf::CBuf(int nWidth, int nHeight, int nBytesPerPixel)
    : m_hBuf(buf32Create(nWidth, nHeight, nBytesPerPixel)) {
    rudira::NoteCreated();
}

CBuf::CBuf(CBufCopy copy) : m_hBuf(copy.m_hBuf) {
    // The argument slot's copy was counted live when it was made; it is now this object.
}

CBuf::CBuf(const CBuf& other) : m_hBuf(other.fnCopyForCall()) {}

CBuf& CBuf::operator=(const CBuf& other) {
    if (this != &other) {
        const DWORD_PTR hOld = m_hBuf;
        m_hBuf = other.m_hBuf;
        if (m_hBuf) {
            buf32AddRef(m_hBuf);
        }
        if (hOld) {
            buf32Free(hOld);
        }
    }
    return *this;
}

CBuf::~CBuf() {
    if (m_hBuf) {
        buf32Free(m_hBuf);
    }
    rudira::NoteDestroyed(m_hBuf);
}

DWORD_PTR CBuf::fnCopyForCall() const {
    if (m_hBuf) {
        buf32AddRef(m_hBuf);
    }
    rudira::NoteCopied();
    return m_hBuf;
}

int CBuf::bufGetMem(const RECT* pRect, BYTE* pMem) const {
    if (!pRect || !pMem) {
        return 0;
    }
    int nWidth = 0, nHeight = 0, nBytesPerPixel = 0;
    if (!buf32GetWHU(m_hBuf, &nWidth, &nHeight, &nBytesPerPixel)) {
        return 0;
    }
    // Checked in 64 bits: right - left of an arbitrary RECT can pass the int range.
    const std::int64_t left = pRect->left, top = pRect->top;
    const std::int64_t right = pRect->right, bottom = pRect->bottom;
    if (left < 0 || top < 0 || right > nWidth || bottom > nHeight || left >= right ||
        top >= bottom) {
        return 0;
    }
    return buf32ReadMem(m_hBuf, int(left), int(top), pMem, int(right - left), int(bottom - top))
               ? 1
               : 0;
}
