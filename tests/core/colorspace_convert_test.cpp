/*
 * Checks a conversion whose last argument picks the direction: 2 turns byte triples into HSV
 * records, the other modes tried turn records back into bytes. One test converts five pixels
 * singly and as a row, requires identical results, and feeds that row to the reverse direction.
 * The other fills its outputs with a marker byte to show that counts below one and null pointers
 * write nothing.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "colour/colorspace_convert.h"
#include "colour/hsv.h"

namespace {

using zev::HsvPixel;

const BYTE kPixels[5 * 3] = {255, 0, 0, 200, 100, 50, 10, 200, 30, 128, 128, 128, 255, 0, 1};

TEST(ColorspaceConvert, OnePixelAndARowAgree) {
    HsvPixel single[5], row[5];
    for (int i = 0; i < 5; ++i)
        zev::ColorspaceConvert(&single[i], kPixels + 3 * i, 1, 2);
    zev::ColorspaceConvert(row, kPixels, 5, 2);
    EXPECT_EQ(0, std::memcmp(single, row, sizeof row));
    // For 200, 100, 50 the hue is 60 * (100 - 50) / 150 = 20, and the saturation 255 * 150 / 200 =
    // 191.25, cut to 191.
    EXPECT_EQ(row[1].hue, 20u);
    EXPECT_EQ(row[1].saturation, 191u);
    EXPECT_EQ(row[1].value, 200u);
    EXPECT_EQ(row[3].hue, zev::HUE_UNDEFINED);

    // Any mode but 2 converts back.
    for (int mode : {0, 1, 3, -1}) {
        BYTE one[5 * 3], many[5 * 3];
        for (int i = 0; i < 5; ++i)
            zev::ColorspaceConvert(one + 3 * i, &row[i], 1, mode);
        zev::ColorspaceConvert(many, row, 5, mode);
        EXPECT_EQ(0, std::memcmp(one, many, sizeof many)) << "mode " << mode;
        // Whole-degree hues make the trip lossy: 30 returns as 29, and the final 1 as 4.
        const BYTE expected[5 * 3] = {255, 0,   0,   200, 100, 50, 10, 200,
                                      29,  128, 128, 128, 255, 0,  4};
        EXPECT_EQ(0, std::memcmp(many, expected, sizeof many)) << "mode " << mode;
    }
}

TEST(ColorspaceConvert, NothingToConvert) {
    HsvPixel hsv[2];
    std::memset(hsv, 0x5C, sizeof hsv);
    BYTE bytes[6];
    std::memset(bytes, 0x5C, sizeof bytes);
    for (int count : {0, -1, -7}) {
        zev::ColorspaceConvert(hsv, kPixels, count, 2);
        zev::ColorspaceConvert(bytes, hsv, count, 0);
    }
    zev::ColorspaceConvert(nullptr, kPixels, 2, 2);
    zev::ColorspaceConvert(hsv, nullptr, 2, 2);
    zev::ColorspaceConvert(bytes, nullptr, 2, 0);
    for (const HsvPixel& p : hsv)
        EXPECT_EQ(p.value, 0x5C5C5C5Cu);
    for (BYTE b : bytes)
        EXPECT_EQ(b, 0x5C);
}

} // namespace
