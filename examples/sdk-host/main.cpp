// A small host: starts the library with a main window and a callback, and uses one export
// of each kind: a C++ class, a plain C function, a by-value CBuf, and a function found by
// name at run time as a host built with another compiler would find it.
#include <zevuraz/buffer_merge.h>
#include <zevuraz/colour.h>
#include <zevuraz/frame.h>
#include <zevuraz/timecode.h>

#include <framework/wnd.h>
#include <q32base/q32base.h>
#include <rudira/cbuf.h>

#include <cstdio>
#include <cstring>

namespace {

CWnd* g_pMainWnd = nullptr;
int g_nFailures = 0;

void Check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok)
        ++g_nFailures;
}

// The host's callback: message 0 asks for the main window.
int OnHostRequest(LONG_PTR, UINT message, WPARAM, LPARAM, LONG_PTR* pResult) {
    if (message != 0)
        return 0;
    *pResult = reinterpret_cast<LONG_PTR>(g_pMainWnd);
    return 1;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    CWnd mainWnd;
    Check(mainWnd.CreateEx(0, nullptr, "sdk host", WS_OVERLAPPEDWINDOW, 0, 0, 320, 200, nullptr,
                           nullptr) != 0,
          "main window created through the framework");
    g_pMainWnd = &mainWnd;
    kvtSetCallBack(OnHostRequest);
    Check(reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0)) == &mainWnd,
          "the library reaches the host's main window through the callback");
    Check(vxGetSafeParentHwnd(nullptr) == mainWnd.m_hWnd, "message boxes are owned by it");

    // A C++ class of the library, created by the host.
    CTimeCode tc(1, 0, 2, 11, 25.0);
    Check(tc.fnGetIndex() == 90061, "CTimeCode 1:00:02:11 at 25 frames is frame 90061");
    CString text;
    vxTimeCodeGetString(&text, 90061, 25.0, 1);
    Check(std::strcmp(text, "1:00:02:11") == 0, "vxTimeCodeGetString gives 1:00:02:11");

    // A plain C export, and the same one found by name.
    COLORREF red = RGB(255, 0, 0);
    const int changed = ConvertToNTSC(&red);
    using ConvertFn = int (*)(COLORREF*);
    HMODULE hLib = GetModuleHandleA("ZEVURAZ.dll");
    // FARPROC is cast through the generic function pointer type, as the compiler asks.
    FARPROC pfnFound = hLib ? GetProcAddress(hLib, "ConvertToNTSC") : nullptr;
    auto pfnConvert = reinterpret_cast<ConvertFn>(reinterpret_cast<void (*)()>(pfnFound));
    COLORREF red2 = RGB(255, 0, 0);
    Check(pfnConvert && pfnConvert(&red2) == changed && red2 == red,
          "ConvertToNTSC by import and by GetProcAddress agree");
    std::printf("     red for NTSC: (%d,%d,%d)\n", GetRValue(red), GetGValue(red), GetBValue(red));

    // Image buffers by value: the library destroys its copies, the host keeps its own.
    CBuf dst(4, 4, 3), dstMask(4, 4, 1), src(2, 2, 3), srcMask(2, 2, 1);
    const BYTE white[3] = {255, 255, 255}, covered = 255;
    buf32FillPixel(src.fnGetHandle(), white);
    buf32FillPixel(srcMask.fnGetHandle(), &covered);
    const CBufCounts before = CBuf::fnGetCounts();
    Check(vxBufPTMerge(dst, dstMask, src, srcMask, 1, 1, 0) == 1, "vxBufPTMerge merged");
    Check(CBuf::fnGetCounts().nLive == before.nLive, "its four CBuf copies are gone");
    const BYTE* pDst = buf32GetBits(dst.fnGetHandle());
    Check(pDst && pDst[(1 * 4 + 1) * 3] == 255 && pDst[0] == 0,
          "the source landed at (1, 1) and nowhere else");

    kvtSetCallBack(nullptr);
    mainWnd.DestroyWindow();
    std::printf("%s\n", g_nFailures ? "sdk host: FAILED" : "sdk host: all checks passed");
    return g_nFailures ? 1 : 0;
}
