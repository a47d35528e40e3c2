// Display depth, the palette repaint of the host's dialogs, resource bitmaps with the system
// colours, and image buffers handed to RUDIRA, on real windows and device contexts. What
// the library asks of the system is seen, and steered, through its patched imports.
#include <zevuraz/display.h>
#include <zevuraz/frame.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include <handles/unique_handle.h>

#include "import_patch.h"
#include "sys_colour_test_ids.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <list>
#include <map>
#include <string>
#include <vector>

namespace {

HMODULE Lib() {
    return GetModuleHandleA("ZEVURAZ.dll");
}

// A 24-bit canvas in memory, filled with one marker colour.
class CCanvas {
public:
    // The negative height makes the bitmap top-down. With 24 bits a pixel the colours are kept
    // without rounding, so GetPixel can be compared for equality.
    CCanvas(int w, int h) : m_dc(CreateCompatibleDC(nullptr)) {
        BITMAPINFO bi = {};
        bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
        void* pBits = nullptr;
        m_bitmap.reset(CreateDIBSection(m_dc.get(), &bi, DIB_RGB_COLORS, &pBits, nullptr, 0));
        m_selected = handles::unique_select_object(m_dc.get(), m_bitmap.get());
        const RECT rc = {0, 0, w, h};
        const handles::unique_hbrush brush(CreateSolidBrush(kMarker));
        FillRect(m_dc.get(), &rc, brush.get());
    }
    HDC DC() const { return m_dc.get(); }
    COLORREF At(int x, int y) const { return GetPixel(m_dc.get(), x, y); }

