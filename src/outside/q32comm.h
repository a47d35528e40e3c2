// What the library calls in q32Comm.dll, the family's common services.
#pragma once

#include <windows.h>

extern "C" {
int c32SetDLLErrInfo(const char* pszText, int nCode, int a, int nModule, int b, int nPlace);
int c32GetDLLErrorInfo(void*, void*, void*, void*, void*, void*);
void c32ResetDLLErrInfo();
int c32ShowMb(const DWORD* pRequest /* 11 words */);
int c32GetString(int nId, char* pszBuf, int nSize);
void q32MyWinHelp(HWND hWnd, const char* pszHelpFile, UINT uCommand, DWORD dwData);
HBITMAP LoadSysColorBitmap(HINSTANCE hModule, UINT nResourceId);
}
