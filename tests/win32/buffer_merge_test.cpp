// vxBufPTMerge over real CBuf buffers: where it reads and writes, what it allocates, its
// refusals and failures, and the four by-value copies it destroys.
#include <zevuraz/buffer_merge.h>

#include <framework/exception.h>
#include <q32base/q32base.h>
#include <q32comm/q32comm.h>
#include <rudira/cbuf.h>

#include "import_patch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <vector>

namespace {

// ---- The library's view of its collaborators: imports of ZEVURAZ.dll, recorded. ----

struct Read {
    DWORD_PTR hBuf;
    RECT r;
};
struct Write {
    DWORD_PTR hBuf;
    int x, y, w, h;
};
// RECT has no comparison of its own, so these operators let EXPECT_EQ compare whole recorded
// sequences, which checks order and count along with the values.
bool operator==(const Read& a, const Read& b) {
    return a.hBuf == b.hBuf && EqualRect(&a.r, &b.r);
}
bool operator==(const Write& a, const Write& b) {
    return a.hBuf == b.hBuf && a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}
std::ostream& operator<<(std::ostream& os, const Read& r) {
    return os << "read " << r.hBuf << " (" << r.r.left << "," << r.r.top << "," << r.r.right << ","
              << r.r.bottom << ")";
}
std::ostream& operator<<(std::ostream& os, const Write& w) {
    return os << "write " << w.hBuf << " at " << w.x << "," << w.y << " " << w.w << "x" << w.h;
}

using GetMemFn = int(__thiscall*)(const CBuf*, const RECT*, BYTE*);
using MergeMemFn = int (*)(DWORD_PTR, int, int, const BYTE*, int, int);
using GetWHUFn = int (*)(DWORD_PTR, int*, int*, int*);
using AllocFn = void* (*)(std::size_t);
using FreeFn = void (*)(void*);

// One at a time per process: the replacements are plain functions.
class CMergeSeam {
public:
    // Each patch names the importing module, the exporting DLL, the symbol and its replacement.
    // The allocator's mangled name ends in the code of its size_t parameter, y on 64-bit and j on
    // 32-bit, so the name is picked by the size of size_t. The replacements use s_pSeam unchecked,
    // so the library may only be called while a seam object exists.
    CMergeSeam()
        : m_getMem(Library(), "RUDIRA.dll", "_ZNK4CBuf9bufGetMemEPK7tagRECTPh",
                   reinterpret_cast<void*>(&OnGetMem)),
          m_mergeMem(Library(), "q32Base.dll", "buf32MergeMem",
                     reinterpret_cast<void*>(&OnMergeMem)),
          m_getWHU(Library(), "q32Base.dll", "buf32GetWHU", reinterpret_cast<void*>(&OnGetWHU)),
          m_alloc(Library(), "winframe.dll",
                  sizeof(std::size_t) == 8 ? "_Z14AfxAllocMemoryy" : "_Z14AfxAllocMemoryj",
                  reinterpret_cast<void*>(&OnAlloc)),
          m_free(Library(), "winframe.dll", "_Z13AfxFreeMemoryPv",
                 reinterpret_cast<void*>(&OnFree)) {
        s_pSeam = this;
    }
    ~CMergeSeam() { s_pSeam = nullptr; }
    CMergeSeam(const CMergeSeam&) = delete;
    CMergeSeam& operator=(const CMergeSeam&) = delete;

    // A patch that did not take would leave its list empty, and the tests that expect no reads,
    // writes or allocations would then pass without proving anything. SetUp therefore asserts this
    // first.
    bool IsActive() const {
        return m_getMem.IsActive() && m_mergeMem.IsActive() && m_getWHU.IsActive() &&
               m_alloc.IsActive() && m_free.IsActive();
    }
    // Besides the records this drops the injected failures and hooks, so a test must call Clear
    // before it sets one. The patches stay in place.
    void Clear() {
        reads.clear();
        writes.clear();
        allocations.clear();
        blocks.clear();
        frees.clear();
        nFailRead = nFailWrite = 0;
        onRead = nullptr;
        onAlloc = nullptr;
        shape = nullptr;
    }

    std::vector<Read> reads;
    std::vector<Write> writes;
    std::vector<std::size_t> allocations; // sizes asked, in order
    std::vector<void*> blocks;            // what the allocations gave
    std::vector<void*> frees;
    int nFailRead = 0;                                      // the nth read (1 the first) gives 0
    int nFailWrite = 0;                                     // the nth write-back gives 0
    std::function<void()> onRead;                           // runs before each read
    std::function<void()> onAlloc;                          // runs before each allocation
    std::function<bool(DWORD_PTR, int*, int*, int*)> shape; // true: answered in place of q32Base

private:
    static HMODULE Library() { return GetModuleHandleA("ZEVURAZ.dll"); }