    static constexpr COLORREF kMarker = RGB(1, 2, 3);

private:
    // The order matters: members are destroyed in reverse, so the old bitmap is selected back
    // before this one is deleted, and the context goes last.
    handles::unique_hdc m_dc;
    handles::unique_hbitmap m_bitmap;
    handles::unique_select_object m_selected;
};

// ---- display depth

int s_nBits = 0;
int s_nCapsIndex = -1;
HDC s_hCapsDC = nullptr;
bool s_bFailCreate = false;
int s_nDeleted = 0;
// Gives the same answer for whatever index is asked, so the test has to check the recorded index
// to know that BITSPIXEL was meant.
int WINAPI FakeCaps(HDC hDC, int nIndex) {
    s_hCapsDC = hDC;
    s_nCapsIndex = nIndex;
    return s_nBits;
}
HDC WINAPI MaybeCreateDC(LPCSTR a, LPCSTR b, LPCSTR c, const DEVMODEA* d) {
    return s_bFailCreate ? nullptr : CreateDCA(a, b, c, d);
}
// Counts and still deletes, because the context handed out by MaybeCreateDC is a real one.
BOOL WINAPI CountDeleteDC(HDC hDC) {
    ++s_nDeleted;
    return DeleteDC(hDC);
}

TEST(DisplayDepth, AsTheDisplayRuns) {
    const handles::unique_hdc screen(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    const int nBits = GetDeviceCaps(screen.get(), BITSPIXEL);
    // The test reads the depth by its own context and derives the answer from that, so it holds on
    // a display of any depth.
    EXPECT_EQ(vxIsDisplayMoreThan256(), nBits > 8 ? 1 : 0) << nBits << " bits";
    // A run on a display of a chosen depth names it (see CMakeLists.txt).
    char expected[8] = {};
    // A result of 0 means the variable is not set, and then the depth of the shared display is
    // expected.
    if (GetEnvironmentVariableA("ZEV_EXPECT_DISPLAY_BITS", expected, sizeof expected) > 0) {
        EXPECT_EQ(nBits, atoi(expected));
        EXPECT_EQ(vxIsDisplayMoreThan256(), atoi(expected) > 8 ? 1 : 0);
    } else {
        // The shared Xvfb has a depth of 24, which Wine shows as 32 bits a pixel.
        EXPECT_EQ(nBits, 32);
    }
}

TEST(DisplayDepth, MoreThanEightBitsByTheDisplayContext) {
    CImportPatch caps(Lib(), "GDI32.dll", "GetDeviceCaps", reinterpret_cast<void*>(&FakeCaps));
    CImportPatch create(Lib(), "GDI32.dll", "CreateDCA", reinterpret_cast<void*>(&MaybeCreateDC));
    CImportPatch del(Lib(), "GDI32.dll", "DeleteDC", reinterpret_cast<void*>(&CountDeleteDC));
    // Without active patches the cases below would measure the real display and ignore s_nBits.
    ASSERT_TRUE(caps.IsActive() && create.IsActive() && del.IsActive());
    const struct {
        int nBits;
        // The step lies between 8 and 15 bits. The case -32 gives 0, which shows a signed
        // comparison: taken as unsigned it would be a huge depth.
        int expected;
    } cases[] = {{1, 0}, {4, 0}, {8, 0}, {15, 1}, {16, 1}, {24, 1}, {32, 1}, {-32, 0}};
    for (const auto& c : cases) {
        s_nBits = c.nBits;
        s_nDeleted = 0;
        EXPECT_EQ(vxIsDisplayMoreThan256(), c.expected) << c.nBits;
        EXPECT_EQ(s_nCapsIndex, BITSPIXEL);
        EXPECT_NE(s_hCapsDC, nullptr);
        EXPECT_EQ(s_nDeleted, 1) << "the display context is deleted";
    }
    // Without a context the question is still asked, of no context, and answers 0.
    s_bFailCreate = true;
    s_nBits = 0;
    s_nDeleted = 0;
    EXPECT_EQ(vxIsDisplayMoreThan256(), 0);
    // The cases above left a real context in this variable, so null can only come from the call
    // just made.
    EXPECT_EQ(s_hCapsDC, nullptr);
    EXPECT_EQ(s_nDeleted, 0);
    // The flag is shared by the whole file and would otherwise make later context requests fail
    // while the patch is in use.
    s_bFailCreate = false;
}

// ---- palette repaint

INT_PTR CALLBACK PlainDialogProc(HWND, UINT, WPARAM, LPARAM) {
    // FALSE leaves each message to the dialog manager's default handling.
    return FALSE;
}

// A dialog from an in-memory template: one static control, WS_CLIPCHILDREN, with or
// without a modal frame.
HWND CreateTestDialog(HWND hOwner, bool bModalFrame) {
    // Dialog templates must start on a DWORD boundary. The header of 18 bytes, three words, the
    // item of 18 bytes and its four words take 50 of the 128 bytes here.
    alignas(4) WORD buf[64] = {};
    auto* dlg = reinterpret_cast<DLGTEMPLATE*>(buf);
    // DS_MODALFRAME is what gives the window WS_EX_DLGMODALFRAME, the extended style the repaint
    // tests look at. WS_VISIBLE is absent, so a dialog stays hidden until a test shows it.
    dlg->style = WS_POPUP | WS_CAPTION | WS_CLIPCHILDREN | (bModalFrame ? DS_MODALFRAME : 0);
    // Has to equal the number of item templates that follow, here the one static control.
    dlg->cdit = 1;
    dlg->cx = 100;
    dlg->cy = 50;
    WORD* p = reinterpret_cast<WORD*>(dlg + 1);
    *p++ = 0; // no menu
    *p++ = 0; // standard class
    *p++ = 0; // no title
    // Each item template must begin on a DWORD boundary. Header and three words end at byte 24, so
    // nothing is skipped now, but a title or class name could change that.
    p = reinterpret_cast<WORD*>((reinterpret_cast<UINT_PTR>(p) + 3) & ~UINT_PTR(3));
    auto* item = reinterpret_cast<DLGITEMTEMPLATE*>(p);
    item->style = WS_CHILD | WS_VISIBLE;
    item->x = 5;
    item->y = 5;
    item->cx = 40;
    item->cy = 10;
    item->id = 100;
    p = reinterpret_cast<WORD*>(item + 1);
    *p++ = 0xFFFF;
    *p++ = 0x0082; // static
    *p++ = 0;      // no text
    *p++ = 0;      // no creation data
    // A modeless dialog, so the call returns at once and the test goes on with the window open.
    return CreateDialogIndirectParamA(nullptr, dlg, hOwner, &PlainDialogProc, 0);
}

struct StyleChange {
    HWND hWnd;
    DWORD dwOld;
    DWORD dwNew;
};
std::vector<StyleChange> s_styleChanges;
std::vector<HWND> s_invalidated;
// Runs parallel to s_invalidated: entry i of both comes from the same call.
std::vector<DWORD> s_styleAtInvalidate;
// The procedure each dialog had before RecordStyles took its place. Entries stay after a test,
// since a window still receives messages while it is being destroyed.
std::map<HWND, WNDPROC> s_dialogProcs;
// Windows sends WM_STYLECHANGED for the extended style too, so wParam is compared with GWL_STYLE
// to keep only the ordinary one. The message then goes on to the dialog's own procedure.
LRESULT CALLBACK RecordStyles(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_STYLECHANGED && wParam == static_cast<WPARAM>(GWL_STYLE)) {
        const auto* ss = reinterpret_cast<const STYLESTRUCT*>(lParam);
        s_styleChanges.push_back({hWnd, ss->styleOld, ss->styleNew});
    }
    return CallWindowProcA(s_dialogProcs[hWnd], hWnd, msg, wParam, lParam);
}
// The style is read before the call is passed on, which captures whether WS_CLIPCHILDREN was off
// at the very moment of invalidating. The library is expected to ask for the whole window without
// erasing.
BOOL WINAPI RecordInvalidate(HWND hWnd, const RECT* pRect, BOOL bErase) {
    EXPECT_EQ(pRect, nullptr);
    EXPECT_FALSE(bErase);
    s_invalidated.push_back(hWnd);
    s_styleAtInvalidate.push_back(static_cast<DWORD>(GetWindowLongA(hWnd, GWL_STYLE)));
    return InvalidateRect(hWnd, pRect, bErase);
}

class PaletteRepaint : public ::testing::Test {
protected:
    void SetUp() override {
        kvtSetCallBack(nullptr);
        m_hMain = TestMainFrame().m_hWnd;
        s_styleChanges.clear();
        s_invalidated.clear();
        s_styleAtInvalidate.clear();
    }
    void TearDown() override {
        // Destroying an owner also destroys the windows it owns, so a later handle in the list may
        // already be gone; DestroyWindow then merely fails.
        for (HWND h : m_windows) {
            DestroyWindow(h);
        }
        // One of the tests sets the main window to null, and the host is shared with the tests
        // that follow.
        TestHostApp().m_pMainWnd = &TestMainFrame();
    }
    // Creates a dialog, notes it for TearDown and puts RecordStyles in front of its procedure. As
    // this happens after creation, style changes made while the window is built are not recorded.
    HWND Dialog(HWND hOwner, bool bModalFrame) {
        const HWND h = CreateTestDialog(hOwner, bModalFrame);
        m_windows.push_back(h);
        s_dialogProcs[h] = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(h, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordStyles)));
        return h;
    }
    HWND m_hMain = nullptr;
    std::vector<HWND> m_windows;
};

