// Mask arithmetic and the rectangle copy. The mask rules are checked against their
// definitions over every pair of bytes (and every triple, with a selection), on every path.
#include <gtest/gtest.h>

#include <vector>

#include "compositing/mask_ops.h"
#include "every_fast_path.h"

namespace {

using zevtest::OnEveryPath;

// Drives in-place mask routines, which overwrite their first argument, and a block copy that
// addresses pixels by image width, column and row. Small tables of worked values pin the edge
// cases, and the exhaustive loops then rebuild the operands from the loop index and compare each
// result with the rule written as plain integer arithmetic. The TEST_P cases take their path from
// the fixture's base class and run through the instantiation that follows them; the plain TEST
// cases run once. Expected values come from the index because the mask operand is gone after the
// call.
class MaskOps : public OnEveryPath {};

// Both bytes arrive by value, so the routine can overwrite m without touching the caller. The
// reference path is selected only while plain is in scope.
BYTE Multiply(BYTE m, BYTE o) {
    zevtest::UsePath plain(zev::FastPath::Reference);
    zev::Multiply2Masks(&m, &o, 1);
    return m;
}

TEST(MaskRules, MultiplyCases) {
    // The product is divided by 255 and truncated: 200 * 100 = 20000, and 20000 / 255 = 78.4 gives
    // 78.
    EXPECT_EQ(Multiply(200, 100), 78);
    EXPECT_EQ(Multiply(128, 128), 64);
    EXPECT_EQ(Multiply(255, 77), 77);
    // 254 / 255 truncates to 0, so two nonzero masks can still multiply to an empty one.
    EXPECT_EQ(Multiply(1, 254), 0);
    EXPECT_EQ(Multiply(0, 200), 0);
    EXPECT_EQ(Multiply(200, 0), 0);
    EXPECT_EQ(Multiply(255, 255), 255);
}

TEST(MaskRules, LimitCases) {
    // Each row checks both routines: the plain limit ignores the selection byte, the
    // selection form keeps the mask wherever the selection byte is 0.
    struct Case {
        BYTE mask, limit, selection;
        BYTE limited;  // by LimitMaskByAnother
        BYTE selected; // by LimitMaskByAnotherAndSelection
    };
    // A limit of 0 means no limit, so 200 by 0 stays 200, and an empty mask is never raised. The
    // fifth row is where the two routines part: selection 0 keeps 200 while the plain form gives
    // 100.
    const Case cases[] = {
        {200, 100, 1, 100, 100}, {100, 200, 1, 100, 100}, {200, 0, 1, 200, 200},
        {0, 50, 1, 0, 0},        {200, 100, 0, 100, 200}, {200, 100, 255, 100, 100},
        {255, 254, 1, 254, 254}, {7, 7, 1, 7, 7},
    };
    for (const Case& c : cases) {
        BYTE limited = c.mask, selected = c.mask;
        zev::LimitMaskByAnother(&limited, &c.limit, 1);
        zev::LimitMaskByAnotherAndSelection(&selected, &c.limit, &c.selection, 1);
        // The casts to int make a failure print numbers; a BYTE would be streamed as a character.
        EXPECT_EQ(limited, c.limited) << int(c.mask) << " by " << int(c.limit);
        EXPECT_EQ(selected, c.selected)
            << int(c.mask) << " by " << int(c.limit) << " in " << int(c.selection);
    }
}

// All 65536 pairs, at an odd start so that no run is aligned.
struct Pairs {
    std::vector<BYTE> a, b;
    // Three extra bytes let the full run of 65536 fit behind the offset. Index 51300 (0xC864)
    // holds the pair 200 and 100.
    Pairs() : a(65536 + 3), b(65536 + 3) {
        for (int i = 0; i < 65536; ++i) {
            a[i + 3] = BYTE(i >> 8);
            b[i + 3] = BYTE(i);
        }
    }
};

TEST_P(MaskOps, MultiplyEveryPair) {
    Pairs p;
    zev::Multiply2Masks(p.a.data() + 3, p.b.data() + 3, 65536);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(p.a[i + 3], (i >> 8) * (i & 255) / 255) << (i >> 8) << " x " << (i & 255);
}

TEST_P(MaskOps, LimitEveryPair) {
    Pairs p;
    zev::LimitMaskByAnother(p.a.data() + 3, p.b.data() + 3, 65536);
    for (int i = 0; i < 65536; ++i) {
        const int m = i >> 8, l = i & 255;
        // The limit wins only if both bytes are nonzero and it is the smaller; equal bytes give
        // the same answer either way.
        ASSERT_EQ(p.a[i + 3], m != 0 && l != 0 && l < m ? l : m) << m << " by " << l;
    }
}

TEST_P(MaskOps, LimitInSelectionEveryTriple) {
    std::vector<BYTE> mask(1 << 24), limit(1 << 24), selection(1 << 24);
    for (int i = 0; i < (1 << 24); ++i) {
        mask[i] = BYTE(i >> 16);
        limit[i] = BYTE(i >> 8);
        selection[i] = BYTE(i);
    }
    // Starting at byte 1 leaves out just the triple 0, 0, 0 and shortens the count by one to stay
    // inside the buffers.
    zev::LimitMaskByAnotherAndSelection(mask.data() + 1, limit.data() + 1, selection.data() + 1,
                                        (1 << 24) - 1);
    for (int i = 1; i < (1 << 24); ++i) {
        const int m = i >> 16, l = (i >> 8) & 255, s = i & 255;
        ASSERT_EQ(mask[i], s != 0 && m != 0 && l != 0 && l < m ? l : m)
            << m << " by " << l << " in " << s;
    }
    // Byte 0 lies just before the run, so a nonzero value written ahead of the start shows here.
    EXPECT_EQ(mask[0], 0);
}

TEST_P(MaskOps, CountsBelowOneChangeNothing) {
    BYTE mask[2] = {200, 200};
    const BYTE other[2] = {0, 0}, selection[2] = {1, 1};
    // The count is signed, and -1 must not turn into a huge unsigned length. Multiplying by the 0
    // in other would turn 200 into 0, so even one processed byte would be seen.
    for (int n : {0, -1}) {
        zev::Multiply2Masks(mask, other, n);
        zev::LimitMaskByAnother(mask, other + 0, n);
        zev::LimitMaskByAnotherAndSelection(mask, other, selection, n);
    }
    EXPECT_EQ(mask[0], 200);
    EXPECT_EQ(mask[1], 200);
}

ZEV_ON_EVERY_PATH(MaskOps);

TEST(CopyMem, CopiesTheRectangleRowByRow) {
    // 2 x 2 3-byte pixels from column 1, row 1 of a 4-wide source to (0, 0) of a 3-wide
    // destination: source bytes 15-20 and 27-32 land on destination bytes 0-5 and 9-14.
    std::vector<BYTE> src(4 * 3 * 3), dst(3 * 3 * 3, 0xEE);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = BYTE(i);
    // The source starts at byte (1 * 4 + 1) * 3 = 15 and moves on 12 bytes a row, the destination
    // 9.
    zev::CopyMem(src.data(), 4, 1, 1, dst.data(), 3, 0, 0, 2, 2, 3);
    for (int i = 0; i < 27; ++i) {
        const int want = i <= 5 ? 15 + i : (i >= 9 && i <= 14 ? 27 + i - 9 : 0xEE);
        EXPECT_EQ(dst[i], want) << "byte " << i;
    }
}

TEST(CopyMem, OtherPixelSizes) {
    for (int b : {1, 2, 4, 7}) {
        const int sw = 9, dw = 6, w = 4, h = 3;
        std::vector<BYTE> src(sw * 5 * b), dst(dw * 5 * b, 0xEE);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = BYTE(i * 3);
        zev::CopyMem(src.data(), sw, 5, 2, dst.data(), dw, 1, 1, w, h, b);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < dw; ++x)
                for (int k = 0; k < b; ++k) {
                    const bool in = x >= 1 && x < 1 + w && y >= 1 && y < 1 + h;
                    // The copy goes from column 5, row 2 to column 1, row 1, hence x + 4 and y +
                    // 1. With b = 1, destination byte 7 takes source byte 23, which holds 69.
                    const int want = in ? src[((y + 1) * sw + (x + 4)) * b + k] : 0xEE;
                    ASSERT_EQ(dst[(y * dw + x) * b + k], want)
                        << "b " << b << " at " << x << "," << y;
                }
    }
}