    // The replaced function is a member function, so its object arrives as an explicit first
    // parameter. Signature and calling convention have to match the original, because the library
    // calls through the patched import as if nothing had changed.
    static int __thiscall OnGetMem(const CBuf* pThis, const RECT* pRect, BYTE* pMem) {
        CMergeSeam& s = *s_pSeam;
        // The rectangle is copied, since the pointer is only known to be good during the call.
        s.reads.push_back({pThis->fnGetHandle(), *pRect});
        if (s.onRead) {
            s.onRead();
        }
        // The read is already recorded here, so the size is at least 1 and the 0 that Clear leaves
        // never matches. With nFailRead at 3, two reads go through and the third returns 0 without
        // filling pMem.
        if (int(s.reads.size()) == s.nFailRead) {
            return 0;
        }
        return s.m_getMem.Original<GetMemFn>()(pThis, pRect, pMem);
    }
    static int OnMergeMem(DWORD_PTR hBuf, int x, int y, const BYTE* pBlock, int w, int h) {
        CMergeSeam& s = *s_pSeam;
        // Recorded before the failure check, so a write-back made to fail still counts: two
        // entries are expected when the second one fails.
        s.writes.push_back({hBuf, x, y, w, h});
        if (int(s.writes.size()) == s.nFailWrite) {
            return 0;
        }
        return s.m_mergeMem.Original<MergeMemFn>()(hBuf, x, y, pBlock, w, h);
    }
    static int OnGetWHU(DWORD_PTR hBuf, int* pW, int* pH, int* pB) {
        CMergeSeam& s = *s_pSeam;
        // A hook that returns false falls through to q32Base, so a test can answer for some
        // buffers and leave the rest alone.
        if (s.shape && s.shape(hBuf, pW, pH, pB)) {
            return 1;
        }
        return s.m_getWHU.Original<GetWHUFn>()(hBuf, pW, pH, pB);
    }
    static void* OnAlloc(std::size_t n) {
        CMergeSeam& s = *s_pSeam;
        // The size is noted before anything can throw and the block only after the original
        // returns. An allocation that throws therefore leaves allocations one longer than blocks,
        // and the tests read the number of successful allocations from blocks.
        s.allocations.push_back(n);
        if (s.onAlloc) {
            s.onAlloc();
        }
        void* p = s.m_alloc.Original<AllocFn>()(n); // may throw: the framework's test hook
        s.blocks.push_back(p);
        return p;
    }
    static void OnFree(void* p) {
        CMergeSeam& s = *s_pSeam;
        // Only frees made through the library's import arrive here. ExpectCopiesReleased matches
        // them against blocks.
        s.frees.push_back(p);
        s.m_free.Original<FreeFn>()(p);
    }