TEST_F(PaletteRepaint, NoDialogOpenGivesZero) {
    CImportPatch inv(Lib(), "USER32.dll", "InvalidateRect",
                     reinterpret_cast<void*>(&RecordInvalidate));
    EXPECT_EQ(vxPaletteChangeForDialogs(), 0);
    EXPECT_TRUE(s_invalidated.empty());
}

// Four dialogs differ in one respect each: modal frame owned by the main window, no modal frame,
// owned through another dialog, and no owner in the host. Only the first and third should be
// repainted. The library must take WS_CLIPCHILDREN off, invalidate, and put the style back.
TEST_F(PaletteRepaint, OwnedModalFrameDialogRepaintsWithItsControls) {
    CImportPatch inv(Lib(), "USER32.dll", "InvalidateRect",
                     reinterpret_cast<void*>(&RecordInvalidate));
    ASSERT_TRUE(inv.IsActive());
    const HWND hDlg = Dialog(m_hMain, true);
    const HWND hPlain = Dialog(m_hMain, false);
    ASSERT_TRUE(GetWindowLongA(hDlg, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    ASSERT_FALSE(GetWindowLongA(hPlain, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
    // Another top-level window of the host, a child-owned chain: top-level parent is main.
    const HWND hChild = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 10, 10, m_hMain, nullptr,
                                        nullptr, nullptr);
    m_windows.push_back(hChild);
    const HWND hDeep = Dialog(hDlg, true); // owned by the dialog: its top-level parent is main
    // A modal-frame window that does not belong to the host.
    const HWND hForeign = Dialog(nullptr, true);
    // Painting and validating empties the update regions of dialogs and controls, so whatever
    // needs painting afterwards was invalidated by the call under test.
    for (HWND h : {hDlg, hPlain, hDeep, hForeign}) {
        ShowWindow(h, SW_SHOWNA);
        UpdateWindow(h);
        ValidateRect(h, nullptr);
        ValidateRect(GetDlgItem(h, 100), nullptr);
    }
    // Read after the dialogs are shown, because WS_VISIBLE is part of the same style word and
    // would make the comparisons fail.
    const DWORD dwBefore = static_cast<DWORD>(GetWindowLongA(hDlg, GWL_STYLE));
    ASSERT_TRUE(dwBefore & WS_CLIPCHILDREN);

    EXPECT_EQ(vxPaletteChangeForDialogs(), 1);

    // Only the host's modal-frame windows, each invalidated while WS_CLIPCHILDREN is off.
    std::vector<HWND> sorted = s_invalidated;
    // The walk meets windows in their stacking order, which is of no interest here, so both lists
    // are sorted.
    std::sort(sorted.begin(), sorted.end());
    std::vector<HWND> expected = {hDlg, hDeep};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);
    for (DWORD dwStyle : s_styleAtInvalidate) {
        EXPECT_FALSE(dwStyle & WS_CLIPCHILDREN);
    }
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hDlg, GWL_STYLE)), dwBefore) << "restored";
    std::vector<StyleChange> forDlg;
    for (const StyleChange& c : s_styleChanges) {
        EXPECT_TRUE(c.hWnd == hDlg || c.hWnd == hDeep) << "no other window's style is touched";
        if (c.hWnd == hDlg) {
            forDlg.push_back(c);
        }
    }
    // Two changes and no more: the first takes WS_CLIPCHILDREN off, the second restores the full
    // old style.
    ASSERT_EQ(forDlg.size(), 2u);
    EXPECT_EQ(forDlg[0].dwNew, dwBefore & ~WS_CLIPCHILDREN);
    EXPECT_EQ(forDlg[1].dwNew, dwBefore);
    // The control of the dialog needs painting too, the foreign one's does not.
    RECT rc;
    // Invalidating a parent reaches its children only while it lacks WS_CLIPCHILDREN, so this
    // region shows that the style change had its effect. FALSE keeps the query from erasing.
    EXPECT_TRUE(GetUpdateRect(GetDlgItem(hDlg, 100), &rc, FALSE));
    EXPECT_FALSE(GetUpdateRect(GetDlgItem(hForeign, 100), &rc, FALSE));
    EXPECT_FALSE(GetUpdateRect(hPlain, &rc, FALSE));
}

