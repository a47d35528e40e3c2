// The over rule, the solid-colour merges and the paint rule on fixed cases, on every
// kernel path. Runs are long enough to pass through the SIMD blocks and their ragged ends.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "compositing/merge_family.h"
#include "every_fast_path.h"

namespace {

using zevtest::OnEveryPath;

struct OverCase {
    const char* what;
    // With a = m * (100 - t) / 100 and r = d * (255 - a) / 255, the new coverage is n = r + a and
    // the byte is (D * r + S * a) / n, each division truncating. For d 17, m 99, t 37: a = 62, r =
    // 12, n = 74, and (240 * 12 + 13 * 62) / 74 = 49.
    int d, m, t, D, S; // destination coverage, source mask, transparency, bytes
    int wantD, wantMask;
};

// Every byte of D equal and every byte of S equal.
const OverCase kOverCases[] = {
    {"empty destination takes the source and a", 0, 128, 0, 77, 200, 200, 128},
    {"empty destination at t=100 takes the source, mask stays 0", 0, 200, 100, 77, 200, 200, 0},
    {"half over half", 128, 128, 0, 64, 100, 88, 191},
    {"full mask at t=50", 200, 255, 50, 10, 250, 144, 227},
    {"over a fully covered destination", 255, 100, 0, 10, 250, 104, 255},
    {"m=0 keeps pixel and mask", 90, 0, 0, 33, 222, 33, 90},
    {"t=100 keeps pixel and mask", 90, 255, 100, 33, 222, 33, 90},
    {"m=255 at t=0 replaces", 90, 255, 0, 33, 222, 222, 255},
    {"d=1 m=1: r=0, n=1, the source entirely", 1, 1, 0, 33, 222, 222, 1},
    {"low coverages", 3, 2, 0, 250, 5, 127, 4},
    {"t between", 17, 99, 37, 240, 13, 49, 74},
};

// Empty fixture that gives these tests their own suite name. The TEST_P bodies run once for each
// parameter of the instantiation below the last of them.
class OverRule : public OnEveryPath {};

// Each case alone, as a uniform run of 3-byte pixels.
TEST_P(OverRule, UniformRuns) {
    // An odd count leaves a remainder after SIMD blocks of any even number of pixels: 71 is two
    // blocks of 32 and 7 over.
    constexpr int kN = 71;
    for (const OverCase& c : kOverCases) {
        std::vector<BYTE> dst(3 * kN, BYTE(c.D)), src(3 * kN, BYTE(c.S));
        std::vector<BYTE> dmask(kN, BYTE(c.d)), smask(kN, BYTE(c.m));
        EXPECT_EQ(zev::Merge2(dst.data(), dmask.data(), src.data(), smask.data(), 3, kN, c.t), 1);
        for (int i = 0; i < kN; ++i) {
            ASSERT_EQ(dmask[i], c.wantMask) << c.what << ", pixel " << i;
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(dst[3 * i + k], c.wantD) << c.what << ", pixel " << i << " byte " << k;
        }
    }
}

// The cases of one t side by side in one run, so that kept, copied and blended pixels
// share blocks.
TEST_P(OverRule, MixedRuns) {
    // Each t listed here must occur in kOverCases, because the size of the filtered list is used
    // as a divisor below. A case with a new t is covered here only once its t is added.
    for (int t : {0, 50, 100, 37}) {
        std::vector<const OverCase*> cases;
        for (const OverCase& c : kOverCases)
            if (c.t == t)
                cases.push_back(&c);
        const int n = 97;
        // The table gives values for single bytes, so the same expectations hold for every pixel
        // size.
        for (int b : {1, 3, 4}) {
            std::vector<BYTE> dst(b * n), src(b * n), dmask(n), smask(n);
            for (int i = 0; i < n; ++i) {
                const OverCase& c = *cases[(i * 7) % cases.size()];
                dmask[i] = BYTE(c.d);
                smask[i] = BYTE(c.m);
                for (int k = 0; k < b; ++k) {
                    dst[b * i + k] = BYTE(c.D);
                    src[b * i + k] = BYTE(c.S);
                }
            }
            zev::Merge2(dst.data(), dmask.data(), src.data(), smask.data(), b, n, t);
            for (int i = 0; i < n; ++i) {
                // Must pick the case by the same index expression as the filling loop, or the
                // expectations belong to other pixels.
                const OverCase& c = *cases[(i * 7) % cases.size()];
                ASSERT_EQ(dmask[i], c.wantMask) << c.what << ", b " << b << " pixel " << i;
                for (int k = 0; k < b; ++k)
                    ASSERT_EQ(dst[b * i + k], c.wantD) << c.what << ", b " << b << " pixel " << i;
            }
        }
    }
}

// Bytes of a pixel are independent: distinct bytes, each following the rule.
TEST_P(OverRule, BytesOfAPixelAreIndependent) {
    constexpr int kN = 40;
    std::vector<BYTE> dst(5 * kN), src(5 * kN), dmask(kN, 128), smask(kN, 128);
    for (int i = 0; i < 5 * kN; ++i) {
        // Wraps past 255, which is harmless as the expected value is computed from the stored
        // bytes.
        dst[i] = BYTE(i * 3);
        src[i] = BYTE(255 - i);
    }
    // Merge2 writes into dst, so the expected values need the bytes from before the call.
    const std::vector<BYTE> before = dst;
    zev::Merge2(dst.data(), dmask.data(), src.data(), smask.data(), 5, kN, 0);
    // Both masks are 128, so r = 128 * 127 / 255 = 63 and n = 63 + 128 = 191. Byte 100 starts as
    // 44 under a source of 155 and becomes (2772 + 19840) / 191 = 118.
    for (int i = 0; i < 5 * kN; ++i)
        ASSERT_EQ(dst[i], (before[i] * 63 + src[i] * 128) / 191) << "byte " << i;
}

TEST_P(OverRule, TransparencyOutsideRangeIsClamped) {
    constexpr int kN = 50;
    std::vector<BYTE> src(3 * kN), smask(kN), dmask0(kN);
    for (int i = 0; i < kN; ++i) {
        smask[i] = BYTE(i * 5);
        dmask0[i] = BYTE(255 - i * 3);
    }
    for (int i = 0; i < 3 * kN; ++i)
        src[i] = BYTE(i * 11);
    // Each run starts from a fresh copy of the destination mask, since the merge changes it, and
    // returns pixels and mask joined so that one comparison covers both.
    auto run = [&](int t) {
        std::vector<BYTE> dst(3 * kN, 40), dmask = dmask0;
        zev::Merge2(dst.data(), dmask.data(), src.data(), smask.data(), 3, kN, t);
        dst.insert(dst.end(), dmask.begin(), dmask.end());
        return dst;
    };
    EXPECT_EQ(run(150), run(100));
    EXPECT_EQ(run(-20), run(0));
    // Large enough that multiplying it by a mask byte before clamping would overflow a 32-bit int.
    EXPECT_EQ(run(1 << 30), run(100));
    // Guards the equalities above, which would also hold if t had no effect at all.
    EXPECT_NE(run(0), run(100));
}

TEST_P(OverRule, NothingToDoChangesNothing) {
    // A full source mask at t = 0 would replace any pixel that was touched, so a stray write shows
    // in the final comparison.
    std::vector<BYTE> dst(12, 9), dmask(4, 50), src(12, 200), smask(4, 255);
    // Empty and negative counts and pixel sizes all have to report 1 and return before touching a
    // byte; the buffers hold only four 3-byte pixels.
    for (auto [b, n] : {std::pair{3, 0}, {3, -5}, {0, 4}, {-1, 4}}) {
        EXPECT_EQ(zev::Merge2(dst.data(), dmask.data(), src.data(), smask.data(), b, n, 0), 1);
        EXPECT_EQ(zev::MergeAlwaysRGB(dst.data(), dmask.data(), 0xFFFFFF, smask.data(), b, n, 0),
                  1);
        EXPECT_EQ(zev::PaintAlwaysRGB(dst.data(), src.data(), smask.data(), 0xFFFFFF, b, n, 0), 1);
    }
    EXPECT_EQ(zev::Merge2Rect(dst.data(), dmask.data(), src.data(), smask.data(), 0, 3, 12, 4, 12,
                              4, 3, 0),
              1);
    EXPECT_EQ(zev::Merge2Rect(dst.data(), dmask.data(), src.data(), smask.data(), 4, 0, 12, 4, 12,
                              4, 3, 0),
              1);
    EXPECT_EQ(dst, std::vector<BYTE>(12, 9));
    EXPECT_EQ(dmask, std::vector<BYTE>(4, 50));
}

// Merge2Rect: each pointer moves by its own stride; bytes between the rows stay.
TEST_P(OverRule, RectRowsFollowTheirStrides) {
    const int cols = 37, rows = 3, b = 3;
    // The four strides leave gaps of 3, 4, 1 and 2 pixels after the 37 columns, so a swapped
    // stride shifts the later rows and fails.
    const int ds = 40 * b, dms = 41, ss = 38 * b, sms = 39;
    std::vector<BYTE> dst(ds * rows, 7), dmask(dms * rows, 0), src(ss * rows), smask(sms * rows);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = BYTE(i);
    // Wraps to 0 at i = 85, which is column 7 of the last row. That pixel must still take the
    // source, because an empty destination does so even under a zero mask.
    for (std::size_t i = 0; i < smask.size(); ++i)
        smask[i] = BYTE(i * 3 + 1);
    zev::Merge2Rect(dst.data(), dmask.data(), src.data(), smask.data(), cols, rows, ds, dms, ss,
                    sms, b, 0);
    for (int y = 0; y < rows; ++y) {
        // Runs three pixels past the merged columns to cover the gap in dst. The source rows are
        // shorter than that, so they are read only where x lies inside.
        for (int x = 0; x < 40; ++x) {
            // d = 0 everywhere: merged pixels take the source and the mask takes m.
            const bool in = x < cols;
            ASSERT_EQ(dmask[y * dms + x], in ? smask[y * sms + x] : 0) << x << "," << y;
            for (int k = 0; k < b; ++k)
                ASSERT_EQ(dst[y * ds + x * b + k], in ? src[y * ss + x * b + k] : 7)
                    << x << "," << y;
        }
    }
}

ZEV_ON_EVERY_PATH(OverRule);

class SolidColour : public OnEveryPath {};

// A COLORREF keeps red in its lowest byte, and that byte goes to the first byte of a 3-byte pixel.
constexpr COLORREF kRed = 0x000000FF;

TEST_P(SolidColour, MergeAlwaysRGB) {
    constexpr int kN = 70;
    std::vector<BYTE> dst(3 * kN), dmask(kN, 255), smask(kN, 128);
    for (int i = 0; i < kN; ++i) {
        dst[3 * i] = 10;
        dst[3 * i + 1] = 20;
        dst[3 * i + 2] = 30;
    }
    // The top byte of the colour must have no influence on the result.
    EXPECT_EQ(
        zev::MergeAlwaysRGB(dst.data(), dmask.data(), kRed | 0xAB000000, smask.data(), 3, kN, 0),
        1);
    for (int i = 0; i < kN; ++i) {
        // Full coverage under a mask of 128 gives r = 127 and n = 255: (10 * 127 + 255 * 128) /
        // 255 = 132, while the colour's zero bytes leave 20 * 127 / 255 = 9 and 30 * 127 / 255 =
        // 14.
        ASSERT_EQ(dst[3 * i], 132);
        ASSERT_EQ(dst[3 * i + 1], 9);
        ASSERT_EQ(dst[3 * i + 2], 14);
        ASSERT_EQ(dmask[i], 255);
    }
}

TEST_P(SolidColour, MergeAlwaysRGBOtherSizesAreOneBytePixels) {
    constexpr int kN = 70;
    for (int b : {1, 2, 4}) {
        // Four bytes per pixel are allocated for every b, so a write beyond the first kN bytes
        // would be seen.
        std::vector<BYTE> dst(4 * kN, 10), dmask(kN, 255), smask(kN, 128);
        // Only the low byte, 0xFF, is used; the other bytes are nonzero so that using one of them
        // would change the result.
        zev::MergeAlwaysRGB(dst.data(), dmask.data(), 0x00112233 | kRed, smask.data(), b, kN, 0);
        for (int i = 0; i < 4 * kN; ++i)
            ASSERT_EQ(dst[i], i < kN ? 132 : 10) << "b " << b << " byte " << i;
    }
}

// Where the destination is empty the colour is stored unblended and the mask takes m. This
// includes pixel 0, whose source mask is 0. Three different colour bytes also pin their order.
TEST_P(SolidColour, MergeAlwaysRGBWritesTheColourWhereEmpty) {
    constexpr int kN = 45;
    std::vector<BYTE> dst(3 * kN, 1), dmask(kN, 0), smask(kN);
    for (int i = 0; i < kN; ++i)
        smask[i] = BYTE(i * 5);
    zev::MergeAlwaysRGB(dst.data(), dmask.data(), 0x00302010, smask.data(), 3, kN, 0);
    for (int i = 0; i < kN; ++i) {
        ASSERT_EQ(dst[3 * i], 0x10);
        ASSERT_EQ(dst[3 * i + 1], 0x20);
        ASSERT_EQ(dst[3 * i + 2], 0x30);
        ASSERT_EQ(dmask[i], i * 5);
    }
}

// Painting has no destination mask: each byte becomes (source * (255 - a) + colour * a) / 255. For
// m 255 and t 50, a = 127, so 10 becomes (1280 + 32385) / 255 = 132.
TEST_P(SolidColour, PaintRule) {
    struct Case {
        int m, t;
        BYTE want[3];
    };
    const Case cases[] = {
        {128, 0, {132, 9, 14}}, {255, 0, {255, 0, 0}},    {255, 50, {132, 10, 15}},
        {0, 0, {10, 20, 30}},   {200, 100, {10, 20, 30}},
    };
    constexpr int kN = 67;
    std::vector<BYTE> src(3 * kN);
    for (int i = 0; i < kN; ++i) {
        src[3 * i] = 10;
        src[3 * i + 1] = 20;
        src[3 * i + 2] = 30;
    }
    for (const Case& c : cases) {
        // The 99 is not an expected value, so even the cases that paint nothing must copy the
        // source into dst.
        std::vector<BYTE> mask(kN, BYTE(c.m)), dst(3 * kN, 99), inPlace = src;
        EXPECT_EQ(zev::PaintAlwaysRGB(dst.data(), src.data(), mask.data(), kRed, 3, kN, c.t), 1);
        // Source and destination may be the same run, and the result must equal that of separate
        // buffers.
        EXPECT_EQ(
            zev::PaintAlwaysRGB(inPlace.data(), inPlace.data(), mask.data(), kRed, 3, kN, c.t), 1);
        for (int i = 0; i < 3 * kN; ++i) {
            ASSERT_EQ(dst[i], c.want[i % 3]) << "m " << c.m << " t " << c.t << " byte " << i;
            ASSERT_EQ(inPlace[i], c.want[i % 3]) << "m " << c.m << " t " << c.t << " byte " << i;
        }
    }
}

TEST_P(SolidColour, PaintOneBytePixels) {
    constexpr int kN = 70;
    std::vector<BYTE> src(kN, 10), dst(kN, 0), mask(kN, 128);
    zev::PaintAlwaysRGB(dst.data(), src.data(), mask.data(), kRed, 1, kN, 0);
    EXPECT_EQ(dst, std::vector<BYTE>(kN, 132));
}

// Other pixel sizes: the whole run is copied, and its first count bytes painted as 1-byte
// pixels.
TEST_P(SolidColour, PaintOtherSizes) {
    constexpr int kN = 70;
    for (int b : {2, 4}) {
        // Starting dst at 0 tells the copied tail, which must read 10, from bytes never written.
        std::vector<BYTE> src(b * kN, 10), dst(b * kN, 0), mask(kN, 128);
        zev::PaintAlwaysRGB(dst.data(), src.data(), mask.data(), kRed, b, kN, 0);
        for (int i = 0; i < b * kN; ++i)
            ASSERT_EQ(dst[i], i < kN ? 132 : 10) << "b " << b << " byte " << i;
    }
}

TEST_P(SolidColour, TransparencyOutsideRangeIsClamped) {
    constexpr int kN = 64;
    std::vector<BYTE> src(3 * kN), mask(kN);
    // Covers 3 to 255 in steps of 4 without wrapping.
    for (int i = 0; i < kN; ++i)
        mask[i] = BYTE(i * 4 + 3);
    for (int i = 0; i < 3 * kN; ++i)
        src[i] = BYTE(i * 7);
    auto paint = [&](int t) {
        std::vector<BYTE> dst(3 * kN);
        zev::PaintAlwaysRGB(dst.data(), src.data(), mask.data(), 0x00804020, 3, kN, t);
        return dst;
    };
    auto over = [&](int t) {
        // This merge takes a colour instead of a source run, so src serves as the starting
        // destination.
        std::vector<BYTE> dst = src, dmask(kN, 100);
        zev::MergeAlwaysRGB(dst.data(), dmask.data(), 0x00804020, mask.data(), 3, kN, t);
        dst.insert(dst.end(), dmask.begin(), dmask.end());
        return dst;
    };
    EXPECT_EQ(paint(101), paint(100));
    // Full transparency must give the source back byte for byte, although the paint rule still
    // writes every byte of dst.
    EXPECT_EQ(paint(100), src);
    EXPECT_EQ(paint(-1), paint(0));
    EXPECT_EQ(over(250), over(100));
    EXPECT_EQ(over(-7), over(0));
}

ZEV_ON_EVERY_PATH(SolidColour);

} // namespace
