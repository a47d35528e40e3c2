// Media windows on Wine's real MCIWnd class with a WAV file written by the test: the class
// procedure stored once, the replacement procedure on every window, and the order stop,
// close, dispatch of the window's queued messages, destruction, as tables of messages.
// The library's lookup of MCIWndCreateA is steered so that every new window is first seen
// by a recording procedure, which the library then takes as the class procedure.
#include <zevuraz/media_window.h>

#include "media_create_patch.h"
#include "media_file.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <vfw.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT WM_FIRST_POSTED = WM_APP + 1; // posts WM_CHAINED when dispatched
constexpr UINT WM_OTHER_POSTED = WM_APP + 2;
constexpr UINT WM_CHAINED = WM_APP + 3;

struct Message {
    HWND hWnd;
    UINT message;
    bool operator==(const Message&) const = default;
};

std::vector<Message> s_trace;
WNDPROC s_pfnClassProc = nullptr;

const char* Name(UINT message) {
    switch (message) {
    case MCI_STOP:
        return "MCI_STOP";
    case MCI_CLOSE:
        return "MCI_CLOSE";
    case WM_CLOSE:
        return "WM_CLOSE";
    case WM_DESTROY:
        return "WM_DESTROY";
    case WM_NCDESTROY:
        return "WM_NCDESTROY";
    case WM_FIRST_POSTED:
        return "WM_FIRST_POSTED";
    case WM_OTHER_POSTED:
        return "WM_OTHER_POSTED";
    case WM_CHAINED:
        return "WM_CHAINED";
    default:
        return "?";
    }
}

bool Traced(UINT message) {
    return message == MCI_STOP || message == MCI_CLOSE || message == WM_CLOSE ||
           message == WM_DESTROY || message == WM_NCDESTROY ||
           (message >= WM_FIRST_POSTED && message <= WM_CHAINED);
}

// Below the library's procedure: sees what the library passes on, in order.
LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (Traced(message)) {
        s_trace.push_back({hWnd, message});
    }
    if (message == WM_FIRST_POSTED) {
        PostMessageA(hWnd, WM_CHAINED, 0, 0);
    }
    return CallWindowProcA(s_pfnClassProc, hWnd, message, wParam, lParam);
}

// An interposer that must never be reached once the library has subclassed its window.
int s_nLateInterposer = 0;
LRESULT CALLBACK LateInterposer(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ++s_nLateInterposer;
    return CallWindowProcA(s_pfnClassProc, hWnd, message, wParam, lParam);
}

enum class CreateMode { Record, Fail, Interpose, ReturnExisting };
CreateMode s_mode = CreateMode::Record;
HWND s_hExisting = nullptr;
int s_nCreates = 0;

HWND VFWAPIV PatchedCreate(HWND hParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR pszFile) {
    ++s_nCreates;
    switch (s_mode) {
    case CreateMode::Fail:
        return nullptr;
    case CreateMode::ReturnExisting:
        return s_hExisting;
    default:
        break;
    }
    const HWND hWnd = MCIWndCreateA(hParent, hInstance, dwStyle, pszFile);
    if (hWnd != nullptr) {
        const WNDPROC pfnSub = s_mode == CreateMode::Interpose ? &LateInterposer : &RecordingProc;
        const auto pfnOld = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(pfnSub)));
        if (s_pfnClassProc == nullptr) {
            s_pfnClassProc = pfnOld;
        }
    }
    return hWnd;
}

constexpr DWORD kChildStyle =
    WS_CHILD | WS_VISIBLE | MCIWNDF_NOERRORDLG | MCIWNDF_NOMENU | MCIWNDF_NOPLAYBAR;

class MediaWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_patch.emplace(&PatchedCreate);
        ASSERT_TRUE(m_patch->IsActive());
        s_mode = CreateMode::Record;
        s_trace.clear();
        m_wav = WriteSilentWav();
        PumpPendingMessages();
    }
    void TearDown() override {
        for (HWND h : m_windows) {
            if (IsWindow(h)) {
                DestroyWindow(h);
            }
        }
        m_patch.reset();
        DeleteFileA(m_wav.c_str());
    }
    HWND Create(DWORD dwStyle = kChildStyle, HWND hParent = TestMainFrame().m_hWnd) {
        const HWND h = vxMCIWndCreate(hParent, GetModuleHandleA(nullptr), dwStyle, m_wav.c_str());
        m_windows.push_back(h);
        return h;
    }
    std::vector<Message> TraceOf(HWND hWnd) const {
        std::vector<Message> out;
        for (const Message& m : s_trace) {
            if (m.hWnd == hWnd) {
                out.push_back(m);
            }
        }
        return out;
    }
    static void ExpectTrace(const std::vector<Message>& got, HWND hWnd,
                            const std::vector<UINT>& expected) {
        std::vector<Message> want;
        for (UINT m : expected) {
            want.push_back({hWnd, m});
        }
        std::string text;
        for (const Message& m : got) {
            text += std::string(Name(m.message)) + (m.hWnd == hWnd ? " " : "(other) ");
        }
        EXPECT_EQ(got, want) << "trace: " << text;
    }
    static bool Queued(HWND hWnd, UINT message) {
        MSG msg;
        return PeekMessageA(&msg, hWnd, message, message, PM_NOREMOVE) != FALSE;
    }

    std::optional<CMediaCreatePatch> m_patch;
    std::string m_wav;
    std::vector<HWND> m_windows;
};

// First in this program: nothing is stored yet when the system's creation fails.
TEST_F(MediaWindow, FailedCreationGivesNullAndStoresNothing) {
    s_mode = CreateMode::Fail;
    EXPECT_EQ(Create(), nullptr);
    EXPECT_EQ(s_nCreates, 1);
    // The next window works through the procedure stored from it, not from the failure.
    s_mode = CreateMode::Record;
    const HWND hWnd = Create();
    ASSERT_NE(hWnd, nullptr);
    SendMessageA(hWnd, WM_OTHER_POSTED, 0, 0);
    ExpectTrace(TraceOf(hWnd), hWnd, {WM_OTHER_POSTED});
}

TEST_F(MediaWindow, TwoWindowsShareTheClassProcedureStoredOnce) {
    const HWND hFirst = Create();
    ASSERT_NE(hFirst, nullptr);
    // The second window has another procedure when the library sees it: it must not
    // replace the one stored from the first.
    s_mode = CreateMode::Interpose;
    const HWND hSecond = Create();
    ASSERT_NE(hSecond, nullptr);
    const LONG_PTR proc = GetWindowLongPtrA(hFirst, GWLP_WNDPROC);
    EXPECT_EQ(GetWindowLongPtrA(hSecond, GWLP_WNDPROC), proc) << "both get the replacement";
    EXPECT_NE(proc, reinterpret_cast<LONG_PTR>(&RecordingProc));
    EXPECT_NE(proc, reinterpret_cast<LONG_PTR>(&LateInterposer));
    s_nLateInterposer = 0;
    SendMessageA(hFirst, WM_OTHER_POSTED, 0, 0);
    SendMessageA(hSecond, WM_OTHER_POSTED, 0, 0);
    EXPECT_EQ(s_nLateInterposer, 0);
    ExpectTrace(TraceOf(hFirst), hFirst, {WM_OTHER_POSTED});
    ExpectTrace(TraceOf(hSecond), hSecond, {WM_OTHER_POSTED});
    EXPECT_NE(SendMessageA(hFirst, MCIWNDM_GETDEVICEID, 0, 0), 0) << "the file's device is open";

    // A window that already has the replacement comes back unchanged.
    s_mode = CreateMode::ReturnExisting;
    s_hExisting = hFirst;
    EXPECT_EQ(Create(), hFirst);
    EXPECT_EQ(GetWindowLongPtrA(hFirst, GWLP_WNDPROC), proc);
    s_trace.clear();
    SendMessageA(hFirst, WM_OTHER_POSTED, 0, 0);
    // The chain is one level deep: the message passes once.
    ExpectTrace(TraceOf(hFirst), hFirst, {WM_OTHER_POSTED});
}

