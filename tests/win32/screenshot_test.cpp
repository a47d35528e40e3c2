// The demo's PNG pictures: a real window read back pixel for pixel from itself and from the
// X server's screen, an image in memory with padded rows, and refusals that leave no file.
#include "demo_screenshot.h"
#include "demo_x_screen.h"

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// In both colours red, green and blue differ, so an exchange of channels changes the value that is
// compared.
constexpr COLORREF kLeft = RGB(200, 30, 10);
constexpr COLORREF kRight = RGB(20, 40, 220);

// COLORREF keeps red in the low byte, PngImage in the high one of its three. kLeft, 0x0A1EC8 as a
// COLORREF, becomes 0xC81E0A.
DWORD AsRgb(COLORREF c) {
    return DWORD(GetRValue(c)) << 16 | DWORD(GetGValue(c)) << 8 | GetBValue(c);
}

// Draws from WM_PAINT alone, so the window can produce its picture again whenever it is asked to.
LRESULT CALLBACK TwoColourProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        const handles::unique_paint paint(hWnd);
        const HDC dc = paint.get();
        RECT rc;
        GetClientRect(hWnd, &rc);
        RECT left = rc, right = rc;
        // Both halves share one edge, so an odd width leaves no gap: 299 splits into 0 to 149 and
        // 149 to 299.
        left.right = right.left = rc.right / 2;
        const handles::unique_hbrush a(CreateSolidBrush(kLeft)), b(CreateSolidBrush(kRight));
        FillRect(dc, &left, a.get());
        FillRect(dc, &right, b.get());
        return 0;
    }
    return DefWindowProcA(hWnd, msg, wParam, lParam);
}

std::string TempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

TEST(Screenshot, WindowIsReadFromItselfAndFromTheScreen) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = TwoColourProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZevTwoColour";
    RegisterClassA(&wc);
    HWND hWnd =
        CreateWindowExA(0, wc.lpszClassName, "two colours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30,
                        30, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hWnd, nullptr);
    // Has the window painted at once, before its pixels are read.
    UpdateWindow(hWnd);
    RECT wr, cr;
    GetWindowRect(hWnd, &wr);
    GetClientRect(hWnd, &cr);
    POINT origin = {0, 0};
    ClientToScreen(hWnd, &origin);
    // The client area sits inside the frame: its halves keep their colours, not swapped.
    const UINT cx = UINT(origin.x - wr.left), cy = UINT(origin.y - wr.top);
    // Used for every picture of the window, wherever it was read. The samples lie 5 pixels inside
    // opposite corners of the client area, clear of its border and of the middle.
    const auto expectTwoColours = [&](const PngImage& image) {
        EXPECT_EQ(image.width, UINT(wr.right - wr.left));
        EXPECT_EQ(image.height, UINT(wr.bottom - wr.top));
        EXPECT_EQ(image.At(cx + 5, cy + 5), AsRgb(kLeft));
        EXPECT_EQ(image.At(cx + UINT(cr.right) - 5, cy + UINT(cr.bottom) - 5), AsRgb(kRight));
        EXPECT_GE(CountColours(image), 3u); // both halves and the frame
    };

    PngImage own;
    ASSERT_TRUE(ReadWindowPixels(hWnd, &own));
    expectTwoColours(own);
    // The server shows a window with some delay, so the test waits up to 5 seconds for all its
    // pixels before the screen is saved.
    EXPECT_GE(WaitUntilOnScreen(hWnd, 1.0, 5000), 1.0);
    const std::string path = TempPath("zev_window.png");
    ASSERT_TRUE(SaveScreenPng(hWnd, path.c_str()));
    PngImage png;
    ASSERT_TRUE(ReadPng(path.c_str(), &png));
    expectTwoColours(png);
    DeleteFileA(path.c_str());

    // Covered by another window, it still draws itself, and the screen shows the other.
    HWND hCover = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE | SS_BLACKRECT,
                                  wr.left, wr.top, wr.right - wr.left, wr.bottom - wr.top, nullptr,
                                  nullptr, wc.hInstance, nullptr);
    ASSERT_NE(hCover, nullptr);
    // The cover must be on the screen completely before the share of the window beneath it means
    // anything.
    ASSERT_GE(WaitUntilOnScreen(hCover, 1.0, 5000), 1.0);
    ASSERT_TRUE(ReadWindowPixels(hWnd, &own));
    expectTwoColours(own);
    // Not exactly 0 is asked for, since some pixels of the two windows may happen to agree.
    EXPECT_LT(ShareOnScreen(hWnd), 0.1);
    DestroyWindow(hCover);
    DestroyWindow(hWnd);
}

