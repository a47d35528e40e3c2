// q32Base.dll: the buffer table, the bounds of block reads and writes, the mode-1 run merge
// and the memory limits that hosts and tests steer.
#include <q32base/q32base.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

// Holds one reference and gives it back on leaving the scope, also when an ASSERT returns early. A
// zero handle from a failed create is skipped. Do not copy a guard: each copy would free the same
// handle again.
struct BufferGuard {
    DWORD_PTR h;
    explicit BufferGuard(DWORD_PTR handle) : h(handle) {}
    ~BufferGuard() {
        if (h) {
            buf32Free(h);
        }
    }
};

// Returns the pixels as tightly packed rows, so pixel (x, y) starts at (y * w + x) * b. EXPECT is
// used because the fatal ASSERT macros need a function returning void. The cast makes the size
// product run in size_t rather than int.
std::vector<BYTE> ReadAll(DWORD_PTR h) {
    int w = 0, hgt = 0, b = 0;
    EXPECT_TRUE(buf32GetWHU(h, &w, &hgt, &b));
    std::vector<BYTE> all(std::size_t(w) * hgt * b);
    EXPECT_TRUE(buf32ReadMem(h, 0, 0, all.data(), w, hgt));
    return all;
}

TEST(Q32BaseBuffers, CreateRefusesBadSizes) {
    struct Case {
        // Besides zero, negative and 5-byte pixels, three sizes overflow a signed 32-bit byte
        // count: 65536 * 32768 is exactly 2^31, one above INT_MAX, and 46341 * 46341 is
        // 2147488281, the first square beyond it. A wrapped product could otherwise pass as a
        // small, valid size.
        int w, h, b;
    } cases[] = {{0, 1, 3}, {1, 0, 3},         {-4, 2, 1},        {2, 2, 0},
                 {2, 2, 5}, {65536, 32768, 1}, {46341, 46341, 1}, {INT_MAX, INT_MAX, 4}};
    // Compared as a difference, so buffers alive from elsewhere do not matter. An unchanged count
    // shows that a refused create leaves no table entry behind.
    const int live = buf32LiveCount();
    for (const Case& c : cases) {
        EXPECT_EQ(buf32Create(c.w, c.h, c.b), 0u) << c.w << "x" << c.h << "x" << c.b;
    }
    EXPECT_EQ(buf32LiveCount(), live);
}