    static CMergeSeam* s_pSeam;
    CImportPatch m_getMem, m_mergeMem, m_getWHU, m_alloc, m_free;
};

CMergeSeam* CMergeSeam::s_pSeam = nullptr;

// A framework allocation failure that counts its release.
class CCountedMemoryException : public CMemoryException {
public:
    // Static, because the exception object is gone by the time the test looks at the count.
    static int s_nDeleted;
    // Whoever catches the exception through a base pointer still lands here, as the call is
    // virtual. The base version must run as well, since it does the actual release.
    void Delete() override {
        ++s_nDeleted;
        CMemoryException::Delete();
    }
};
int CCountedMemoryException::s_nDeleted = 0;

// ---- The over rule, written out plainly as the expectation. ----

int Coverage(int m, int t) {
    t = t < 0 ? 0 : (t > 100 ? 100 : t);
    return t == 0 ? m : m * (100 - t) / 100;
}

// Merges one source pixel S with mask value m into pixel D with coverage *pd. a is the source's
// effective coverage, r what remains of the destination's, and n their sum, the new coverage. For
// d = 200 and a = 100, r = 200 * 155 / 255 = 121 and n = 221. The sum never exceeds 255, so it
// fits the byte.
void Over(BYTE* D, BYTE* pd, const BYTE* S, int m, int t) {
    // Kept in a local because *pd is overwritten before the colour loop, which still has to know
    // whether the pixel was uncovered.
    const int d = *pd;
    const int a = Coverage(m, t);
    // The two special cases give the same values as the general formula: nothing remains under
    // full coverage, and everything remains under none.
    const int r = a == 255 ? 0 : (a == 0 ? d : d * (255 - a) / 255);
    const int n = r + a;
    *pd = BYTE(n);
    for (int k = 0; k < 3; ++k) {
        // n is 0 only when both d and a are 0, so testing d first also keeps the division away
        // from zero. An uncovered pixel takes the source colour even when a is 0.
        D[k] = d == 0 ? S[k] : BYTE((D[k] * r + S[k] * a) / n);
    }
}

// ---- Scenes of four buffers, patterned so that a pixel taken from the wrong place shows. ----

struct Image {
    // Width, height and bytes per pixel. Rows follow each other without padding, which is what the
    // offset in At relies on.
    int w, h, b;
    std::vector<BYTE> bytes;
    BYTE* At(int x, int y) { return &bytes[(std::size_t(y) * w + x) * b]; }
    const BYTE* At(int x, int y) const { return &bytes[(std::size_t(y) * w + x) * b]; }
};

// Returns a copy of the pixels, not a view, so an image taken before a merge stays as it was while
// the buffer changes.
Image Contents(const CBuf& buf) {
    Image img{};
    buf32GetWHU(buf.fnGetHandle(), &img.w, &img.h, &img.b);
    const BYTE* p = buf32GetBits(buf.fnGetHandle());
    img.bytes.assign(p, p + std::size_t(img.w) * img.h * img.b);
    return img;
}

CBuf Patterned(int w, int h, int b, int seed) {
    CBuf buf(w, h, b);
    BYTE* p = buf32GetBits(buf.fnGetHandle());
    // For a mask with seed 2 the first values of v are 22, 59 and 96, stored as 0, 0 and 96; at i
    // = 5, v is 207 and becomes 255. The factor 37 is odd, so v runs through all 256 values before
    // it repeats.
    for (int i = 0; i < w * h * b; ++i) {
        // Masks: mostly 0 and 255 with soft values between, as hosts' masks are.
        const int v = (i * 37 + seed * 11) % 256;
        p[i] = b == 1 ? BYTE(v < 60 ? 0 : (v > 180 ? 255 : v)) : BYTE(v ^ seed);
    }
    return buf;
}

// Both images have 3 bytes per pixel and both masks 1. Each buffer has a fixed seed, so two scenes
// of equal sizes start with equal contents; several tests use a second scene as a reference on
// that ground.
struct Scene {
    CBuf dst, dstMask, src, srcMask;
    Scene(int dw, int dh, int sw, int sh)
        : dst(Patterned(dw, dh, 3, 1)), dstMask(Patterned(dw, dh, 1, 2)),
          src(Patterned(sw, sh, 3, 3)), srcMask(Patterned(sw, sh, 1, 4)) {}
    // The index follows the argument order of vxBufPTMerge, which is also the order expected in
    // the destruction log and in the reads.
    DWORD_PTR Handle(int i) const {
        const CBuf* bufs[] = {&dst, &dstMask, &src, &srcMask};
        return bufs[i]->fnGetHandle();
    }
};

// The expected destination after the merge, worked out from the scene's contents.
void ExpectMerged(const Image& dst0, const Image& mask0, const Image& src, const Image& srcMask,
                  const Image& dst, const Image& mask, int x, int y, int t) {
    // Starts from the old contents and applies Over only where the source lies, then compares the
    // whole destination, so a write outside the overlap fails as well as a wrong result inside it.
    Image wantDst = dst0, wantMask = mask0;
    for (int py = 0; py < dst0.h; ++py) {
        for (int px = 0; px < dst0.w; ++px) {
            // Source coordinates of the destination pixel. With x = -10, destination column 0
            // takes source column 10.
            const int sx = px - x, sy = py - y;
            if (sx >= 0 && sx < src.w && sy >= 0 && sy < src.h) {
                Over(wantDst.At(px, py), wantMask.At(px, py), src.At(sx, sy), *srcMask.At(sx, sy),
                     t);
            }
        }
    }
    for (int py = 0; py < dst0.h; ++py) {
        for (int px = 0; px < dst0.w; ++px) {
            ASSERT_EQ(*mask.At(px, py), *wantMask.At(px, py)) << "mask at " << px << "," << py;
            ASSERT_EQ(0, std::memcmp(dst.At(px, py), wantDst.At(px, py), 3))
                << "pixel at " << px << "," << py;
        }
    }
}

class BufferMerge : public ::testing::Test {
protected:
    // The error record and the allocation hook live outside the fixture, so they are reset before
    // and after each test. An ASSERT that leaves a test early then cannot carry an armed failure
    // into the next one.
    void SetUp() override {
        ASSERT_TRUE(seam.IsActive());
        c32ResetDLLErrInfo();
        AfxTestFailAllocation(0);
    }
    void TearDown() override {
        AfxTestFailAllocation(0);
        CBuf::fnLogDestructions(FALSE);
        c32ResetDLLErrInfo();
    }

