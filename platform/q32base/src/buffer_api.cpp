// The buffer functions of q32Base.dll: the host/test API and the library's two calls.
#include <q32base/q32base.h>

#include "buffer_table.h"

#include <cstring>

using q32base::Buffer;

extern "C" {

// The null source pointer selects the zero fill in CreateBuffer; buf32CreateCopy passes pixels
// there instead.
DWORD_PTR buf32Create(int nWidth, int nHeight, int nBytesPerPixel) {
    return q32base::CreateBuffer(nWidth, nHeight, nBytesPerPixel, nullptr);
}

DWORD_PTR buf32CreateCopy(DWORD_PTR hBuf) {
    // Holding a reference keeps the pixels alive while they are copied outside the lock.
    Buffer copy;
    if (!q32base::WithBuffer(hBuf, [&](Buffer& buf) {
            ++buf.nRefs;
            copy = buf;
        })) {
        return 0;
    }
    // CreateBuffer takes the table's lock itself, and that lock is not recursive, so this call has
    // to stay outside the WithBuffer callback. The count in the snapshot is ignored: the new
    // buffer starts with one reference of its own.
    DWORD_PTR hCopy =
        q32base::CreateBuffer(copy.nWidth, copy.nHeight, copy.nBytesPerPixel, copy.pBits);
    // Runs whether or not the copy succeeded, to give back the reference taken above. If the
    // caller's last reference was dropped meanwhile, this call frees the source pixels.
    q32base::ReleaseBuffer(hBuf);
    return hCopy;
}

int buf32AddRef(DWORD_PTR hBuf) {
    // Stays 0 when the handle is invalid, because the callback then never runs.
    int nRefs = 0;
    q32base::WithBuffer(hBuf, [&](Buffer& buf) { nRefs = ++buf.nRefs; });
    return nRefs;
}

int buf32Free(DWORD_PTR hBuf) {
    return q32base::ReleaseBuffer(hBuf) ? 1 : 0;
}

int buf32TestFailAllocation(int nth) {
    return q32base::FailAllocation(nth);
}

int buf32RefCount(DWORD_PTR hBuf) {
    int nRefs = 0;
    q32base::WithBuffer(hBuf, [&](Buffer& buf) { nRefs = buf.nRefs; });
    return nRefs;
}

int buf32LiveCount() {
    return q32base::LiveBuffers();
}

// Takes no reference, and the pointer is used after the lock is released, so the caller must hold
// a reference for as long as it uses the pixels.
BYTE* buf32GetBits(DWORD_PTR hBuf) {
    BYTE* pBits = nullptr;
    q32base::WithBuffer(hBuf, [&](Buffer& buf) { pBits = buf.pBits; });
    return pBits;
}

int buf32GetWHU(DWORD_PTR hBuf, int* pWidth, int* pHeight, int* pBytesPerPixel) {
    if (!pWidth || !pHeight || !pBytesPerPixel) {
        return 0;
    }
    return q32base::WithBuffer(hBuf,
                               [&](Buffer& buf) {
                                   *pWidth = buf.nWidth;
                                   *pHeight = buf.nHeight;
                                   *pBytesPerPixel = buf.nBytesPerPixel;
                               })
               ? 1
               : 0;
}

int buf32MergeMem(DWORD_PTR hBuf, int x, int y, const BYTE* pBlock, int nWidth, int nHeight) {
    if (!pBlock) {
        return 0;
    }
    // WithBuffer reports only whether the handle was valid; this flag also tells a copied block
    // from one that did not fit.
    bool bDone = false;
    q32base::WithBuffer(hBuf, [&](Buffer& buf) {
        if (!q32base::BlockFits(buf, x, y, nWidth, nHeight)) {
            return;
        }
        const std::size_t rowBytes = std::size_t(nWidth) * buf.nBytesPerPixel;
        const std::size_t stride = std::size_t(buf.nWidth) * buf.nBytesPerPixel;
        // In a buffer 10 pixels wide with 3 bytes each, the stride is 30, so a block at (2, 1)
        // starts at byte 1 * 30 + 2 * 3 = 36. BlockFits has already ruled out negative values,
        // which the casts would turn into huge offsets.
        BYTE* pDst = buf.pBits + std::size_t(y) * stride + std::size_t(x) * buf.nBytesPerPixel;
        for (int row = 0; row < nHeight; ++row) {
            std::memcpy(pDst + row * stride, pBlock + row * rowBytes, rowBytes);
        }
        bDone = true;
    });
    return bDone ? 1 : 0;
}

int buf32ReadMem(DWORD_PTR hBuf, int x, int y, BYTE* pBlock, int nWidth, int nHeight) {
    if (!pBlock) {
        return 0;
    }
    bool bDone = false;
    q32base::WithBuffer(hBuf, [&](Buffer& buf) {
        if (!q32base::BlockFits(buf, x, y, nWidth, nHeight)) {
            return;
        }
        const std::size_t rowBytes = std::size_t(nWidth) * buf.nBytesPerPixel;
        const std::size_t stride = std::size_t(buf.nWidth) * buf.nBytesPerPixel;
        // Same offset as in buf32MergeMem with the copy reversed: the buffer advances by its full
        // stride, the caller's block by its own shorter row.
        const BYTE* pSrc =
            buf.pBits + std::size_t(y) * stride + std::size_t(x) * buf.nBytesPerPixel;
        for (int row = 0; row < nHeight; ++row) {
            std::memcpy(pBlock + row * rowBytes, pSrc + row * stride, rowBytes);
        }
        bDone = true;
    });
    return bDone ? 1 : 0;
}

int buf32FillPixel(DWORD_PTR hBuf, const BYTE* pPixel) {
    if (!pPixel) {
        return 0;
    }
    return q32base::WithBuffer(hBuf,
                               [&](Buffer& buf) {
                                   // Rows have no gaps, so the whole buffer is filled as one run
                                   // of pixels without row arithmetic.
                                   const std::size_t count =
                                       std::size_t(buf.nWidth) * std::size_t(buf.nHeight);
                                   BYTE* p = buf.pBits;
                                   for (std::size_t i = 0; i < count; ++i) {
                                       std::memcpy(p, pPixel, std::size_t(buf.nBytesPerPixel));
                                       p += buf.nBytesPerPixel;
                                   }
                               })
               ? 1
               : 0;
}
}
