/*
 * Provokes the library's message boxes and memory prompts and prints what each call returns. When
 * the boxes are to be answered, a hook on this thread sees each dialog being activated, prints its
 * texts and picks an answer. A timer on the box then saves its picture and presses the button,
 * while the call that opened the box is still waiting. Otherwise no hook is set and the person at
 * the screen answers.
 */
#include "messages_demo.h"

#include <zevuraz/memory_check.h>
#include <zevuraz/messages.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include <handles/unique_handle.h>

#include "demo_pictures.h"
#include "demo_text.h"
#include "screenshot.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The user at the screen: presses Retry once on a box that offers it, then Cancel, and OK
// on every other box. Each box is answered once it has been shown and its picture taken.
int s_nRetries = 0;
int s_nBoxes = 0;
HWND s_hAnswered = nullptr;
// Carries the choice from OnCbt to the timer callback.
int s_nAnswer = IDOK;

const char* AnswerName(int id) {
    return id == IDRETRY ? "Retry" : id == IDCANCEL ? "Cancel" : "OK";
}

void CALLBACK AnswerShownBox(HWND hBox, UINT, UINT_PTR idTimer, DWORD) {
    // A timer repeats until it is killed, and the box must be answered only once.
    KillTimer(hBox, idTimer);
    char name[32];
    // The longest name for a positive count is 12 + 10 + 4 characters plus the null, 27 of the 32
    // bytes.
    wsprintfA(name, "message_box_%d.png", ++s_nBoxes);
    const std::string path = DemoPicturePath(name);
    std::printf("      picture: %s\n", SaveWindowPng(hBox, path.c_str()) ? name : "not written");
    std::printf("      -> %s\n", AnswerName(s_nAnswer));
    // The same message a click on the button sends to its dialog; being posted, it is handled
    // after this callback has returned.
    PostMessageA(hBox, WM_COMMAND, MAKEWPARAM(s_nAnswer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(hBox, s_nAnswer)));
}

LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam) {
    if (nCode == HCBT_ACTIVATE) {
        const HWND hBox = reinterpret_cast<HWND>(wParam);
        char cls[16] = {};
        GetClassNameA(hBox, cls, sizeof cls);
        // A box is activated again when it regains the focus: answer it once.
        if (lstrcmpA(cls, "#32770") == 0 && hBox != s_hAnswered) {
            s_hAnswered = hBox;
            char caption[260] = {};
            char text[1024] = {};
            GetWindowTextA(hBox, caption, sizeof caption);
            GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
            s_nAnswer = IDOK;
            const HWND hRetry = GetDlgItem(hBox, IDRETRY);
            // A Retry button that exists but is hidden does not count as offered.
            if (hRetry && (GetWindowLongA(hRetry, GWL_STYLE) & WS_VISIBLE)) {
                // The count spans the whole run: the first box with Retry gets Retry, every later
                // one Cancel. Pressing Retry each time could keep a failing check asking without
                // end.
                s_nAnswer = s_nRetries++ == 0 ? IDRETRY : IDCANCEL;
            }
            std::string shown = DemoToUtf8(text);
            const std::string indent = "\n      | ";
            for (std::size_t i = 0; (i = shown.find('\n', i)) != std::string::npos;
                 i += indent.size()) {
                // The replacement itself starts with a newline, so the search must resume behind
                // its 9 characters: in "a\nb" the newline is found at 1 and the search goes on at
                // 10, at the b.
                shown.replace(i, 1, indent);
            }
            std::printf("    box [%s]\n      | %s\n", DemoToUtf8(caption).c_str(), shown.c_str());
            // The box paints itself before its loop sees the timer.
            SetTimer(hBox, 1, 50, &AnswerShownBox);
        }
    }
    // The next hook's result is passed on, because a nonzero value would forbid the activation.
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

} // namespace

void ShowMessagesAndMemoryCheck(bool bAnswerBoxes) {
    // The handle object removes the hook on return. Only boxes of the calling thread are seen.
    const handles::unique_hhook hook(
        bAnswerBoxes ? SetWindowsHookExA(WH_CBT, &OnCbt, nullptr, GetCurrentThreadId()) : nullptr);
    s_nRetries = 0;
    s_nBoxes = 0;

    std::printf("\nError information and messages\n");
    vxSetDLLErrInfo("demo.avi", 4003, 2, 19381, 2, 1);
    C32ErrRecord record{};
    char text[512] = {};
    if (c32GetDLLErrRecord(&record, text, sizeof text)) {
        std::printf("  recorded code %d: %s\n", record.nCode, DemoToUtf8(text).c_str());
    }
    std::printf("  vxShowErrMessage shows it:\n");
    std::printf("  result %d\n", vxShowErrMessage(nullptr));
    std::printf("  vxShowMessage(32043, 0, 59):\n");
    std::printf("  result %d\n", vxShowMessage(nullptr, 32043, 0, 0, 59));

    std::printf("\nMemory check\n");
    std::printf("  16 MB: %d\n", vxCheckMinMemory(1, 0x1000000));
    vxEnableBufSizeChecking(0);
    std::printf("  prompt switched on; 4 GB, which no 32-bit process can have:\n");
    // The size is 16 bytes short of 4 GB, which itself would not fit in 32 bits.
    std::printf("  result %d\n", vxCheckMinMemory(1, 0xFFFFFFF0u));
    buf32SetVMData(1, 1000, 500, 1, 1);
    // Leaves 100 below each limit, less than the 300 needed; the later call with 900/100 leaves
    // 400 below the second.
    buf32SetVMUsage(900, 400);
    vxEnableBufSizeChecking(300);
    std::printf("  limits 1000/500 KiB, 900/400 used, 300 needed:\n");
    std::printf("  result %d\n", vxCheckMinMemory(1, 0x1000000));
    buf32SetVMUsage(900, 100);
    std::printf("  900/100 used: %d\n", vxCheckMinMemory(1, 0x1000000));
    // Undoes the settings made above, so the demo's limits do not carry over into later work.
    vxEnableBufSizeChecking(0);
    buf32ResetVMData();
}
