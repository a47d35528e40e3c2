// vxMerge2Ex's placement of the source block and mask block, and its error places.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "compositing/merge_family.h"

namespace {

using zev::Merge2ExStatus;

// A destination of w x h 3-byte pixels with an empty mask, so that merged pixels take the
// source pixel and the mask takes the source-mask byte: where each lands is then visible.
struct Scene {
    int w, h;
    std::vector<BYTE> dst, dmask;
    // The buffers are sized straight from the arguments, so both must be positive. 0xEE marks
    // pixels that nothing has written.
    Scene(int w_, int h_) : w(w_), h(h_), dst(3 * w_ * h_, 0xEE), dmask(w_ * h_, 0) {}
};

// Values rise by one and wrap after 255, so within 256 bytes each position has its own value and a
// misplaced byte is recognisable.
std::vector<BYTE> Numbered(std::size_t n, int start) {
    std::vector<BYTE> v(n);
    for (std::size_t i = 0; i < n; ++i)
        v[i] = BYTE(start + i);
    return v;
}

// This is also the row length of the block stored for the rectangle, counted in full even where it
// leaves the image: -5 to 40 gives 45.
int Width(const RECT& r) {
    return r.right - r.left;
}

int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Every destination pixel: merged inside both rectangles, untouched elsewhere.
void ExpectPlaced(const Scene& s, const std::vector<BYTE>& src, const RECT& sr,
                  const std::vector<BYTE>& mask, const RECT& mr) {
    for (int y = 0; y < s.h; ++y) {
        for (int x = 0; x < s.w; ++x) {
            // Right and bottom are exclusive, so a rectangle ending at 4 covers column 3 but not
            // column 4.
            const bool in = x >= sr.left && x < sr.right && y >= sr.top && y < sr.bottom &&
                            x >= mr.left && x < mr.right && y >= mr.top && y < mr.bottom;
            const int i = y * s.w + x;
            // Each block is indexed from its own rectangle's corner, not from the visible part. In
            // the second placement case, destination pixel (0, 0) takes source pixel 1 * 4 + 1 = 5
            // and mask byte 1 * 4 + 2 = 6. Outside the rectangles these indexes may be negative,
            // so they are used only when in is true.
            const int si = (y - sr.top) * Width(sr) + (x - sr.left);
            const int mi = (y - mr.top) * Width(mr) + (x - mr.left);
            // A failed ASSERT leaves only this helper, which must return void for it to compile;
            // the calling test goes on with its next case.
            ASSERT_EQ(s.dmask[i], in ? mask[mi] : 0) << "mask at " << x << "," << y;
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(s.dst[3 * i + k], in ? src[3 * si + k] : 0xEE)
                    << "pixel at " << x << "," << y;
        }
    }
}

TEST(Merge2Ex, PlacesBlocksByTheirRectangles) {
    struct Case {
        RECT src, mask;
    };
    const Case cases[] = {
        {{2, 1, 6, 5}, {0, 0, 4, 3}},     // the area is columns 2-3 of rows 1-2
        {{-1, -1, 3, 3}, {-2, -1, 2, 2}}, // both stick out above and to the left
        {{0, 0, 4, 3}, {1, 0, 3, 9}},     // mask taller than the image
        {{3, 2, 4, 3}, {0, 0, 4, 3}},     // a single pixel
        {{-5, 0, 40, 1}, {0, 0, 4, 3}},   // a single wide row
    };
    for (const Case& c : cases) {
        Scene s(4, 3);
        // The longest source is 45 pixels, bytes 1 to 135, so it never reaches the 0xEE marker.
        // The mask bytes start at 101 and never become 0, so a merged mask byte cannot pass for an
        // untouched one.
        const auto src = Numbered(3 * Width(c.src) * Height(c.src), 1);
        const auto mask = Numbered(Width(c.mask) * Height(c.mask), 101);
        ASSERT_EQ(zev::Merge2Ex(s.dst.data(), s.dmask.data(), 4, 3, src.data(), &c.src, mask.data(),
                                &c.mask, 3, 0),
                  Merge2ExStatus::Merged);
        ExpectPlaced(s, src, c.src, mask, c.mask);
    }
}

TEST(Merge2Ex, FullRectanglesMergeTheWholeRun) {
    Scene s(4, 3), run(4, 3);
    // Both scenes start from the same partly filled masks, 0 to 220, so the comparison also covers
    // blending with existing content, which the empty masks of the placement test leave out.
    for (std::size_t i = 0; i < s.dmask.size(); ++i)
        s.dmask[i] = run.dmask[i] = BYTE(i * 20);
    const auto src = Numbered(36, 50);
    const auto mask = Numbered(12, 200);
    const RECT full = {0, 0, 4, 3};
    ASSERT_EQ(zev::Merge2Ex(s.dst.data(), s.dmask.data(), 4, 3, src.data(), &full, mask.data(),
                            &full, 3, 30),
              Merge2ExStatus::Merged);
    // The count is in pixels, 4 * 3 = 12, and the transparency must match the 30 given above.
    zev::Merge2(run.dst.data(), run.dmask.data(), src.data(), mask.data(), 3, 12, 30);
    EXPECT_EQ(s.dst, run.dst);
    EXPECT_EQ(s.dmask, run.dmask);
}

TEST(Merge2Ex, RectanglesThatDoNotMeetTouchNothing) {
    struct Case {
        const char* what;
        int w, h;
        RECT src, mask;
        Merge2ExStatus want;
    };
    // The status tells which meeting failed: first the mask rectangle with the image, then the
    // source rectangle with the area those two share. With zero width both are empty, and the
    // mask's status is the one reported. Touching edges share no pixel.
    const Case cases[] = {
        {"mask only touches the right edge",
         4,
         3,
         {0, 0, 4, 3},
         {4, 0, 8, 3},
         Merge2ExStatus::MaskMissesImage},
        {"mask above the image",
         4,
         3,
         {0, 0, 4, 3},
         {0, -3, 4, 0},
         Merge2ExStatus::MaskMissesImage},
        {"empty mask rectangle", 4, 3, {0, 0, 4, 3}, {2, 1, 2, 3}, Merge2ExStatus::MaskMissesImage},
        {"inverted mask rectangle",
         4,
         3,
         {0, 0, 4, 3},
         {3, 2, 1, 0},
         Merge2ExStatus::MaskMissesImage},
        {"source left of the image",
         4,
         3,
         {-4, 0, 0, 3},
         {0, 0, 4, 3},
         Merge2ExStatus::PixelsMissArea},
        {"source beside the mask area",
         4,
         3,
         {0, 0, 2, 3},
         {2, 0, 4, 3},
         Merge2ExStatus::PixelsMissArea},
        {"zero width", 0, 3, {0, 0, 0, 3}, {0, 0, 0, 3}, Merge2ExStatus::MaskMissesImage},
        {"negative height", 4, -1, {0, 0, 4, 3}, {0, 0, 4, 3}, Merge2ExStatus::MaskMissesImage},
    };
    for (const Case& c : cases) {
        // The buffers stay 4 x 3 even when the case passes a zero width or negative height, so the
        // call always gets real memory.
        Scene s(4, 3);
        // With a full mask and source bytes unlike 0xEE, a stray merge would change both buffers.
        const std::vector<BYTE> src(36, 1), mask(12, 255);
        EXPECT_EQ(zev::Merge2Ex(s.dst.data(), s.dmask.data(), c.w, c.h, src.data(), &c.src,
                                mask.data(), &c.mask, 3, 0),
                  c.want)
            << c.what;
        EXPECT_EQ(s.dst, Scene(4, 3).dst) << c.what;
        EXPECT_EQ(s.dmask, Scene(4, 3).dmask) << c.what;
    }
}

TEST(Merge2Ex, NullRectanglesDoNotMeet) {
    Scene s(4, 3);
    const std::vector<BYTE> src(36, 1), mask(12, 255);
    const RECT full = {0, 0, 4, 3};
    // A null rectangle is reported like one that misses: the mask's as MaskMissesImage, the
    // source's as PixelsMissArea.
    EXPECT_EQ(zev::Merge2Ex(s.dst.data(), s.dmask.data(), 4, 3, src.data(), &full, mask.data(),
                            nullptr, 3, 0),
              Merge2ExStatus::MaskMissesImage);
    EXPECT_EQ(zev::Merge2Ex(s.dst.data(), s.dmask.data(), 4, 3, src.data(), nullptr, mask.data(),
                            &full, 3, 0),
              Merge2ExStatus::PixelsMissArea);
    EXPECT_EQ(s.dmask, Scene(4, 3).dmask);
}

TEST(Merge2Ex, TransparencyIsClamped) {
    // Runs one merge and returns the pixels with the mask appended, so a single comparison covers
    // both outputs.
    auto run = [](int t, bool whole) {
        Scene s(4, 3);
        // Starting masks run from 40 to 205, neither empty nor full, so old and new pixels both
        // have weight.
        for (std::size_t i = 0; i < s.dmask.size(); ++i)
            s.dmask[i] = BYTE(40 + i * 15);
        const auto src = Numbered(36, 7);
        const auto mask = Numbered(12, 180);
        // The second rectangle leaves column 0 out of the merge, so the clamp is checked for a
        // partial area as well as for the whole image.
        const RECT full = {0, 0, 4, 3}, part = {1, 0, 4, 3};
        zev::Merge2Ex(s.dst.data(), s.dmask.data(), 4, 3, src.data(), &full, mask.data(),
                      whole ? &full : &part, 3, t);
        s.dst.insert(s.dst.end(), s.dmask.begin(), s.dmask.end());
        return s.dst;
    };
    for (bool whole : {true, false}) {
        EXPECT_EQ(run(150, whole), run(100, whole));
        EXPECT_EQ(run(-20, whole), run(0, whole));
        // The lowest int has no positive counterpart, so arithmetic on it before the clamp could
        // overflow.
        EXPECT_EQ(run(INT_MIN, whole), run(0, whole));
        // Keeps the equalities above meaningful: they would also hold if transparency were
        // ignored.
        EXPECT_NE(run(0, whole), run(100, whole));
    }
}

} // namespace
