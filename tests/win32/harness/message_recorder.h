// Records the messages that chosen windows receive and compares them with a table of
// expected messages; a mismatch reports the whole trace.
//
//     CMessageRecorder rec;
//     rec.Watch(hEdit, "edit");             // subclasses the window until rec goes
//     rec.WatchDlgItem(hDlg, IDC_SPIN, "spin");
//     vxSetEditFocus(hDlg, IDC_EDIT);
//     EXPECT_TRUE(rec.Matches({
//         {"edit", WM_SETFOCUS},
//         {"edit", EM_SETSEL, kMsgWParam | kMsgLParam, 0, -1},
//     }));
//
// Only messages of interest are logged: WM_SETTEXT (with its text), WM_SETFOCUS,
// WM_KILLFOCUS, WM_ENABLE, EM_SETSEL, EM_LIMITTEXT, EM_SCROLLCARET, BM_SETCHECK and the
// up-down messages UDM_SETRANGE, UDM_SETPOS, UDM_SETRANGE32, UDM_SETPOS32; Keep() adds
// more. Each entry is logged when the window's procedure is entered, so a message sent from
// inside another one's handling follows it. One recorder at a time per process, on the thread
// that owns the windows.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

// What an expected entry compares besides window and message.
enum ExpectedMsgFlags : unsigned {
    kMsgAny = 0,
    kMsgWParam = 1,   // wParam must be equal
    kMsgLParam = 2,   // lParam must be equal
    kMsgText = 4,     // the WM_SETTEXT text must be equal
    kMsgOptional = 8, // may be missing
};

struct ExpectedMsg {
    const char* pszWindow; // the label given to Watch
    UINT message;
    unsigned flags = kMsgAny;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const char* pszText = nullptr;
};

struct RecordedMsg {
    std::string window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    std::string text; // WM_SETTEXT only
};

class CMessageRecorder {
public:
    CMessageRecorder();
    ~CMessageRecorder();
    CMessageRecorder(const CMessageRecorder&) = delete;
    CMessageRecorder& operator=(const CMessageRecorder&) = delete;

    // Starts logging a window under a label; false for a null handle.
    bool Watch(HWND hWnd, const char* pszLabel);
    bool WatchDlgItem(HWND hDlg, int nID, const char* pszLabel);
    void Keep(UINT message);

    void Clear() { m_log.clear(); }
    const std::vector<RecordedMsg>& Log() const { return m_log; }

    // The log equals the table, entry by entry (optional entries may be skipped).
    ::testing::AssertionResult Matches(std::initializer_list<ExpectedMsg> expected) const;
    // The table's entries occur in the log in this order, with anything between them: for
    // where only the order of some messages is fixed.
    ::testing::AssertionResult Contains(std::initializer_list<ExpectedMsg> expected) const;
    // How often a message reached the labelled window.
    int Count(const char* pszWindow, UINT message) const;

    // The whole log, one message a line.
    std::string Trace() const;

private:
    struct Watched {
        std::string label;
        WNDPROC pfnOld;
    };
    static LRESULT CALLBACK RecordingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Unwatch(HWND hWnd);
    ::testing::AssertionResult Report(std::initializer_list<ExpectedMsg> expected,
                                      const char* pszHow, std::size_t nFailedAt) const;

    std::map<HWND, Watched> m_windows;
    std::set<UINT> m_kept;
    std::vector<RecordedMsg> m_log;
};

// A readable name for a message ("EM_SETSEL"), or its number in hexadecimal.
std::string MessageName(UINT message);
