// Another instance of a host, for the single-instance tests: a separate process that takes
// the guard through the library and steers its main window by named events.
//
//   single_instance_peer hold MUTEX CLASS EVENTS WINDOW_NOW
//     takes the guard; with WINDOW_NOW 1 opens its window at once; signals EVENTS_ready;
//     then opens its window on EVENTS_open (signalling EVENTS_opened), exits on EVENTS_quit.
//   single_instance_peer race MUTEX CLASS EVENTS
//     signals EVENTS_ready, waits for EVENTS_start, asks vxCheckPrevInst (its waits
//     shortened). A first instance opens its window and waits for EVENTS_quit. Both then
//     call vxExitInstance. Exit code 1: first instance, 2: found the other's window; 10 is
//     added when vxExitInstance did not behave as the process's role wants.
#include <zevuraz/single_instance.h>

#include "import_patch.h"

#include <cstdlib>
#include <string>

namespace {

int s_nReleases = 0;

VOID WINAPI ShortSleep(DWORD) {
    ::Sleep(10);
}

BOOL WINAPI CountingRelease(HANDLE hMutex) {
    ++s_nReleases;
    return ::ReleaseMutex(hMutex);
}

HANDLE Event(const std::string& prefix, const char* pszName) {
    return OpenEventA(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, (prefix + pszName).c_str());
}

HWND OpenWindow(const char* pszClass) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = pszClass;
    RegisterClassA(&wc);
    return CreateWindowExA(0, pszClass, "Peer", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           wc.hInstance, nullptr);
}

int Hold(const char* pszMutex, const char* pszClass, const std::string& events, bool bWindowNow) {
    if (vxCheckPrevInst(pszClass, pszMutex) != nullptr) {
        return 3;
    }
    if (bWindowNow) {
        OpenWindow(pszClass);
    }
    SetEvent(Event(events, "_ready"));
    const HANDLE waits[] = {Event(events, "_open"), Event(events, "_quit")};
    for (;;) {
        const DWORD w = WaitForMultipleObjects(2, waits, FALSE, 60000);
        if (w != WAIT_OBJECT_0) {
            return 0;
        }
        OpenWindow(pszClass);
        SetEvent(Event(events, "_opened"));
    }
}

int Race(const char* pszMutex, const char* pszClass, const std::string& events) {
    const HMODULE hLib = GetModuleHandleA("ZEVURAZ.dll");
    CImportPatch sleep(hLib, "KERNEL32.dll", "Sleep", reinterpret_cast<void*>(&ShortSleep));
    CImportPatch release(hLib, "KERNEL32.dll", "ReleaseMutex",
                         reinterpret_cast<void*>(&CountingRelease));
    if (!sleep.IsActive() || !release.IsActive()) {
        return 4;
    }
    SetEvent(Event(events, "_ready"));
    WaitForSingleObject(Event(events, "_start"), 60000);
    const bool bFirst = vxCheckPrevInst(pszClass, pszMutex) == nullptr;
    if (bFirst) {
        OpenWindow(pszClass);
        WaitForSingleObject(Event(events, "_quit"), 60000);
    }
    // Only the process that made the guard releases it, and the release fails.
    const bool bExitRight = vxExitInstance(pszMutex) == 0 && s_nReleases == (bFirst ? 1 : 0);
    return (bFirst ? 1 : 2) + (bExitRight ? 0 : 10);
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && std::string(argv[1]) == "hold") {
        return Hold(argv[2], argv[3], argv[4], std::atoi(argv[5]) != 0);
    }
    if (argc >= 5 && std::string(argv[1]) == "race") {
        return Race(argv[2], argv[3], argv[4]);
    }
    return 5;
}