TEST_F(PaletteRepaint, DialogsWithoutModalFrameOrWithoutAMainWindowAreLeftAlone) {
    Dialog(m_hMain, false);
    EXPECT_EQ(vxPaletteChangeForDialogs(), 0);
    // This dialog would match if there were a main window, so the second 0 is due to the missing
    // main window alone.
    Dialog(m_hMain, true);
    TestHostApp().m_pMainWnd = nullptr;
    EXPECT_EQ(vxPaletteChangeForDialogs(), 0) << "no main window: nothing can match";
    EXPECT_TRUE(s_styleChanges.empty());
}

// A window that another program destroys while the call is at it: the walk goes on to the
// windows after it. The window is destroyed when its extended style is read, which is the
// first thing the walk asks of a window.
HWND s_hVanishing = nullptr;
// Destroys the window first and then passes the read on, so the library gets the answer for a
// handle that is no longer valid. Clearing s_hVanishing makes this happen once and tells the test
// that it did.
LONG WINAPI DestroyVanishingOnRead(HWND hWnd, int nIndex) {
    if (hWnd == s_hVanishing && nIndex == GWL_EXSTYLE) {
        DestroyWindow(hWnd);
        s_hVanishing = nullptr;
    }
    return GetWindowLongA(hWnd, nIndex);
}

