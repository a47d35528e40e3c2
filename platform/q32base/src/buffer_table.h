// The process-wide table of image buffers behind 32-bit handles.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace q32base {

struct Buffer {
    int nWidth = 0;
    int nHeight = 0;
    int nBytesPerPixel = 0;
    BYTE* pBits = nullptr; // nWidth * nHeight * nBytesPerPixel bytes
    int nRefs = 0;
};

// Handle layout: low 16 bits the slot number + 1, high 16 bits the slot's generation, so a
// handle is never 0 and a freed slot's old handles are refused.
DWORD CreateBuffer(int nWidth, int nHeight, int nBytesPerPixel, const BYTE* pInit);

// Runs fn on the buffer under the table's lock; false for an invalid handle.
bool WithBuffer(DWORD hBuf, const std::function<void(Buffer&)>& fn);

// Drops one reference; false for an invalid handle.
bool ReleaseBuffer(DWORD hBuf);

int LiveBuffers();
std::uint64_t LiveBytes();

// Bounds of a block of nWidth x nHeight pixels at (x, y) inside a buffer, without overflow.
bool BlockFits(const Buffer& buf, int x, int y, int nWidth, int nHeight);

} // namespace q32base
