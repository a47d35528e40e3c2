// SPDX-License-Identifier: Apache-2.0
// The per-pixel-transparency merge of image buffers: a source image and its mask, held in
// the host's CBuf buffers, laid over a destination image and its mask.
//
// The CBuf arguments are by value in the family's sense (see <rudira/cbuf.h>): each is its
// one word (pointer-sized, a DWORD_PTR) in the argument slot, a copy made at the call site, and
// vxBufPTMerge destroys the four copies itself, in argument order, before it returns on every path.
// A call reads vxBufPTMerge(dst, dstMask, src, srcMask, x, y, t) with CBuf objects.
//
// Threads: from any thread, on buffers of the caller's own (see <zevuraz/api.h>).
#pragma once

#include <windows.h>

#include <rudira/cbuf.h>

#include <zevuraz/api.h>

#ifdef __cplusplus
extern "C" {
#endif

// Lays the source (3 bytes a pixel) with its mask (1 byte a pixel, the source's size) over
// the destination (3 bytes a pixel) and its mask (1 byte a pixel, the destination's size),
// the source's top-left pixel on column x, row y of the destination, by the over rule with
// the transparency percent nTransparency (clamped into 0..100). Only the overlap is read
// from all four buffers and written back to the destination and its mask.
// Returns 1 when merged or when the placed source does not overlap the destination (nothing
// touched). Returns 0, with nothing touched, for a buffer that cannot be queried, a mask
// whose size differs from its image's, or other bytes per pixel; and for a work block that
// cannot be allocated, recording error information 1001 / 19386 at place 4 (destination
// block), 5 (destination mask block), 6 (source block) or 7 (source mask block). Returns 0
// too when a block read or write-back fails; if only the mask's write-back fails, the
// destination image already holds the merged pixels.
ZEV_API int __cdecl vxBufPTMerge(CBufCopy dst, CBufCopy dstMask, CBufCopy src, CBufCopy srcMask,
                                 int x, int y, int nTransparency);
#ifdef __cplusplus
}
#endif
