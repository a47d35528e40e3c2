// A small host application: loads the library, registers its callback, opens a main
// window and walks through what the library does for a host.
#include <zevuraz/colour.h>
#include <zevuraz/frame.h>

#include <framework/framework.h>

#include "demo_compositing.h"
#include "messages_demo.h"
#include "timecode_demo.h"
#include "timecode_dialog_demo.h"

#include <cstdio>

namespace {

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("ZEVURAZ Demo") {}
};

CDemoApp theApp;
// Null until main has created its window. It points at a local of main, so it may be used only
// while main runs, and DemoCallBack hands it to the library.
CWnd* s_pMainFrame = nullptr;

// Message 0 asks for the main window: the pointer goes out through pResult, and the result 1 marks
// the message as answered. For other messages it returns 0 and leaves *pResult as it was.
int DemoCallBack(LONG_PTR, UINT message, WPARAM, LPARAM, LONG_PTR* pResult) {
    if (message == 0) {
        *pResult = reinterpret_cast<LONG_PTR>(s_pMainFrame);
        return 1;
    }
    return 0;
}

void ShowLegalisation() {
    struct Sample {
        const char* name;
        COLORREF colour;
    };
    const Sample samples[] = {
        {"black", RGB(0, 0, 0)},    {"white", RGB(255, 255, 255)}, {"red", RGB(255, 0, 0)},
        {"green", RGB(0, 255, 0)},  {"blue", RGB(0, 0, 255)},      {"yellow", RGB(255, 255, 0)},
        {"cyan", RGB(0, 255, 255)}, {"magenta", RGB(255, 0, 255)}, {"skin", RGB(224, 172, 105)},
    };
    std::printf("\nBroadcast-legal colours          NTSC                 PAL\n");
    for (const Sample& s : samples) {
        // The converters work in place, so each standard gets its own copy; a shared one would
        // feed the NTSC result into the PAL conversion.
        COLORREF ntsc = s.colour;
        COLORREF pal = s.colour;
        const int changedNtsc = ConvertToNTSC(&ntsc);
        const int changedPal = ConvertToPAL(&pal);
        std::printf("  %-8s (%3d,%3d,%3d) -> (%3d,%3d,%3d) %s  (%3d,%3d,%3d) %s\n", s.name,
                    GetRValue(s.colour), GetGValue(s.colour), GetBValue(s.colour), GetRValue(ntsc),
                    GetGValue(ntsc), GetBValue(ntsc), changedNtsc ? "changed" : "legal  ",
                    GetRValue(pal), GetGValue(pal), GetBValue(pal),
                    changedPal ? "changed" : "legal");
    }
}

} // namespace

int main() {
    // Unbuffered, so that lines already printed still show if a later step ends the process
    // abruptly.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("ZEVURAZ demo host\n");

    CWnd mainFrame;
    if (!mainFrame.CreateEx(0, nullptr, "ZEVURAZ Demo", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40,
                            640, 400, nullptr, nullptr)) {
        std::printf("could not create the main window\n");
        return 1;
    }
    theApp.m_pMainWnd = &mainFrame;
    // Set before the callback is registered and run, since DemoCallBack would otherwise answer
    // with null.
    s_pMainFrame = &mainFrame;
    kvtSetCallBack(DemoCallBack);

    auto* pMain = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
    std::printf("main window from the callback: %s (hwnd %p)\n",
                pMain == &mainFrame ? "the host's frame" : "unexpected",
                pMain ? pMain->m_hWnd : nullptr);
    const HWND hOwner = vxGetSafeParentHwnd(nullptr);
    std::printf("owner for a message box: %s\n",
                hOwner == mainFrame.m_hWnd ? "the main window" : "another window");

    ShowLegalisation();
    ShowTimeCodesAndCommandLine();
    ShowTimeCodeDialog();
    DemoCompositing(mainFrame);
    ShowMessagesAndMemoryCheck();

    mainFrame.DestroyWindow();
    // Unregistered before main returns, because s_pMainFrame points at mainFrame, which dies with
    // this scope.
    kvtSetCallBack(nullptr);
    return 0;
}
