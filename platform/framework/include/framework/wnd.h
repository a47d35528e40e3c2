// SPDX-License-Identifier: Apache-2.0
// Window objects over real Win32 windows: a per-thread handle map, one framework window
// procedure, and static message maps chained to their base class's map.
#pragma once

#include <framework/object.h>
#include <framework/string.h>

#include <windows.h>

#include <cstring>

class CWnd;
class CFrameWnd;
class CScrollBar;

// Handler shapes a message map entry can call; the dispatcher unpacks the message for each.
enum AfxSig : int {
    AfxSig_end = 0,
    AfxSig_vv,   // void ()                          WM_PAINT, commands, notifications
    AfxSig_lwl,  // LRESULT (WPARAM, LPARAM)         ON_MESSAGE
    AfxSig_vwww, // void (UINT, UINT, UINT)          WM_KEYDOWN, WM_KEYUP, WM_CHAR
    AfxSig_vwwh, // void (UINT, UINT, HWND)          WM_VSCROLL, WM_HSCROLL (code, pos, bar)
    AfxSig_vhp,  // void (HWND, POINT)               WM_CONTEXTMENU
    AfxSig_vwwW, // void (UINT, UINT, CScrollBar*)   WM_VSCROLL (code, position, the bar's object)
};

using AFX_PMSG = void (CWnd::*)();

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;   // notification code, for WM_COMMAND entries
    UINT nID;     // first control id, for WM_COMMAND entries
    UINT nLastID; // last control id of the range
    AfxSig nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// Window flags of m_nFlags.
constexpr UINT WF_MODALLOOP = 0x0008;     // a dialog runs its modal loop
constexpr UINT WF_CONTINUEMODAL = 0x0010; // the modal loop goes on

class FW_API CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd();
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd;
    UINT m_nFlags;

    HWND GetSafeHwnd() const { return m_hWnd; }

    // The window's object: the permanent one, else a temporary one for a foreign window
    // (freed when the thread's message loop goes idle or the thread ends), null for a null
    // handle.
    static CWnd* FromHandle(HWND hWnd);
    static CWnd* FromHandlePermanent(HWND hWnd);

    BOOL Attach(HWND hWnd);
    HWND Detach();
    // Routes an existing window's messages through this object's message map.
    BOOL SubclassWindow(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND UnsubclassWindow();

    // A window of the framework's own class (or lpszClassName), owned by this object.
    BOOL CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                  int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                  LPVOID lpParam = nullptr);
    virtual BOOL DestroyWindow();

    // Thin views over the window: one call each, nothing cached.
    CWnd* GetParent() const;
    // Follows the parent of a child window and the owner of an owned top-level window, up
    // to a window that has neither.
    CWnd* GetTopLevelParent() const;
    // The nearest framework frame among the window's parents (null when there is none).
    CFrameWnd* GetParentFrame() const;
    CWnd* GetDlgItem(int nID) const;
    // The child's text, cut to nMaxCount - 1 characters; its length.
    int GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const;
    int GetDlgCtrlID() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL ShowWindow(int nCmdShow);
    // A null insert-after window stands for the top of the z-order.
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    BOOL IsWindowVisible() const;
    void SetWindowText(LPCSTR lpszString);
    void GetWindowText(CString& rString) const;
    CWnd* SetFocus();
    static CWnd* GetFocus();
    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    void Invalidate(BOOL bErase = TRUE);
    void UpdateWindow();

    // The framework's window procedure hands every message to this.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Default processing of the message now being handled.
    LRESULT Default();

    virtual const AFX_MSGMAP* GetMessageMap() const;
    static const AFX_MSGMAP* GetThisMessageMap();

    // Handlers whose default is the window's own processing.
    void OnPaint();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);

#ifdef WINFRAME_BUILD
    // <windows.h> renames six of the members above per character set: SendMessage is
    // SendMessageA, and SendMessageW in a host built with UNICODE, whose calls, overrides and
    // virtual tables then name the W spelling. The framework is ANSI throughout and exports
    // both spellings of each, the W one the same member (for DefWindowProc, its slot's base
    // implementation), so that a host's character set does not matter. (unicode_names.cpp)
    int GetDlgItemTextW(int nID, LPSTR lpStr, int nMaxCount) const;
    LRESULT SendMessageW(UINT message, WPARAM wParam, LPARAM lParam) const;
    BOOL PostMessageW(UINT message, WPARAM wParam, LPARAM lParam) const;
    void SetWindowTextW(LPCSTR lpszString);
    void GetWindowTextW(CString& rString) const;
    LRESULT DefWindowProcW(UINT message, WPARAM wParam, LPARAM lParam);
