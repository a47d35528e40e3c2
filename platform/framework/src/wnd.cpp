/*
 * Binds window handles to CWnd objects and routes window messages to their handlers. During
 * CreateEx a thread-local hook attaches the object and installs AfxWndProc before the window gets
 * its first message; SubclassWindow does the same for an existing window. From then on AfxWndProc
 * finds the object in the permanent map and calls WindowProc, which searches the message maps and
 * falls back to the window's previous procedure. WM_NCDESTROY ends the binding. The maps, the hook
 * and the current message belong to one thread, so an object has to be used on the thread that
 * attached it.
 */
#include <framework/wnd.h>

#include <framework/scroll_bar.h>

#include "handle_map.h"
#include "thread_state.h"
#include "wnd_proc_guard.h"

#include <handles/unique_handle.h>

#include <atomic>
#include <bit>
#include <mutex>

IMPLEMENT_DYNAMIC(CWnd, CObject)

namespace {

// Searches the most derived map first, then its bases, so a derived entry hides a base entry for
// the same message. Code and ID count only for WM_COMMAND: an entry with IDs 100 to 110 matches ID
// 105 if the code is equal too.
const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* pMap, UINT message, UINT nCode, UINT nID) {
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->nSig != AfxSig_end; ++e) {
            if (e->nMessage != message) {
                continue;
            }
            if (message != WM_COMMAND ||
                (e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)) {
                return e;
            }
        }
    }
    return nullptr;
}

// Gives a stored handler pointer back its real signature, bit for bit. F must be the type the
// entry's nSig stands for, or the call passes the wrong arguments.
template <typename F> F MsgCast(AFX_PMSG pfn) {
    return std::bit_cast<F>(pfn);
}

} // namespace

// Attaches the first window created while the hook is set to its object.
struct AfxWindowCreateHook {
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
        AfxThreadState* pState = AfxFindThreadState();
        if (nCode == HCBT_CREATEWND && pState != nullptr && pState->pWndInit != nullptr) {
            CWnd* pWnd = pState->pWndInit;
            // Cleared before attaching, so that child windows created later, for instance by a
            // WM_CREATE handler, are not attached to this object as well.
            pState->pWndInit = nullptr;
            const HWND hWnd = reinterpret_cast<HWND>(wParam);
            // Without memory for the map entry the window is refused: non-zero fails
            // the creation, and no exception may leave a hook procedure.
            try {
                pWnd->Attach(hWnd);
            } catch (CException* e) {
                e->Delete();
                return 1;
            } catch (...) {
                return 1;
            }
            // The replaced procedure is kept, because DefWindowProc forwards unhandled messages to
            // it.
            pWnd->m_pfnSuper = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
        }
        return CallNextHookEx(pState ? pState->hookCreate.get() : nullptr, nCode, wParam, lParam);
    }
};

void AfxHookWindowCreate(CWnd* pWnd) {
    AfxThreadState& state = AfxGetThreadState();
    handles::unique_hhook& hook = state.hookCreate;
    // A creation nested in a WM_CREATE handler reuses the hook, and its unhooking removes it. The
    // outer creation no longer needs it by then, as its own window is already attached.
    if (!hook) {
        hook.reset(
            SetWindowsHookExA(WH_CBT, &AfxWindowCreateHook::Proc, nullptr, GetCurrentThreadId()));
    }
    state.pWndInit = pWnd;
}

BOOL AfxUnhookWindowCreate() {
    AfxThreadState* pState = AfxFindThreadState();
    if (pState == nullptr) {
        return TRUE;
    }
    pState->hookCreate.reset();
    // Read before the pointer is cleared: an object still waiting here means that the hook saw no
    // window for it.
    const bool bAttached = pState->pWndInit == nullptr;
    pState->pWndInit = nullptr;
    return bAttached;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr) {
        return DefWindowProcA(hWnd, message, wParam, lParam);
    }
    // A window in the permanent map means the thread has its state.
    AfxThreadState& state = *AfxFindThreadState();
    // A handler may send further messages, which re-enter this procedure. Restoring the outer
    // message afterwards keeps Default from forwarding the inner one.
    const AfxCurrentMessage saved = state.current;
    state.current = {message, wParam, lParam};
    LRESULT lResult = AfxCallGuarded(hWnd, message, wParam, lParam,
                                     [&] { return pWnd->WindowProc(message, wParam, lParam); });
    // The last message a window gets. Detaching waits until the handler has run, since default
    // processing still needs the handle and the previous procedure. PostNcDestroy may delete the
    // object, so pWnd is not touched after it.
    if (message == WM_NCDESTROY) {
        pWnd->Detach();
        pWnd->PostNcDestroy();
    }
    state.current = saved;
    return lResult;
}

