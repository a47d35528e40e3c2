// What the library calls in q32Base.dll, the family's image-buffer services.
#pragma once

#include <windows.h>

extern "C" {
// Base, source and mask are const, so merged bytes can come back only through pOut.
int i32Merge(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask, int nBytesPerPixel,
             int nCount, int nMode, int nTransparency);
// The buffer is named by a DWORD handle; its measures come back through the pointers.
int buf32GetWHU(DWORD hBuf, int* pWidth, int* pHeight, int* pBytesPerPixel);
int buf32MergeMem(DWORD hBuf, int x, int y, const BYTE* pBlock, int nWidth, int nHeight);
int buf32VMData(int nZero, int* pLimit1, int* pLimit2, int nZero2, int* pFlag1, int* pFlag2);
int buf32GetVMDataExt(int* pUsage1, int* pUsage2);
}
