// The library loaded, unloaded and loaded again by a host that does not link it: it joins
// the framework's resource chain at each load, leaves it at each unload, and refuses to
// load when its place in the chain cannot be allocated. Windows it subclassed that outlive
// it get their previous procedures back, and the media window library comes and goes with
// the media windows.
#include <zevuraz/control_bars.h>
#include <zevuraz/frame.h>
#include <zevuraz/media_window.h>

#include <framework/framework.h>

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <string>

#include <vfw.h>

namespace {

constexpr UINT kLibraryStringId = 32042; // a string only the library has

// Links of the resource chain that lead to hModule.
int LinksTo(HMODULE hModule) {
    int n = 0;
    for (CDynLinkLibrary* p = AfxGetModuleState()->m_pFirstLibrary; p; p = p->m_pNextDLL) {
        n += p->m_hModule == hModule || p->m_hResource == hModule;
    }
    return n;
}

int ChainLength() {
    int n = 0;
    for (CDynLinkLibrary* p = AfxGetModuleState()->m_pFirstLibrary; p; p = p->m_pNextDLL) {
        ++n;
    }
    return n;
}

std::string ChainString() {
    char buffer[260];
    return AfxLoadString(kLibraryStringId, buffer, sizeof buffer) > 0 ? buffer : "";
}

TEST(LibraryUnload, EachLoadJoinsTheChainAndEachUnloadLeavesIt) {
    ASSERT_EQ(GetModuleHandleA("ZEVURAZ.dll"), nullptr) << "this program must not link it";
    const int nBefore = ChainLength();
    EXPECT_EQ(ChainString(), "");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("load " + std::to_string(round + 1));
        handles::unique_hmodule library(LoadLibraryA("ZEVURAZ.dll"));
        ASSERT_TRUE(library);
        EXPECT_EQ(LinksTo(library.get()), 1);
        EXPECT_EQ(ChainString(), "Ung\xFCltige Nummer.");

        const HMODULE hGone = library.get();
        library.reset();
        ASSERT_EQ(GetModuleHandleA("ZEVURAZ.dll"), nullptr) << "the image is unmapped";
        EXPECT_EQ(LinksTo(hGone), 0);
        EXPECT_EQ(ChainLength(), nBefore);
        EXPECT_EQ(ChainString(), "") << "the chain no longer reaches the unmapped image";
    }
}

TEST(LibraryUnload, AttachWithoutMemoryFailsTheLoad) {
    const int nBefore = ChainLength();
    AfxTestFailAllocation(1);
    const HMODULE hLibrary = LoadLibraryA("ZEVURAZ.dll");
    EXPECT_EQ(AfxTestFailAllocation(0), 0) << "the attach allocated through the framework";
    EXPECT_EQ(hLibrary, nullptr);
    EXPECT_EQ(GetModuleHandleA("ZEVURAZ.dll"), nullptr);
    EXPECT_EQ(ChainLength(), nBefore);

    handles::unique_hmodule library(LoadLibraryA("ZEVURAZ.dll"));
    ASSERT_TRUE(library) << "a later load with memory succeeds";
    EXPECT_EQ(LinksTo(library.get()), 1);
}

// Where a module's image lies, to tell whether a procedure points into it.
struct ImageRange {
    UINT_PTR begin = 0, end = 0;
    explicit ImageRange(HMODULE hModule) {
        const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(hModule);
        const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(
            reinterpret_cast<const BYTE*>(hModule) + dos->e_lfanew);
        begin = reinterpret_cast<UINT_PTR>(hModule);
        end = begin + nt->OptionalHeader.SizeOfImage;
    }
    bool Holds(LONG_PTR p) const { return UINT_PTR(p) >= begin && UINT_PTR(p) < end; }
};

template <class F> F Export(HMODULE hModule, const char* pszName) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