LPCSTR AfxFrameWndClass() {
    static const char kName[] = "ZevFrameWnd";
    // One thread registers while the others wait: under Wine, a window created while another
    // thread was still registering failed with ERROR_CLASS_DOES_NOT_EXIST, though this
    // thread's own registration had found the class.
    static std::atomic<bool> s_bRegistered{false};
    if (s_bRegistered.load(std::memory_order_acquire)) {
        return kName;
    }
    static std::mutex s_lock;
    const std::lock_guard<std::mutex> lock(s_lock);
    // Checked again under the lock, as another thread may have registered the class while this one
    // waited. A failed registration leaves the flag false, and the next call tries again.
    if (!s_bRegistered.load(std::memory_order_relaxed)) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = kName;
        s_bRegistered.store(RegisterClassA(&wc) != 0 ||
                                GetLastError() == ERROR_CLASS_ALREADY_EXISTS,
                            std::memory_order_release);
    }
    return kName;
}

CWnd::CWnd() : m_hWnd(nullptr), m_nFlags(0), m_pfnSuper(nullptr) {}

CWnd::~CWnd() {
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) {
        DestroyWindow();
    }
}

BOOL CWnd::Attach(HWND hWnd) {
    if (hWnd == nullptr || m_hWnd != nullptr) {
        return FALSE;
    }
    CHandleMap& map = CHandleMap::ForThisThread();
    // The one step that may throw comes first, so that a failure changes nothing.
    map.permanent[hWnd] = this;
    m_hWnd = hWnd;
    // A temporary stand-in for the same window is no longer needed.
    if (auto it = map.temporary.find(hWnd); it != map.temporary.end()) {
        it->second->m_hWnd = nullptr;
        delete it->second;
        map.temporary.erase(it);
    }
    return TRUE;
}