// Every allocation of a new buffer failing in turn (its pixels, then the table's growth
// where the buffer needs a new slot): each failure gives 0 and leaves no buffer and no bytes
// behind, the hook fires once, and the run that gets through makes a whole buffer.
TEST(Q32BaseBuffers, AllocationFailureCreatesNothing) {
    BufferGuard source(buf32Create(3, 2, 3));
    ASSERT_NE(source.h, 0u);
    const BYTE pixel[3] = {10, 20, 30};
    ASSERT_TRUE(buf32FillPixel(source.h, pixel));
    // Slots of earlier tests' buffers are free for reuse: these take them, so that the
    // buffers below need new ones.
    struct Held {
        std::vector<DWORD_PTR> handles;
        ~Held() {
            for (DWORD_PTR h : handles) {
                buf32Free(h);
            }
        }
    } held;
    for (int i = 0; i < 16; ++i) {
        held.handles.push_back(buf32Create(1, 1, 1));
    }
    struct Case {
        const char* what;
        DWORD_PTR (*create)(DWORD_PTR source);
    } const cases[] = {
        {"buf32Create", [](DWORD_PTR) { return buf32Create(4, 3, 3); }},
        {"buf32CreateCopy", [](DWORD_PTR h) { return buf32CreateCopy(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int nFailed = 0;
        DWORD_PTR made = 0;
        for (int nth = 1; nth <= 4 && made == 0; ++nth) {
            const int live = buf32LiveCount();
            int usage = 0, unused = 0;
            buf32GetVMDataExt(&usage, &unused);
            buf32TestFailAllocation(nth);
            made = c.create(source.h);
            const int left = buf32TestFailAllocation(0);
            if (made == 0) {
                ++nFailed;
                EXPECT_EQ(left, 0) << "allocation " << nth << " failed without the hook";
                int after = 0;
                buf32GetVMDataExt(&after, &unused);
                EXPECT_EQ(buf32LiveCount(), live);
                EXPECT_EQ(after, usage) << "the usage changed";
            }
        }
        held.handles.push_back(made); // kept, so that the next case needs a new slot again
        ASSERT_NE(made, 0u) << "no run got through";
        EXPECT_EQ(nFailed, 2) << "the pixels, then the table's growth";
        EXPECT_EQ(buf32RefCount(made), 1);
        int w = 0, h = 0, b = 0;
        EXPECT_TRUE(buf32GetWHU(made, &w, &h, &b));
        EXPECT_EQ(b, 3);
    }
}

TEST(Q32BaseBuffers, ReferencesAndStaleHandles) {
    const int live = buf32LiveCount();
    DWORD_PTR h = buf32Create(4, 3, 3);
    ASSERT_NE(h, 0u);
    EXPECT_EQ(buf32LiveCount(), live + 1);
    EXPECT_EQ(buf32RefCount(h), 1);
    EXPECT_EQ(buf32AddRef(h), 2);
    // The result of a free is a success flag, not the remaining count: it is 1 here with one
    // reference left and 1 again below when the last one goes. A dead handle gives 0.
    EXPECT_EQ(buf32Free(h), 1);
    EXPECT_EQ(buf32RefCount(h), 1);
    EXPECT_NE(buf32GetBits(h), nullptr);
    EXPECT_EQ(buf32Free(h), 1);
    EXPECT_EQ(buf32LiveCount(), live);

    // The freed handle is dead for every call, even after its slot is reused.
    DWORD_PTR again = buf32Create(4, 3, 3);
    BufferGuard guard(again);
    // A new buffer of the same size must not get the old handle value back, or a stale handle
    // would silently reach someone else's pixels.
    EXPECT_NE(again, h);
    int w = -1, hgt = -1, b = -1;
    BYTE block[36] = {};
    for (DWORD_PTR dead : {h, DWORD_PTR(0), DWORD_PTR(0xFFFFFFFF)}) {
        EXPECT_EQ(buf32Free(dead), 0);
        EXPECT_EQ(buf32AddRef(dead), 0);
        EXPECT_EQ(buf32RefCount(dead), 0);
        EXPECT_EQ(buf32GetBits(dead), nullptr);
        EXPECT_EQ(buf32GetWHU(dead, &w, &hgt, &b), 0);
        EXPECT_EQ(buf32MergeMem(dead, 0, 0, block, 1, 1), 0);
        EXPECT_EQ(buf32ReadMem(dead, 0, 0, block, 1, 1), 0);
        EXPECT_EQ(buf32CreateCopy(dead), 0u);
    }
    // A failed query leaves the caller's variables as they were.
    EXPECT_EQ(w, -1);
    EXPECT_EQ(hgt, -1);
    EXPECT_EQ(b, -1);
    // None of the frees and references on dead handles landed on the live buffer.
    EXPECT_EQ(buf32RefCount(again), 1);
}

TEST(Q32BaseBuffers, WidthHeightAndBytesPerPixel) {
    for (int b = 1; b <= 4; ++b) {
        BufferGuard buf(buf32Create(7, 5, b));
        int w = 0, h = 0, u = 0;
        ASSERT_EQ(buf32GetWHU(buf.h, &w, &h, &u), 1);
        EXPECT_EQ(w, 7);
        EXPECT_EQ(h, 5);
        EXPECT_EQ(u, b);
        // A single null output makes the whole query fail.
        EXPECT_EQ(buf32GetWHU(buf.h, nullptr, &h, &u), 0);
    }
}

TEST(Q32BaseBuffers, MergeMemPlacesTheBlockRowByRow) {
    BufferGuard buf(buf32Create(4, 3, 3));
    const BYTE fill[3] = {9, 9, 9};
    // The nines mark each byte the merge must leave alone; the block's values 100 to 111 cannot be
    // confused with them.
    ASSERT_TRUE(buf32FillPixel(buf.h, fill));
    BYTE block[2 * 2 * 3];
    for (int i = 0; i < 12; ++i) {
        block[i] = BYTE(100 + i);
    }
    ASSERT_EQ(buf32MergeMem(buf.h, 2, 1, block, 2, 2), 1);

    std::vector<BYTE> expected(4 * 3 * 3, 9);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 6; ++i) {
            // The block goes to column 2, row 1 of a 4 pixel wide buffer with 3 bytes per pixel.
            // Its first row lands at (1 * 4 + 2) * 3 = 18, its second at (2 * 4 + 2) * 3 = 30,
            // which ends at byte 35, the last of the buffer.
            expected[((1 + row) * 4 + 2) * 3 + i] = block[row * 6 + i];
        }
    }
    EXPECT_EQ(ReadAll(buf.h), expected);

    BYTE back[12] = {};
    ASSERT_EQ(buf32ReadMem(buf.h, 2, 1, back, 2, 2), 1);
    EXPECT_EQ(std::vector<BYTE>(back, back + 12), std::vector<BYTE>(block, block + 12));
}

TEST(Q32BaseBuffers, BlocksOutsideTheBufferChangeNothing) {
    BufferGuard buf(buf32Create(5, 4, 1));
    std::vector<BYTE> pixels(20);
    for (int i = 0; i < 20; ++i) {
        pixels[i] = BYTE(i);
    }
    ASSERT_TRUE(buf32MergeMem(buf.h, 0, 0, pixels.data(), 5, 4));

    // The buffer is 5 x 4. Just the whole area and the last pixel (4, 3) fit. The others are one
    // too far on one side, start outside, are empty or negative, or use INT_MAX so that x + w or y
    // + h would overflow an int and wrap to a negative value that looks in range.
    struct Case {
        int x, y, w, h;
        int fits;
    } cases[] = {
        {0, 0, 5, 4, 1},       {4, 3, 1, 1, 1},       {0, 0, 6, 1, 0},  {0, 0, 1, 5, 0},
        {4, 0, 2, 1, 0},       {0, 3, 1, 2, 0},       {-1, 0, 1, 1, 0}, {0, -1, 1, 1, 0},
        {0, 0, 0, 1, 0},       {0, 0, 1, 0, 0},       {0, 0, -3, 2, 0}, {INT_MAX, 0, 1, 1, 0},
        {1, 0, INT_MAX, 1, 0}, {0, 1, 1, INT_MAX, 0}, {5, 0, 1, 1, 0},  {0, 4, 1, 1, 0},
    };
    std::vector<BYTE> block(64, 0xEE);
    for (const Case& c : cases) {
        std::vector<BYTE> out(64, 0x11);
        EXPECT_EQ(buf32ReadMem(buf.h, c.x, c.y, out.data(), c.w, c.h), c.fits)
            << c.x << "," << c.y << " " << c.w << "x" << c.h;
        // Merging is tried just with blocks that must be refused, so the buffer still holds 0 to
        // 19 and can be compared after each case. The block's 0xEE is not among those values, so a
        // partial write would show.
        if (!c.fits) {
            EXPECT_EQ(out, std::vector<BYTE>(64, 0x11));
            EXPECT_EQ(buf32MergeMem(buf.h, c.x, c.y, block.data(), c.w, c.h), 0);
            EXPECT_EQ(ReadAll(buf.h), pixels);
        }
    }
    EXPECT_EQ(buf32MergeMem(buf.h, 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(buf32ReadMem(buf.h, 0, 0, nullptr, 1, 1), 0);
    EXPECT_EQ(ReadAll(buf.h), pixels);
}

TEST(Q32BaseBuffers, CopyHasItsOwnPixels) {
    BufferGuard src(buf32Create(3, 2, 2));
    const BYTE px[2] = {1, 2};
    ASSERT_TRUE(buf32FillPixel(src.h, px));
    BufferGuard copy(buf32CreateCopy(src.h));
    ASSERT_NE(copy.h, 0u);
    // Copying takes no reference on the source.
    EXPECT_EQ(buf32RefCount(src.h), 1);
    const BYTE other[2] = {7, 8};
    // The source is repainted after the copy was made; shared pixels would make the copy change
    // too.
    ASSERT_TRUE(buf32FillPixel(src.h, other));
    EXPECT_EQ(ReadAll(copy.h), (std::vector<BYTE>{1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}));
    EXPECT_EQ(ReadAll(src.h), (std::vector<BYTE>{7, 8, 7, 8, 7, 8, 7, 8, 7, 8, 7, 8}));
}

// The over rule of the merge family with a destination mask d, written out step by step.
int OverRuleByte(int dst, int d, int src, int a) {
    // r is the weight the destination keeps. On an opaque base, d = 255, it is 255 - a and n is
    // 255. With dst 10, src 200 and a 128 this gives (10 * 127 + 200 * 128) / 255 = 26870 / 255 =
    // 105, since integer division cuts.
    const int r = a == 255 ? 0 : a == 0 ? d : d * (255 - a) / 255;
    const int n = r + a;
    // The test for d == 0 comes first, as with a == 0 as well n would be 0 and the division would
    // fail.
    return d == 0 ? src : (dst * r + src * a) / n;
}

TEST(Q32BaseMerge, ModeOneIsTheOverRuleOnAnOpaqueBase) {
    // Every mask byte, base byte and source byte at transparency 0.
    std::vector<BYTE> base(65536), src(65536), out(65536);
    // The low byte of i is the base and the high byte the source, so one run of 65536 covers each
    // pair of values once.
    for (int i = 0; i < 65536; ++i) {
        base[i] = BYTE(i & 0xFF);
        src[i] = BYTE(i >> 8);
    }
    // Mismatches are summed and checked once, which replaces 256 * 65536 = 16777216 single
    // assertions.
    int mismatches = 0;
    for (int m = 0; m < 256; ++m) {
        std::vector<BYTE> mask(65536, BYTE(m));
        ASSERT_EQ(i32Merge(out.data(), base.data(), src.data(), mask.data(), 1, 65536, 1, 0), 1);
        for (int i = 0; i < 65536; ++i) {
            mismatches += out[i] != OverRuleByte(base[i], 255, src[i], m);
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The model's coverage: the transparency clamped into 0..100.
int ModelCoverage(int m, int t) {
    // The division cuts: mask 255 at transparency 50 gives 255 * 50 / 100 = 127.
    return t <= 0 ? m : t >= 100 ? 0 : m * (100 - t) / 100;
}

TEST(Q32BaseMerge, EveryMaskByteAtEveryTransparency) {
    // Base 0 and source 255 give the coverage itself.
    std::vector<BYTE> base(3 * 256, 0), src(3 * 256, 255), mask(256), out(3 * 256);
    for (int m = 0; m < 256; ++m)
        mask[m] = BYTE(m);
    // Goes three steps beyond both ends, where the transparency must act like 0 or 100.
    for (int t = -3; t <= 103; ++t) {
        ASSERT_EQ(i32Merge(out.data(), base.data(), src.data(), mask.data(), 3, 256, 1, t), 1);
        for (int i = 0; i < 3 * 256; ++i)
            ASSERT_EQ(out[i], ModelCoverage(i / 3, t)) << "t " << t << " byte " << i;
    }
}

// Seeded runs of every pixel width, length and offset, masks mostly 0 or 255 with soft values
// between (pixel by pixel, or in stretches of one value as soft-edged masks have them, which
// the merge copies), against the model byte by byte; the bytes after the run stay as they were.
TEST(Q32BaseMerge, SeededRunsMatchTheModel) {
    // The fixed seed makes a failing case repeatable. The draws form one sequence, so adding,
    // removing or reordering a call to next changes all values after it.
    std::uint32_t seed = 20;
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are shifted out
        // before the remainder is taken.
        return (seed >> 8) % bound;
    };
    for (int c = 0; c < 4000; ++c) {
        const int b = 1 + int(next(4));
        // Every tenth case may reach 2000 pixels, the others 70, so short runs and their leftovers
        // dominate.
        const int n = 1 + int(next(c % 10 == 0 ? 2000 : 70));
        // About a third of the cases get a transparency from -10 to 110, which includes values to
        // be clamped; the rest use 0.
        const int t = next(3) == 0 ? int(next(121)) - 10 : 0;
        // Shifts the start of all four runs by 0 to 15 bytes, so the merge cannot rely on aligned
        // pointers.
        const int offset = int(next(16));
        std::vector<BYTE> base(offset + std::size_t(b) * n), src(base.size()), mask(offset + n),
            out(base.size() + 32, 0xA5);
        for (BYTE& v : base)
            v = BYTE(next(256));
        for (BYTE& v : src)
            v = BYTE(next(256));
        const bool stretches = c % 2 == 1;
        for (std::size_t j = 0; j < mask.size();) {
            const std::uint32_t kind = next(4);
            const BYTE v = BYTE(kind == 0 ? 0 : kind == 1 ? 255 : next(256));
            // Odd cases use stretches of 1 to 64 equal mask values, clipped to the end of the
            // mask; even cases choose each value anew.
            const std::size_t end = std::min(mask.size(), j + (stretches ? 1 + next(64) : 1));
            for (; j < end; ++j)
                mask[j] = v;
        }
        ASSERT_EQ(i32Merge(out.data() + offset, base.data() + offset, src.data() + offset,
                           mask.data() + offset, b, n, 1, t),
                  1);
        for (int j = 0; j < b * n; ++j) {
            const int a = ModelCoverage(mask[offset + j / b], t);
            ASSERT_EQ(out[offset + j], OverRuleByte(base[offset + j], 255, src[offset + j], a))
                << "case " << c << " b " << b << " n " << n << " t " << t << " byte " << j;
        }
        // The output has 32 bytes more than the run, enough to catch a merge that writes in whole
        // wide blocks.
        for (std::size_t j = offset + std::size_t(b) * n; j < out.size(); ++j)
            ASSERT_EQ(out[j], 0xA5) << "case " << c << ": wrote past the run";
    }
}

TEST(Q32BaseMerge, TransparencyAndPixelWidth) {
    // At transparency 50 a full mask covers 127, not 127.5, so white on black gives 127 and black
    // on white 255 * 128 / 255 = 128. The last two rows have -5 act as 0 and 250 as 100.
    struct Case {
        BYTE base, src, mask;
        int t;
        BYTE out;
    } cases[] = {
        {10, 200, 0, 0, 10},     {10, 200, 255, 0, 200},  {10, 200, 255, 100, 10},
        {0, 255, 255, 50, 127},  {255, 0, 255, 50, 128},  {10, 200, 128, 0, 105},
        {10, 200, 255, -5, 200}, {10, 200, 255, 250, 10},
    };
    for (const Case& c : cases) {
        const BYTE base[3] = {c.base, c.base, c.base};
        const BYTE src[3] = {c.src, c.src, c.src};
        BYTE out[4] = {0x5A, 0x5A, 0x5A, 0x77};
        ASSERT_EQ(i32Merge(out, base, src, &c.mask, 3, 1, 1, c.t), 1);
        EXPECT_EQ(out[0], c.out) << int(c.base) << " " << int(c.src) << " m" << int(c.mask) << " t"
                                 << c.t;
        EXPECT_EQ(out[1], c.out);
        EXPECT_EQ(out[2], c.out);
        EXPECT_EQ(out[3], 0x77) << "wrote past the run";
    }
}

// Output and base may be the same memory: the first pixel is replaced by the source, and the
// second, with mask 0, must keep its own bytes.
TEST(Q32BaseMerge, InPlaceOnTheBase) {
    BYTE run[6] = {10, 20, 30, 40, 50, 60};
    const BYTE src[6] = {250, 250, 250, 0, 0, 0};
    const BYTE mask[2] = {255, 0};
    ASSERT_EQ(i32Merge(run, run, src, mask, 3, 2, 1, 0), 1);
    EXPECT_EQ(std::vector<BYTE>(run, run + 6), (std::vector<BYTE>{250, 250, 250, 40, 50, 60}));
}

TEST(Q32BaseMerge, OtherModesAndBadRunsFail) {
    const BYTE base[3] = {1, 2, 3}, src[3] = {4, 5, 6}, mask[1] = {255};
    BYTE out[3] = {0xAB, 0xAB, 0xAB};
    for (int mode : {0, 2, 3, 5, 11, 16, -1}) {
        EXPECT_EQ(i32Merge(out, base, src, mask, 3, 1, mode, 0), 0) << mode;
    }
    EXPECT_EQ(i32Merge(nullptr, base, src, mask, 3, 1, 1, 0), 0);
    EXPECT_EQ(i32Merge(out, nullptr, src, mask, 3, 1, 1, 0), 0);
    EXPECT_EQ(i32Merge(out, base, nullptr, mask, 3, 1, 1, 0), 0);
    EXPECT_EQ(i32Merge(out, base, src, nullptr, 3, 1, 1, 0), 0);
    EXPECT_EQ(i32Merge(out, base, src, mask, 0, 1, 1, 0), 0);
    EXPECT_EQ(i32Merge(out, base, src, mask, 3, 0, 1, 0), 0);
    EXPECT_EQ(i32Merge(out, base, src, mask, 3, -2, 1, 0), 0);
    // The output is not refilled between the calls, so this one check covers all the refused
    // merges above.
    EXPECT_EQ(std::vector<BYTE>(out, out + 3), (std::vector<BYTE>{0xAB, 0xAB, 0xAB}));
}

// Limits, usage and call counts belong to the DLL and outlast a test. Resetting before gives each
// test the defaults, and resetting after keeps limits set here away from tests elsewhere.
class Q32BaseVM : public ::testing::Test {
protected:
    void SetUp() override { buf32ResetVMData(); }
    void TearDown() override { buf32ResetVMData(); }
};

TEST_F(Q32BaseVM, DefaultsAreNoLimits) {
    int l1 = 0, l2 = 0, f1 = 0, f2 = 0;
    EXPECT_EQ(buf32VMData(0, &l1, &l2, 0, &f1, &f2), 1);
    // A negative limit means no limit; starting from 0 shows that the call did write the value.
    EXPECT_LT(l1, 0);
    EXPECT_LT(l2, 0);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 1);
}

TEST_F(Q32BaseVM, SetLimitsAreReportedAndCounted) {
    buf32SetVMData(0, 1000, 500, 1, 0);
    int l1 = 0, l2 = 0, f1 = -1, f2 = -1;
    EXPECT_EQ(buf32VMData(0, &l1, &l2, 0, &f1, &f2), 0);
    EXPECT_EQ(l1, 1000);
    EXPECT_EQ(l2, 500);
    EXPECT_EQ(f1, 1);
    EXPECT_EQ(f2, 0);
    // A call with a null output is counted as well, which makes the 2 expected below.
    EXPECT_EQ(buf32VMData(0, nullptr, &l2, 0, &f1, &f2), 0);
    int u1 = 0, u2 = 0;
    // Replaces the measured usage with fixed numbers until the next reset.
    buf32SetVMUsage(900, 100);
    buf32GetVMDataExt(&u1, &u2);
    EXPECT_EQ(u1, 900);
    EXPECT_EQ(u2, 100);
    int calls = 0, extCalls = 0;
    buf32GetVMCallCount(&calls, &extCalls);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(extCalls, 1);
    buf32ResetVMData();
    buf32GetVMCallCount(&calls, &extCalls);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(extCalls, 0);
}

TEST_F(Q32BaseVM, MeasuredUsageFollowsTheBuffers) {
    int before = 0, u2 = -1;
    buf32GetVMDataExt(&before, &u2);
    EXPECT_EQ(u2, 0);
    int during = 0, after = 0;
    {
        // The buffer takes 3000000 bytes, and 3000000 / 1024 is 2929.7, so usage is counted in
        // units of 1024 bytes. The range 2929 to 2931 leaves room for rounding of either reading.
        // The inner scope frees the buffer before the last measurement.
        BufferGuard big(buf32Create(1000, 1000, 3));
        ASSERT_NE(big.h, 0u);
        buf32GetVMDataExt(&during, &u2);
    }
    buf32GetVMDataExt(&after, &u2);
    EXPECT_GE(during - before, 2929);
    EXPECT_LE(during - before, 2931);
    EXPECT_EQ(after, before);
}

} // namespace
