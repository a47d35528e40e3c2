// SPDX-License-Identifier: Apache-2.0
// Win32 value types that the portable core shares with the library's interface.
// On Windows they are the system's own; elsewhere layout-identical stand-ins, so the
// core builds and is tested on any platform.
#pragma once

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using LONG = std::int32_t;
using BOOL = int;
using COLORREF = DWORD;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif
#endif

#ifdef __cplusplus
static_assert(sizeof(COLORREF) == 4, "COLORREF is one 32-bit word");
static_assert(sizeof(RECT) == 16, "RECT is four 32-bit values");
#endif