// Ends the binding without touching the window's procedure: a window still using AfxWndProc then
// gets plain default processing. UnsubclassWindow also puts the old procedure back.
HWND CWnd::Detach() {
    const HWND hWnd = m_hWnd;
    if (hWnd != nullptr) {
        if (CHandleMap* map = CHandleMap::FindForThisThread()) {
            if (auto it = map->permanent.find(hWnd);
                it != map->permanent.end() && it->second == this) {
                map->permanent.erase(it);
            }
        }
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hWnd;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching comes first because it may throw; the window's procedure is changed only once the
    // map can find the object.
    if (!IsWindow(hWnd) || !Attach(hWnd)) {
        return FALSE;
    }
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (pParent == nullptr) {
        return FALSE;
    }
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() {
    if (m_hWnd != nullptr && m_pfnSuper != nullptr) {
        // Must precede Detach, which forgets the previous procedure.
        SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                    LPVOID lpParam) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    AfxHookWindowCreate(this);
    const HWND hWnd = CreateWindowExA(dwExStyle, lpszClassName ? lpszClassName : AfxFrameWndClass(),
                                      lpszWindowName, dwStyle, x, y, nWidth, nHeight, hWndParent,
                                      hMenu, GetModuleHandleA(nullptr), lpParam);
    // Needed on success and failure alike, or the next window this thread creates could be
    // attached to this object.
    AfxUnhookWindowCreate();
    if (hWnd == nullptr) {
        // A window that failed during creation leaves no handle behind.
        Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) {
        return FALSE;
    }
    const HWND hWnd = m_hWnd;
    const bool bPermanent = FromHandlePermanent(hWnd) == this;
    const BOOL bResult = ::DestroyWindow(hWnd);
    if (!bPermanent) {
        // Not routed through the framework: no WM_NCDESTROY reaches us.
        m_hWnd = nullptr;
    }
    return bResult;
}

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetTopLevelParent() const {
    if (m_hWnd == nullptr) {
        return nullptr;
    }
    HWND hWnd = m_hWnd;
    for (;;) {
        // Children climb to their parent, other windows to their owner. A button in a dialog owned
        // by a frame goes button, dialog, frame, and the frame is returned.
        const HWND hNext = (GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)
                               ? ::GetParent(hWnd)
                               : ::GetWindow(hWnd, GW_OWNER);
        if (hNext == nullptr) {
            break;
        }
        hWnd = hNext;
    }
    return FromHandle(hWnd);
}

CWnd* CWnd::GetDlgItem(int nID) const {
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

// <windows.h> defines this name as a macro, so the member is compiled as GetDlgItemTextA, which
// unicode_names.cpp calls. SendMessage, PostMessage and the other renamed members work alike.
int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const {
    return static_cast<int>(::GetDlgItemTextA(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, AfxGetSafeHwnd(pWndInsertAfter), x, y, cx, cy, nFlags);
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}

void CWnd::SetWindowText(LPCSTR lpszString) {
    ::SetWindowTextA(m_hWnd, lpszString);
}

void CWnd::GetWindowText(CString& rString) const {
    const int n = ::GetWindowTextLengthA(m_hWnd);
    // The buffer must also hold the terminator: for "Hello" n is 5 and the limit passed is 6.
    char* p = rString.GetBuffer(n);
    ::GetWindowTextA(m_hWnd, p, n + 1);
    rString.ReleaseBuffer();
}

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}

DWORD CWnd::GetStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const {
    return static_cast<DWORD>(GetWindowLongA(m_hWnd, GWL_EXSTYLE));
}

void CWnd::Invalidate(BOOL bErase) {
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) {
        lResult = DefWindowProc(message, wParam, lParam);
    }
    return lResult;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    *pResult = 0;
    if (message == WM_COMMAND) {
        // Commands are matched by code and ID as well, and their result stays 0.
        return OnCommand(wParam, lParam);
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), message, 0, 0);
    if (e == nullptr) {
        return FALSE;
    }
    switch (e->nSig) {
    case AfxSig_vv:
        (this->*e->pfn)();
        break;
    case AfxSig_lwl:
        *pResult = (this->*MsgCast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(e->pfn))(wParam, lParam);
        break;
    case AfxSig_vwww:
        (this->*MsgCast<void (CWnd::*)(UINT, UINT, UINT)>(e->pfn))(static_cast<UINT>(wParam),
                                                                   LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vwwh:
        (this->*MsgCast<void (CWnd::*)(UINT, UINT, HWND)>(e->pfn))(LOWORD(wParam), HIWORD(wParam),
                                                                   reinterpret_cast<HWND>(lParam));
        break;
    // Screen coordinates can be negative on several monitors: the cast to short turns 0xFFFB into
    // -5 instead of 65531.
    case AfxSig_vhp:
        (this->*MsgCast<void (CWnd::*)(HWND, POINT)>(e->pfn))(
            reinterpret_cast<HWND>(wParam),
            POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        break;
    case AfxSig_vwwW:
        // The bar arrives as the window's object: its own CScrollBar when it has one, else
        // the handle map's stand-in seen through the bar's type, which adds no state.
        (this->*MsgCast<void (CWnd::*)(UINT, UINT, CScrollBar*)>(e->pfn))(
            LOWORD(wParam), HIWORD(wParam),
            static_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case AfxSig_end:
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    // The high word is the notification code, the low word the ID. A menu choice and a button
    // click both carry code 0, so one entry serves both.
    const AFX_MSGMAP_ENTRY* e =
        FindEntry(GetMessageMap(), WM_COMMAND, HIWORD(wParam), LOWORD(wParam));
    if (e == nullptr || e->nSig != AfxSig_vv) {
        return FALSE;
    }
    (this->*e->pfn)();
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) {
        return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    }
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

// Forwards the message being handled with its original parameters, which handlers receive only
// unpacked. Outside message handling the stored message is 0, WM_NULL.
LRESULT CWnd::Default() {
    const AfxThreadState* pState = AfxFindThreadState();
    const AfxCurrentMessage m = pState ? pState->current : AfxCurrentMessage{0, 0, 0};
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

void CWnd::OnPaint() {
    Default();
}

// The arguments are ignored, so an override that passes changed values to this base version has no
// effect on what is forwarded.
void CWnd::OnKeyDown(UINT, UINT, UINT) {
    Default();
}

// Runs after Detach, when m_hWnd is already null. Doing nothing here leaves the object's lifetime
// to its owner.
void CWnd::PostNcDestroy() {}

const AFX_MSGMAP* CWnd::GetMessageMap() const {
    return GetThisMessageMap();
}

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
    // The root of the chain: an end marker alone and a null base link, which stops FindEntry.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}
