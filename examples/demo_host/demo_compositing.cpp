/*
 * Paints three images with coverage masks, merges a disc and a ramp into the background, makes the
 * result NTSC-legal and returns it for display. The helpers write straight into pixel memory:
 * three bytes a pixel for images, one for masks, with each row directly behind the one before. The
 * merges work on the background in place, so the order of the steps decides what the printed
 * pixels show. SaveBufferPng stands apart and writes a buffer to a picture file.
 */
#include "demo_compositing.h"

#include <zevuraz/buffer_merge.h>
#include <zevuraz/colour.h>

#include <framework/exception.h>
#include <q32base/q32base.h>
#include <q32comm/q32comm.h>
#include <rudira/cbuf.h>

#include "demo_screenshot.h"

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

// The pointer is writable although the CBuf is const: the pixels belong to the buffer behind the
// handle, which is how the paint helpers can fill const objects.
BYTE* Bits(const CBuf& buf) {
    return buf32GetBits(buf.fnGetHandle());
}

// A background of w x h: a blue-to-green sky, fully covered except for an uncovered band on
// the left, where a merged pixel is simply taken over.
void PaintBackground(const CBuf& img, const CBuf& mask, int w, int h) {
    BYTE* p = Bits(img);
    BYTE* m = Bits(mask);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x, p += 3, ++m) {
            // The sums must stay within a byte, which holds up to a width of 196 and a height of
            // 201. At 160 x 100 red runs from 40 to 139, green from 60 to 219 and blue from 200
            // down to 101.
            p[0] = BYTE(40 + y);
            p[1] = BYTE(60 + x);
            p[2] = BYTE(200 - y);
            *m = x < 16 ? 0 : 255;
        }
    }
}

// A disc of saturated colours, its hue turning around the centre, with a soft edge: fully
// covered up to radius r, fading to nothing over the next r / 3 pixels.
void PaintDisc(const CBuf& img, const CBuf& mask, int size) {
    BYTE* p = Bits(img);
    BYTE* m = Bits(mask);
    // For size 64 the centre is 31.5, between two pixels, r is 24 and the fade is 8 pixels wide.
    const double c = (size - 1) / 2.0, r = size * 0.375, fade = r / 3;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x, p += 3, ++m) {
            const double dx = x - c, dy = y - c;
            const double angle = std::atan2(dy, dx) + 3.14159265358979;
            // The angle runs from 0 to a full turn; the final % 6 brings the full turn itself,
            // which would give sector 6, back to sector 0.
            const int sector = int(angle / (2 * 3.14159265358979) * 6) % 6;
            static const BYTE kHues[6][3] = {{255, 0, 0},   {255, 255, 0}, {0, 255, 0},
                                             {0, 255, 255}, {0, 0, 255},   {255, 0, 255}};
            p[0] = kHues[sector][0];
            p[1] = kHues[sector][1];
            p[2] = kHues[sector][2];
            const double d = std::hypot(dx, dy);
            // With r = 24 and fade = 8, a pixel at distance 28 gets cover 0.5 and a mask value of
            // 128.
            const double cover = d <= r ? 1.0 : (d >= r + fade ? 0.0 : 1.0 - (d - r) / fade);
            *m = BYTE(std::lround(cover * 255));
        }
    }
}

// A yellow square whose mask rises from left to right.
void PaintRamp(const CBuf& img, const CBuf& mask, int size) {
    const BYTE yellow[3] = {250, 230, 20};
    buf32FillPixel(img.fnGetHandle(), yellow);
    BYTE* m = Bits(mask);
    // Dividing by size - 1 makes the last column exactly 255, so size must be at least 2. For size
    // 48, column 0 gives 0, column 22 gives 119 and column 47 gives 255.
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            *m++ = BYTE(x * 255 / (size - 1));
        }
    }
}

void PrintPixel(const char* what, const CBuf& img, const CBuf& mask, int w, int x, int y) {
    // For width 160 the pixel (102, 50) has index 8102: byte 8102 in the mask and byte 24306 in
    // the image.
    const BYTE* p = Bits(img) + (y * w + x) * 3;
    std::printf("    %-28s (%3d,%3d) = (%3d,%3d,%3d) coverage %3d\n", what, x, y, p[0], p[1], p[2],
                Bits(mask)[y * w + x]);
}

// Every pixel made broadcast-legal for NTSC, a row at a time through the row entry point;
// returns how many changed.
int LegaliseForNtsc(const CBuf& img, int w, int h) {
    BYTE* p = Bits(img);
    std::vector<COLORREF> row(w);
    int nChanged = 0;
    for (int y = 0; y < h; ++y, p += 3 * w) {
        for (int x = 0; x < w; ++x)
            row[x] = RGB(p[3 * x], p[3 * x + 1], p[3 * x + 2]);
        // The row is converted in place, so the packed colours are unpacked into the image again
        // afterwards.
        nChanged += ConvertRowToNTSC(row.data(), w);
        for (int x = 0; x < w; ++x) {
            p[3 * x] = GetRValue(row[x]);
            p[3 * x + 1] = GetGValue(row[x]);
            p[3 * x + 2] = GetBValue(row[x]);
        }
    }
    return nChanged;
}

} // namespace

