// Where a placed source meets its destination, and the sizes of the blocks that carry it.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <limits>
#include <random>

#include "compositing/buffer_placement.h"

namespace {

using zev::BlockBytes;
using zev::PlaceSource;

// The label names the table case in a failure, and the non-fatal checks let all four edges be
// reported at once.
void ExpectRect(const RECT& r, LONG l, LONG t, LONG rt, LONG b, const char* what) {
    EXPECT_EQ(r.left, l) << what;
    EXPECT_EQ(r.top, t) << what;
    EXPECT_EQ(r.right, rt) << what;
    EXPECT_EQ(r.bottom, b) << what;
}

// The expected area is in destination coordinates and sourceArea in source coordinates, both with
// exclusive right and bottom edges. A 40 by 30 source placed at (-10, -5) ends at column 30 and
// row 25 of the destination, and its first visible pixel is its own (10, 5).
TEST(PlaceSource, OverlapInBothCoordinateSystems) {
    struct Case {
        const char* what;
        int dw, dh, sw, sh, x, y;
        RECT area, sourceArea;
    } cases[] = {
        {"above and left", 100, 80, 40, 30, -10, -5, {0, 0, 30, 25}, {10, 5, 40, 30}},
        {"inside", 100, 80, 40, 30, 7, 9, {7, 9, 47, 39}, {0, 0, 40, 30}},
        {"below and right", 100, 80, 40, 30, 90, 70, {90, 70, 100, 80}, {0, 0, 10, 10}},
        {"source covers destination", 10, 8, 40, 30, -3, -4, {0, 0, 10, 8}, {3, 4, 13, 12}},
        {"one pixel column", 100, 80, 40, 30, 99, 0, {99, 0, 100, 30}, {0, 0, 1, 30}},
        {"one pixel row", 100, 80, 40, 30, 0, -29, {0, 0, 40, 1}, {0, 29, 40, 30}},
        // The placed source's right edge lies past INT_MAX; it must not wrap.
        {"huge destination",
         INT_MAX,
         4,
         40,
         2,
         INT_MAX - 10,
         1,
         {INT_MAX - 10, 1, INT_MAX, 3},
         {0, 0, 10, 2}},
        {"source from far left",
         5,
         5,
         INT_MAX,
         5,
         INT_MIN + 2,
         0,
         {0, 0, 1, 5},
         {INT_MAX - 1, 0, INT_MAX, 5}},
    };
    for (const Case& c : cases) {
        const auto p = PlaceSource(c.dw, c.dh, c.sw, c.sh, c.x, c.y);
        // A fatal check, since the lines below dereference the result.
        ASSERT_TRUE(p.has_value()) << c.what;
        ExpectRect(p->area, c.area.left, c.area.top, c.area.right, c.area.bottom, c.what);
        ExpectRect(p->sourceArea, c.sourceArea.left, c.sourceArea.top, c.sourceArea.right,
                   c.sourceArea.bottom, c.what);
        EXPECT_EQ(p->nWidth, c.area.right - c.area.left) << c.what;
        EXPECT_EQ(p->nHeight, c.area.bottom - c.area.top) << c.what;
    }
}

// Edges are exclusive, so touching is not overlapping: at x = 100 the source starts one past the
// last column, 99, and at x = -40 its columns run from -40 to -1. A zero or negative side counts
// as empty.
TEST(PlaceSource, NoSharedPixel) {
    struct Case {
        const char* what;
        int dw, dh, sw, sh, x, y;
    } cases[] = {
        {"touches the right edge", 100, 80, 40, 30, 100, 0},
        {"touches the left edge", 100, 80, 40, 30, -40, 0},
        {"touches the bottom edge", 100, 80, 40, 30, 0, 80},
        {"touches the top edge", 100, 80, 40, 30, 0, -30},
        {"far away", 100, 80, 40, 30, INT_MAX, INT_MIN},
        {"empty destination", 0, 80, 40, 30, 0, 0},
        {"empty source", 100, 80, 40, -1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(PlaceSource(c.dw, c.dh, c.sw, c.sh, c.x, c.y).has_value()) << c.what;
    }
}

// Against membership pixel by pixel, over small scenes placed everywhere around.
TEST(PlaceSource, AgreesWithPixelMembership) {
    std::mt19937 rng(4301);
    // Offsets reach further than the longest side, 9, so the scenes include sources lying wholly
    // outside on each side as well as overlapping ones.
    std::uniform_int_distribution<int> side(1, 9), offset(-12, 12);
    for (int n = 0; n < 2000; ++n) {
        const int dw = side(rng), dh = side(rng), sw = side(rng), sh = side(rng);
        const int x = offset(rng), y = offset(rng);
        const auto p = PlaceSource(dw, dh, sw, sh, x, y);
        int shared = 0;
        for (int py = 0; py < dh; ++py) {
            for (int px = 0; px < dw; ++px) {
                // Subtracting the placement turns a destination pixel into a source pixel: column
                // 2 with x = -3 is source column 5.
                const int sx = px - x, sy = py - y;
                const bool inSource = sx >= 0 && sx < sw && sy >= 0 && sy < sh;
                shared += inSource;
                // Shared pixels are still counted without a placement, so that an overlap reported
                // as none fails after the loops.
                if (!p) {
                    continue;
                }
                const bool inArea = px >= p->area.left && px < p->area.right && py >= p->area.top &&
                                    py < p->area.bottom;
                ASSERT_EQ(inArea, inSource) << "case " << n << " at " << px << "," << py;
                if (inArea) {
                    // Equal steps into both rectangles must reach the same source pixel, which
                    // ties their origins together.
                    ASSERT_EQ(p->sourceArea.left + (px - p->area.left), sx) << "case " << n;
                    ASSERT_EQ(p->sourceArea.top + (py - p->area.top), sy) << "case " << n;
                }
            }
        }
        ASSERT_EQ(p.has_value(), shared > 0) << "case " << n;
        if (p) {
            // The loops visit destination pixels only, so this count is what catches a size
            // reaching beyond them.
            ASSERT_EQ(p->nWidth * p->nHeight, shared) << "case " << n;
        }
    }
}

// An empty or negative side gives a size of zero, whereas no value at all means that the size does
// not fit in size_t.
TEST(BlockBytes, SizesWithoutWrapping) {
    EXPECT_EQ(BlockBytes(30, 25, 3), std::optional<std::size_t>(2250));
    EXPECT_EQ(BlockBytes(30, 25, 1), std::optional<std::size_t>(750));
    EXPECT_EQ(BlockBytes(0, 25, 3), std::optional<std::size_t>(0));
    EXPECT_EQ(BlockBytes(-5, 25, 3), std::optional<std::size_t>(0));
    // 3 x 37838 x 37838 is 4,295,098,932: one block past 4 GB.
    const std::uint64_t big = 3ull * 37838 * 37838;
    // The leading 3ull makes the whole product 64-bit unsigned, where even this largest case fits.
    const std::uint64_t largest = 3ull * INT_MAX * INT_MAX;
    if constexpr (sizeof(std::size_t) == 4) {
        EXPECT_EQ(BlockBytes(37838, 37838, 1), std::optional<std::size_t>(37838u * 37838u));
        EXPECT_FALSE(BlockBytes(37838, 37838, 3).has_value());
        // Wrapped to 32 bits this size would be exactly 0 and pass for an empty block; the INT_MAX
        // case below would wrap to 3.
        EXPECT_FALSE(BlockBytes(65536, 65536, 1).has_value());
        EXPECT_FALSE(BlockBytes(INT_MAX, INT_MAX, 3).has_value());
    } else {
        EXPECT_EQ(BlockBytes(37838, 37838, 3), std::optional<std::size_t>(big));
        EXPECT_EQ(BlockBytes(INT_MAX, INT_MAX, 3), std::optional<std::size_t>(largest));
    }
    // Holds on either width, and confirms that the refused 37838 case really exceeds 32 bits.
    EXPECT_LT(std::uint64_t(std::numeric_limits<std::uint32_t>::max()), big);
}

} // namespace