    // The call as a host makes it, with the checks every call must pass: the four copies
    // destroyed in argument order, the counts back, every allocated block freed once.
    int Merge(const Scene& s, int x, int y, int t) {
        // This also removes hooks and failures set on the seam. Tests that inject one therefore
        // call vxBufPTMerge themselves and then ExpectCopiesReleased.
        seam.Clear();
        CBuf::fnLogDestructions(TRUE);
        const CBufCounts before = CBuf::fnGetCounts();
        const int result = vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, x, y, t);
        ExpectCopiesReleased(s, before);
        return result;
    }
    // Needs destruction logging switched on and the counts taken before the call, with no CBuf
    // copied or destroyed in between except by the call itself. Each of the four arguments adds
    // one copy and one destruction, and a final reference count of 1 means that only the scene
    // still holds the buffer.
    void ExpectCopiesReleased(const Scene& s, const CBufCounts& before) {
        const CBufCounts after = CBuf::fnGetCounts();
        EXPECT_EQ(after.nLive, before.nLive);
        EXPECT_EQ(after.nCopies, before.nCopies + 4);
        EXPECT_EQ(after.nDestroyed, before.nDestroyed + 4);
        DWORD_PTR log[8] = {};
        EXPECT_EQ(CBuf::fnGetDestroyLog(log, 8), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(log[i], s.Handle(i)) << "destroyed " << i;
            EXPECT_EQ(buf32RefCount(s.Handle(i)), 1) << "buffer " << i;
        }
        CBuf::fnLogDestructions(FALSE);
        // Sorted because the order of the frees is left open. What must agree is the set of
        // blocks, each one given back exactly once.
        std::vector<void*> given = seam.blocks, freed = seam.frees;
        std::sort(given.begin(), given.end());
        std::sort(freed.begin(), freed.end());
        EXPECT_EQ(freed, given);
    }
    static bool ErrorRecorded(C32ErrRecord* pRecord) {
        return c32GetDLLErrRecord(pRecord, nullptr, 0) != 0;
    }
    void ExpectUntouched(const Scene& s, const Image (&before)[4]) {
        const CBuf* bufs[] = {&s.dst, &s.dstMask, &s.src, &s.srcMask};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Contents(*bufs[i]).bytes, before[i].bytes) << "buffer " << i;
        }
    }
    static void Snapshot(const Scene& s, Image (&out)[4]) {
        out[0] = Contents(s.dst);
        out[1] = Contents(s.dstMask);
        out[2] = Contents(s.src);
        out[3] = Contents(s.srcMask);
    }

    // The framework builds a new fixture for each test, so the imports are patched anew each time
    // and only one seam exists at once.
    CMergeSeam seam;
};