#endif

protected:
    // Called after the window is gone; a window object that owns itself deletes itself here.
    virtual void PostNcDestroy();

    WNDPROC m_pfnSuper; // the procedure the window had before the framework's, whole (GWLP_WNDPROC)

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend struct AfxWindowCreateHook;
};

FW_API LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// The handle of a window object that may be null.
inline HWND AfxGetSafeHwnd(const CWnd* pWnd) {
    return pWnd != nullptr ? pWnd->m_hWnd : nullptr;
}

// Name of the framework's window class (registered on first use).
FW_API LPCSTR AfxFrameWndClass();

// Frees this thread's temporary window objects.
FW_API void AfxDeleteTempMap();

// Until unhooked, the next window created on this thread is attached to pWnd and subclassed.
FW_API void AfxHookWindowCreate(CWnd* pWnd);
FW_API BOOL AfxUnhookWindowCreate();

#define DECLARE_MESSAGE_MAP()                                                                      \
protected:                                                                                         \
    static const AFX_MSGMAP* GetThisMessageMap();                                                  \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                     \
    const AFX_MSGMAP* theClass::GetMessageMap() const {                                            \
        return GetThisMessageMap();                                                                \
    }                                                                                              \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                              \
        typedef theClass ThisClass;                                                                \
        typedef baseClass TheBaseClass;                                                            \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                                          \
    { 0, 0, 0, 0, AfxSig_end, nullptr }                                                            \
    }                                                                                              \
    ;                                                                                              \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};  \
    return &messageMap;                                                                            \
    }

// Handlers of every shape are stored as AFX_PMSG and cast back by their signature code.
// Copied bytewise rather than cast, which -Wextra rejects, and without std::bit_cast, so that
// hosts built as C++17 take this header.
template <typename F> inline AFX_PMSG AfxMsgCast(F f) {
    static_assert(sizeof(F) == sizeof(AFX_PMSG), "member function pointers of one size");
    AFX_PMSG pmsg;
    std::memcpy(&pmsg, &f, sizeof pmsg);
    return pmsg;
}

#define ON_WM_PAINT()                                                                              \
    {WM_PAINT,  0,                                                                                 \
     0,         0,                                                                                 \
     AfxSig_vv, static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(&ThisClass::OnPaint))},
#define ON_WM_KEYDOWN()                                                                            \
    {WM_KEYDOWN,                                                                                   \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vwww,                                                                                  \
     AfxMsgCast(static_cast<void (CWnd::*)(UINT, UINT, UINT)>(                                     \
         static_cast<void (ThisClass::*)(UINT, UINT, UINT)>(&ThisClass::OnKeyDown)))},
#define ON_WM_VSCROLL()                                                                            \
    {WM_VSCROLL,                                                                                   \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_vwwW,                                                                                  \
     AfxMsgCast(static_cast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(                              \
         static_cast<void (ThisClass::*)(UINT, UINT, CScrollBar*)>(&ThisClass::OnVScroll)))},
#define ON_MESSAGE(message, memberFxn)                                                             \
    {message,                                                                                      \
     0,                                                                                            \
     0,                                                                                            \
     0,                                                                                            \
     AfxSig_lwl,                                                                                   \
     AfxMsgCast(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(                                    \
         static_cast<LRESULT (ThisClass::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)))},
#define ON_CONTROL(wNotifyCode, id, memberFxn)                                                     \
    {                                                                                              \
        WM_COMMAND,                                                                                \
        (UINT)(wNotifyCode),                                                                       \
        (UINT)(id),                                                                                \
        (UINT)(id),                                                                                \
        AfxSig_vv,                                                                                 \
        static_cast<AFX_PMSG>(static_cast<void (ThisClass::*)()>(&ThisClass::memberFxn))},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
