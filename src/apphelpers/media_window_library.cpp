#include "apphelpers/media_window_library.h"

namespace zev {

namespace {

constexpr char kLibraryName[] = "msvfw32.dll";
constexpr char kCreateName[] = "MCIWndCreateA";

using CreateFn = HWND(WINAPIV*)(HWND, HINSTANCE, DWORD, LPCSTR);

// Loaded on the first media window and never given back (see the header). Touched on the
// thread that makes media windows.
HMODULE s_hLibrary = nullptr;

} // namespace

HWND CreateMediaWindow(HWND hWndParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR pszFile) {
    if (s_hLibrary == nullptr) {
        s_hLibrary = LoadLibraryA(kLibraryName);
        if (s_hLibrary == nullptr) {
            return nullptr;
        }
        HMODULE hHeld = nullptr;
        GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, kLibraryName, &hHeld);
    }
    // Looked up on every call, which costs nothing beside making a window, so that a test
    // can steer the answer at any time.
    const auto pfnCreate = reinterpret_cast<CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(s_hLibrary, kCreateName)));
    return pfnCreate == nullptr ? nullptr : pfnCreate(hWndParent, hInstance, dwStyle, pszFile);
}

} // namespace zev