TEST_F(BufferMerge, ReadsMergesAndWritesBackOnlyTheOverlap) {
    struct Case {
        const char* what;
        int dw, dh, sw, sh, x, y, t;
        // area is the overlap in destination coordinates, sourceArea the same rectangle shifted by
        // -x and -y. A 40 x 30 source at (-10, -5) spans -10..30 by -5..25. Clipped to the
        // destination it leaves {0, 0, 30, 25}, which is {10, 5, 40, 30} in the source.
        RECT area, sourceArea;
    } cases[] = {
        {"above and left", 100, 80, 40, 30, -10, -5, 0, {0, 0, 30, 25}, {10, 5, 40, 30}},
        {"above and left, 30 %", 100, 80, 40, 30, -10, -5, 30, {0, 0, 30, 25}, {10, 5, 40, 30}},
        {"inside", 100, 80, 40, 30, 33, 21, 55, {33, 21, 73, 51}, {0, 0, 40, 30}},
        {"below and right", 100, 80, 40, 30, 90, 75, 10, {90, 75, 100, 80}, {0, 0, 10, 5}},
        {"source covers destination", 20, 10, 40, 30, -7, -3, 0, {0, 0, 20, 10}, {7, 3, 27, 13}},
        {"one pixel", 100, 80, 40, 30, 99, -29, 0, {99, 0, 100, 1}, {0, 29, 1, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scene s(c.dw, c.dh, c.sw, c.sh);
        Image before[4];
        Snapshot(s, before);
        ASSERT_EQ(Merge(s, c.x, c.y, c.t), 1);

        // The right and bottom edges are exclusive, so plain differences give the size: 90..100 by
        // 75..80 is 10 x 5.
        const int aw = c.area.right - c.area.left, ah = c.area.bottom - c.area.top;
        const std::vector<Read> reads = {{s.Handle(0), c.area},
                                         {s.Handle(1), c.area},
                                         {s.Handle(2), c.sourceArea},
                                         {s.Handle(3), c.sourceArea}};
        // Only the destination image and its mask are written, in that order, each at the corner
        // of the overlap. The order matters to FailedWriteBack.
        const std::vector<Write> writes = {{s.Handle(0), c.area.left, c.area.top, aw, ah},
                                           {s.Handle(1), c.area.left, c.area.top, aw, ah}};
        EXPECT_EQ(seam.reads, reads);
        EXPECT_EQ(seam.writes, writes);
        const std::size_t n = std::size_t(aw) * ah;
        // Four blocks in the order of the reads, 3 bytes per pixel for the images and 1 for the
        // masks. An overlap of 30 x 25 is 750 pixels, hence 2250, 750, 2250 and 750 bytes.
        EXPECT_EQ(seam.allocations, (std::vector<std::size_t>{3 * n, n, 3 * n, n}));

        ExpectMerged(before[0], before[1], before[2], before[3], Contents(s.dst),
                     Contents(s.dstMask), c.x, c.y, c.t);
        EXPECT_EQ(Contents(s.src).bytes, before[2].bytes);
        EXPECT_EQ(Contents(s.srcMask).bytes, before[3].bytes);
        C32ErrRecord r;
        EXPECT_FALSE(ErrorRecorded(&r));
    }
}

TEST_F(BufferMerge, OverRuleOnKnownPixels) {
    // Destination pixel 64 under coverage 128, source 100 under 128: 88 under 191; and a
    // pixel with no coverage takes the source whatever its coverage.
    const Scene s(2, 1, 2, 1);
    const BYTE dst[6] = {64, 64, 64, 10, 20, 30}, dmask[2] = {128, 0};
    const BYTE src[6] = {100, 100, 100, 200, 150, 100}, smask[2] = {128, 9};
    std::memcpy(buf32GetBits(s.dst.fnGetHandle()), dst, 6);
    std::memcpy(buf32GetBits(s.dstMask.fnGetHandle()), dmask, 2);
    std::memcpy(buf32GetBits(s.src.fnGetHandle()), src, 6);
    std::memcpy(buf32GetBits(s.srcMask.fnGetHandle()), smask, 2);
    ASSERT_EQ(Merge(s, 0, 0, 0), 1);
    const Image out = Contents(s.dst), mask = Contents(s.dstMask);
    // First pixel: 128 * 127 / 255 = 63 remains, the new coverage is 63 + 128 = 191, and the
    // colour is (64 * 63 + 100 * 128) / 191 = 88. Second pixel: coverage 0 + 9 = 9 with the source
    // colour copied as it is.
    EXPECT_EQ(out.bytes, (std::vector<BYTE>{88, 88, 88, 200, 150, 100}));
    EXPECT_EQ(mask.bytes, (std::vector<BYTE>{191, 9}));
}

TEST_F(BufferMerge, TransparencyIsClampedIntoItsRange) {
    const Scene s(30, 20, 12, 10);
    Image before[4];
    Snapshot(s, before);

    // 250 acts as 100: covered pixels keep pixel and mask; uncovered ones take the source
    // pixel and stay uncovered.
    ASSERT_EQ(Merge(s, 4, 3, 250), 1);
    Image dst = Contents(s.dst), mask = Contents(s.dstMask);
    EXPECT_EQ(mask.bytes, before[1].bytes);
    int nCopied = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            // The 12 x 10 source placed at (4, 3) covers columns 4 to 15 and rows 3 to 12.
            const bool in = x >= 4 && x < 16 && y >= 3 && y < 13;
            const BYTE* want =
                in && *before[1].At(x, y) == 0 ? before[2].At(x - 4, y - 3) : before[0].At(x, y);
            nCopied += in && *before[1].At(x, y) == 0;
            ASSERT_EQ(0, std::memcmp(dst.At(x, y), want, 3)) << x << "," << y;
        }
    }
    EXPECT_GT(nCopied, 0); // the pattern has uncovered pixels in the area

    // 0 with a fully covering source mask replaces the area and covers it.
    const Scene full(30, 20, 12, 10);
    // A mask pixel is one byte, so one byte is all the fill needs. With a = 255 nothing of the
    // destination remains and (S * 255) / 255 gives the source back exactly.
    const BYTE covered = 255;
    buf32FillPixel(full.srcMask.fnGetHandle(), &covered);
    Snapshot(full, before);
    ASSERT_EQ(Merge(full, 4, 3, 0), 1);
    dst = Contents(full.dst);
    mask = Contents(full.dstMask);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) {
            const bool in = x >= 4 && x < 16 && y >= 3 && y < 13;
            ASSERT_EQ(*mask.At(x, y), in ? 255 : *before[1].At(x, y)) << x << "," << y;
            const BYTE* want = in ? before[2].At(x - 4, y - 3) : before[0].At(x, y);
            ASSERT_EQ(0, std::memcmp(dst.At(x, y), want, 3)) << x << "," << y;
        }
    }

    // Below 0 acts as 0.
    const Scene a(16, 8, 6, 5), b(16, 8, 6, 5);
    ASSERT_EQ(Merge(a, 3, 2, -20), 1);
    ASSERT_EQ(Merge(b, 3, 2, 0), 1);
    EXPECT_EQ(Contents(a.dst).bytes, Contents(b.dst).bytes);
    EXPECT_EQ(Contents(a.dstMask).bytes, Contents(b.dstMask).bytes);
}

// An empty overlap is a success: the result is 1 and nothing is allocated. A source of width 40 at
// x = -40 ends at column 0, which is exclusive, so it only touches. At INT_MAX the position plus
// the width no longer fits an int.
TEST_F(BufferMerge, NoOverlapTouchesNothing) {
    const struct {
        const char* what;
        int x, y;
    } cases[] = {
        {"touches the right edge", 100, 0}, {"touches the bottom edge", 0, 80},
        {"touches the left edge", -40, 10}, {"touches the top edge", 10, -30},
        {"far away", INT_MAX, INT_MIN},
    };
    // One scene serves all the cases because none of them may change it.
    const Scene s(100, 80, 40, 30);
    Image before[4];
    Snapshot(s, before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Merge(s, c.x, c.y, 0), 1);
        EXPECT_TRUE(seam.reads.empty());
        EXPECT_TRUE(seam.writes.empty());
        EXPECT_TRUE(seam.allocations.empty());
        ExpectUntouched(s, before);
        C32ErrRecord r;
        EXPECT_FALSE(ErrorRecorded(&r));
    }
}

