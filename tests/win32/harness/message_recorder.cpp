/*
 * Subclasses windows so that RecordingProc sees their messages, logs the kept ones and hands them
 * on to the window's earlier procedure. Watch fills m_windows, the static procedure reaches that
 * map through s_pActive, and Matches, Contains and Count read the resulting log. A window that was
 * subclassed again after Watch cannot simply be restored, so Unwatch moves its earlier procedure
 * to s_orphans, where messages still find it. Nothing is locked: all of this has to run on the
 * thread that owns the windows.
 */
#include "message_recorder.h"

#include <commctrl.h>

#include <cstdio>
#include <sstream>

namespace {
CMessageRecorder* s_pActive = nullptr;
// Windows that were subclassed on top of a recorder that has gone: their messages still pass
// through RecordingProc and go on to the procedure the window had before.
std::map<HWND, WNDPROC> s_orphans;

struct NamedMessage {
    UINT message;
    const char* pszName;
};

constexpr NamedMessage kNames[] = {
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_CANCELMODE, "WM_CANCELMODE"},
    {WM_VSCROLL, "WM_VSCROLL"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_CHAR, "WM_CHAR"},
    {EM_SETSEL, "EM_SETSEL"},
    {EM_LIMITTEXT, "EM_LIMITTEXT"},
    {EM_SCROLLCARET, "EM_SCROLLCARET"},
    {BM_SETCHECK, "BM_SETCHECK"},
    {BM_GETCHECK, "BM_GETCHECK"},
    {UDM_SETRANGE, "UDM_SETRANGE"},
    {UDM_SETPOS, "UDM_SETPOS"},
    {UDM_SETRANGE32, "UDM_SETRANGE32"},
    {UDM_SETPOS32, "UDM_SETPOS32"},
};

// Window and message must agree in any case, and each flag switches on one more comparison. An
// entry with kMsgWParam and wParam 0 accepts any lParam. A null pszText compares as empty text.
bool Equal(const ExpectedMsg& e, const RecordedMsg& r) {
    return e.pszWindow == r.window && e.message == r.message &&
           (!(e.flags & kMsgWParam) || e.wParam == r.wParam) &&
           (!(e.flags & kMsgLParam) || e.lParam == r.lParam) &&
           (!(e.flags & kMsgText) || (e.pszText ? e.pszText : "") == r.text);
}

std::string Describe(const ExpectedMsg& e) {
    std::ostringstream s;
    s << e.pszWindow << " " << MessageName(e.message);
    if (e.flags & kMsgWParam) {
        // Widened as a signed value, so that a wParam of -1 prints as -1 and not as a huge number.
        s << " wParam=" << static_cast<long long>(static_cast<INT_PTR>(e.wParam));
    }
    if (e.flags & kMsgLParam) {
        s << " lParam=" << static_cast<long long>(e.lParam);
    }
    if (e.flags & kMsgText) {
        s << " text=\"" << (e.pszText ? e.pszText : "") << "\"";
    }
    if (e.flags & kMsgOptional) {
        s << " (optional)";
    }
    return s.str();
}

std::string Describe(const RecordedMsg& r) {
    std::ostringstream s;
    s << r.window << " " << MessageName(r.message)
      << " wParam=" << static_cast<long long>(static_cast<INT_PTR>(r.wParam))
      << " lParam=" << static_cast<long long>(r.lParam);
    if (r.message == WM_SETTEXT) {
        s << " text=\"" << r.text << "\"";
    }
    return s.str();
}
} // namespace

std::string MessageName(UINT message) {
    for (const NamedMessage& n : kNames) {
        if (n.message == message) {
            return n.pszName;
        }
    }
    char buf[16];
    // At least four digits: WM_CLOSE, which is not in the table, reads 0x0010.
    std::snprintf(buf, sizeof buf, "0x%04X", message);
    return buf;
}

CMessageRecorder::CMessageRecorder()
    : m_kept{WM_SETTEXT,     WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE,  EM_SETSEL,      EM_LIMITTEXT,
             EM_SCROLLCARET, BM_SETCHECK, UDM_SETRANGE, UDM_SETPOS, UDM_SETRANGE32, UDM_SETPOS32} {
    s_pActive = this;
}

CMessageRecorder::~CMessageRecorder() {
    // Unwatch erases the entry it is given, so the loop takes the first one afresh each time
    // instead of holding an iterator.
    while (!m_windows.empty()) {
        Unwatch(m_windows.begin()->first);
    }
    if (s_pActive == this) {
        s_pActive = nullptr;
    }
}

bool CMessageRecorder::Watch(HWND hWnd, const char* pszLabel) {
    // A window left subclassed by an earlier recorder would pass through us twice.
    if (hWnd == nullptr || m_windows.count(hWnd) != 0 || s_orphans.count(hWnd) != 0) {
        return false;
    }
    // Subclassing through the A function makes the window take ANSI text, so RecordingProc can
    // read WM_SETTEXT as char. The value returned may be a handle and not an address, hence
    // CallWindowProcA later instead of a direct call.
    const auto pfnOld = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc)));
    m_windows[hWnd] = {pszLabel, pfnOld};
    return true;
}

