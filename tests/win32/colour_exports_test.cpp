// The colour exports as a host sees them: through the DLL, with the tables built at load.
#include <gtest/gtest.h>

#include <cstring>

#include <zevuraz/colour.h>

namespace {

TEST(ColourExports, BroadcastLegalThroughTheLibrary) {
    COLORREF red = RGB(255, 0, 0) | 0x11000000u;
    EXPECT_EQ(ConvertToNTSC(&red), 1);
    EXPECT_EQ(red, RGB(181, 0, 0));
    COLORREF yellow = RGB(255, 255, 0);
    EXPECT_EQ(ConvertToPAL(&yellow), 1);
    EXPECT_EQ(yellow, RGB(149, 149, 0));

    COLORREF white = RGB(255, 255, 255) | 0x80000000u;
    EXPECT_EQ(ConvertToNTSC(&white), 0);
    EXPECT_EQ(ConvertToPAL(&white), 0);
    EXPECT_EQ(white, RGB(255, 255, 255) | 0x80000000u);

    EXPECT_EQ(ConvertToNTSC(nullptr), 0);
    EXPECT_EQ(ConvertToPAL(nullptr), 0);
}

TEST(ColourExports, ColorspaceConvertThroughTheLibrary) {
    const BYTE pixels[] = {200, 100, 50, 0, 0, 255};
    DWORD hsv[6] = {};
    vxColorspaceConvert(hsv, pixels, 2, VX_COLORSPACE_RGB_TO_HSV);
    const DWORD expected[6] = {20, 191, 200, 240, 255, 255};
    EXPECT_EQ(0, std::memcmp(hsv, expected, sizeof hsv));

    BYTE back[6] = {};
    vxColorspaceConvert(back, hsv, 2, 0);
    EXPECT_EQ(0, std::memcmp(back, pixels, sizeof back));
}

} // namespace
