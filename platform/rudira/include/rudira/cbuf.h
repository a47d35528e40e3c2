// SPDX-License-Identifier: Apache-2.0
// RUDIRA.dll, the family's image-buffer class: a CBuf is one word, the handle of a
// q32Base.dll buffer (a DWORD_PTR: 32 bits in the 32-bit edition, 64 in the 64-bit one), and every
// CBuf holds one reference of that buffer. Copying a CBuf takes another reference, destroying it
// drops one, so a buffer lives as long as any copy of it.
//
// Passing a CBuf by value. The family's model is that a by-value CBuf argument is its word
// in the argument slot, holding a copy made at the call site, and that the receiving
// function destroys that copy before it returns. g++ (the Itanium C++ ABI) does otherwise
// for a class with a non-trivial copy constructor or destructor: it passes the address of a
// temporary and the caller destroys the temporary after the call. A function that takes
// "a CBuf by value" therefore declares the parameter as CBufCopy, a trivially copyable word:
// the conversion from a CBuf at the call site makes the copy, the word itself is pushed, and
// the callee takes the copy over with CBuf(CBufCopy) on entry, so the CBuf destructor runs
// inside the callee on every path, exceptions included. A caller built with another
// compiler that pushes a copied word reaches the same function unchanged.
#pragma once

#include <windows.h>

#ifdef RUDIRA_BUILD
#define RUDIRA_API __declspec(dllexport)
#else
#define RUDIRA_API __declspec(dllimport)
#endif

#ifndef __cplusplus
// C sees the argument slot's word only: a buffer handle holding one reference, which the
// receiving function drops.
typedef struct CBufCopy {
    DWORD_PTR m_hBuf;
} CBufCopy;
#else
#include <type_traits>

class CBuf;

// A CBuf in an argument slot. It owns the reference its conversion took, so it must be taken
// over exactly once, by CBuf(CBufCopy) in the receiving function; it is never kept, copied
// on, or left unclaimed.
class CBufCopy {
public:
    // Implicit, so that a call reads f(buf) as it does for a by-value CBuf.
    inline CBufCopy(const CBuf& buf);

    DWORD_PTR fnGetHandle() const { return m_hBuf; }

private:
    friend class CBuf;
    DWORD_PTR m_hBuf;
};

static_assert(sizeof(CBufCopy) == sizeof(DWORD_PTR) && std::is_trivially_copyable_v<CBufCopy>,
              "a by-value CBuf is one word in its argument slot");

// Process-wide counts of CBuf objects, for hosts and tests that check ownership.
struct CBufCounts {
    LONG nLive;      // CBuf objects and unclaimed CBufCopy words in existence
    LONG nCopies;    // copies made so far (copy constructor and CBufCopy)
    LONG nDestroyed; // CBuf destructors run so far
};

class RUDIRA_API CBuf {
public:
    // No buffer: the word is 0 and every operation fails.
    CBuf();
    // A new zero-filled buffer of w x h pixels at nBytesPerPixel bytes (3 for colour pixels
    // in COLORREF byte order, 1 for masks and grey images); no buffer when q32Base.dll
    // refuses the size.
    CBuf(int nWidth, int nHeight, int nBytesPerPixel);
    // Takes over the copy in an argument slot; counts no new copy.
    explicit CBuf(CBufCopy copy);
    CBuf(const CBuf& other);
    CBuf& operator=(const CBuf& other);
    ~CBuf();

    // The word: the q32Base.dll handle, 0 for no buffer.
    DWORD_PTR fnGetHandle() const { return m_hBuf; }

    // A copy for an argument slot: another reference, counted as a copy. CBufCopy's
    // conversion calls it.
    DWORD_PTR fnCopyForCall() const;

    // Copies the pixels of *pRect (buffer coordinates, right and bottom exclusive) to pMem,
    // rows without gaps at the buffer's bytes per pixel: exactly width x height x bytes per
    // pixel bytes. Returns 1; 0, with nothing written, when the rectangle is empty or does
    // not lie inside the buffer, a pointer is null or there is no buffer.
    int bufGetMem(const RECT* pRect, BYTE* pMem) const;

    // Draws the source rectangle of the buffer (nSrcX, nSrcY, nSrcWidth x nSrcHeight; a
    // width or height below 1 reaches to the buffer's edge) into *pDstRect of the device
    // context, stretched when the sizes differ; a null pDstRect draws it unscaled at (0, 0).
    // 3-byte pixels are red, green, blue (COLORREF order), 1-byte pixels grey. With a
    // palette, it is selected as a background palette and realized for the drawing, and the
    // previous one selected back. Returns 1 when the pixels were drawn, 0 for no device
    // context, no buffer, other bytes per pixel, a source rectangle outside the buffer, an
    // empty destination rectangle, or a drawing that fails.
    int fnShowImageBuf(HDC hDC, const RECT* pDstRect, int nSrcX, int nSrcY, HPALETTE hPalette,
                       int nSrcWidth, int nSrcHeight) const;

    static CBufCounts fnGetCounts();
    // From the next destructor on, the words of destroyed CBufs are logged, in order, until
    // logging is switched off; switching on clears the log. Off by default.
    static void fnLogDestructions(BOOL bOn);
    // Copies up to nMax logged words to pWords (may be null when nMax is 0) and returns how
    // many were logged.
    static int fnGetDestroyLog(DWORD_PTR* pWords, int nMax);

private:
    DWORD_PTR m_hBuf;
};

static_assert(sizeof(CBuf) == sizeof(DWORD_PTR), "a CBuf is one pointer-sized word");

inline CBufCopy::CBufCopy(const CBuf& buf) : m_hBuf(buf.fnCopyForCall()) {}

extern "C" {
#endif
// Writes the buffer as a BMP file (24 bits for 3-byte pixels, 8-bit grey for 1-byte ones)
// into the folder that the environment variable RUDIRA_DEBUG_DIR names, as
// buf_<handle>_<sequence>.bmp, and reports the file through OutputDebugString. Without the
// variable, or for a buffer it cannot read, it does nothing. Returns 1 when a file was
// written, else 0.
RUDIRA_API int __cdecl bmDebugShowBuf(DWORD_PTR hBuf);
#ifdef __cplusplus
}
#endif