TEST_F(BufferMerge, RefusesBuffersThatDoNotFit) {
    // Each row breaks a single property of an otherwise valid set, so a refusal can be put down to
    // that property. A refusal returns 0 and, unlike a failed allocation, records no error.
    struct Case {
        const char* what;
        int dw, dh, db, mw, mh, mb; // destination and its mask
        int sw, sh, sb, kw, kh, kb; // source and its mask
    } cases[] = {
        {"destination mask one pixel narrower", 20, 10, 3, 19, 10, 1, 8, 6, 3, 8, 6, 1},
        {"destination mask one row shorter", 20, 10, 3, 20, 9, 1, 8, 6, 3, 8, 6, 1},
        {"source mask one pixel wider", 20, 10, 3, 20, 10, 1, 8, 6, 3, 9, 6, 1},
        {"source mask one row taller", 20, 10, 3, 20, 10, 1, 8, 6, 3, 8, 7, 1},
        {"source mask of 3 bytes", 20, 10, 3, 20, 10, 1, 8, 6, 3, 8, 6, 3},
        {"destination mask of 3 bytes", 20, 10, 3, 20, 10, 3, 8, 6, 3, 8, 6, 1},
        {"grey destination", 20, 10, 1, 20, 10, 1, 8, 6, 3, 8, 6, 1},
        {"grey source", 20, 10, 3, 20, 10, 1, 8, 6, 1, 8, 6, 1},
        {"4-byte destination", 20, 10, 4, 20, 10, 1, 8, 6, 3, 8, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The constructor fixes the bytes per pixel at 3 and 1, so a minimal scene is built and
        // its buffers are then replaced by those of the case.
        Scene s(1, 1, 1, 1);
        s.dst = Patterned(c.dw, c.dh, c.db, 1);
        s.dstMask = Patterned(c.mw, c.mh, c.mb, 2);
        s.src = Patterned(c.sw, c.sh, c.sb, 3);
        s.srcMask = Patterned(c.kw, c.kh, c.kb, 4);
        Image before[4];
        Snapshot(s, before);
        // At (2, 2) the source would overlap the destination, so the 0 comes from the shapes; a
        // missing overlap would return 1.
        EXPECT_EQ(Merge(s, 2, 2, 0), 0);
        EXPECT_TRUE(seam.reads.empty());
        EXPECT_TRUE(seam.writes.empty());
        EXPECT_TRUE(seam.allocations.empty());
        ExpectUntouched(s, before);
        C32ErrRecord r;
        EXPECT_FALSE(ErrorRecorded(&r));
    }
    // A CBuf without a buffer cannot be queried, in any position.
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        Scene s(20, 10, 8, 6);
        CBuf* bufs[] = {&s.dst, &s.dstMask, &s.src, &s.srcMask};
        *bufs[i] = CBuf();
        seam.Clear();
        CBuf::fnLogDestructions(TRUE);
        // Checked by the live and destroyed counts alone. ExpectCopiesReleased also wants a
        // reference count of 1 from each handle, and one of these four has no buffer.
        const CBufCounts before = CBuf::fnGetCounts();
        EXPECT_EQ(vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, 0, 0, 0), 0);
        const CBufCounts after = CBuf::fnGetCounts();
        EXPECT_EQ(after.nLive, before.nLive);
        EXPECT_EQ(after.nDestroyed, before.nDestroyed + 4);
        EXPECT_TRUE(seam.allocations.empty());
    }
}

TEST_F(BufferMerge, AllocationFailureOfEachBlock) {
    for (int nth = 1; nth <= 4; ++nth) {
        SCOPED_TRACE(nth);
        const Scene s(100, 80, 40, 30);
        Image before[4];
        Snapshot(s, before);
        // This switch belongs to the framework and not to the seam, so the Clear inside Merge
        // leaves it armed.
        AfxTestFailAllocation(nth);
        EXPECT_EQ(Merge(s, -10, -5, 0), 0);
        AfxTestFailAllocation(0);
        const std::vector<std::size_t> sizes = {2250, 750, 2250, 750};
        // The failing request is recorded too, and no further one follows it. For nth = 3 the
        // sizes are 2250, 750 and 2250, with two blocks obtained.
        EXPECT_EQ(seam.allocations, std::vector<std::size_t>(sizes.begin(), sizes.begin() + nth));
        EXPECT_EQ(seam.blocks.size(), std::size_t(nth - 1)); // all freed: checked by Merge
        EXPECT_TRUE(seam.reads.empty());
        EXPECT_TRUE(seam.writes.empty());
        ExpectUntouched(s, before);
        C32ErrRecord r{};
        ASSERT_TRUE(ErrorRecorded(&r));
        EXPECT_EQ(r.nCode, 1001);
        EXPECT_EQ(r.a, 2);
        EXPECT_EQ(r.nModule, 19386);
        EXPECT_EQ(r.b, 2);
        // The place tells which block failed: 4 for the first up to 7 for the fourth.
        EXPECT_EQ(r.nPlace, 3 + nth);
        EXPECT_TRUE(r.bTextNull);
        // Without this the next round could find the record of this one and pass on it.
        c32ResetDLLErrInfo();
    }
}