CBuf DemoCompositing() {
    constexpr int kW = 160, kH = 100, kDisc = 64, kRamp = 48;
    std::printf("\nCompositing buffers with soft masks\n");
    const CBuf background(kW, kH, 3), backgroundMask(kW, kH, 1);
    const CBuf disc(kDisc, kDisc, 3), discMask(kDisc, kDisc, 1);
    const CBuf ramp(kRamp, kRamp, 3), rampMask(kRamp, kRamp, 1);
    if (!background.fnGetHandle() || !disc.fnGetHandle() || !ramp.fnGetHandle()) {
        std::printf("  could not create the buffers\n");
        return CBuf();
    }
    PaintBackground(background, backgroundMask, kW, kH);
    PaintDisc(disc, discMask, kDisc);
    PaintRamp(ramp, rampMask, kRamp);
    std::printf("  background %dx%d (uncovered band x < 16), colour disc %dx%d, yellow ramp "
                "%dx%d\n",
                kW, kH, kDisc, kDisc, kRamp, kRamp);

    // The two counts enclose just the three merges, so their difference shows the CBuf copies made
    // there.
    const CBufCounts before = CBuf::fnGetCounts();
    int r = vxBufPTMerge(background, backgroundMask, disc, discMask, 70, 18, 0);
    std::printf("  disc at (70, 18), transparency 0:   result %d\n", r);
    // The 48 pixel ramp starts 12 columns left of the background and ends 8 rows below it, which
    // leaves 36 x 40 visible pixels.
    r = vxBufPTMerge(background, backgroundMask, ramp, rampMask, -12, 60, 40);
    std::printf("  ramp at (-12, 60), transparency 40: result %d (clipped to 36x40 at (0, 60))\n",
                r);
    // x = 160 is the first column right of the background, so the two rectangles share no pixel.
    r = vxBufPTMerge(background, backgroundMask, ramp, rampMask, kW, 0, 0);
    std::printf("  ramp at (%d, 0), only touching:    result %d, nothing merged\n", kW, r);
    const CBufCounts after = CBuf::fnGetCounts();
    std::printf("  CBuf copies made %ld, destroyed %ld, live objects %ld -> %ld\n",
                after.nCopies - before.nCopies, after.nDestroyed - before.nDestroyed, before.nLive,
                after.nLive);
    PrintPixel("disc centre", background, backgroundMask, kW, 102, 50);
    // This pixel is (32, 61) in the disc, about 29.5 from its centre and so within the fade, where
    // the disc's mask is 80.
    PrintPixel("disc soft edge", background, backgroundMask, kW, 102, 18 + 61);
    // Column 10 lies in the uncovered band and meets ramp column 22; column 30 below lies in the
    // covered sky and meets ramp column 42.
    PrintPixel("ramp over uncovered band", background, backgroundMask, kW, 10, 80);
    PrintPixel("ramp over covered sky", background, backgroundMask, kW, 30, 80);

    const int nChanged = LegaliseForNtsc(background, kW, kH);
    std::printf("  NTSC legalisation changed %d of %d pixels\n", nChanged, kW * kH);
    PrintPixel("disc centre, legal", background, backgroundMask, kW, 102, 50);

    std::printf("  debug image: %s\n",
                bmDebugShowBuf(background.fnGetHandle())
                    ? "written to the folder RUDIRA_DEBUG_DIR names"
                    : "set RUDIRA_DEBUG_DIR to a folder to get a BMP of the result");

    // The second work block (the destination mask's) cannot be had.
    c32ResetDLLErrInfo();
    AfxTestFailAllocation(2);
    r = vxBufPTMerge(background, backgroundMask, disc, discMask, 0, 0, 0);
    AfxTestFailAllocation(0);
    C32ErrRecord rec{};
    if (c32GetDLLErrRecord(&rec, nullptr, 0)) {
        std::printf("  with the mask block refused: result %d, error %d in module %d at place %d\n",
                    r, rec.nCode, rec.nModule, rec.nPlace);
    }
    c32ResetDLLErrInfo();
    return background;
}

bool SaveBufferPng(const CBuf& img, const char* pszPath) {
    int w = 0, h = 0, bpp = 0;
    // The copy below takes three bytes for each pixel, so a buffer of another depth is turned away
    // before its pixels are read.
    if (!buf32GetWHU(img.fnGetHandle(), &w, &h, &bpp) || bpp != 3)
        return false;
    // The buffer's pixels are red, green, blue; the picture wants blue first.
    std::vector<BYTE> bgr(Bits(img), Bits(img) + size_t(w) * size_t(h) * 3);
    // Red and blue are swapped in the copy, which leaves the buffer itself as it was.
    for (size_t i = 0; i < bgr.size(); i += 3)
        std::swap(bgr[i], bgr[i + 2]);
    return SaveImagePng(bgr.data(), w, h, w * 3, 3, pszPath);
}
