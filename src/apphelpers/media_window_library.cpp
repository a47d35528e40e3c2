#include "apphelpers/media_window_library.h"

namespace zev {

namespace {

constexpr char kLibraryName[] = "msvfw32.dll";
constexpr char kCreateName[] = "MCIWndCreateA";

using CreateFn = HWND(WINAPIV*)(HWND, HINSTANCE, DWORD, LPCSTR);

// Loaded on the first media window, held until we unload. Touched on the thread that makes
// media windows, and at our unload under the loader's lock. A plain handle: whether it is
// given back is decided at our unload, and at process exit it is not.
HMODULE s_hLibrary = nullptr;

} // namespace

HWND CreateMediaWindow(HWND hWndParent, HINSTANCE hInstance, DWORD dwStyle, LPCSTR pszFile) {
    if (s_hLibrary == nullptr) {
        s_hLibrary = LoadLibraryA(kLibraryName);
        if (s_hLibrary == nullptr) {
            return nullptr;
        }
    }
    // Looked up on every call, which costs nothing beside making a window, so that a test
    // can steer the answer at any time.
    const auto pfnCreate = reinterpret_cast<CreateFn>(
        reinterpret_cast<void*>(GetProcAddress(s_hLibrary, kCreateName)));
    return pfnCreate == nullptr ? nullptr : pfnCreate(hWndParent, hInstance, dwStyle, pszFile);
}

void ReleaseMediaWindowLibrary(bool bKeep) noexcept {
    if (!bKeep && s_hLibrary != nullptr) {
        FreeLibrary(s_hLibrary);
    }
    s_hLibrary = nullptr;
}

} // namespace zev