TEST_F(BufferMerge, AllocationExceptionIsReleased) {
    for (int nth = 1; nth <= 4; ++nth) {
        SCOPED_TRACE(nth);
        const Scene s(20, 10, 8, 6);
        CCountedMemoryException::s_nDeleted = 0;
        seam.Clear();
        int nCalls = 0;
        seam.onAlloc = [&nCalls, nth] {
            if (++nCalls == nth) {
                // The static type of the thrown expression is what a handler is matched against,
                // so the cast makes it a plain CMemoryException pointer. The virtual Delete still
                // reaches the counting override.
                throw static_cast<CMemoryException*>(new CCountedMemoryException);
            }
        };
        CBuf::fnLogDestructions(TRUE);
        const CBufCounts counts = CBuf::fnGetCounts();
        EXPECT_EQ(vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, 1, 1, 0), 0);
        ExpectCopiesReleased(s, counts);
        EXPECT_EQ(CCountedMemoryException::s_nDeleted, 1);
        C32ErrRecord r{};
        ASSERT_TRUE(ErrorRecorded(&r));
        EXPECT_EQ(r.nPlace, 3 + nth);
        c32ResetDLLErrInfo();
    }
}

TEST_F(BufferMerge, BlockThatCannotBeSizedFailsAsAnAllocation) {
    // Buffers reported 70000 x 70000: the destination block would need 14.7 GB, more than a
    // 32-bit size can say, so it is never asked for. A 64-bit size can say it: there the
    // whole size is asked for, and the framework's allocation is made to fail.
    constexpr bool b64 = sizeof(std::size_t) == 8;
    const Scene s(4, 4, 4, 4);
    seam.Clear();
    // The lambda calls buf32GetWHU from the test program, not through the library's patched
    // import, so it does not come back into OnGetWHU. The bytes per pixel stay real and all four
    // buffers get the same sides, so the shapes still fit each other.
    seam.shape = [](DWORD_PTR hBuf, int* pW, int* pH, int* pB) {
        int w, h; // q32Base's own answer, with the sides enlarged
        if (!buf32GetWHU(hBuf, &w, &h, pB)) {
            return false;
        }
        *pW = *pH = 70000;
        return true;
    };
    CBuf::fnLogDestructions(TRUE);
    const CBufCounts before = CBuf::fnGetCounts();
    AfxTestFailAllocation(b64 ? 1 : 0);
    EXPECT_EQ(vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, 0, 0, 0), 0);
    AfxTestFailAllocation(0);
    ExpectCopiesReleased(s, before);
    if (b64) {
        // Starting with a size_t keeps the whole product in 64 bits; 3 * 70000 * 70000 is beyond
        // the range of int.
        EXPECT_EQ(seam.allocations, std::vector<std::size_t>{std::size_t(3) * 70000 * 70000});
    } else {
        EXPECT_TRUE(seam.allocations.empty());
    }
    EXPECT_TRUE(seam.reads.empty());
    C32ErrRecord r{};
    ASSERT_TRUE(ErrorRecorded(&r));
    EXPECT_EQ(r.nCode, 1001);
    EXPECT_EQ(r.nPlace, 4);
}

TEST_F(BufferMerge, FailedReadStopsBeforeAnyWrite) {
    for (int nth = 1; nth <= 4; ++nth) {
        SCOPED_TRACE(nth);
        const Scene s(100, 80, 40, 30);
        Image before[4];
        Snapshot(s, before);
        seam.Clear();
        seam.nFailRead = nth;
        CBuf::fnLogDestructions(TRUE);
        const CBufCounts counts = CBuf::fnGetCounts();
        EXPECT_EQ(vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, -10, -5, 0), 0);
        ExpectCopiesReleased(s, counts);
        // The failed read is the last one made. All four blocks exist by then, as they are
        // allocated before the first read.
        EXPECT_EQ(seam.reads.size(), std::size_t(nth));
        EXPECT_TRUE(seam.writes.empty());
        EXPECT_EQ(seam.blocks.size(), 4u);
        ExpectUntouched(s, before);
        C32ErrRecord r;
        EXPECT_FALSE(ErrorRecorded(&r));
    }
}