TEST(Screenshot, ImageRowsComeBackExactly) {
    // 3 x 2 pixels of 3 bytes in rows of 12 bytes: the padding must not leak into the image.
    const BYTE rows[2][12] = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 0xEE, 0xEE, 0xEE},
                              {10, 20, 30, 40, 50, 60, 70, 80, 90, 0xEE, 0xEE, 0xEE}};
    const std::string path = TempPath("zev_image.png");
    // The arguments after the bits are width, height, bytes per row and bytes per pixel.
    ASSERT_TRUE(SaveImagePng(&rows[0][0], 3, 2, 12, 3, path.c_str()));
    PngImage png;
    ASSERT_TRUE(ReadPng(path.c_str(), &png));
    ASSERT_EQ(png.width, 3u);
    ASSERT_EQ(png.height, 2u);
    // The first byte of a pixel is blue: 1, 2, 3 reads back as 0x030201.
    EXPECT_EQ(png.At(0, 0), 0x030201u);
    EXPECT_EQ(png.At(2, 0), 0x090807u);
    // Row 1 starts at byte 12, not 9: pixel 1 there is 40, 50, 60, which is 0x3C3228.
    EXPECT_EQ(png.At(1, 1), 0x3C3228u);
    // Six pixels, all different; a padding byte taken for colour would spoil the values.
    EXPECT_EQ(CountColours(png), 6u);

    // Four-byte pixels skip their fourth byte.
    const BYTE quads[] = {1, 2, 3, 99, 4, 5, 6, 99};
    // Writes to the same path again, so an existing file has to be replaced.
    ASSERT_TRUE(SaveImagePng(quads, 2, 1, 8, 4, path.c_str()));
    ASSERT_TRUE(ReadPng(path.c_str(), &png));
    EXPECT_EQ(png.At(1, 0), 0x060504u);
    DeleteFileA(path.c_str());
}

TEST(Screenshot, RefusalsWriteNothing) {
    const BYTE px[16] = {};
    const std::string path = TempPath("zev_refused.png");
    // A file left by an earlier run would look like one written by a refused call.
    DeleteFileA(path.c_str());
    struct Case {
        const BYTE* bits;
        int w, h, stride, bpp;
    };
    // In order: no bits, width 0, a negative height, a row of 5 bytes where 2 pixels of 3 need 6,
    // an unsupported pixel size and a negative stride.
    const Case cases[] = {
        {nullptr, 1, 1, 4, 3}, {px, 0, 1, 4, 3}, {px, 1, -1, 4, 3},
        {px, 2, 1, 5, 3},      {px, 1, 1, 4, 2}, {px, 1, 1, -4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << "x" << c.h << " stride " << c.stride << " bpp " << c.bpp);
        EXPECT_FALSE(SaveImagePng(c.bits, c.w, c.h, c.stride, c.bpp, path.c_str()));
        EXPECT_FALSE(FileExists(path));
    }
    PngImage image;
    EXPECT_FALSE(ReadWindowPixels(nullptr, &image));
    EXPECT_FALSE(SaveScreenPng(nullptr, path.c_str()));
    EXPECT_FALSE(FileExists(path));
    EXPECT_FALSE(ReadScreen(RECT{-50, 10, 20, 30}, &image)); // not wholly on the screen
    // Lies on the screen but has no width.
    EXPECT_FALSE(ReadScreen(RECT{10, 10, 10, 30}, &image));
    // A folder that does not exist: the encoder fails, the call says so.
    EXPECT_FALSE(SaveImagePng(px, 1, 1, 4, 3, "Z:\\no\\such\\folder\\x.png"));
}

TEST(Screenshot, ReadRefusesWhatIsNotAPng) {
    const std::string path = TempPath("zev_not_png.png");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The name ends in .png, so the refusal has to come from the content.
    std::fputs("not an image at all", f);
    std::fclose(f);
    PngImage png;
    EXPECT_FALSE(ReadPng(path.c_str(), &png));
    EXPECT_FALSE(ReadPng(TempPath("zev_missing.png").c_str(), &png));
    DeleteFileA(path.c_str());
}

} // namespace