TEST(CopyMem, EmptyRectanglesCopyNothing) {
    const std::vector<BYTE> src(64, 1);
    std::vector<BYTE> dst(64, 0);
    // The first entry names the tuple type that the bare braces after it take on.
    for (auto [w, h, b] : {std::tuple{0, 2, 3}, {2, 0, 3}, {2, 2, 0}, {-1, 2, 3}, {2, 2, -3}})
        zev::CopyMem(src.data(), 4, 0, 0, dst.data(), 4, 0, 0, w, h, b);
    EXPECT_EQ(dst, std::vector<BYTE>(64, 0));
}

// A row shifted within its own image arrives whole.
TEST(CopyMem, OverlappingRowsArriveIntact) {
    std::vector<BYTE> img(2 * 8);
    for (int i = 0; i < 16; ++i)
        img[i] = BYTE(i);
    // Source and destination overlap by five bytes in each row. A forward copy byte by byte would
    // spread the first value over the whole row; bytes 7 and 15 lie outside the rectangle and keep
    // their values.
    zev::CopyMem(img.data(), 8, 0, 0, img.data(), 8, 1, 0, 6, 2, 1);
    const std::vector<BYTE> want = {0, 0, 1, 2, 3, 4, 5, 7, 8, 8, 9, 10, 11, 12, 13, 15};
    EXPECT_EQ(img, want);
}

} // namespace
