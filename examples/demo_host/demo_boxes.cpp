/*
 * Answers dialog boxes through a CBT hook on the current thread. OnCbt passes a newly activated
 * box to the caller's read function, stores the answer and starts a timer on the box;
 * AnswerShownBox then takes the picture and posts the button. Both callbacks reach the answerer
 * through s_pActive, which its constructor sets and its destructor clears.
 */
#include "demo_boxes.h"

#include "demo_pictures.h"
#include "demo_text.h"
#include "demo_x_screen.h"

#include <handles/unique_handle.h>

#include <cstdio>
#include <utility>

struct CDemoBoxAnswerer::State {
    std::function<DemoBoxAnswer(HWND)> read;
    handles::unique_hhook hook;
    HWND hAnswered = nullptr; // a box is activated again when it regains the focus
    DemoBoxAnswer answer;
};

namespace {

// One answerer at a time: the hook procedure has no pointer of its own.
CDemoBoxAnswerer::State* s_pActive = nullptr;

const char* ButtonName(int id) {
    switch (id) {
    case IDRETRY:
        return "Retry";
    case IDCANCEL:
        return "Cancel";
    case IDYES:
        return "Yes";
    case IDNO:
        return "No";
    default:
        return "OK";
    }
}

void CALLBACK AnswerShownBox(HWND hBox, UINT, UINT_PTR idTimer, DWORD) {
    // A window timer repeats until killed, and the answer must be given once.
    KillTimer(hBox, idTimer);
    // The answerer may have gone in the 50 ms since the timer was set.
    if (!s_pActive)
        return;
    const DemoBoxAnswer& answer = s_pActive->answer;
    if (!answer.picture.empty()) {
        std::printf("      picture: %s\n", SaveDemoPicture(hBox, answer.picture.c_str())
                                               ? answer.picture.c_str()
                                               : "not written");
    }
    std::printf("      -> %s\n", ButtonName(answer.nButton));
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(answer.nButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hBox, answer.nButton)));
}

LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_ACTIVATE && s_pActive) {
        const HWND hBox = reinterpret_cast<HWND>(wParam);
        char cls[16] = {};
        GetClassNameA(hBox, cls, sizeof cls);
        // #32770 is the window class of standard dialogs. A longer class name is cut to 15
        // characters and cannot match.
        if (lstrcmpA(cls, "#32770") == 0 && hBox != s_pActive->hAnswered) {
            DemoBoxAnswer answer = s_pActive->read(hBox);
            // With button 0 the box is not remembered, so read is called again at its next
            // activation.
            if (answer.nButton != 0) {
                s_pActive->hAnswered = hBox;
                s_pActive->answer = std::move(answer);
                // The box paints itself before its loop sees the timer.
                SetTimer(hBox, 1, 50, &AnswerShownBox);
            }
        }
    }
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

CDemoBoxAnswerer::CDemoBoxAnswerer(bool bActive, std::function<DemoBoxAnswer(HWND)> read) {
    // A second answerer made while one is active gets no state and leaves the first in charge.
    if (!bActive || s_pActive)
        return;
    m_pState = std::make_unique<State>();
    m_pState->read = std::move(read);
    s_pActive = m_pState.get();
    m_pState->hook.reset(SetWindowsHookExA(WH_CBT, &OnCbt, nullptr, GetCurrentThreadId()));
}

CDemoBoxAnswerer::~CDemoBoxAnswerer() {
    // Cleared before the member state is destroyed, so neither callback can follow a dangling
    // pointer.
    if (m_pState)
        s_pActive = nullptr;
}

void PrintIndented(const char* pszIndent, const char* pszText) {
    std::string shown = DemoToUtf8(pszText);
    const std::string newline = std::string("\n") + pszIndent;
    // Stepping over the whole replacement keeps its own newline from being found again: with a
    // two-space indent, "a\nb" moves i from 1 to 4.
    for (std::size_t i = 0; (i = shown.find('\n', i)) != std::string::npos; i += newline.size()) {
        shown.replace(i, 1, newline);
    }
    std::printf("%s%s\n", pszIndent, shown.c_str());
}
