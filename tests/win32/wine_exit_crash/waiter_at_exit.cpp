// The smallest program that shows Wine's crash at process exit: one thread waits on the main
// thread's handle (as GoogleTest's watcher of thread-local values does) while the process
// exits. On Windows it always exits with 0; under Wine about one run in a few hundred ends
// with a Linux SIGSEGV instead (shell status 139).
#include <windows.h>

namespace {

DWORD WINAPI WaitForTheMainThread(void* pHandle) {
    WaitForSingleObject(static_cast<HANDLE>(pHandle), INFINITE);
    return 0;
}

} // namespace

int main() {
    HANDLE hMain = nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hMain,
                         SYNCHRONIZE, FALSE, 0)) {
        return 2;
    }
    HANDLE hWaiter = CreateThread(nullptr, 0, WaitForTheMainThread, hMain, 0, nullptr);
    if (hWaiter == nullptr) {
        return 3;
    }
    CloseHandle(hWaiter);
    Sleep(1); // let the waiter reach its wait
    return 0;
}