bool CMessageRecorder::WatchDlgItem(HWND hDlg, int nID, const char* pszLabel) {
    return Watch(GetDlgItem(hDlg, nID), pszLabel);
}

void CMessageRecorder::Keep(UINT message) {
    m_kept.insert(message);
}

void CMessageRecorder::Unwatch(HWND hWnd) {
    const auto it = m_windows.find(hWnd);
    if (it == m_windows.end()) {
        return;
    }
    // The old procedure may go back only while RecordingProc is still the window's current one. If
    // other code subclassed the window later, writing pfnOld would cut that code out of the chain,
    // so the window becomes an orphan instead.
    if (IsWindow(hWnd) &&
        GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&RecordingProc)) {
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.pfnOld));
    } else if (IsWindow(hWnd)) {
        s_orphans[hWnd] = it->second.pfnOld;
    }
    m_windows.erase(it);
}

LRESULT CALLBACK CMessageRecorder::RecordingProc(HWND hWnd, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    CMessageRecorder* self = s_pActive;
    if (self == nullptr || self->m_windows.count(hWnd) == 0) {
        const auto orphan = s_orphans.find(hWnd);
        if (orphan == s_orphans.end()) {
            return DefWindowProcA(hWnd, message, wParam, lParam);
        }
        const WNDPROC pfnOld = orphan->second;
        // WM_NCDESTROY is the last message a window gets and its handle value may be reused, so
        // the entry goes now. pfnOld was copied beforehand because the erase ends the iterator.
        if (message == WM_NCDESTROY) {
            s_orphans.erase(orphan);
        }
        return CallWindowProcA(pfnOld, hWnd, message, wParam, lParam);
    }
    const Watched& watched = self->m_windows[hWnd];
    if (self->m_kept.count(message) != 0) {
        RecordedMsg r{watched.label, message, wParam, lParam, {}};
        if (message == WM_SETTEXT && lParam != 0) {
            r.text = reinterpret_cast<const char*>(lParam);
        }
        self->m_log.push_back(std::move(r));
    }
    // Copied before Unwatch erases the map entry that watched refers to.
    const WNDPROC pfnOld = watched.pfnOld;
    if (message == WM_NCDESTROY) {
        self->Unwatch(hWnd);
    }
    return CallWindowProcA(pfnOld, hWnd, message, wParam, lParam);
}

::testing::AssertionResult CMessageRecorder::Report(std::initializer_list<ExpectedMsg> expected,
                                                    const char* pszHow,
                                                    std::size_t nFailedAt) const {
    std::ostringstream s;
    s << "message sequence " << pszHow << " at expected entry " << nFailedAt << "\nexpected:\n";
    std::size_t i = 0;
    for (const ExpectedMsg& e : expected) {
        s << (i++ == nFailedAt ? " -> " : "    ") << Describe(e) << "\n";
    }
    s << "recorded:\n" << Trace();
    return ::testing::AssertionFailure() << s.str();
}

::testing::AssertionResult
CMessageRecorder::Matches(std::initializer_list<ExpectedMsg> expected) const {
    // One greedy pass in which r moves on only after a match. With WM_SETFOCUS and EM_SETSEL in
    // the log, and a table that has an optional WM_ENABLE between the two, r goes 1, 1, 2 and ends
    // at the log's size.
    std::size_t r = 0;
    std::size_t i = 0;
    for (const ExpectedMsg& e : expected) {
        if (r < m_log.size() && Equal(e, m_log[r])) {
            ++r;
        } else if (!(e.flags & kMsgOptional)) {
            return Report(expected, "differs", i);
        }
        ++i;
    }
    // Log entries left over are a mismatch too. Here i equals the table's size, so Report puts its
    // arrow on no line.
    if (r != m_log.size()) {
        return Report(expected, "has more messages than expected", i);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult
CMessageRecorder::Contains(std::initializer_list<ExpectedMsg> expected) const {
    // Each entry is sought from just after the previous hit, and a missing optional entry leaves r
    // where it was. For a log of A, B, C the table A, C passes with r going to 1 and then 3, while
    // C, A fails because nothing follows C.
    std::size_t r = 0;
    std::size_t i = 0;
    for (const ExpectedMsg& e : expected) {
        std::size_t at = r;
        while (at < m_log.size() && !Equal(e, m_log[at])) {
            ++at;
        }
        if (at < m_log.size()) {
            r = at + 1;
        } else if (!(e.flags & kMsgOptional)) {
            return Report(expected, "lacks a message", i);
        }
        ++i;
    }
    return ::testing::AssertionSuccess();
}

int CMessageRecorder::Count(const char* pszWindow, UINT message) const {
    int n = 0;
    for (const RecordedMsg& r : m_log) {
        n += r.window == pszWindow && r.message == message ? 1 : 0;
    }
    return n;
}

std::string CMessageRecorder::Trace() const {
    std::ostringstream s;
    for (std::size_t i = 0; i < m_log.size(); ++i) {
        s << "  " << i << ": " << Describe(m_log[i]) << "\n";
    }
    if (m_log.empty()) {
        s << "  (nothing)\n";
    }
    return s.str();
}
