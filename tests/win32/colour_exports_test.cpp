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

// The row entry points are the single-colour calls in order: the same colours and byte 3,
// and the same cache, which answers a repeated colour whose reduction changes nothing by
// clearing its byte 3.
TEST(ColourExports, RowsThroughTheLibraryEqualSingleCalls) {
    // 0x6BFFFF is illegal for NTSC yet no pass can change it.
    const COLORREF input[] = {RGB(255, 0, 0) | 0x11000000u, RGB(255, 255, 255) | 0x80000000u,
                              RGB(0x6B, 0xFF, 0xFF) | 0x22000000u, RGB(0, 255, 0),
                              RGB(0x6B, 0xFF, 0xFF) | 0x33000000u};
    COLORREF row[5], single[5];
    std::memcpy(row, input, sizeof row);
    std::memcpy(single, input, sizeof single);
    int changed = 0;
    for (COLORREF& c : single)
        changed += ConvertToNTSC(&c);
    EXPECT_EQ(changed, 2);
    // Reset the cache to the same colour before the row runs.
    COLORREF flush = RGB(255, 255, 0);
    ConvertToNTSC(&flush);
    EXPECT_EQ(ConvertRowToNTSC(row, 5), changed);
    EXPECT_EQ(0, std::memcmp(row, single, sizeof row));
    EXPECT_EQ(row[2], RGB(0x6B, 0xFF, 0xFF) | 0x22000000u);
    EXPECT_EQ(row[4], RGB(0x6B, 0xFF, 0xFF) | 0x33000000u);
    COLORREF again = RGB(0x6B, 0xFF, 0xFF) | 0x44000000u;
    EXPECT_EQ(ConvertToNTSC(&again), 0);
    EXPECT_EQ(again, RGB(0x6B, 0xFF, 0xFF)); // the cache answered: byte 3 cleared

    COLORREF yellow = RGB(255, 255, 0);
    EXPECT_EQ(ConvertRowToPAL(&yellow, 1), 1);
    EXPECT_EQ(yellow, RGB(149, 149, 0));
    EXPECT_EQ(ConvertRowToNTSC(nullptr, 4), 0);
    EXPECT_EQ(ConvertRowToPAL(&yellow, 0), 0);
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
