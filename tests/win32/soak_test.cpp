// A host stays open for days: each window-facing flow runs some hundreds of times in one
// process, and after a warm-up what the process holds (kernel handles, windows, GDI objects
// and device contexts, hooks, window properties, module references, private and heap bytes)
// must not grow with the cycles. The counts are printed at the warm-up and at the end.
#include <zevuraz/colour.h>
#include <zevuraz/control_bars.h>
#include <zevuraz/dialogs.h>
#include <zevuraz/display.h>
#include <zevuraz/frame.h>
#include <zevuraz/media_window.h>
#include <zevuraz/messages.h>
#include <zevuraz/qdialog.h>
#include <zevuraz/timecode.h>

#include "box_watcher.h"
#include "common_controls.h"
#include "dialog_test_ids.h"
#include "media_file.h"
#include "resource_usage.h"
#include "sys_colour_test_ids.h"
#include "test_host.h"
#include "timecode_host_dialog.h"
#include "timecode_dialog_ids.h"

#include <gtest/gtest.h>

#include <vfw.h>

#include <cstdio>
#include <functional>

namespace {

constexpr int kWarmUpCycles = 20;
constexpr int kCycles = 200;

// What a host's idle time does between two user actions.
void Idle() {
    PumpPendingMessages();
    AfxDeleteTempMap();
}

// Runs cycle kWarmUpCycles times, measures, then runs it kCycles times more, measuring
// halfway and at the end.
// A watcher answers every box a cycle raises with its first button; cycles that did not
// do what they should are counted as bad.
void Soak(const char* pszFlow, const std::function<bool()>& cycle) {
    CResourceLedger ledger;
    ASSERT_TRUE(ledger.IsActive());
    int nBad = 0;
    auto run = [&](int nTimes) {
        for (int i = 0; i < nTimes; ++i) {
            CBoxWatcher watcher([](const SeenBox& box) { return box.buttons.front(); });
            nBad += cycle() ? 0 : 1;
            Idle();
        }
    };
    run(kWarmUpCycles);
    const ResourceUsage warm = ledger.Measure();
    run(kCycles / 2);
    const ResourceUsage half = ledger.Measure();
    run(kCycles - kCycles / 2);
    const ResourceUsage end = ledger.Measure();
    std::printf("%s, after %d warm-up cycles: %s\n", pszFlow, kWarmUpCycles, warm.Text().c_str());
    std::printf("%s, %d cycles later:         %s\n", pszFlow, kCycles / 2, half.Text().c_str());
    std::printf("%s, %d cycles later:         %s\n", pszFlow, kCycles, end.Text().c_str());
    EXPECT_EQ(nBad, 0);
    EXPECT_EQ(end.nKernelHandles, warm.nKernelHandles);
    // A box that the watcher has just answered can still be on its way out when a count is
    // taken on a loaded machine; windows that a cycle leaves behind grow in both halves.
    EXPECT_FALSE(half.nWindows > warm.nWindows && end.nWindows > half.nWindows)
        << "windows grow with the cycles";
    // GDI objects are those of the whole process, Wine's own among them: Wine makes one now
    // and then on its first use, once; objects that a cycle leaves behind grow in both halves.
    EXPECT_FALSE(half.nGdiObjects > warm.nGdiObjects && end.nGdiObjects > half.nGdiObjects)
        << "GDI objects grow with the cycles";
    EXPECT_EQ(end.nDeviceContexts, warm.nDeviceContexts);
    EXPECT_EQ(end.nHooks, warm.nHooks);
    EXPECT_EQ(end.nProperties, warm.nProperties);
    EXPECT_EQ(end.nPropertiesSet, warm.nPropertiesSet);
    EXPECT_EQ(end.nModuleReferences, warm.nModuleReferences);
    // The heaps' busy bytes are exact: not one more, so that a single small block lost per
    // cycle shows. Wine commits a private page now and then when other programs load the
    // machine, once; memory that a cycle holds on to grows in both halves.
    EXPECT_LE(end.nHeapBytes, warm.nHeapBytes);
    EXPECT_FALSE(half.nPrivateBytes > warm.nPrivateBytes && end.nPrivateBytes > half.nPrivateBytes)
        << "private bytes grow with the cycles";
}

constexpr UINT WM_RUN_STEP = WM_APP + 40;

// A host's modal dialog that runs one step once its modal loop runs, then closes with OK.
template <class Base> class CStepped : public Base {
public:
    using Base::Base;
    std::function<void(CStepped&)> m_step;

protected:
    BOOL OnInitDialog() override {
        const BOOL bResult = Base::OnInitDialog();
        this->PostMessage(WM_RUN_STEP);
        return bResult;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_RUN_STEP) {
            return Base::WindowProc(message, wParam, lParam);
        }
        m_step(*this);
        this->EndDialog(IDOK);
        return 0;
    }
};

