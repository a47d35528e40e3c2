// The entry points that the render-thread stress calls: the exports of the DLL in the
// Windows builds (ZEV_RENDER_THREADS_EXPORTS), the portable core's functions natively.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#ifdef ZEV_RENDER_THREADS_EXPORTS
#include <q32base/q32base.h>
#include <zevuraz/buffer_merge.h>
#include <zevuraz/cmdline.h>
#include <zevuraz/colour.h>
#include <zevuraz/compositing.h>
#include <zevuraz/timecode.h>
#else
#include "colour/broadcast_legal.h"
#include "colour/broadcast_legal_testing.h"
#include "colour/colorspace_convert.h"
#include "compositing/mask_ops.h"
#include "compositing/merge_family.h"
#endif

namespace zevtest {

using Bytes = std::vector<uint8_t>;

// Sized first and copied in: GCC 12 warns wrongly about vector's insert of bytes.
inline void Append(Bytes& out, const void* p, std::size_t n) {
    // The old size has to be read before the resize, as it marks where the new bytes go. The
    // resize may move the storage, so p must not point into out itself. With n of 0 the copy is
    // skipped, because both pointers may then be null, which memcpy does not allow.
    const std::size_t at = out.size();
    out.resize(at + n);
    if (n != 0)
        std::memcpy(out.data() + at, p, n);
}

// The int goes in as its raw bytes in memory order, which is enough because outputs are compared
// only within one run of the program.
inline void AppendInt(Bytes& out, int v) {
    Append(out, &v, sizeof v);
}

#ifdef ZEV_RENDER_THREADS_EXPORTS

// The colour space test passes this value plus 1 for the way back, so the reverse mode has to
// follow it directly.
constexpr int kRgbToHsv = VX_COLORSPACE_RGB_TO_HSV;

inline void Start() {}              // the library built its tables at load
inline void EmptyStoredResults() {} // the DLL keeps them until it is unloaded

// The test takes the address of the four Convert wrappers as plain function pointers, so their
// signatures must stay the same in both branches.
inline int ConvertToNTSC(COLORREF* c) {
    // The leading :: is needed: without it the name would find this wrapper again and recurse
    // without end.
    return ::ConvertToNTSC(c);
}
inline int ConvertToPAL(COLORREF* c) {
    return ::ConvertToPAL(c);
}
inline int ConvertRowToNTSC(COLORREF* c, int n) {
    return ::ConvertRowToNTSC(c, n);
}
inline int ConvertRowToPAL(COLORREF* c, int n) {
    return ::ConvertRowToPAL(c, n);
}
inline void ColorspaceConvert(void* d, const void* s, int n, int mode) {
    vxColorspaceConvert(d, s, n, mode);
}
inline int Merge2(BYTE* d, BYTE* dm, const BYTE* s, const BYTE* sm, int b, int n, int t) {
    return vxMerge2(d, dm, s, sm, b, n, t);
}
inline int Merge2Ex(BYTE* d, BYTE* dm, int w, int h, const BYTE* s, const RECT* sr, const BYTE* sm,
                    const RECT* smr, int b, int t) {
    return vxMerge2Ex(d, dm, w, h, s, sr, sm, smr, b, t);
}
inline int MergeAlwaysRGB(BYTE* d, BYTE* dm, COLORREF c, const BYTE* sm, int b, int n, int t) {
    return vxMergeAlwaysRGB(d, dm, c, sm, b, n, t);
}
inline int PaintAlwaysRGB(BYTE* d, const BYTE* s, const BYTE* m, COLORREF c, int b, int n, int t) {
    return i32MergeAlwaysRGB(d, s, m, c, b, n, t);
}
inline void Multiply2Masks(BYTE* m, const BYTE* o, int n) {
    vxMultiply2Masks(m, o, n);
}
inline void LimitMaskByAnother(BYTE* m, const BYTE* l, int n) {
    vxLimitMaskByAnother(m, l, n);
}
inline void LimitMaskByAnotherAndSelection(BYTE* m, const BYTE* l, const BYTE* s, int n) {
    vxLimitMaskByAnotherAndSelection(m, l, s, n);
}
inline void CopyMem(const BYTE* s, int sw, int sh, int sx, int sy, BYTE* d, int dw, int dh, int dx,
                    int dy, int w, int h, int b) {
    vxCopyMem(s, sw, sh, sx, sy, d, dw, dh, dx, dy, w, h, b);
}

// vxBufPTMerge over buffers of the thread's own, made and read with the buffer services.
inline Bytes BufferMerge(uint32_t seed) {
    Bytes out;
    const int w = 96 + int(seed % 7), h = 40;
    CBuf dst(w, h, 3), dstMask(w, h, 1), src(w / 2, h / 2, 3), srcMask(w / 2, h / 2, 1);
    // Each cast keeps the low 8 bits, so a seed of 1001 gives 233, 125, 15 below and 1, 22, 95
    // above.
    const BYTE under[3] = {BYTE(seed), BYTE(seed >> 3), BYTE(seed >> 6)};
    const BYTE over[3] = {BYTE(seed >> 9), BYTE(255 - seed), BYTE(seed * 7)};
    const BYTE half = 128, full = 255;
    buf32FillPixel(dst.fnGetHandle(), under);
    buf32FillPixel(dstMask.fnGetHandle(), &half);
    buf32FillPixel(src.fnGetHandle(), over);
    buf32FillPixel(srcMask.fnGetHandle(), &full);
    AppendInt(out, vxBufPTMerge(dst, dstMask, src, srcMask, int(seed % 13), 3, int(seed % 101)));
    // Both vectors start as zeros, so a byte that bufGetMem leaves alone still compares equal
    // between runs.
    std::vector<BYTE> image(std::size_t(w) * h * 3), mask(std::size_t(w) * h);
    const RECT all = {0, 0, w, h};
    AppendInt(out, dst.bufGetMem(&all, image.data()));
    AppendInt(out, dstMask.bufGetMem(&all, mask.data()));
    Append(out, image.data(), image.size());
    Append(out, mask.data(), mask.size());
    return out;
}

// vxTimeCodeGetString in its layouts, and CTimeCode's arithmetic on objects of the thread's own.
inline Bytes TimeCodes(uint32_t seed) {
    Bytes out;
    const double rates[] = {25.0, 29.97, 30.0, 23.976, 50.0};
    // This object keeps its state through all 300 turns, so one wrong step also shows in the turns
    // that follow it.
    CTimeCode tc(1, 2, 3, 4, rates[seed % 5]);
    for (int i = 0; i < 300; ++i) {
        CString text;
        // The product wraps as unsigned and is cut to 0..999999 before the cast; seed 1001 starts
        // at 926919. The largest index, 999999 + 299 * 37 = 1011062, fits an int. Taking i modulo
        // 5 and modulo 3 pairs each rate with each layout, 20 times each.
        vxTimeCodeGetString(&text, int(seed * 7919u % 1000000u) + i * 37, rates[i % 5], i % 3);
        const char* p = text;
        // The terminator is stored too, which keeps neighbouring texts apart.
        Append(out, p, std::size_t(text.GetLength()) + 1);
        (i % 3 == 0) ? tc.fnNextN(i) : (i % 3 == 1) ? tc.fnPrevN(i / 2) : tc.fnNext();
        // All 64 bytes are appended, so the array must be zeroed, or stack remains behind the name
        // would differ between threads.
        char name[64] = {};
        tc.fnGetName(name);
        Append(out, name, sizeof name);
        AppendInt(out, tc.fnGetIndex());
    }
    return out;
}

// The command-line parser, a parser of the thread's own and the one-call export.
inline Bytes CommandLines(uint32_t seed) {
    Bytes out;
    for (int i = 0; i < 200; ++i) {
        char line[256] = {};
        // The line mixes a quoted name with a space in it, both cases of the extension, a tab as
        // separator and a name with another extension.
        std::snprintf(line, sizeof line, "  a%u.bmp \"b %d.BMP\" c%d.bmp\td.tif  ", seed, i, i * 3);
        char copy[256];
        // The one-call export splits the line in place, so it gets a copy and the parser object
        // below still reads the whole line. The full copy is appended afterwards, which compares
        // the edits as well.
        std::memcpy(copy, line, sizeof line);
        const int n = zevUrazandLineFileParsing(copy, const_cast<char*>("bmp"));
        AppendInt(out, n);
        Append(out, copy, sizeof copy);
        // A new parser for each line, so that the list holds this line's names alone.
        CCmdLineParser parser;
        AppendInt(out, parser.fnCommandLineFileParsing(line, nullptr));
        for (int k = 0; k < parser.m_arrFileNames.GetSize(); ++k) {
            const char* name = parser.m_arrFileNames[k];
            Append(out, name, std::strlen(name) + 1);
        }
    }
    return out;
}

#else

constexpr int kRgbToHsv = zev::COLORSPACE_RGB_TO_HSV;

inline void Start() {
    zev::InitNTSCTables();
    zev::InitPALTables();
}
// Rebuilding the tables empties the stored results (no conversion may run meanwhile).
inline void EmptyStoredResults() {
    // The test calls this between trials, when the threads of the last one have been joined.
    Start();
}

// Threads that meet at a cell take its block once: as many blocks taken as cells have one.
inline void ExpectEveryBlockTakenOnce() {
    for (zev::Broadcast which : {zev::Broadcast::NTSC, zev::Broadcast::PAL}) {
        // If two threads both took a block for the same cell, the count of blocks taken would
        // exceed the count of cells that have one, say 5 against 4.
        const zev::broadcast::CellStore& cells = zev::CellsOf(which);
        EXPECT_EQ(cells.BlocksTaken(), cells.CellsWithBlocks());
    }
}

inline int ConvertToNTSC(COLORREF* c) {
    return zev::ConvertToNTSC(c);
}
inline int ConvertToPAL(COLORREF* c) {
    return zev::ConvertToPAL(c);
}
inline int ConvertRowToNTSC(COLORREF* c, int n) {
    return zev::ConvertRowToNTSC(c, n);
}
inline int ConvertRowToPAL(COLORREF* c, int n) {
    return zev::ConvertRowToPAL(c, n);
}
using zev::ColorspaceConvert;
using zev::LimitMaskByAnother;
using zev::LimitMaskByAnotherAndSelection;
using zev::Merge2;
inline int Merge2Ex(BYTE* d, BYTE* dm, int w, int h, const BYTE* s, const RECT* sr, const BYTE* sm,
                    const RECT* smr, int b, int t) {
    // The status is reduced to 1 for merged and 0 for any other outcome, so that it can be
    // appended as an int.
    return zev::Merge2Ex(d, dm, w, h, s, sr, sm, smr, b, t) == zev::Merge2ExStatus::Merged;
}
using zev::MergeAlwaysRGB;
using zev::Multiply2Masks;
using zev::PaintAlwaysRGB;
// The two heights are dropped because the core function takes none, so the caller must keep the
// rectangle inside both images.
inline void CopyMem(const BYTE* s, int sw, int, int sx, int sy, BYTE* d, int dw, int, int dx,
                    int dy, int w, int h, int b) {
    zev::CopyMem(s, sw, sx, sy, d, dw, dx, dy, w, h, b);
}

#endif

} // namespace zevtest
