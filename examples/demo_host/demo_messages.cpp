#include "demo_messages.h"

#include <zevuraz/memory_check.h>
#include <zevuraz/messages.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include "demo_boxes.h"
#include "import_patch.h"
#include "demo_text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace {

#ifdef _WIN64
// A 64-bit process can have 4 GB: the system is made short of memory for the one check that
// shows the prompt, as the library sees it (its import of GlobalAlloc refuses blocks of 3 GB
// and more), so that the prompt appears as in the 32-bit edition.
constexpr char kFourGigabytes[] =
    "which this 64-bit process could have, so the demo refuses the library blocks of 3 GB and "
    "more for this check";

class CShortOfMemory {
public:
    CShortOfMemory()
        : m_patch(GetModuleHandleA("ZEVURAZ.dll"), "KERNEL32.dll", "GlobalAlloc",
                  reinterpret_cast<void*>(&Refuse)) {
        s_pOriginal = m_patch.Original<decltype(&GlobalAlloc)>();
    }
    CShortOfMemory(const CShortOfMemory&) = delete;
    CShortOfMemory& operator=(const CShortOfMemory&) = delete;

private:
    static HGLOBAL WINAPI Refuse(UINT uFlags, SIZE_T nBytes) {
        constexpr SIZE_T kRefused = SIZE_T(3) << 30;
        return nBytes >= kRefused || !s_pOriginal ? nullptr : s_pOriginal(uFlags, nBytes);
    }
    static inline decltype(&GlobalAlloc) s_pOriginal = nullptr;
    CImportPatch m_patch;
};
#else
constexpr char kFourGigabytes[] = "which no 32-bit process can have";

// A 32-bit process is short of 4 GB as it is.
struct CShortOfMemory {
    CShortOfMemory() {}
};
#endif

// The user at the screen: presses Retry once on a box that offers it, then Cancel, and OK
// on every other box. Each box is answered once it has been shown and its picture taken.
int s_nRetries = 0;
int s_nBoxes = 0;

DemoBoxAnswer ReadBox(HWND hBox) {
    char caption[260] = {};
    char text[1024] = {};
    GetWindowTextA(hBox, caption, sizeof caption);
    // 0xFFFF is the control id a system message box gives its text.
    GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
    DemoBoxAnswer answer;
    answer.nButton = IDOK;
    const HWND hRetry = GetDlgItem(hBox, IDRETRY);
    // A Retry button that is present but hidden does not count, and the box gets OK. The first
    // Retry box since the reset sees 0 and is retried; later ones see 1 or more and are cancelled.
    if (hRetry && (GetWindowLongA(hRetry, GWL_STYLE) & WS_VISIBLE)) {
        answer.nButton = s_nRetries++ == 0 ? IDRETRY : IDCANCEL;
    }
    answer.picture = "message_box_" + std::to_string(++s_nBoxes) + ".png";
    std::printf("    box [%s]\n", DemoToUtf8(caption).c_str());
    PrintIndented("      | ", text);
    return answer;
}

} // namespace

void ShowMessagesAndMemoryCheck(bool bAnswerBoxes) {
    s_nRetries = 0;
    s_nBoxes = 0;
    const CDemoBoxAnswerer answerer(bAnswerBoxes, &ReadBox);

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
    std::printf("  prompt switched on; 4 GB, %s:\n", kFourGigabytes);
    {
        const CShortOfMemory shortage;
        std::printf("  result %d\n", vxCheckMinMemory(1, 0xFFFFFFF0u));
    }
    buf32SetVMData(1, 1000, 500, 1, 1);
    buf32SetVMUsage(900, 400);
    vxEnableBufSizeChecking(300);
    std::printf("  limits 1000/500 KiB, 900/400 used, 300 needed:\n");
    std::printf("  result %d\n", vxCheckMinMemory(1, 0x1000000));
    buf32SetVMUsage(900, 100);
    std::printf("  900/100 used: %d\n", vxCheckMinMemory(1, 0x1000000));
    vxEnableBufSizeChecking(0);
    buf32ResetVMData();
}
