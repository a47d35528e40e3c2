// PNG pictures of what the demo shows, written and read through the system's imaging
// codecs, and what a window draws of itself. demo_x_screen.h reads what the screen shows.
#pragma once

#include <windows.h>

#include <vector>

// Writes a top-down image of 3-byte (B, G, R) or 4-byte (B, G, R, unused) pixels, rows
// nStride bytes apart, to a PNG file. Returns false on bad arguments or a failed write.
bool SaveImagePng(const BYTE* pBits, int nWidth, int nHeight, int nStride, int nBytesPerPixel,
                  const char* pszPath);

// A picture: pixels top-down as 0x00RRGGBB.
struct PngImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<DWORD> pixels;

    DWORD At(UINT x, UINT y) const { return pixels[size_t(y) * width + x]; }
};

// What the whole window (frame, menu and children included) has drawn of itself, read from
// its device context after pending updates are painted: the window's own pixels, whether
// or not the screen shows them. A window that never painted gives what it holds then, so
// a check that it painted looks at the pixels themselves. False when the window is not there.
bool ReadWindowPixels(HWND hWnd, PngImage* pImage);

// Reads a PNG file back; false if it is missing or not a PNG image.
bool ReadPng(const char* pszPath, PngImage* pImage);

// The number of different colours in an image.
size_t CountColours(const PngImage& image);
