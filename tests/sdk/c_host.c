/* A host written in C: it includes the library's and the sibling libraries' headers and calls
   their plain-name exports, bound at link time and found by GetProcAddress. It uses nothing of a C
   run-time library (output through WriteFile, its own entry point under Microsoft's tools), so the
   same file builds with MinGW-w64 gcc and with clang for Microsoft's linker without their C
   runtime. */
#include <windows.h>

#include <zevuraz/cmdline.h>
#include <zevuraz/colour.h>
#include <zevuraz/compositing.h>
#include <zevuraz/frame.h>
#include <zevuraz/media_window.h>
#include <zevuraz/messages.h>
#include <zevuraz/smpte.h>
#include <zevuraz/version.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>
#include <rudira/cbuf.h>

static int s_nFailures;
static int s_nCallbackCalls;

static void Say(const char* psz) {
    DWORD nWritten;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), psz, (DWORD)lstrlenA(psz), &nWritten, NULL);
}

static void Check(int bOk, const char* pszWhat) {
    Say(bOk ? "ok   " : "FAIL ");
    Say(pszWhat);
    Say("\n");
    if (!bOk)
        ++s_nFailures;
}

static int __cdecl OnRequest(LONG_PTR context, UINT message, WPARAM wParam, LPARAM lParam,
                             LONG_PTR* pResult) {
    (void)context;
    (void)wParam;
    (void)lParam;
    ++s_nCallbackCalls;
    *pResult = 0;
    return message == 0;
}

static int Found(const char* pszName) {
    return GetProcAddress(GetModuleHandleA("ZEVURAZ.dll"), pszName) != NULL;
}

/* The file version of a loaded module's version resource, as ZEVURAZ_MAKE_VERSION packs it;
   0 when it has none. */
static unsigned int ResourceVersion(HMODULE hModule) {
    const HRSRC hInfo =
        FindResourceA(hModule, MAKEINTRESOURCEA(VS_VERSION_INFO), (LPCSTR)RT_VERSION);
    const BYTE* p = hInfo ? (const BYTE*)LockResource(LoadResource(hModule, hInfo)) : NULL;
    const DWORD nSize = hInfo ? SizeofResource(hModule, hInfo) : 0;
    DWORD i;
    for (i = 0; p && i + sizeof(VS_FIXEDFILEINFO) <= nSize; i += 4) {
        const VS_FIXEDFILEINFO* pFixed = (const VS_FIXEDFILEINFO*)(p + i);
        if (pFixed->dwSignature == VS_FFI_SIGNATURE)
            return ZEVURAZ_MAKE_VERSION(HIWORD(pFixed->dwFileVersionMS),
                                        LOWORD(pFixed->dwFileVersionMS),
                                        HIWORD(pFixed->dwFileVersionLS));
    }
    return 0;
}

int main(void) {
    COLORREF red = RGB(255, 0, 0);
    const int bChanged = ConvertToNTSC(&red);
    Check(bChanged == 1 && red != RGB(255, 0, 0) && (red >> 24) == 0,
          "ConvertToNTSC replaces pure red");
    Check(ConvertToNTSC(&red) == 0, "the replaced colour is legal");

    COLORREF row[2] = {RGB(255, 0, 0), RGB(0, 0, 0)};
    Check(ConvertRowToNTSC(row, 2) == 1 && row[0] == red && row[1] == 0,
          "ConvertRowToNTSC replaces the same colour, and only it");

    BYTE dst[3] = {0, 0, 0}, dstMask[1] = {0};
    const BYTE src[3] = {10, 20, 30}, srcMask[1] = {255};
    Check(vxMerge2(dst, dstMask, src, srcMask, 3, 1, 0) == 1 && dst[0] == 10 && dst[1] == 20 &&
              dst[2] == 30 && dstMask[0] == 255,
          "vxMerge2 lays a covered pixel over an empty one");

    char szLine[] = "a.tga b.tga";
    char szExt[] = "TGA";
    Check(zevUrazandLineFileParsing(szLine, szExt) == 2 && lstrcmpA(szLine, "a.tga") == 0 &&
              lstrcmpA(szLine + 6, "b.tga") == 0,
          "zevUrazandLineFileParsing by its plain name splits two names");

    kvtSetCallBack(OnRequest);
    kvtRunCallBack(0, 0, 0, 0);
    kvtSetCallBack(NULL);
    Check(s_nCallbackCalls == 1, "the library calls a callback written in C");

    const HWND hMedia = vxMCIWndCreate(NULL, GetModuleHandleA(NULL), WS_POPUP, NULL);
    Check(hMedia != NULL, "vxMCIWndCreate by its plain name makes a media window");
    vxMCIWndDestroy(hMedia);
    Check(!IsWindow(hMedia), "vxMCIWndDestroy by its plain name destroys it");

    Check(Found("zevUrazandLineFileParsing") && Found("vxMCIWndCreate") && Found("vxMCIWndClose") &&
              Found("vxMCIWndDestroy") && Found("ConvertToNTSC"),
          "GetProcAddress finds the free functions by their plain names");

    Check(vxGetVersion() == ZEVURAZ_VERSION, "vxGetVersion gives the headers' version");
    Check(ResourceVersion(GetModuleHandleA("ZEVURAZ.dll")) == vxGetVersion(),
          "the loaded ZEVURAZ.dll's version resource says the same");

    /* The sibling libraries by their own import libraries: error information that the
       library records through q32Comm, read back by the host. */
    char szText[64];
    C32ErrRecord record;
    c32ResetDLLErrInfo();
    vxSetDLLErrInfo("c host", 1234, 2, 77, 2, 5);
    Check(c32GetDLLErrRecord(&record, szText, (int)sizeof szText) == 1 && record.nCode == 1234 &&
              record.nModule == 77 && record.nPlace == 5 && lstrcmpA(szText, "c host") == 0,
          "q32Comm gives the error information that the library recorded");
    c32ResetDLLErrInfo();
    Check(c32GetDLLErrRecord(&record, NULL, 0) == 0, "and none after its reset");

    const int nLive = buf32LiveCount();
    const DWORD_PTR hBuf = buf32Create(2, 2, 3);
    Check(hBuf != 0 && buf32LiveCount() == nLive + 1, "q32Base makes an image buffer");
    Check(bmDebugShowBuf(hBuf) == 0, "RUDIRA's plain export writes no file without its folder");
    Check(buf32Free(hBuf) == 1 && buf32LiveCount() == nLive, "and q32Base frees it");

    ZEV_SMPTE_TIME tc;
    char szTimeCode[16];
    Check(vxSmpteFromFrame(17982, 30000, 1001, ZEV_SMPTE_DROPFRAME, &tc) == 1 && tc.minutes == 10 &&
              vxSmpteFormat(&tc, ZEV_SMPTE_DROPFRAME, szTimeCode, sizeof szTimeCode) == 11 &&
              lstrcmpA(szTimeCode, "00:10:00;00") == 0,
          "vxSmpteFromFrame and vxSmpteFormat give frame 17982 its drop-frame label");
    Check(vxSmpteParse("00:01:00;00", 30000, 1001, ZEV_SMPTE_DROPFRAME, &tc) == 0 &&
              tc.minutes == 10,
          "vxSmpteParse refuses a label that drop frame skips, and leaves the time as it was");

    Say(s_nFailures ? "c host: FAILED\n" : "c host: all checks passed\n");
    return s_nFailures;
}

#ifdef _MSC_VER
/* No C runtime to call main under Microsoft's linker: the entry point is ours. */
void __cdecl mainCRTStartup(void) {
    ExitProcess((UINT)main());
}
#endif