TEST_F(PaletteRepaint, AWindowDestroyedDuringTheWalkDoesNotEndIt) {
    const HWND hDlg = Dialog(m_hMain, true);
    s_hVanishing = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                   nullptr, nullptr);
    ASSERT_NE(s_hVanishing, nullptr);
    // Puts the doomed window above the dialog, so a walk from the top meets it first. Below the
    // dialog, its loss would come too late to show whether the walk goes on.
    SetWindowPos(s_hVanishing, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    CImportPatch read(Lib(), "USER32.dll", "GetWindowLongA",
                      reinterpret_cast<void*>(&DestroyVanishingOnRead));
    ASSERT_TRUE(read.IsActive());
    CImportPatch inv(Lib(), "USER32.dll", "InvalidateRect",
                     reinterpret_cast<void*>(&RecordInvalidate));

    EXPECT_EQ(vxPaletteChangeForDialogs(), 1);

    EXPECT_EQ(s_hVanishing, nullptr) << "the walk met the window that vanished";
    EXPECT_EQ(s_invalidated, std::vector<HWND>{hDlg});
}

// Lets the first allocation fail, then the second, and so on, until a run gets through without
// reaching the failing one. If the call needs two allocations, runs 1 and 2 must return 0 and run
// 3 returns 1 and ends the loop.
TEST_F(PaletteRepaint, FrameworkMemoryRunningOutGivesZeroAndLeavesTheStyles) {
    const HWND hDlg = Dialog(m_hMain, true);
    const DWORD dwBefore = static_cast<DWORD>(GetWindowLongA(hDlg, GWL_STYLE));
    int nFailed = 0;
    for (int nth = 1; nth <= 64; ++nth) {
        AfxDeleteTempMap(); // the dialog needs a new stand-in each time
        AfxTestFailAllocation(nth);
        const int nResult = vxPaletteChangeForDialogs();
        // Asking with 0 switches the failure off; a result other than 0 means it had not struck
        // yet, so this run was a complete one.
        if (AfxTestFailAllocation(0) != 0) {
            EXPECT_EQ(nResult, 1) << "the run without a failure";
            break;
        }
        ++nFailed;
        EXPECT_EQ(nResult, 0) << "allocation " << nth;
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(hDlg, GWL_STYLE)), dwBefore);
    }
    // If no run had failed, the loop would have tested nothing.
    EXPECT_GE(nFailed, 1);
}

// ---- resource bitmaps

