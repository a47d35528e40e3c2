// LoadSysColorBitmap: a bitmap resource recoloured to the current button colours, the way
// toolbar and button images are fitted to the user's colour scheme.
#include <q32comm/q32comm.h>

#include <handles/unique_handle.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

struct ColourMap {
    COLORREF from; // 0x00BBGGRR
    int nSysColour;
};

// The index ties each entry to sys[i] in LoadSysColorBitmap. A new entry also needs the array size
// and loop bound of 4 raised there and in MapColour.
const ColourMap kMap[] = {
    {RGB(0, 0, 0), COLOR_BTNTEXT},
    {RGB(128, 128, 128), COLOR_BTNSHADOW},
    {RGB(192, 192, 192), COLOR_BTNFACE},
    {RGB(255, 255, 255), COLOR_BTNHIGHLIGHT},
};

// Replaces (red, green, blue) when it is one of the mapped colours.
void MapColour(BYTE& red, BYTE& green, BYTE& blue, const COLORREF (&sys)[4]) {
    const COLORREF c = RGB(red, green, blue);
    for (int i = 0; i < 4; ++i) {
        if (c == kMap[i].from) {
            red = GetRValue(sys[i]);
            green = GetGValue(sys[i]);
            blue = GetBValue(sys[i]);
            return;
        }
    }
}

} // namespace

extern "C" HBITMAP LoadSysColorBitmap(HINSTANCE hModule, UINT nResourceId) {
    HRSRC hRes = FindResourceA(hModule, MAKEINTRESOURCEA(nResourceId), MAKEINTRESOURCEA(2));
    if (!hRes) {
        return nullptr;
    }
    HGLOBAL hData = LoadResource(hModule, hRes);
    const BYTE* pRes = hData ? static_cast<const BYTE*>(LockResource(hData)) : nullptr;
    const std::size_t resSize = SizeofResource(hModule, hRes);
    if (!pRes || resSize < sizeof(BITMAPINFOHEADER)) {
        return nullptr;
    }
    // Resource data has no BITMAPFILEHEADER; it starts with the info header, which is copied out
    // once its size is known to fit.
    BITMAPINFOHEADER header;
    std::memcpy(&header, pRes, sizeof header);
    const int bpp = header.biBitCount;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > resSize ||
        header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0 ||
        header.biPlanes != 1 || (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)) {
        return nullptr;
    }
    // Up to 8 bits per pixel, a biClrUsed of 0 means a full table, such as 16 entries at 4 bits.
    // Deeper bitmaps may still carry an optional table, which has to be counted to find the
    // pixels.
    const std::uint64_t colours =
        bpp <= 8 ? (header.biClrUsed ? header.biClrUsed : 1u << bpp) : header.biClrUsed;
    // A negative height marks a top-down bitmap. It is widened before negation because the lowest
    // 32-bit value has no positive counterpart.
    const std::int64_t height =
        header.biHeight < 0 ? -std::int64_t(header.biHeight) : std::int64_t(header.biHeight);
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, which gives 16 bytes rather
    // than 15.
    const std::uint64_t stride = (std::uint64_t(header.biWidth) * bpp + 31) / 32 * 4;
    const std::uint64_t infoSize = header.biSize + colours * sizeof(RGBQUAD);
    // With a 32-bit width and height this product stays below 2^64, so the size check cannot be
    // defeated by wraparound.
    const std::uint64_t bitsSize = stride * std::uint64_t(height);
    if (colours > 256 || infoSize + bitsSize > resSize) {
        return nullptr;
    }

    COLORREF sys[4];
    for (int i = 0; i < 4; ++i) {
        sys[i] = GetSysColor(kMap[i].nSysColour);
    }

    // A writable copy of the header, colour table and pixels; resources are read-only.
    std::vector<BYTE> dib;
    try {
        dib.assign(pRes, pRes + std::size_t(infoSize + bitsSize));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    auto* pInfo = reinterpret_cast<BITMAPINFO*>(dib.data());
    BYTE* pBits = dib.data() + infoSize;
    // Pixels of these depths are indices into the colour table, so recolouring the table recolours
    // the image and the pixels stay as they are.
    if (bpp <= 8) {
        // The table follows biSize bytes, which may be more than a BITMAPINFOHEADER.
        auto* pTable = reinterpret_cast<RGBQUAD*>(dib.data() + header.biSize);
        for (std::uint64_t i = 0; i < colours; ++i) {
            MapColour(pTable[i].rgbRed, pTable[i].rgbGreen, pTable[i].rgbBlue, sys);
        }
    } else {
        const int pixelBytes = bpp / 8;
        for (std::int64_t y = 0; y < height; ++y) {
            // Each row starts at a multiple of the stride, which skips the padding. Row direction
            // does not matter, as every pixel is mapped on its own.
            BYTE* p = pBits + std::size_t(y) * stride;
            for (LONG x = 0; x < header.biWidth; ++x, p += pixelBytes) {
                MapColour(p[2], p[1], p[0], sys); // pixels are blue, green, red
            }
        }
    }

    const handles::unique_window_dc screen(nullptr);
    if (!screen) {
        return nullptr;
    }
    // CBM_INIT copies the pixels into the new bitmap, so dib can be freed on return. A failure
    // here also gives the caller null.
    return CreateDIBitmap(screen.get(), &pInfo->bmiHeader, CBM_INIT, pBits, pInfo, DIB_RGB_COLORS);
}
