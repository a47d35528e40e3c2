// SPDX-License-Identifier: Apache-2.0
// q32Comm.dll, the family's common services: one process-wide error record, the family's
// strings, the error box, help and bitmaps fitted to the system colours.
#pragma once

#include <windows.h>

// Every function is cdecl (the caller removes the arguments), written out so that a host
// built with another default convention calls it rightly; the header compiles as C too.
#ifdef __cplusplus
extern "C" {
#endif

// Records error information; a new record replaces the old one. The text may be null.
// Returns 1, or 0 (the old record kept) when the text cannot be stored.
int __cdecl c32SetDLLErrInfo(const char* pszText, int nCode, int a, int nModule, int b, int nPlace);
// The current code, 0 when nothing is recorded. Each pointer may be null; otherwise the first
// (const char**) receives the recorded text, valid until the record changes, and the others
// (int*) the code, a, module, b and place.
int __cdecl c32GetDLLErrorInfo(void* ppszText, void* pCode, void* pA, void* pModule, void* pB,
                               void* pPlace);
void __cdecl c32ResetDLLErrInfo(void);

// Shows the current error information in a message box and returns the box's result, or 0
// when nothing is recorded. The request is eleven words: 0 the owner window, 1 the caption
// (a string, or 0 for a default), 9 the detail level (1 adds the code, module and place);
// the other words are reserved and must be 0. The words are pointer-sized (DWORD_PTR), since
// two of them carry a window and a text: 32 bits in the 32-bit edition, 64 in the 64-bit one.
int __cdecl c32ShowMb(const DWORD_PTR* pRequest);
// The request's size and the words that have a meaning.
enum {
    kC32MbRequestWords = 11,
    kC32MbWordOwner = 0,
    kC32MbWordCaption = 1,
    kC32MbWordDetail = 9,
};

// Copies the family string nId, in code page 1252, truncated to nSize bytes with the
// terminating zero. Returns non-zero on success, 0 for an unknown id or no room.
int __cdecl c32GetString(int nId, char* pszBuf, int nSize);

// Opens help for the window. pszHelpFile is "file" or "file>window"; when the file part
// names an existing file the whole request goes to the viewer: a .chm file to HTML Help
// (HtmlHelpA of hhctrl.ocx, loaded at run time; HELP_CONTEXT only, as HH_HELP_CONTEXT),
// any other file to WinHelpA. Every request is kept for q32GetLastHelpRequest.
void __cdecl q32MyWinHelp(HWND hWnd, const char* pszHelpFile, UINT uCommand, DWORD dwData);

// The bitmap resource with black, dark grey, light grey and white replaced by the button
// text, shadow, face and highlight colours, as a bitmap compatible with the screen; null when
// the resource is missing or not an uncompressed DIB. The caller deletes it.
HBITMAP __cdecl LoadSysColorBitmap(HINSTANCE hModule, UINT nResourceId);

// The whole current error record, for hosts and tests.
typedef struct C32ErrRecord {
    int nCode;
    int a;
    int nModule;
    int b;
    int nPlace;
    int bTextNull;   // the text was recorded as null
    int nTextLength; // bytes of the recorded text, without the terminating zero
} C32ErrRecord;
// Returns 1 and fills the record and (truncated, terminated) the text when an error is
// recorded; 0 and writes nothing otherwise. pszText may be null when nTextSize is 0.
int __cdecl c32GetDLLErrRecord(C32ErrRecord* pRecord, char* pszText, int nTextSize);

typedef struct Q32HelpRequest {
    HWND hWnd;
    UINT uCommand;
    DWORD dwData;
    int bHelpFileNull;
    int bOpened; // the help viewer was started
    char szHelpFile[MAX_PATH];
} Q32HelpRequest;
// The number of help requests since the last reset; fills *pRequest with the latest one when
// there is one and pRequest is not null.
int __cdecl q32GetLastHelpRequest(Q32HelpRequest* pRequest);
void __cdecl q32ResetHelpRequests(void);
#ifdef __cplusplus
}
#endif
