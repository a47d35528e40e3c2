// The 64-bit edition only: every place of the interface that holds an address or a handle
// carries a value above 4 GB unharmed. Objects, texts and window procedures are placed in
// memory above 4 GB on purpose; a place that cuts a value to 32 bits loses it and fails here.
#include <zevuraz/buffer_merge.h>
#include <zevuraz/control_bars.h>
#include <zevuraz/frame.h>
#include <zevuraz/media_window.h>
#include <zevuraz/messages.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>
#include <rudira/cbuf.h>

#include "media_create_patch.h"
#include "message_box_intercept.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <vfw.h>

#include <cstring>
#include <new>
#include <optional>
#include <vector>

static_assert(sizeof(void*) == 8, "built for the 64-bit edition only");

namespace {

// The first address that no longer fits 32 bits: cut to a DWORD it becomes 0.
constexpr ULONG_PTR k4GB = 0x100000000ull;

// Committed pages above 4 GB, freed with the object.
class CHighPages {
public:
    // MEM_TOP_DOWN makes the system search from the highest address downwards. Where the block
    // ends up is checked through IsHigh, which is also false when the allocation failed and the
    // pointer is null.
    explicit CHighPages(SIZE_T nBytes, DWORD dwProtect = PAGE_READWRITE)
        : m_p(VirtualAlloc(nullptr, nBytes, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, dwProtect)) {}
    ~CHighPages() {
        if (m_p != nullptr) {
            // MEM_RELEASE demands a size of 0 and gives back the whole reservation.
            VirtualFree(m_p, 0, MEM_RELEASE);
        }
    }
    // Two copies would release the same block twice.
    CHighPages(const CHighPages&) = delete;
    CHighPages& operator=(const CHighPages&) = delete;