struct BmpCalls {
    std::vector<HWND> getDC;
    std::vector<std::pair<HWND, HDC>> releaseDC;
    std::vector<HBITMAP> loaded;
    std::vector<HGDIOBJ> deletedObjects;
    int nMemDCs = 0;
    int nDeletedDCs = 0;
    HDC hWindowDC = nullptr; // what GetDC gives (a canvas), null to fail
    bool bFailMemDC = false;
};
// Points to the calls of the running fixture. The replacement functions use it without a check, so
// it must be set before they are patched in and cleared only after they are out.
BmpCalls* s_pBmp = nullptr;
HDC WINAPI FakeGetDC(HWND hWnd) {
    s_pBmp->getDC.push_back(hWnd);
    return s_pBmp->hWindowDC;
}
// Reports success without releasing anything, because the context it is given belongs to a test's
// canvas.
int WINAPI FakeReleaseDC(HWND hWnd, HDC hDC) {
    s_pBmp->releaseDC.emplace_back(hWnd, hDC);
    return 1;
}
// Stores the result even when it is null, so a missing bitmap still counts as one attempt to load.
HBITMAP RecordLoad(HINSTANCE hModule, UINT nId) {
    const HBITMAP h = LoadSysColorBitmap(hModule, nId);
    s_pBmp->loaded.push_back(h);
    return h;
}
// A refused request is not counted, which keeps nMemDCs equal to the number of contexts the
// library has to delete.
HDC WINAPI MaybeMemDC(HDC hDC) {
    if (s_pBmp->bFailMemDC) {
        return nullptr;
    }
    ++s_pBmp->nMemDCs;
    return CreateCompatibleDC(hDC);
}
BOOL WINAPI RecordDeleteDC(HDC hDC) {
    ++s_pBmp->nDeletedDCs;
    return DeleteDC(hDC);
}
BOOL WINAPI RecordDeleteObject(HGDIOBJ h) {
    s_pBmp->deletedObjects.push_back(h);
    return DeleteObject(h);
}

class ResourceBitmap : public ::testing::Test {
protected:
    void SetUp() override {
        s_pBmp = &m_calls;
        const std::pair<const char*, std::pair<const char*, void*>> patches[] = {
            {"USER32.dll", {"GetDC", reinterpret_cast<void*>(&FakeGetDC)}},
            {"USER32.dll", {"ReleaseDC", reinterpret_cast<void*>(&FakeReleaseDC)}},
            {"q32Comm.dll", {"LoadSysColorBitmap", reinterpret_cast<void*>(&RecordLoad)}},
            {"GDI32.dll", {"CreateCompatibleDC", reinterpret_cast<void*>(&MaybeMemDC)}},
            {"GDI32.dll", {"DeleteDC", reinterpret_cast<void*>(&RecordDeleteDC)}},
            {"GDI32.dll", {"DeleteObject", reinterpret_cast<void*>(&RecordDeleteObject)}},
        };
        for (const auto& [dll, fn] : patches) {
            m_patches.emplace_back(Lib(), dll, fn.first, fn.second);
            ASSERT_TRUE(m_patches.back().IsActive()) << fn.first;
        }
        // The reference copy is loaded by the test directly, so it does not appear among the
        // recorded loads.
        m_expected = LoadSysColorBitmap(GetModuleHandleA(nullptr), IDB_TEST_SYS_COLOUR_PALETTE);
        ASSERT_NE(m_expected, nullptr);
    }
    void TearDown() override {
        // The patches go first: after this, no library call can reach a replacement function that
        // needs s_pBmp.
        m_patches.clear();
        DeleteObject(m_expected);
        s_pBmp = nullptr;
    }
    // The colour of pixel x of the bitmap after the system colours were fitted.
    COLORREF Expected(int x) {
        const handles::unique_hdc dc(CreateCompatibleDC(nullptr));
        // A bitmap can be selected into only one context at a time. Declared after the context,
        // this is undone first, which frees the bitmap for the next call.
        const handles::unique_select_object sel(dc.get(), m_expected);
        return GetPixel(dc.get(), x, 0);
    }
    void ExpectCleanedUp() {
        for (HBITMAP h : m_calls.loaded) {
            // A failed load left a null, for which there is nothing to delete.
            if (h != nullptr) {
                EXPECT_EQ(
                    std::count(m_calls.deletedObjects.begin(), m_calls.deletedObjects.end(), h), 1)
                    << "the loaded bitmap is deleted once";
            }
        }
        EXPECT_EQ(m_calls.nDeletedDCs, m_calls.nMemDCs) << "every memory context is deleted";
    }

