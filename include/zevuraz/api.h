// SPDX-License-Identifier: Apache-2.0
// Import/export of the library's functions and classes. The portable core includes the
// public headers too, natively, where nothing is imported or exported.
//
// Threading, for every header of the library: call the library on the host's
// user-interface thread. Its process-wide state (the host callback, the message-box
// caption, the memory-check settings, the colour conversions' caches and stored results,
// the colour-notice flag) is not locked; the library starts no thread and no timer, and
// runs a modal loop only in its message boxes and dialogs. Calls from several threads at
// once are not supported, the colour conversions included.
//
// Ownership: the host owns every buffer, colour, window and object it passes in; the
// library keeps none of them beyond the call, and frees what it allocates before it
// returns. CBuf arguments are the one exception in form, not in effect: see
// <zevuraz/buffer_merge.h>.
#pragma once

#if defined(_WIN32) && defined(ZEVURAZ_BUILD)
#define ZEV_API __declspec(dllexport)
#elif defined(_WIN32)
#define ZEV_API __declspec(dllimport)
#else
#define ZEV_API
#endif

// Every export is cdecl (the caller removes the arguments), written out so that a host
// built with another default convention cannot call it wrongly. The native core has one
// convention only.
#if !defined(_WIN32) && !defined(__cdecl)
#define __cdecl
#endif

// In C the framework's objects that free functions take are opaque: a C host passes only
// pointers it was given.
#ifndef __cplusplus
typedef struct CWnd CWnd;
typedef struct CControlBar CControlBar;
typedef struct CString CString;
#endif
