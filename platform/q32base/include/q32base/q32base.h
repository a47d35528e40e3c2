// SPDX-License-Identifier: Apache-2.0
// q32Base.dll, the family's image-buffer services: the API that hosts and tests use to
// create, fill, read and free buffers, and to steer the memory limits the library asks for.
//
// A buffer is width x height pixels of 1 to 4 bytes, rows without gaps (stride
// width x bytes per pixel), behind a non-zero handle (a DWORD_PTR, pointer-sized: in the
// 64-bit edition it is above 4 GB). A handle whose buffer was freed
// stays invalid: every function given it fails without touching anything.
//
// The family's calls come first: i32Merge mode 1 lays a source run under a mask (a byte per
// pixel, 0 uncovered, 255 covered, weakened by a transparency percent) over an opaque base
// run and writes the result, without reading it first, to the output run; other modes fail.
#pragma once

#include <windows.h>

// Every function is cdecl (the caller removes the arguments), written out so that a host
// built with another default convention calls it rightly; the header compiles as C too.
#ifdef __cplusplus
extern "C" {
#endif

int __cdecl i32Merge(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask,
                     int nBytesPerPixel, int nCount, int nMode, int nTransparency);
int __cdecl buf32GetWHU(DWORD_PTR hBuf, int* pWidth, int* pHeight, int* pBytesPerPixel);
// Writes a block of width x height pixels, rows without gaps, with its top-left pixel at
// (x, y); a block that does not lie inside the buffer gives 0 and changes nothing.
int __cdecl buf32MergeMem(DWORD_PTR hBuf, int x, int y, const BYTE* pBlock, int nWidth,
                          int nHeight);
int __cdecl buf32VMData(int nZero, int* pLimit1, int* pLimit2, int nZero2, int* pFlag1,
                        int* pFlag2);
int __cdecl buf32GetVMDataExt(int* pUsage1, int* pUsage2);

// A zero-filled buffer with one reference, or 0 when the size is not 1..4 bytes per pixel
// with positive sides, exceeds 2 GB, or cannot be allocated.
DWORD_PTR __cdecl buf32Create(int nWidth, int nHeight, int nBytesPerPixel);
// A new buffer with the same size and pixels, or 0.
DWORD_PTR __cdecl buf32CreateCopy(DWORD_PTR hBuf);
// Reference counting: AddRef returns the new count, Free drops one reference and frees the
// pixels with the last; both return 0 for an invalid handle (Free returns 1 otherwise).
int __cdecl buf32AddRef(DWORD_PTR hBuf);
int __cdecl buf32Free(DWORD_PTR hBuf);
int __cdecl buf32RefCount(DWORD_PTR hBuf);
// How many buffers are alive in this process.
int __cdecl buf32LiveCount(void);
// The first row, valid until the buffer is freed; null for an invalid handle.
BYTE* __cdecl buf32GetBits(DWORD_PTR hBuf);
// Copies the block of width x height pixels at (x, y) out of the buffer, rows without gaps.
// A block that does not lie inside the buffer gives 0 and writes nothing.
int __cdecl buf32ReadMem(DWORD_PTR hBuf, int x, int y, BYTE* pBlock, int nWidth, int nHeight);
// Sets every pixel to the bytes-per-pixel bytes at pPixel.
int __cdecl buf32FillPixel(DWORD_PTR hBuf, const BYTE* pPixel);

// Memory limits, in KiB, as buf32VMData reports them. The defaults are result 1, both limits
// -1 (no limit) and both flags 1.
void __cdecl buf32SetVMData(int nResult, int nLimit1, int nLimit2, int nFlag1, int nFlag2);
// Fixed usages for buf32GetVMDataExt in place of the measured ones (usage 1: the KiB held by
// live buffers, rounded up; usage 2: 0, as nothing is paged out).
void __cdecl buf32SetVMUsage(int nUsage1, int nUsage2);
// Back to the defaults and measured usages; the call counts restart at 0.
void __cdecl buf32ResetVMData(void);
// How often buf32VMData and buf32GetVMDataExt were called; either pointer may be null.
void __cdecl buf32GetVMCallCount(int* pVMData, int* pVMDataExt);

// Test hook: the nth following allocation of buf32Create or buf32CreateCopy fails (1 is the
// next one: a buffer's pixels; then the growth of the buffer table, where a new buffer needs
// a new slot); 0 turns it off. Off by default, and costs one atomic load when off. Returns
// the count that was left: 0 when the failure has happened (or none was set).
int __cdecl buf32TestFailAllocation(int nth);
#ifdef __cplusplus
}
#endif