    BmpCalls m_calls;
    // A list builds its elements in place and never moves them as it grows, so each patch keeps
    // its address.
    std::list<CImportPatch> m_patches;
    HBITMAP m_expected = nullptr;
};

TEST_F(ResourceBitmap, GivenContextIsDrawnIntoWithoutGetDC) {
    CCanvas canvas(10, 3);
    // Source pixels 1 to 4 of the 6 x 1 bitmap at (3, 1).
    vxShowResBmp(GetModuleHandleA(nullptr), TestMainFrame().m_hWnd, canvas.DC(),
                 IDB_TEST_SYS_COLOUR_PALETTE, 3, 1, 4, 1, 1, 0);
    EXPECT_TRUE(m_calls.getDC.empty());
    EXPECT_TRUE(m_calls.releaseDC.empty());
    for (int x = 0; x < 10; ++x) {
        // The drawn strip covers x from 3 to 6 and starts at source pixel 1, hence x - 2: canvas
        // pixel 3 shows source pixel 1 and canvas pixel 6 shows source pixel 4.
        const COLORREF want = x >= 3 && x < 7 ? Expected(x - 2) : CCanvas::kMarker;
        EXPECT_EQ(canvas.At(x, 1), want) << x;
        EXPECT_EQ(canvas.At(x, 0), CCanvas::kMarker) << x;
    }
    EXPECT_EQ(Expected(0), GetSysColor(COLOR_BTNTEXT)) << "black became the button text colour";
    ASSERT_EQ(m_calls.loaded.size(), 1u);
    ExpectCleanedUp();
}

TEST_F(ResourceBitmap, WindowContextIsTakenAndGivenBackOnEveryPath) {
    const HWND hWnd = TestMainFrame().m_hWnd;
    struct Case {
        const char* name;
        UINT nId;
        bool bGetDCFails;
        bool bMemDCFails;
        bool bDrawn;
    };
    const Case cases[] = {
        {"drawn", IDB_TEST_SYS_COLOUR_PALETTE, false, false, true},
        {"bitmap missing", 899, false, false, false},
        {"no memory context", IDB_TEST_SYS_COLOUR_PALETTE, false, true, false},
        {"no window context", IDB_TEST_SYS_COLOUR_PALETTE, true, false, false},
    };
    for (const Case& c : cases) {
        // Assigns into the same object, so s_pBmp stays valid while the counts start again from
        // zero.
        m_calls = {};
        CCanvas canvas(8, 2);
        // The canvas stands in for the window's context, which lets the test read back what would
        // have gone to the screen.
        m_calls.hWindowDC = c.bGetDCFails ? nullptr : canvas.DC();
        m_calls.bFailMemDC = c.bMemDCFails;
        vxShowResBmp(GetModuleHandleA(nullptr), hWnd, nullptr, c.nId, 0, 0, 6, 1, 0, 0);
        ASSERT_EQ(m_calls.getDC, std::vector<HWND>{hWnd}) << c.name;
        if (c.bGetDCFails) {
            EXPECT_TRUE(m_calls.releaseDC.empty()) << c.name;
            EXPECT_TRUE(m_calls.loaded.empty()) << c.name << ": nothing loaded without a context";
        } else {
            ASSERT_EQ(m_calls.releaseDC.size(), 1u) << c.name;
            EXPECT_EQ(m_calls.releaseDC[0].first, hWnd) << c.name;
            EXPECT_EQ(m_calls.releaseDC[0].second, canvas.DC()) << c.name;
            // Also holds without a memory context: the bitmap is loaded by then and has to be
            // deleted on that path as well.
            EXPECT_EQ(m_calls.loaded.size(), 1u) << c.name;
        }
        EXPECT_EQ(canvas.At(0, 0), c.bDrawn ? Expected(0) : CCanvas::kMarker) << c.name;
        // Pixels 0 and 5 are the two ends of the 6 pixel strip, so a drawing that is too short or
        // shifted fails.
        EXPECT_EQ(canvas.At(5, 0), c.bDrawn ? Expected(5) : CCanvas::kMarker) << c.name;
        ExpectCleanedUp();
    }
}