    bool IsHigh() const { return reinterpret_cast<ULONG_PTR>(m_p) >= k4GB; }
    void* Get() const { return m_p; }

private:
    void* m_p;
};

// A window procedure whose address lies above 4 GB: a jump to pfnTarget written into high
// executable pages (mov rax, imm64; jmp rax).
class CHighProc {
public:
    // The stub is 12 bytes long: two opcode bytes, the 8-byte target at offsets 2 to 9, and the
    // jump at 10 and 11. In the x64 calling convention rax carries no argument, so the four window
    // procedure arguments reach the target untouched, and because it is a jump, the target returns
    // straight to the stub's caller. If the allocation failed nothing is written and IsHigh is
    // false.
    explicit CHighProc(WNDPROC pfnTarget) : m_pages(4096, PAGE_EXECUTE_READWRITE) {
        auto* p = static_cast<BYTE*>(m_pages.Get());
        if (p == nullptr) {
            return;
        }
        const auto target = reinterpret_cast<ULONG_PTR>(pfnTarget);
        p[0] = 0x48;
        p[1] = 0xB8;
        std::memcpy(p + 2, &target, sizeof target);
        p[10] = 0xFF;
        p[11] = 0xE0;
        // Code written as data has to be flushed before it runs, or the processor may execute
        // stale bytes.
        FlushInstructionCache(GetCurrentProcess(), p, 12);
    }
    bool IsHigh() const { return m_pages.IsHigh(); }
    WNDPROC Proc() const { return reinterpret_cast<WNDPROC>(m_pages.Get()); }
    LONG_PTR Value() const { return reinterpret_cast<LONG_PTR>(m_pages.Get()); }

private:
    CHighPages m_pages;
};

// ---- The host callback: context, message parameters, result cell, result. ----

struct SeenCall {
    LONG_PTR context;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
std::vector<SeenCall> s_calls;
// The callback is a plain function without an object, so its script and its record are statics.
// SetUp resets them, which keeps one test's answer out of the next.
LONG_PTR s_answer = 0;
int s_handled = 0;

int RecordingCallBack(LONG_PTR context, UINT message, WPARAM wParam, LPARAM lParam,
                      LONG_PTR* pResult) {
    s_calls.push_back({context, message, wParam, lParam});
    *pResult = s_answer;
    return s_handled;
}

// The host's main window object, itself placed above 4 GB by the test.
class CHighMainWnd : public CWnd {
public:
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;
    LRESULT OnBarContextMenu(WPARAM wParam, LPARAM lParam) {
        m_wParam = wParam;
        m_lParam = lParam;
        // Has bits above the low 32, so a result cut on its way back would compare unequal.
        return LRESULT(0x0000123456789ABCll);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHighMainWnd, CWnd)
ON_MESSAGE(WM_BARCONTEXTMENU, OnBarContextMenu)
END_MESSAGE_MAP()

class HighAddress : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        s_calls.clear();
        s_answer = 0;
        s_handled = 0;
    }
    // Runs after a failed assertion too, so the recording callback does not stay registered for a
    // later test.
    void TearDown() override { kvtSetCallBack(nullptr); }
};

// The values have bits set in both halves. The context, for instance, would arrive as 1 if cut to
// 32 bits, and the answer uses the sign bit as well. Returning 1 marks the message as handled, so
// one call is expected.
TEST_F(HighAddress, CallbackArgumentsAndResultCellPassWhole) {
    const WPARAM w = 0x0000123400005678ull;
    const LPARAM l = LPARAM(0xFEDC000012345678ull);
    const LONG_PTR context = LONG_PTR(0x00007FFF00000001ull);
    s_answer = LONG_PTR(0x8000000000000007ull);
    s_handled = 1;
    kvtSetCallBack(&RecordingCallBack);
    EXPECT_EQ(kvtRunCallBack(1544, w, l, context), s_answer);
    ASSERT_EQ(s_calls.size(), 1u);
    EXPECT_EQ(s_calls[0].context, context);
    EXPECT_EQ(s_calls[0].message, 1544u);
    EXPECT_EQ(s_calls[0].wParam, w);
    EXPECT_EQ(s_calls[0].lParam, l);
}

TEST_F(HighAddress, MainWindowObjectAboveFourGigabytes) {
    CHighPages pages(sizeof(CHighMainWnd));
    ASSERT_TRUE(pages.IsHigh()) << pages.Get();
    // Built in place, so the object's own address is the high one. Such an object is not deleted:
    // its destructor is called by hand at the end, while the pages are still there.
    auto* pMain = new (pages.Get()) CHighMainWnd;
    ASSERT_TRUE(
        pMain->CreateEx(0, nullptr, "Hoch", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr));
    CWnd plain;
    ASSERT_TRUE(
        plain.CreateEx(0, nullptr, "Plain", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));

    // Message 0 through the result cell, then the owner walk and the forwarded bar menu
    // through the object it names.
    s_answer = reinterpret_cast<LONG_PTR>(pMain);
    s_handled = 0;
    kvtSetCallBack(&RecordingCallBack);
    EXPECT_EQ(kvtRunCallBack(0, 0, 0, 0), reinterpret_cast<LRESULT>(pMain));
    EXPECT_EQ(vxGetSafeParentHwnd(plain.m_hWnd), pMain->m_hWnd);
    const WPARAM w = 0x0000000500000006ull;
    const LPARAM l = LPARAM(0xFFFF0000FFFF0001ull);
    // The callback handles nothing, but its answer still names pMain, so the message is sent to
    // that window and the result comes from OnBarContextMenu. Both parameters differ from 0 in
    // their upper halves, which shows a cut in either.
    EXPECT_EQ(kvtRunCallBack(WM_BARCONTEXTMENU, w, l, 0), LRESULT(0x0000123456789ABCll));
    EXPECT_EQ(pMain->m_wParam, w);
    EXPECT_EQ(pMain->m_lParam, l);

    // s_answer still points to pMain, so the callback is taken out before the object goes away.
    kvtSetCallBack(nullptr);
    plain.DestroyWindow();
    pMain->DestroyWindow();
    pMain->~CHighMainWnd();
}

// ---- The error box request: its owner and caption words. ----

TEST_F(HighAddress, ErrorBoxCaptionTextAboveFourGigabytes) {
    CHighPages pages(64);
    ASSERT_TRUE(pages.IsHigh());
    std::strcpy(static_cast<char*>(pages.Get()), "Hoher Titel");
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    const char* pszSaved = pState->m_lpszCurrentAppName;
    // The box takes its caption from the framework's application name, so this pointer has to
    // reach the message box call whole.
    pState->m_lpszCurrentAppName = static_cast<const char*>(pages.Get());
    CMessageBoxIntercept boxes({"q32Comm.dll"});
    ASSERT_TRUE(boxes.IsActive());
    boxes.Answer({IDOK});

    c32SetDLLErrInfo("Hoch", 4004, 2, 19381, 2, 1);
    EXPECT_EQ(vxShowErrMessage(TestMainFrame().m_hWnd), IDOK);
    pState->m_lpszCurrentAppName = pszSaved;
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].caption, "Hoher Titel");
    EXPECT_EQ(boxes.Calls()[0].hOwner, TestMainFrame().m_hWnd);
}

