// The merge family through the DLL: the real buffer service's run merge behind vxMerge, and
// the error information vxMerge2Ex leaves with the common services.
#include <zevuraz/compositing.h>

#include <q32comm/q32comm.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Pixel = std::array<BYTE, 3>;

TEST(CompositingExports, HsvModesTakeTheirComponentsFromTheServicesMerge) {
    const Pixel olds[] = {{200, 100, 50}, {200, 100, 50}, {128, 128, 128}, {255, 0, 0}};
    const Pixel merged[] = {{10, 200, 30}, {128, 128, 128}, {255, 0, 0}, {0, 0, 128}};
    struct Case {
        int mode;
        Pixel expected[4];
    } const cases[] = {
        {2, {{10, 200, 29}, {200, 200, 200}, {128, 0, 0}, {0, 0, 255}}},
        {3, {{50, 200, 65}, {200, 200, 200}, {128, 128, 128}, {0, 0, 255}}},
        {4, {{200, 73, 10}, {200, 200, 200}, {128, 128, 128}, {255, 0, 0}}},
        {5, {{200, 100, 50}, {128, 64, 32}, {255, 255, 255}, {128, 0, 0}}},
    };
    // An opaque source over any base: the service's mode-1 result is the source itself.
    const std::vector<BYTE> base(12, 7);
    const std::vector<BYTE> mask(4, 255);
    for (const Case& c : cases) {
        std::vector<BYTE> dst;
        std::vector<BYTE> src;
        for (int i = 0; i < 4; ++i) {
            dst.insert(dst.end(), olds[i].begin(), olds[i].end());
            src.insert(src.end(), merged[i].begin(), merged[i].end());
        }
        std::vector<BYTE> scratchA(12 * 4, 0xCD);
        std::vector<BYTE> scratchB(12 * 4, 0xCD);
        ASSERT_EQ(vxMerge(dst.data(), base.data(), src.data(), mask.data(), 3, 4, c.mode, 0,
                          scratchA.data(), scratchB.data()),
                  1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ((Pixel{dst[3 * i], dst[3 * i + 1], dst[3 * i + 2]}), c.expected[i])
                << "mode " << c.mode << " pixel " << i;
        }
    }
}

TEST(CompositingExports, OtherModesAreTheServicesAnswer) {
    std::vector<BYTE> out(3, 0);
    const std::vector<BYTE> base = {1, 2, 3};
    const std::vector<BYTE> src = {200, 100, 50};
    const std::vector<BYTE> mask = {255};
    EXPECT_EQ(
        vxMerge(out.data(), base.data(), src.data(), mask.data(), 3, 1, 1, 0, nullptr, nullptr), 1);
    EXPECT_EQ(out, src);
    // The service knows no mode 16 (nor 11, which reaches it as 16): its 0 comes back, and a
    // failed merge in modes 2 to 5 leaves the destination alone.
    EXPECT_EQ(
        vxMerge(out.data(), base.data(), src.data(), mask.data(), 3, 1, 11, 0, nullptr, nullptr),
        0);
    std::vector<BYTE> dst = {9, 9, 9};
    std::vector<BYTE> scratch(24, 0);
    EXPECT_EQ(vxMerge(dst.data(), base.data(), src.data(), mask.data(), 99, 1, 2, 0, scratch.data(),
                      scratch.data() + 12),
              0);
    EXPECT_EQ(dst, (std::vector<BYTE>{9, 9, 9}));
}

TEST(CompositingExports, RectanglesThatDoNotMeetAreRecordedWithTheirPlace) {
    std::vector<BYTE> dst(4 * 4 * 3, 10);
    std::vector<BYTE> dstMask(4 * 4, 255);
    const std::vector<BYTE> src(4 * 4 * 3, 200);
    const std::vector<BYTE> srcMask(4 * 4, 255);
    const RECT inside = {1, 1, 3, 3};
    const RECT outside = {10, 10, 12, 12};
    struct Case {
        RECT pixels;
        RECT mask;
        int place;
    } const cases[] = {
        {inside, outside, 1}, // the mask misses the destination
        {outside, inside, 2}, // the pixels miss the mask's area
    };
    for (const Case& c : cases) {
        c32ResetDLLErrInfo();
        EXPECT_EQ(vxMerge2Ex(dst.data(), dstMask.data(), 4, 4, src.data(), &c.pixels,
                             srcMask.data(), &c.mask, 3, 0),
                  0);
        C32ErrRecord record = {};
        ASSERT_EQ(c32GetDLLErrRecord(&record, nullptr, 0), 1);
        EXPECT_EQ(record.nCode, 4026);
        EXPECT_EQ(record.a, 2);
        EXPECT_EQ(record.nModule, 19386);
        EXPECT_EQ(record.b, 2);
        EXPECT_EQ(record.nPlace, c.place);
        EXPECT_TRUE(record.bTextNull);
    }
    EXPECT_EQ(dst, std::vector<BYTE>(4 * 4 * 3, 10)) << "nothing merged";

    // A merge that takes place records nothing.
    c32ResetDLLErrInfo();
    EXPECT_EQ(vxMerge2Ex(dst.data(), dstMask.data(), 4, 4, src.data(), &inside, srcMask.data(),
                         &inside, 3, 0),
              1);
    EXPECT_EQ(c32GetDLLErrRecord(nullptr, nullptr, 0), 0);
    EXPECT_EQ(dst[(1 * 4 + 1) * 3], 200);
    EXPECT_EQ(dst[0], 10);
}

