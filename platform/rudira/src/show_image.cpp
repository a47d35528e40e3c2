// CBuf::fnShowImageBuf: the buffer's pixels drawn through a 32-bit top-down DIB.
#include <rudira/cbuf.h>

#include <q32base/q32base.h>

#include <handles/unique_handle.h>

#include <climits>
#include <cstdint>
#include <new>
#include <vector>

namespace {

// A part of a buffer as 32-bit DIB pixels (blue, green, red, 0), rows top first.
bool ToDibPixels(const BYTE* pBits, int nBufWidth, int nBytesPerPixel, int x, int y, int w, int h,
                 std::vector<DWORD>* pOut) {
    // Sized in full before the first pixel is stored, so the loops below can write through a plain
    // pointer.
    try {
        pOut->resize(std::size_t(w) * std::size_t(h));
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The step between rows comes from the full width of the buffer, even when only w pixels of
    // each row are taken.
    const std::size_t stride = std::size_t(nBufWidth) * nBytesPerPixel;
    DWORD* pDst = pOut->data();
    for (int row = 0; row < h; ++row) {
        const BYTE* p = pBits + std::size_t(y + row) * stride + std::size_t(x) * nBytesPerPixel;
        if (nBytesPerPixel == 3) {
            for (int col = 0; col < w; ++col, p += 3) {
                *pDst++ = DWORD(p[2]) | DWORD(p[1]) << 8 | DWORD(p[0]) << 16;
            }
        } else {
            // The multiplication copies the grey level into blue, green and red: 0x80 becomes
            // 0x808080.
            for (int col = 0; col < w; ++col, ++p) {
                *pDst++ = DWORD(*p) * 0x010101u;
            }
        }
    }
    return true;
}

} // namespace

int CBuf::fnShowImageBuf(HDC hDC, const RECT* pDstRect, int nSrcX, int nSrcY, HPALETTE hPalette,
                         int nSrcWidth, int nSrcHeight) const {
    int nWidth = 0, nHeight = 0, nBytesPerPixel = 0;
    if (!hDC || !buf32GetWHU(m_hBuf, &nWidth, &nHeight, &nBytesPerPixel) ||
        (nBytesPerPixel != 3 && nBytesPerPixel != 1)) {
        return 0;
    }
    // The start must lie inside the image. This also guarantees that the default sizes below are
    // at least 1.
    if (nSrcX < 0 || nSrcY < 0 || nSrcX >= nWidth || nSrcY >= nHeight) {
        return 0;
    }
    // A size below 1 means up to the edge: with a width of 100 and nSrcX 30, w becomes 70.
    const int w = nSrcWidth < 1 ? nWidth - nSrcX : nSrcWidth;
    const int h = nSrcHeight < 1 ? nHeight - nSrcY : nSrcHeight;
    // Added in 64 bits, since a large requested size plus the start could overflow an int. A part
    // that sticks out is refused, not clipped.
    if (std::int64_t(nSrcX) + w > nWidth || std::int64_t(nSrcY) + h > nHeight) {
        return 0;
    }
    // Without a target rectangle the part is drawn unscaled at the origin of the context.
    RECT dst = {0, 0, w, h};
    if (pDstRect) {
        dst = *pDstRect;
    }
    // The difference of two extreme coordinates can exceed an int, so it is taken in 64 bits and
    // checked before the casts in the StretchDIBits call. Empty and reversed rectangles give 0.
    const std::int64_t dstWidth = std::int64_t(dst.right) - dst.left;
    const std::int64_t dstHeight = std::int64_t(dst.bottom) - dst.top;
    if (dstWidth < 1 || dstHeight < 1 || dstWidth > INT_MAX || dstHeight > INT_MAX) {
        return 0;
    }
    // A DIB larger than 2 GB cannot be described to GDI.
    if (std::uint64_t(w) * std::uint64_t(h) * 4 > INT_MAX) {
        return 0;
    }
    const BYTE* pBits = buf32GetBits(m_hBuf);
    std::vector<DWORD> pixels;
    if (!pBits || !ToDibPixels(pBits, nWidth, nBytesPerPixel, nSrcX, nSrcY, w, h, &pixels)) {
        return 0;
    }

    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h; // top-down, as the buffer's rows are
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    // The previous palette goes back on every way out.
    const handles::unique_select_palette palette(hDC, hPalette);
    if (palette) {
        RealizePalette(hDC);
    }
    const int nOldMode = SetStretchBltMode(hDC, COLORONCOLOR);
    // The source origin is 0, 0 because pixels holds only the chosen part; nSrcX and nSrcY were
    // already applied in ToDibPixels.
    const int nLines = StretchDIBits(hDC, dst.left, dst.top, int(dstWidth), int(dstHeight), 0, 0, w,
                                     h, pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    // A zero means the mode could not be set, so there is no earlier mode to put back.
    if (nOldMode) {
        SetStretchBltMode(hDC, nOldMode);
    }
    return nLines > 0 ? 1 : 0;
}