// ---- The CBuf word: q32Base's handles lie above 4 GB in this edition. ----

TEST_F(HighAddress, BufferHandlesAboveFourGigabytesThroughTheMerge) {
    // Three bytes per pixel for the pictures, one for the masks; the source is half as wide and
    // half as high as the destination.
    CBuf dst(8, 4, 3), dstMask(8, 4, 1), src(4, 2, 3), srcMask(4, 2, 1);
    for (const CBuf* p : {&dst, &dstMask, &src, &srcMask}) {
        // A precondition for the next check: with a handle below 4 GB, the cast to DWORD would
        // lose nothing and the lookup would succeed.
        ASSERT_GE(p->fnGetHandle(), k4GB);
        int w = 0, h = 0, b = 0;
        EXPECT_EQ(buf32GetWHU(DWORD(p->fnGetHandle()), &w, &h, &b), 0)
            << "a handle cut to 32 bits names no buffer";
    }
    const BYTE white[3] = {255, 255, 255}, covered = 255;
    buf32FillPixel(src.fnGetHandle(), white);
    buf32FillPixel(srcMask.fnGetHandle(), &covered);
    // Taken after the four buffers exist, so an equal live count after the merge means that it
    // left no buffer behind.
    const CBufCounts before = CBuf::fnGetCounts();
    // At offset (2, 1) the 4 by 2 source covers columns 2 to 5 and rows 1 to 2 of the destination.
    EXPECT_EQ(vxBufPTMerge(dst, dstMask, src, srcMask, 2, 1, 0), 1);
    EXPECT_EQ(CBuf::fnGetCounts().nLive, before.nLive) << "the callee released its copies";
    const BYTE* pDst = buf32GetBits(dst.fnGetHandle());
    const BYTE* pMask = buf32GetBits(dstMask.fnGetHandle());
    // The source's first pixel lands at row 1, column 2: pixel 1 * 8 + 2 = 10, so byte 30 of the
    // picture and byte 10 of the mask.
    EXPECT_EQ(pDst[(1 * 8 + 2) * 3], 255);
    EXPECT_EQ(pMask[1 * 8 + 2], 255);
    EXPECT_EQ(pDst[0], 0) << "outside the source";
    for (const CBuf* p : {&dst, &dstMask, &src, &srcMask}) {
        // One reference each, the test's own: a count of 2 would mean that the merge had kept a
        // handle.
        EXPECT_EQ(buf32RefCount(p->fnGetHandle()), 1);
    }
}

// ---- Window procedures and user data above 4 GB survive subclassing. ----

WNDPROC s_pfnBelow = nullptr;
int s_nBelow = 0;
// Counts a message and hands it to the procedure it displaced. s_pfnBelow is shared, so it serves
// one window at a time and has to be set before messages arrive. CallWindowProcA is used because
// the value SetWindowLongPtrA returns may be a special handle instead of a callable address.
LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++s_nBelow;
    return CallWindowProcA(s_pfnBelow, hWnd, message, wParam, lParam);
}