// The exports that only wrap the core, each on one known case whose result shows its arguments
// arrived in their places.
TEST(CompositingExports, RunMergesTakeTheirArgumentsInOrder) {
    std::vector<BYTE> dst(6, 64), dstMask = {128, 200};
    std::fill(dst.begin() + 3, dst.end(), 10);
    const std::vector<BYTE> src = {100, 100, 100, 250, 250, 250};
    const std::vector<BYTE> srcMask = {128, 255};
    EXPECT_EQ(vxMerge2(dst.data(), dstMask.data(), src.data(), srcMask.data(), 3, 1, 0), 1);
    EXPECT_EQ(
        vxMerge2(dst.data() + 3, dstMask.data() + 1, src.data() + 3, srcMask.data() + 1, 3, 1, 50),
        1);
    EXPECT_EQ(dst, (std::vector<BYTE>{88, 88, 88, 144, 144, 144}));
    EXPECT_EQ(dstMask, (std::vector<BYTE>{191, 227}));

    constexpr COLORREF kRed = 0x000000FF;
    std::vector<BYTE> pixel = {10, 20, 30}, cover = {255};
    const BYTE half = 128;
    EXPECT_EQ(vxMergeAlwaysRGB(pixel.data(), cover.data(), kRed, &half, 3, 1, 0), 1);
    EXPECT_EQ(pixel, (std::vector<BYTE>{132, 9, 14}));
    EXPECT_EQ(cover[0], 255);
    BYTE grey = 10, greyCover = 255;
    EXPECT_EQ(vxMergeAlwaysRGB(&grey, &greyCover, kRed, &half, 1, 1, 0), 1);
    EXPECT_EQ(grey, 132);

    const std::vector<BYTE> run = {10, 20, 30};
    std::vector<BYTE> painted(3, 0);
    const BYTE full = 255;
    EXPECT_EQ(i32MergeAlwaysRGB(painted.data(), run.data(), &full, kRed, 3, 1, 50), 1);
    EXPECT_EQ(painted, (std::vector<BYTE>{132, 10, 15}));
}

TEST(CompositingExports, CopyAndMaskOperationsTakeTheirArgumentsInOrder) {
    // 2 x 3 3-byte pixels from column 1, row 2 of a 4-wide source to column 1, row 0 of a
    // 3-wide destination (no two placement arguments alike); the heights are not read.
    std::vector<BYTE> src(4 * 5 * 3), dst(3 * 3 * 3, 0xEE);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = BYTE(i);
    vxCopyMem(src.data(), 4, -77, 1, 2, dst.data(), 3, -88, 1, 0, 2, 3, 3);
    for (int i = 0; i < 27; ++i) {
        const int row = i / 9, at = i % 9;
        const int want = at >= 3 ? 27 + 12 * row + at - 3 : 0xEE;
        EXPECT_EQ(dst[i], want) << "byte " << i;
    }

    std::vector<BYTE> mask = {200, 128, 255, 1};
    const std::vector<BYTE> other = {100, 128, 77, 254};
    vxMultiply2Masks(mask.data(), other.data(), 4);
    EXPECT_EQ(mask, (std::vector<BYTE>{78, 64, 77, 0}));

    const std::vector<BYTE> limit = {100, 200, 0, 50};
    std::vector<BYTE> limited = {200, 100, 200, 0}, selected = {200, 200, 100, 200};
    const std::vector<BYTE> selection = {1, 0, 1, 255};
    vxLimitMaskByAnother(limited.data(), limit.data(), 4);
    EXPECT_EQ(limited, (std::vector<BYTE>{100, 100, 200, 0}));
    vxLimitMaskByAnotherAndSelection(selected.data(), limit.data(), selection.data(), 4);
    EXPECT_EQ(selected, (std::vector<BYTE>{100, 200, 100, 50}));
}

} // namespace
