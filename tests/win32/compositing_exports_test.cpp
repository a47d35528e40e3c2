// The merge family through the DLL: the real buffer service's run merge behind vxMerge, and
// the error information vxMerge2Ex leaves with the common services.
#include <zevuraz/compositing.h>

#include <q32comm/q32comm.h>

#include <gtest/gtest.h>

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

} // namespace