class CFieldsDialog : public CqDialog {
public:
    CFieldsDialog() : CqDialog(UINT(IDD_TEST_FIELDS_DIALOG), &TestMainFrame()) {}
};

void Type(HWND hEdit, const char* pszKeys) {
    SetFocus(hEdit);
    SendMessageA(hEdit, EM_SETSEL, 0, -1);
    for (const char* p = pszKeys; *p != '\0'; ++p) {
        SendMessageA(hEdit, WM_CHAR, static_cast<unsigned char>(*p), 1);
    }
}

TEST(Soak, DialogWithValidatedFields) {
    ASSERT_TRUE(LoadUpDownControl());
    Soak("validated fields", [] {
        bool bGood = true;
        CStepped<CFieldsDialog> dlg;
        dlg.m_step = [&](CStepped<CFieldsDialog>& d) {
            const HWND hDlg = d.m_hWnd;
            vxSetDlgItemInt(hDlg, IDC_TEST_SPIN_EDIT, IDC_TEST_SPIN, 0, 100, 42, 1);
            const HWND hPlain = GetDlgItem(hDlg, IDC_TEST_PLAIN_EDIT);
            Type(hPlain, "12.5");
            double dValue = 0;
            bGood = bGood && vxGetDlgItemFloat(&d, IDC_TEST_PLAIN_EDIT, &dValue, 0, 100, 1, 0) == 2;
            bGood = bGood && vxDBDataCheck(&d, IDC_TEST_HIDDEN_EDIT, &dValue, 0, 100, 1, 0) == 1;
            // Both kinds of box: the library's for an invalid number, the framework's for a
            // decimal out of range.
            Type(hPlain, "abc");
            int nValue = 0;
            bGood = bGood && vxGetDlgItemInt(hDlg, IDC_TEST_PLAIN_EDIT, &nValue, 0, 99, 1, 1) == 0;
            Type(hPlain, "500");
            bGood = bGood && vxGetDlgItemFloat(&d, IDC_TEST_PLAIN_EDIT, &dValue, 0, 100, 1, 0) == 0;
            d.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QDIALOG_HELP, BN_CLICKED), 0);
        };
        return dlg.DoModal() == IDOK && bGood;
    });
}

// The host's dialog with a time code control.
class CTimeCodeDialog : public CWiredTimeCodeDialog {
public:
    CTimeCodeDialog() : CWiredTimeCodeDialog(1000, 25.0, 0, 99 * 90000) {}
};

void ClickSpin(HWND hSpin, bool bUp) {
    RECT rc;
    GetClientRect(hSpin, &rc);
    const LPARAM pt = MAKELPARAM(rc.right / 2, bUp ? rc.bottom / 4 : rc.bottom * 3 / 4);
    SendMessageA(hSpin, WM_LBUTTONDOWN, MK_LBUTTON, pt);
    SendMessageA(hSpin, WM_LBUTTONUP, 0, pt);
}

void Key(HWND hWnd, UINT vk) {
    SendMessageA(hWnd, WM_KEYDOWN, vk, 1);
    SendMessageA(hWnd, WM_KEYUP, vk, 1 | (3u << 30));
}

TEST(Soak, TimeCodeDialogSteppedWithTheSpinAndTheArrowKeys) {
    ASSERT_TRUE(LoadUpDownControl());
    Soak("time code dialog", [] {
        int nIndex = -1;
        int nClosed = -1;
        CStepped<CTimeCodeDialog> dlg;
        dlg.m_step = [&](CStepped<CTimeCodeDialog>& d) {
            const HWND hFrames = GetDlgItem(d.m_hWnd, IDC_TC_FIRST_EDIT + 3);
            SetFocus(hFrames);
            const HWND hSpin = GetDlgItem(d.m_hWnd, IDC_TC_SPIN);
            ClickSpin(hSpin, true);  // 1001
            ClickSpin(hSpin, true);  // 1002
            ClickSpin(hSpin, false); // 1001
            Key(hFrames, VK_UP);     // 1002
            Key(hFrames, VK_UP);     // 1003
            Key(hFrames, VK_DOWN);   // 1002
            nClosed = d.m_tc.fnOnClose(1);
            nIndex = d.m_tc.fnGetIndex();
        };
        return dlg.DoModal() == IDOK && nClosed == 1 && nIndex == 1002;
    });
}

