// SPDX-License-Identifier: Apache-2.0
// Import/export of the library's functions and classes. The portable core includes the
// public headers too, natively, where nothing is imported or exported.
//
// Threads. The computational functions may be called from any number of threads at once,
// each on buffers, colours and objects of its own; each thread then gets what a one-thread
// host would get for its own sequence of calls:
//   <zevuraz/colour.h>        ConvertToNTSC, ConvertToPAL, ConvertRowToNTSC, ConvertRowToPAL
//                             (the one-colour cache belongs to the calling thread; the stored
//                             results are shared), vxColorspaceConvert;
//   <zevuraz/compositing.h>   every function (the merge family, the mask operations,
//                             vxCopyMem);
//   <zevuraz/buffer_merge.h>  vxBufPTMerge on buffers of the caller's own;
//   <zevuraz/timecode.h>      vxTimeCodeGetString, and CTimeCode's value members (the
//                             constructors, assignment, fnSetIndex with bFlash 0, fnGetIndex,
//                             fnNext, fnPrev, fnNextN, fnPrevN, the bounds, fnGetFrameRate,
//                             fnGetName) on an object of the thread's own;
//   <zevuraz/cmdline.h>       zevUrazandLineFileParsing, and CCmdLineParser on a parser of the
//                             thread's own.
// A function that fails records the process's one error information (c32GetDLLErrorInfo
// reads it): read it on the thread that failed, before another call can fail.
// Everything else stays on the host's user-interface thread: windows, dialogs, message
// boxes, the error-information functions, the host callback, the memory check, vxColorFilter
// and its notice flag, the control bars, the display and media functions, the
// single-instance guard, CTimeCode's dialog members and CEditTC. That state is process-wide
// and not locked. The library starts no thread and no timer, and runs a modal loop only in
// its message boxes and dialogs.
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
