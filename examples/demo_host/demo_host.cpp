// The demo host: a windowed application that loads the library, registers its callback and
// offers the library's demonstrations in its menus and tool bar. Without arguments it runs a
// scripted tour that drives its windows as a user would and takes pictures of them;
// --interactive leaves them to the person at the screen.
#include <zevuraz/frame.h>

#include <framework/framework.h>

#include "demo_apphelpers.h"
#include "demo_frame.h"
#include "demo_tour.h"

#include <cstdio>
#include <cstring>

namespace {

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("ZEVURAZ Demo") {}
};

CDemoApp theApp;
CWnd* s_pMainFrame = nullptr;

int DemoCallBack(LONG_PTR, UINT message, WPARAM, LPARAM, LONG_PTR* pResult) {
    if (message == 0) {
        *pResult = reinterpret_cast<LONG_PTR>(s_pMainFrame);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const bool bInteractive = argc > 1 && std::strcmp(argv[1], "--interactive") == 0;
    std::printf("ZEVURAZ demo host%s\n", bInteractive ? " (interactive)" : ": scripted tour");

    // One demo host at a time, found by its own frame class and guard.
    const CDemoInstance instance;
    if (instance.PreviousWindow() != nullptr) {
        return 0;
    }

    CDemoFrame frame(!bInteractive);
    if (!frame.CreateMain()) {
        std::printf("could not create the main window\n");
        return 1;
    }
    theApp.m_pMainWnd = &frame;
    s_pMainFrame = &frame;
    kvtSetCallBack(DemoCallBack);

    auto* pMain = reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0));
    std::printf("main window from the callback: %s\n",
                pMain == &frame ? "the host's frame" : "unexpected");
    std::printf("owner for a message box: %s\n", vxGetSafeParentHwnd(nullptr) == frame.m_hWnd
                                                     ? "the main window"
                                                     : "another window");

    if (!bInteractive)
        StartDemoTour(frame);
    theApp.Run();

    kvtSetCallBack(nullptr);
    s_pMainFrame = nullptr;
    theApp.m_pMainWnd = nullptr;
    if (bInteractive)
        return 0;
    return FinishDemoTour() ? 0 : 1;
}