// The host's main frame, which the library finds through the callback.
class CUnloadHostFrame : public CFrameWnd {
public:
    int m_nBarMenus = 0;
    LRESULT OnBarContextMenu(WPARAM, LPARAM) {
        ++m_nBarMenus;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CUnloadHostFrame, CFrameWnd)
ON_MESSAGE(WM_BARCONTEXTMENU, OnBarContextMenu)
END_MESSAGE_MAP()

CWnd* s_pMainFrame = nullptr;
int __cdecl MainFrameCallBack(LONG_PTR, UINT message, WPARAM, LPARAM, LONG_PTR* pResult) {
    if (message != 0) {
        return 0;
    }
    *pResult = reinterpret_cast<LONG_PTR>(s_pMainFrame);
    return 1;
}

constexpr DWORD kMediaStyle = WS_CHILD | WS_VISIBLE | MCIWNDF_NOERRORDLG | MCIWNDF_NOMENU;

// The media window library comes with the first media window and stays for the process:
// Wine's copy, unloaded and loaded again, could make no media window (its class outlives it;
// tests/win32/wine_media_library shows it without our code).
TEST(LibraryUnload, MediaWindowLibraryComesWithTheFirstMediaWindowAndStays) {
    ASSERT_EQ(GetModuleHandleA("msvfw32.dll"), nullptr) << "this program must not link it";
    handles::unique_hmodule library(LoadLibraryA("ZEVURAZ.dll"));
    ASSERT_TRUE(library);
    EXPECT_EQ(GetModuleHandleA("msvfw32.dll"), nullptr) << "loaded before a media window";
    const HWND hMedia = Export<decltype(&vxMCIWndCreate)>(library.get(), "vxMCIWndCreate")(
        HWND_MESSAGE, GetModuleHandleA(nullptr), WS_CHILD | MCIWNDF_NOERRORDLG, nullptr);
    ASSERT_NE(hMedia, nullptr);
    EXPECT_NE(GetModuleHandleA("msvfw32.dll"), nullptr);
    Export<decltype(&vxMCIWndDestroy)>(library.get(), "vxMCIWndDestroy")(hMedia);
    ASSERT_FALSE(IsWindow(hMedia));
    library.reset();
    EXPECT_NE(GetModuleHandleA("msvfw32.dll"), nullptr);

    library.reset(LoadLibraryA("ZEVURAZ.dll"));
    ASSERT_TRUE(library);
    const HWND hAgain = Export<decltype(&vxMCIWndCreate)>(library.get(), "vxMCIWndCreate")(
        HWND_MESSAGE, GetModuleHandleA(nullptr), WS_CHILD | MCIWNDF_NOERRORDLG, nullptr);
    EXPECT_NE(hAgain, nullptr) << "media windows after a reload";
    Export<decltype(&vxMCIWndDestroy)>(library.get(), "vxMCIWndDestroy")(hAgain);
}

// The host unloads the library while a media window and a subclassed dock bar live on, and
// then keeps using them: both have procedures outside the unmapped image and answer their
// messages.
TEST(LibraryUnload, WindowsThatOutliveTheLibraryGetTheirProceduresBack) {
    CUnloadHostFrame frame;
    const RECT rc = {10, 10, 410, 310};
    ASSERT_TRUE(frame.Create(nullptr, "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, &rc));
    frame.EnableDocking(CBRS_ALIGN_ANY);
    s_pMainFrame = &frame;
    const HWND hDock = frame.GetControlBar(AFX_IDW_DOCKBAR_TOP)->m_hWnd;
    const LONG_PTR frameworkProc = GetWindowLongPtrA(hDock, GWLP_WNDPROC);

    handles::unique_hmodule library(LoadLibraryA("ZEVURAZ.dll"));
    ASSERT_TRUE(library);
    const ImageRange image(library.get());
    Export<decltype(&kvtSetCallBack)>(library.get(), "kvtSetCallBack")(&MainFrameCallBack);
    Export<decltype(&vxSubClassDockBar)>(library.get(), "vxSubClassDockBar")(CBRS_ALIGN_TOP);
    ASSERT_TRUE(image.Holds(GetWindowLongPtrA(hDock, GWLP_WNDPROC))) << "ours is on the bar";
    SendMessageA(hDock, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hDock), MAKELPARAM(5, 5));
    EXPECT_EQ(frame.m_nBarMenus, 1);

    const HWND hMedia = Export<decltype(&vxMCIWndCreate)>(library.get(), "vxMCIWndCreate")(
        frame.m_hWnd, GetModuleHandleA(nullptr), kMediaStyle, nullptr);
    ASSERT_NE(hMedia, nullptr);
    ASSERT_TRUE(image.Holds(GetWindowLongPtrA(hMedia, GWLP_WNDPROC)));

    library.reset();
    ASSERT_EQ(GetModuleHandleA("ZEVURAZ.dll"), nullptr) << "the image is unmapped";
    EXPECT_EQ(GetWindowLongPtrA(hDock, GWLP_WNDPROC), frameworkProc);
    EXPECT_FALSE(image.Holds(GetWindowLongPtrA(hMedia, GWLP_WNDPROC)));

    // Messages after the unload reach procedures that are still there.
    SendMessageA(hDock, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hDock), MAKELPARAM(5, 5));
    SendMessageA(hDock, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("bar"));
    char text[8] = {};
    GetWindowTextA(hDock, text, sizeof text);
    EXPECT_STREQ(text, "bar");
    EXPECT_EQ(frame.m_nBarMenus, 1) << "no longer sent by the library";
    SendMessageA(hMedia, WM_NULL, 0, 0);
    SendMessageA(hMedia, MCI_STOP, 0, 0);
    SendMessageA(hMedia, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hMedia));
    s_pMainFrame = nullptr;
    frame.DestroyWindow();
}

} // namespace
