// The demo host's walk through the buffer merge: two images with soft masks composited
// over a background and legalised for NTSC, for the host's compositing view.
#pragma once

#include <rudira/cbuf.h>

// Prints each step: the merges with where they landed, the pixels that legalisation
// changed, and a merge whose second work block cannot be allocated, with the error
// information it records. Returns the composited image, 160 x 100 pixels of 3 bytes (no
// buffer when the buffers cannot be made).
CBuf DemoCompositing();

// Writes a buffer of 3-byte pixels as a PNG picture; false for other buffers or a failed
// write.
bool SaveBufferPng(const CBuf& img, const char* pszPath);
