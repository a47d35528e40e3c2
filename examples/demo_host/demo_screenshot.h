// PNG pictures of what the demo shows: a window as it is on the screen, or an image in
// memory, written through the system's imaging codecs.
#pragma once

#include <windows.h>

#include <vector>

// Writes the whole window (frame, menu and children included) as it is on the screen to a
// PNG file. Paints pending updates first. Returns false when the window is not there or
// the file cannot be written; then no file is left behind.
bool SaveWindowPng(HWND hWnd, const char* pszPath);

// Writes a top-down image of 3-byte (B, G, R) or 4-byte (B, G, R, unused) pixels, rows
// nStride bytes apart, to a PNG file. Returns false on bad arguments or a failed write.
bool SaveImagePng(const BYTE* pBits, int nWidth, int nHeight, int nStride, int nBytesPerPixel,
                  const char* pszPath);

// A decoded PNG file: pixels top-down as 0x00RRGGBB.
struct PngImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<DWORD> pixels;

    DWORD At(UINT x, UINT y) const { return pixels[size_t(y) * width + x]; }
};

// Reads a PNG file back; false if it is missing or not a PNG image.
bool ReadPng(const char* pszPath, PngImage* pImage);

// The number of different colours in an image.
size_t CountColours(const PngImage& image);