TEST_F(MediaWindow, CloseDispatchesOnlyTheWindowsQueuedMessages) {
    const HWND hWnd = Create();
    const HWND hOther = Create();
    ASSERT_TRUE(hWnd && hOther);
    ASSERT_NE(SendMessageA(hWnd, MCIWNDM_GETDEVICEID, 0, 0), 0);
    PumpPendingMessages();
    s_trace.clear();
    PostMessageA(hWnd, WM_FIRST_POSTED, 0, 0);
    PostMessageA(hOther, WM_OTHER_POSTED, 0, 0);

    vxMCIWndClose(hWnd);

    // The device is closed first; what the dispatch posts anew is dispatched too.
    ExpectTrace(TraceOf(hWnd), hWnd, {MCI_CLOSE, WM_FIRST_POSTED, WM_CHAINED});
    EXPECT_FALSE(Queued(hWnd, 0)) << "nothing left for the window";
    EXPECT_TRUE(TraceOf(hOther).empty());
    EXPECT_TRUE(Queued(hOther, WM_OTHER_POSTED)) << "other windows' messages stay queued";
    EXPECT_EQ(SendMessageA(hWnd, MCIWNDM_GETDEVICEID, 0, 0), 0) << "the device is closed";
    EXPECT_TRUE(IsWindow(hWnd));
    PumpPendingMessages();
}

TEST_F(MediaWindow, DestroyStopsClosesAndPumpsBeforeTheWindowGoes) {
    const HWND hWnd = Create();
    ASSERT_NE(hWnd, nullptr);
    PumpPendingMessages();
    s_trace.clear();
    PostMessageA(hWnd, WM_FIRST_POSTED, 0, 0);

    vxMCIWndDestroy(hWnd);

    // On WM_CLOSE and once more on WM_DESTROY, against a device already closed.
    ExpectTrace(TraceOf(hWnd), hWnd,
                {MCI_STOP, MCI_CLOSE, WM_FIRST_POSTED, WM_CHAINED, WM_CLOSE, MCI_STOP, MCI_CLOSE,
                 WM_DESTROY, WM_NCDESTROY});
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(MediaWindow, ClosingByTheWindowsOwnCloseCommand) {
    const HWND hWnd = Create(
        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | MCIWNDF_NOERRORDLG | MCIWNDF_NOPLAYBAR, nullptr);
    ASSERT_NE(hWnd, nullptr);
    ASSERT_NE(SendMessageA(hWnd, MCIWNDM_GETDEVICEID, 0, 0), 0);
    PumpPendingMessages();
    s_trace.clear();

    SendMessageA(hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);

    ExpectTrace(TraceOf(hWnd), hWnd,
                {MCI_STOP, MCI_CLOSE, WM_CLOSE, MCI_STOP, MCI_CLOSE, WM_DESTROY, WM_NCDESTROY});
    EXPECT_FALSE(IsWindow(hWnd));
}

TEST_F(MediaWindow, WindowsNotMadeByTheLibraryCloseAndDestroyToo) {
    const HWND hWnd = MCIWndCreateA(TestMainFrame().m_hWnd, GetModuleHandleA(nullptr), kChildStyle,
                                    m_wav.c_str());
    ASSERT_NE(hWnd, nullptr);
    m_windows.push_back(hWnd);
    ASSERT_NE(SendMessageA(hWnd, MCIWNDM_GETDEVICEID, 0, 0), 0);
    PostMessageA(hWnd, WM_OTHER_POSTED, 0, 0);
    vxMCIWndClose(hWnd);
    EXPECT_EQ(SendMessageA(hWnd, MCIWNDM_GETDEVICEID, 0, 0), 0);
    EXPECT_FALSE(Queued(hWnd, 0));
    vxMCIWndDestroy(hWnd);
    EXPECT_FALSE(IsWindow(hWnd));
    vxMCIWndClose(hWnd); // a window that is gone: no effect
    vxMCIWndDestroy(nullptr);
}

} // namespace