TEST_F(HighAddress, DockBarProcedureAboveFourGigabytesKeptInItsUserData) {
    CHighProc high(&CountingProc);
    ASSERT_TRUE(high.IsHigh());
    CFrameWnd frame;
    ASSERT_TRUE(frame.Create(nullptr, "Docking", WS_OVERLAPPEDWINDOW));
    CWnd* pSavedMain = TestHostApp().m_pMainWnd;
    // vxSubClassDockBar is given an alignment and no window, so the frame stands in as the main
    // window while the test runs.
    TestHostApp().m_pMainWnd = &frame;
    frame.EnableDocking(CBRS_ALIGN_TOP);
    const HWND hDock = frame.GetControlBar(AFX_IDW_DOCKBAR_TOP)->m_hWnd;
    // The high procedure goes in first, so that it is the one the library finds and must store.
    s_pfnBelow = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hDock, GWLP_WNDPROC, high.Value()));

    vxSubClassDockBar(CBRS_ALIGN_TOP);
    // The stored value must equal the whole 64-bit address, while the window's current procedure
    // must be a different one, placed on top.
    EXPECT_EQ(GetWindowLongPtrA(hDock, GWLP_USERDATA), high.Value());
    EXPECT_NE(GetWindowLongPtrA(hDock, GWLP_WNDPROC), high.Value());
    // Reset after the subclassing, so that only messages sent from here on count.
    s_nBelow = 0;
    SetWindowTextA(hDock, "unten");
    EXPECT_GE(s_nBelow, 1) << "messages reach the procedure above 4 GB";
    char text[16] = {};
    GetWindowTextA(hDock, text, sizeof text);
    EXPECT_STREQ(text, "unten");

    TestHostApp().m_pMainWnd = pSavedMain;
    frame.DestroyWindow();
}

TEST_F(HighAddress, FrameworkSubclassOfAProcedureAboveFourGigabytes) {
    CHighProc high(&CountingProc);
    ASSERT_TRUE(high.IsHigh());
    const HWND hWnd = CreateWindowExA(0, "STATIC", "vorher", WS_OVERLAPPED, 0, 0, 40, 40, nullptr,
                                      nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(hWnd, nullptr);
    // Same order as for the dock bar: the framework then subclasses a window whose procedure is
    // already high.
    s_pfnBelow = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, high.Value()));
    CWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    s_nBelow = 0;
    wnd.SetWindowText("nachher");
    EXPECT_GE(s_nBelow, 1);
    // The handle is given back, so the test destroys the window itself.
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), high.Value()) << "given back whole";
    DestroyWindow(hWnd);
}

// HighProcCreate can take no extra argument, so the stub is reached through a static. The optional
// lets the test decide when its pages are allocated and freed.
std::optional<CHighProc> s_mediaProc;
// Stands in for MCIWndCreateA in the imports of ZEVURAZ.dll. The real function creates the window,
// and the high procedure is installed before the library sees the handle. The patch covers that
// module alone, so the call in here reaches the real function. A null handle is returned as it is.
HWND VFWAPIV HighProcCreate(HWND hParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR pszFile) {
    const HWND hWnd = MCIWndCreateA(hParent, hInstance, dwStyle, pszFile);
    if (hWnd != nullptr) {
        s_pfnBelow =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, s_mediaProc->Value()));
    }
    return hWnd;
}

// The media window's stored procedure is the process's first media window's: this program
// makes no other.
TEST_F(HighAddress, MediaWindowClassProcedureAboveFourGigabytes) {
    s_mediaProc.emplace(&CountingProc);
    ASSERT_TRUE(s_mediaProc->IsHigh());
    CMediaCreatePatch patch(&HighProcCreate);
    ASSERT_TRUE(patch.IsActive());
    const HWND hWnd = vxMCIWndCreate(TestMainFrame().m_hWnd, GetModuleHandleA(nullptr),
                                     WS_CHILD | MCIWNDF_NOERRORDLG | MCIWNDF_NOMENU, nullptr);
    ASSERT_NE(hWnd, nullptr);
    EXPECT_NE(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), s_mediaProc->Value()) << "subclassed";
    s_nBelow = 0;
    SendMessageA(hWnd, WM_APP + 7, 0, 0);
    EXPECT_EQ(s_nBelow, 1) << "passed on to the procedure above 4 GB";
    vxMCIWndDestroy(hWnd);
    PumpPendingMessages();
    EXPECT_FALSE(IsWindow(hWnd));
    s_mediaProc.reset();
}

} // namespace
