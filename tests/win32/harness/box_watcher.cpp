#include "box_watcher.h"

namespace {
thread_local CBoxWatcher* t_pActive = nullptr;

constexpr int kTextId = 0xFFFF; // the static that holds a message box's text

struct IconSearch {
    HICON hIcon = nullptr;
};

BOOL CALLBACK FindIcon(HWND hChild, LPARAM lParam) {
    if ((GetWindowLongA(hChild, GWL_STYLE) & (SS_TYPEMASK | WS_VISIBLE)) ==
        (SS_ICON | WS_VISIBLE)) {
        char cls[16] = {};
        GetClassNameA(hChild, cls, sizeof cls);
        if (lstrcmpiA(cls, "Static") == 0) {
            reinterpret_cast<IconSearch*>(lParam)->hIcon =
                reinterpret_cast<HICON>(SendMessageA(hChild, STM_GETICON, 0, 0));
            return FALSE;
        }
    }
    return TRUE;
}
} // namespace

CBoxWatcher::CBoxWatcher(std::function<int(const SeenBox&)> choose)
    : m_hook(SetWindowsHookExA(WH_CBT, &CBoxWatcher::OnCbt, nullptr, GetCurrentThreadId())),
      m_choose(std::move(choose)) {
    t_pActive = this;
}

CBoxWatcher::~CBoxWatcher() {
    t_pActive = nullptr;
}

LRESULT CALLBACK CBoxWatcher::OnCbt(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_ACTIVATE && t_pActive) {
        char cls[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(wParam), cls, sizeof cls);
        if (lstrcmpA(cls, "#32770") == 0) {
            t_pActive->OnActivate(reinterpret_cast<HWND>(wParam));
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

void CBoxWatcher::OnActivate(HWND hBox) {
    // A box is activated again when it regains the focus; answer it once.
    for (HWND hAnswered : m_answered) {
        if (hAnswered == hBox) {
            return;
        }
    }
    m_answered.push_back(hBox);
    SeenBox box{GetWindow(hBox, GW_OWNER), {}, {}, {}, nullptr};
    char buf[2048] = {};
    GetDlgItemTextA(hBox, kTextId, buf, sizeof buf);
    box.text = buf;
    GetWindowTextA(hBox, buf, sizeof buf);
    box.caption = buf;
    // Wine creates every button and hides the unused ones; at activation the box itself is
    // not visible yet, so the buttons' own style tells which are shown.
    for (int id = IDOK; id <= IDCONTINUE; ++id) {
        HWND hButton = GetDlgItem(hBox, id);
        if (hButton && (GetWindowLongA(hButton, GWL_STYLE) & WS_VISIBLE)) {
            box.buttons.push_back(id);
        }
    }
    IconSearch search;
    EnumChildWindows(hBox, &FindIcon, reinterpret_cast<LPARAM>(&search));
    box.hIcon = search.hIcon;
    m_seen.push_back(box);
    const int id = m_choose(m_seen.back());
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hBox, id)));
}