TEST_F(BufferMerge, FailedWriteBack) {
    // The image's write-back fails: nothing changed.
    {
        const Scene s(100, 80, 40, 30);
        Image before[4];
        Snapshot(s, before);
        seam.Clear();
        seam.nFailWrite = 1;
        CBuf::fnLogDestructions(TRUE);
        const CBufCounts counts = CBuf::fnGetCounts();
        EXPECT_EQ(vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, -10, -5, 0), 0);
        ExpectCopiesReleased(s, counts);
        EXPECT_EQ(seam.writes.size(), 1u);
        ExpectUntouched(s, before);
    }
    // The mask's write-back fails: the image holds the merged pixels, the mask is old.
    {
        // The reference has the same starting contents and is merged without a failure, so its
        // image shows what the first write-back should have left in s.
        const Scene s(100, 80, 40, 30), reference(100, 80, 40, 30);
        Image before[4];
        Snapshot(s, before);
        ASSERT_EQ(Merge(reference, -10, -5, 0), 1);
        seam.Clear();
        seam.nFailWrite = 2;
        CBuf::fnLogDestructions(TRUE);
        const CBufCounts counts = CBuf::fnGetCounts();
        EXPECT_EQ(vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, -10, -5, 0), 0);
        ExpectCopiesReleased(s, counts);
        EXPECT_EQ(seam.writes.size(), 2u);
        EXPECT_EQ(Contents(s.dst).bytes, Contents(reference.dst).bytes);
        // Shows that this merge really changes the image; otherwise the comparison with the
        // reference would say little.
        EXPECT_NE(Contents(s.dst).bytes, before[0].bytes);
        EXPECT_EQ(Contents(s.dstMask).bytes, before[1].bytes);
        C32ErrRecord r;
        EXPECT_FALSE(ErrorRecorded(&r));
    }
}

TEST_F(BufferMerge, OtherExceptionsPassThroughWithTheCopiesDestroyed) {
    // Only the allocations are guarded: an exception from elsewhere, a framework exception
    // included, reaches the caller, and the blocks and copies are still released.
    // The allocation itself throwing something else passes through as well.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        const Scene s(100, 80, 40, 30);
        Image before[4];
        Snapshot(s, before);
        seam.Clear();
        // Kind 0 throws a standard exception from the first read, kind 1 a framework memory
        // exception from the first read, and kind 2 a standard exception from the first
        // allocation. Kind 1 shows that a memory exception is turned into a result of 0 only when
        // an allocation raises it.
        const auto raise = [kind] {
            if (kind == 1) {
                AfxThrowMemoryException();
            }
            throw std::runtime_error("failed");
        };
        if (kind == 2) {
            seam.onAlloc = raise;
        } else {
            seam.onRead = raise;
        }
        CBuf::fnLogDestructions(TRUE);
        const CBufCounts counts = CBuf::fnGetCounts();
        bool bCaught = false;
        try {
            vxBufPTMerge(s.dst, s.dstMask, s.src, s.srcMask, -10, -5, 0);
        } catch (const std::runtime_error&) {
            // Set by the type that arrives, so an exception of the wrong kind leaves it false.
            bCaught = kind != 1;
        } catch (CException* e) {
            bCaught = kind == 1;
            // Framework exceptions are thrown by pointer, and the one who catches them has to
            // release them.
            e->Delete();
        }
        EXPECT_TRUE(bCaught);
        seam.onRead = nullptr;
        seam.onAlloc = nullptr;
        ExpectCopiesReleased(s, counts);
        // Kind 2 throws before the first block is obtained, the others after all four are.
        EXPECT_EQ(seam.blocks.size(), kind == 2 ? 0u : 4u);
        ExpectUntouched(s, before);
        C32ErrRecord r;
        EXPECT_FALSE(ErrorRecorded(&r));
    }
}

TEST_F(BufferMerge, WordsPushedByAnotherCompilerAreReleasedByTheCallee) {
    // A host built with a compiler that passes a CBuf by value as its word pushes four
    // copied words and leaves their destruction to the function.
    using RawFn = int (*)(DWORD_PTR, DWORD_PTR, DWORD_PTR, DWORD_PTR, int, int, int);
    const auto raw = reinterpret_cast<RawFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ZEVURAZ.dll"), "vxBufPTMerge")));
    ASSERT_NE(raw, nullptr);
    const Scene s(100, 80, 40, 30), reference(100, 80, 40, 30);
    ASSERT_EQ(Merge(reference, -10, -5, 40), 1);
    seam.Clear();
    CBuf::fnLogDestructions(TRUE);
    const CBufCounts counts = CBuf::fnGetCounts();
    // The counts are taken before these calls, so the four copies made here are the ones
    // ExpectCopiesReleased looks for. They belong to the function once passed, and the caller must
    // not release them.
    const int result = raw(s.dst.fnCopyForCall(), s.dstMask.fnCopyForCall(), s.src.fnCopyForCall(),
                           s.srcMask.fnCopyForCall(), -10, -5, 40);
    EXPECT_EQ(result, 1);
    ExpectCopiesReleased(s, counts);
    EXPECT_EQ(Contents(s.dst).bytes, Contents(reference.dst).bytes);
    EXPECT_EQ(Contents(s.dstMask).bytes, Contents(reference.dstMask).bytes);
}

} // namespace