// ---- image buffers

CBuf ColourBuffer(int w, int h) {
    CBuf buf(w, h, 3);
    BYTE* p = buf32GetBits(buf.fnGetHandle());
    for (int i = 0; i < w * h * 3; ++i) {
        // Neighbouring bytes differ by 13 modulo 256, so a wrong offset or swapped channels show
        // as a wrong colour. Byte 15, for example, is 15 * 13 + 5 = 200.
        p[i] = static_cast<BYTE>(i * 13 + 5);
    }
    return buf;
}

TEST(ImageBuffer, ShownThroughRudiraAndTheCopyDestroyed) {
    const CBuf buf = ColourBuffer(4, 3);
    const BYTE* p = buf32GetBits(buf.fnGetHandle());
    CCanvas canvas(8, 8);
    const RECT dst = {2, 2, 5, 4};
    const CBufCounts before = CBuf::fnGetCounts();
    // The part from (1, 1), 3 x 2 pixels, at (2, 2).
    EXPECT_EQ(vxShowImageBuf(canvas.DC(), buf, &dst, 1, 1, nullptr, 3, 2), 1);
    const CBufCounts after = CBuf::fnGetCounts();
    // The buffer itself is alive in both counts, so equal numbers mean that only the copy passed
    // to the library has gone.
    EXPECT_EQ(after.nLive, before.nLive) << "the copy was destroyed";
    EXPECT_EQ(after.nDestroyed, before.nDestroyed + 1);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are 4 pixels wide and 3 bytes a pixel. For x = 0 and y = 0 this is pixel 5,
            // byte 15, so the canvas must show RGB(200, 213, 226).
            const BYTE* px = p + ((1 + y) * 4 + 1 + x) * 3;
            EXPECT_EQ(canvas.At(2 + x, 2 + y), RGB(px[0], px[1], px[2])) << x << "," << y;
        }
    }
    // Column 5 is the right edge of the rectangle, which is not part of it.
    EXPECT_EQ(canvas.At(5, 2), CCanvas::kMarker);
    // RUDIRA's failure comes back as it is, and the copy is still destroyed.
    EXPECT_EQ(vxShowImageBuf(nullptr, buf, &dst, 0, 0, nullptr, 0, 0), 0);
    EXPECT_EQ(CBuf::fnGetCounts().nLive, before.nLive);
}

TEST(ImageBuffer, DebugShowWritesRudirasFileAndDestroysTheCopy) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    // The process id keeps test programs that run at the same time out of each other's folder.
    const std::string folder =
        std::string(temp) + "zev_debug_show_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    SetEnvironmentVariableA("RUDIRA_DEBUG_DIR", folder.c_str());
    const CBuf buf = ColourBuffer(2, 2);
    const CBufCounts before = CBuf::fnGetCounts();
    vxDebugShowBuf(buf);
    EXPECT_EQ(CBuf::fnGetCounts().nLive, before.nLive);
    WIN32_FIND_DATAA fd;
    char name[40];
    std::snprintf(name, sizeof name, "\\buf_%08llX_*.bmp",
                  static_cast<unsigned long long>(buf.fnGetHandle()));
    const std::string pattern = folder + name;
    const HANDLE hFind = FindFirstFileA(pattern.c_str(), &fd);
    ASSERT_NE(hFind, INVALID_HANDLE_VALUE) << pattern;
    FindClose(hFind);
    // A folder can be removed only when it is empty, so the picture goes first.
    DeleteFileA((folder + "\\" + fd.cFileName).c_str());
    RemoveDirectoryA(folder.c_str());
    // The variable belongs to the whole process and would otherwise still name the removed folder
    // in later tests.
    SetEnvironmentVariableA("RUDIRA_DEBUG_DIR", nullptr);
}

} // namespace