TEST(Soak, ColourNotice) {
    Soak("colour notice", [] {
        COLORREF cr = RGB(255, 0, 0);
        return vxColorFilter(&cr, 1, TestMainFrame().m_hWnd, 1) == 1 && cr == RGB(181, 0, 0) &&
               g_bShowColorNotice == 1;
    });
}

TEST(Soak, EachMessageBox) {
    const HWND hMain = TestMainFrame().m_hWnd;
    Soak("message boxes", [hMain] {
        bool bGood = vxShowMessage(hMain, 32043, 0, 0, 99) == IDOK;
        bGood = bGood && vxShowMessageText(hMain, MB_YESNO, "Weiter?") == IDYES;
        vxSetDLLErrInfo("Datei", 4002, 2, 19381, 2, 7);
        return bGood && vxShowErrMessage(hMain) == IDOK;
    });
}

TEST(Soak, MediaWindowCreatedAndClosed) {
    const std::string wav = WriteSilentWav();
    Soak("media window", [&wav] {
        const HWND hWnd = vxMCIWndCreate(TestMainFrame().m_hWnd, GetModuleHandleA(nullptr),
                                         WS_CHILD | WS_VISIBLE | MCIWNDF_NOERRORDLG |
                                             MCIWNDF_NOMENU | MCIWNDF_NOPLAYBAR,
                                         wav.c_str());
        if (hWnd == nullptr) {
            return false;
        }
        vxMCIWndClose(hWnd);
        vxMCIWndDestroy(hWnd);
        return !IsWindow(hWnd);
    });
    DeleteFileA(wav.c_str());
}

TEST(Soak, DockBarsSubclassedOnANewFrame) {
    kvtSetCallBack(nullptr);
    Soak("dock bars", [] {
        CFrameWnd frame;
        if (!frame.Create(nullptr, "Rahmen", WS_OVERLAPPEDWINDOW)) {
            return false;
        }
        frame.EnableDocking(CBRS_ALIGN_ANY);
        TestHostApp().m_pMainWnd = &frame;
        vxSubClassDockBar(CBRS_ALIGN_ANY);
        vxSubClassDockBar(CBRS_ALIGN_TOP);
        CControlBar* pTop = frame.GetControlBar(AFX_IDW_DOCKBAR_TOP);
        const bool bGood =
            pTop != nullptr && SendMessageA(pTop->m_hWnd, WM_CONTEXTMENU, 0, MAKELPARAM(5, 5)) == 0;
        TestHostApp().m_pMainWnd = &TestMainFrame();
        frame.DestroyWindow();
        return bGood;
    });
}

TEST(Soak, ResourceBitmapInTheSystemColours) {
    const HWND hWnd = TestMainFrame().m_hWnd;
    Soak("resource bitmap", [hWnd] {
        vxShowResBmp(GetModuleHandleA(nullptr), hWnd, nullptr, IDB_TEST_SYS_COLOUR_PALETTE, 0, 0, 6,
                     1, 0, 0);
        const HDC hDC = GetDC(hWnd);
        const COLORREF red = GetPixel(hDC, 4, 0); // red is no grey: drawn as it is
        ReleaseDC(hWnd, hDC);
        return red == RGB(255, 0, 0);
    });
}

TEST(Soak, PaletteChange) {
    kvtSetCallBack(nullptr);
    Soak("palette change", [] {
        CDialog dlg;
        if (!dlg.Create(IDD_TEST_FIELDS_DIALOG, &TestMainFrame())) {
            return false;
        }
        dlg.ShowWindow(SW_SHOWNA);
        const bool bGood = vxPaletteChangeForDialogs() == 1;
        PumpPendingMessages(); // the repaint
        dlg.DestroyWindow();
        return bGood;
    });
}

} // namespace
