// The process-wide table of image buffers behind pointer-sized handles.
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

// Handle layout: low 16 bits the slot number + 1, and the slot's generation in bits 16 to 31
// of a 32-bit handle or bits 32 to 47 of a 64-bit one, so a handle is never 0 and a freed
// slot's old handles are refused. In 64-bit builds every handle lies above 4 GB: a caller
// that cuts one to 32 bits holds generation 0, which is never handed out.
DWORD_PTR CreateBuffer(int nWidth, int nHeight, int nBytesPerPixel, const BYTE* pInit);

// Runs fn on the buffer under the table's lock; false for an invalid handle.
bool WithBuffer(DWORD_PTR hBuf, const std::function<void(Buffer&)>& fn);

// Drops one reference; false for an invalid handle.
bool ReleaseBuffer(DWORD_PTR hBuf);

// The test hook of buf32TestFailAllocation: the nth following allocation of CreateBuffer
// fails; returns the count that was left.
int FailAllocation(int nth);

int LiveBuffers();
std::uint64_t LiveBytes();

// Bounds of a block of nWidth x nHeight pixels at (x, y) inside a buffer, without overflow.
bool BlockFits(const Buffer& buf, int x, int y, int nWidth, int nHeight);

} // namespace q32base
