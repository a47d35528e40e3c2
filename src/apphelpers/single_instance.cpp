// The single-instance guard: a named mutex marks a running first instance; a later instance
// finds the first one's main window by its class, waiting for it while the mutex exists.
#include <zevuraz/single_instance.h>

#include <handles/unique_handle.h>

int g_bCreatedGuard = 0;

namespace {

constexpr int kMaxPolls = 200;
constexpr DWORD kPollMilliseconds = 2000;

bool GuardExists(LPCSTR pszMutexName) {
    return handles::unique_handle(OpenMutexA(SYNCHRONIZE, FALSE, pszMutexName)).is_valid();
}

enum class Creation { Created, AlreadyThere, Failed };

// Creation and the test for an existing guard in one step, so that two instances starting
// together cannot both become the first.
Creation CreateGuard(LPCSTR pszMutexName) {
    SetLastError(ERROR_SUCCESS);
    handles::unique_handle mutex(CreateMutexA(nullptr, FALSE, pszMutexName));
    if (!mutex) {
        return Creation::Failed;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        return Creation::AlreadyThere;
    }
    // The handle stays open on purpose: the guard lives until this process ends.
    (void)mutex.release();
    g_bCreatedGuard = 1;
    return Creation::Created;
}

} // namespace

HWND vxCheckPrevInst(LPCSTR pszClassName, LPCSTR pszMutexName) {
    if (pszClassName == nullptr || pszMutexName == nullptr) {
        return nullptr;
    }
    bool bGuardSeen = GuardExists(pszMutexName);
    // One count over the whole call, so that losing a creation race never restarts the wait.
    int nPolls = 0;
    for (;;) {
        if (!bGuardSeen) {
            const Creation result = CreateGuard(pszMutexName);
            if (result != Creation::AlreadyThere) {
                return nullptr;
            }
        }
        if (const HWND hWnd = FindWindowA(pszClassName, nullptr)) {
            return hWnd;
        }
        for (;;) {
            if (!GuardExists(pszMutexName)) {
                bGuardSeen = false;
                break;
            }
            Sleep(kPollMilliseconds);
            if (++nPolls >= kMaxPolls) {
                return nullptr;
            }
            if (const HWND hWnd = FindWindowA(pszClassName, nullptr)) {
                return hWnd;
            }
        }
    }
}

int vxExitInstance(LPCSTR pszMutexName) {
    if (pszMutexName == nullptr) {
        return 0;
    }
    const handles::unique_handle hMutex(OpenMutexA(SYNCHRONIZE, FALSE, pszMutexName));
    if (!hMutex) {
        return 0;
    }
    // The guard has no owner, so the release reports failure and the guard stays until the
    // process ends.
    return g_bCreatedGuard == 1 ? ReleaseMutex(hMutex.get()) : 0;
}
