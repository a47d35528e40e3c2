// SPDX-License-Identifier: Apache-2.0
// Owners of Win32 handles, one type per handle kind, so that every path out of a function
// gives back what it took. Header-only: the library and the stand-ins share it without
// sharing a binary.
//
//   handles::unique_hdc dc(CreateCompatibleDC(nullptr));     // DeleteDC
//   handles::unique_window_dc screen(nullptr);               // GetDC / ReleaseDC
//   auto frame = handles::unique_window_dc::whole_window(hWnd); // GetWindowDC / ReleaseDC
//   handles::unique_select_object keep(dc.get(), hBitmap);   // selects the old object back
//   handles::unique_select_palette pal(dc.get(), hPalette);  // selects the old palette back
//   handles::unique_hbitmap bitmap(CreateDIBSection(...));   // DeleteObject
//   handles::unique_hhook hook(SetWindowsHookExA(...));      // UnhookWindowsHookEx
//   handles::unique_hglobal block(GlobalAlloc(...));         // GlobalFree
//   handles::unique_global_lock<BYTE> bytes(block.get());    // GlobalLock / GlobalUnlock
//   handles::unique_handle mutex(CreateMutexA(...));         // CloseHandle
//   handles::unique_hfile file(CreateFileA(...));            // CloseHandle, invalid is -1
//   handles::unique_hmodule lib(LoadLibraryA(...));          // FreeLibrary
//   handles::unique_paint paint(hWnd);                       // BeginPaint / EndPaint
//
// Every owner is move-only and noexcept; get() reads, release() gives up ownership,
// reset(h) closes the old handle and takes h, put() closes and offers the slot to an out
// parameter. Closing keeps the thread's last-error value, so an owner going out of scope
// never hides why the call before it failed.
#pragma once

#include <windows.h>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace handles {

// Owns one value of T; Close(value) gives it back; InvalidBits is the pattern of the
// value that owns nothing (0, or -1 for file handles).
template <typename T, auto Close, std::intptr_t InvalidBits = 0> class unique_any {
public:
    using pointer = T;

    static T invalid() noexcept {
        if constexpr (std::is_pointer_v<T>) {
            return reinterpret_cast<T>(InvalidBits);
        } else {
            return static_cast<T>(InvalidBits);
        }
    }

    unique_any() noexcept = default;
    explicit unique_any(T value) noexcept : m_value(value) {}
    unique_any(unique_any&& other) noexcept : m_value(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;
    ~unique_any() { reset(); }

    T get() const noexcept { return m_value; }
    bool is_valid() const noexcept { return m_value != invalid(); }
    explicit operator bool() const noexcept { return is_valid(); }

    void reset(T value = invalid()) noexcept {
        const T old = std::exchange(m_value, value);
        if (old != invalid()) {
            const DWORD nLastError = ::GetLastError();
            Close(old);
            ::SetLastError(nLastError);
        }
    }
    [[nodiscard]] T release() noexcept { return std::exchange(m_value, invalid()); }
    // For functions that hand a new handle back through a pointer.
    T* put() noexcept {
        reset();
        return &m_value;
    }
    void swap(unique_any& other) noexcept { std::swap(m_value, other.m_value); }

private:
    T m_value = invalid();
};

namespace close {
inline void delete_dc(HDC h) noexcept {
    ::DeleteDC(h);
}
inline void delete_object(HGDIOBJ h) noexcept {
    ::DeleteObject(h);
}
inline void unhook(HHOOK h) noexcept {
    ::UnhookWindowsHookEx(h);
}
inline void global_free(HGLOBAL h) noexcept {
    ::GlobalFree(h);
}
inline void close_handle(HANDLE h) noexcept {
    ::CloseHandle(h);
}
inline void free_library(HMODULE h) noexcept {
    ::FreeLibrary(h);
}
} // namespace close

using unique_hdc = unique_any<HDC, &close::delete_dc>; // CreateCompatibleDC, CreateDCA
template <typename T> using unique_gdi_object = unique_any<T, &close::delete_object>;
using unique_hbitmap = unique_gdi_object<HBITMAP>;
using unique_hbrush = unique_gdi_object<HBRUSH>;
using unique_hpalette = unique_gdi_object<HPALETTE>;
using unique_hfont = unique_gdi_object<HFONT>;
using unique_hhook = unique_any<HHOOK, &close::unhook>;
using unique_hglobal = unique_any<HGLOBAL, &close::global_free>;
using unique_handle = unique_any<HANDLE, &close::close_handle>; // mutex, event, thread
using unique_hfile = unique_any<HANDLE, &close::close_handle, -1>;
using unique_hmodule = unique_any<HMODULE, &close::free_library>;

// A device context from GetDC, given back to its window with ReleaseDC.
class unique_window_dc {
public:
    unique_window_dc() noexcept = default;
    // A null window is the screen.
    explicit unique_window_dc(HWND hWnd) noexcept : m_hWnd(hWnd), m_hDC(::GetDC(hWnd)) {}
    // The DC of the whole window, frame and caption included.
    static unique_window_dc whole_window(HWND hWnd) noexcept {
        return unique_window_dc(hWnd, ::GetWindowDC(hWnd));
    }
    unique_window_dc(unique_window_dc&& other) noexcept
        : m_hWnd(other.m_hWnd), m_hDC(std::exchange(other.m_hDC, nullptr)) {}
    unique_window_dc& operator=(unique_window_dc&& other) noexcept {
        if (this != &other) {
            reset();
            m_hWnd = other.m_hWnd;
            m_hDC = std::exchange(other.m_hDC, nullptr);
        }
        return *this;
    }
    unique_window_dc(const unique_window_dc&) = delete;
    unique_window_dc& operator=(const unique_window_dc&) = delete;
    ~unique_window_dc() { reset(); }

    HDC get() const noexcept { return m_hDC; }
    explicit operator bool() const noexcept { return m_hDC != nullptr; }
    void reset() noexcept {
        if (const HDC hDC = std::exchange(m_hDC, nullptr)) {
            const DWORD nLastError = ::GetLastError();
            ::ReleaseDC(m_hWnd, hDC);
            ::SetLastError(nLastError);
        }
    }

private:
    unique_window_dc(HWND hWnd, HDC hDC) noexcept : m_hWnd(hWnd), m_hDC(hDC) {}

    HWND m_hWnd = nullptr;
    HDC m_hDC = nullptr;
};

// An object selected into a device context for a scope; the one it replaced goes back.
class unique_select_object {
public:
    unique_select_object() noexcept = default;
    unique_select_object(HDC hDC, HGDIOBJ hObject) noexcept
        : m_hDC(hDC), m_hOld(hDC && hObject ? ::SelectObject(hDC, hObject) : nullptr) {}
    unique_select_object(unique_select_object&& other) noexcept
        : m_hDC(other.m_hDC), m_hOld(std::exchange(other.m_hOld, nullptr)) {}
    unique_select_object& operator=(unique_select_object&& other) noexcept {
        if (this != &other) {
            reset();
            m_hDC = other.m_hDC;
            m_hOld = std::exchange(other.m_hOld, nullptr);
        }
        return *this;
    }
    unique_select_object(const unique_select_object&) = delete;
    unique_select_object& operator=(const unique_select_object&) = delete;
    ~unique_select_object() { reset(); }

    // False when the selection failed: nothing is selected back then.
    explicit operator bool() const noexcept { return m_hOld != nullptr && m_hOld != HGDI_ERROR; }
    void reset() noexcept {
        const HGDIOBJ hOld = std::exchange(m_hOld, nullptr);
        if (hOld != nullptr && hOld != HGDI_ERROR) {
            ::SelectObject(m_hDC, hOld);
        }
    }

private:
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
};

// A palette selected into a device context for a scope, as a background palette unless told
// otherwise; the one it replaced goes back the same way.
class unique_select_palette {
public:
    unique_select_palette() noexcept = default;
    unique_select_palette(HDC hDC, HPALETTE hPalette, BOOL bBackground = TRUE) noexcept
        : m_hDC(hDC), m_bBackground(bBackground),
          m_hOld(hDC && hPalette ? ::SelectPalette(hDC, hPalette, bBackground) : nullptr) {}
    unique_select_palette(unique_select_palette&& other) noexcept
        : m_hDC(other.m_hDC), m_bBackground(other.m_bBackground),
          m_hOld(std::exchange(other.m_hOld, nullptr)) {}
    unique_select_palette& operator=(unique_select_palette&& other) noexcept {
        if (this != &other) {
            reset();
            m_hDC = other.m_hDC;
            m_bBackground = other.m_bBackground;
            m_hOld = std::exchange(other.m_hOld, nullptr);
        }
        return *this;
    }
    unique_select_palette(const unique_select_palette&) = delete;
    unique_select_palette& operator=(const unique_select_palette&) = delete;
    ~unique_select_palette() { reset(); }

    explicit operator bool() const noexcept { return m_hOld != nullptr; }
    void reset() noexcept {
        if (const HPALETTE hOld = std::exchange(m_hOld, nullptr)) {
            ::SelectPalette(m_hDC, hOld, m_bBackground);
        }
    }

private:
    HDC m_hDC = nullptr;
    BOOL m_bBackground = TRUE;
    HPALETTE m_hOld = nullptr;
};

// A locked global memory block: the pointer for the scope, GlobalUnlock at its end.
template <typename T = void> class unique_global_lock {
public:
    unique_global_lock() noexcept = default;
    explicit unique_global_lock(HGLOBAL hBlock) noexcept
        : m_hBlock(hBlock), m_p(hBlock ? static_cast<T*>(::GlobalLock(hBlock)) : nullptr) {}
    unique_global_lock(unique_global_lock&& other) noexcept
        : m_hBlock(other.m_hBlock), m_p(std::exchange(other.m_p, nullptr)) {}
    unique_global_lock& operator=(unique_global_lock&& other) noexcept {
        if (this != &other) {
            reset();
            m_hBlock = other.m_hBlock;
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    unique_global_lock(const unique_global_lock&) = delete;
    unique_global_lock& operator=(const unique_global_lock&) = delete;
    ~unique_global_lock() { reset(); }

    T* get() const noexcept { return m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    void reset() noexcept {
        if (std::exchange(m_p, nullptr) != nullptr) {
            const DWORD nLastError = ::GetLastError();
            ::GlobalUnlock(m_hBlock);
            ::SetLastError(nLastError);
        }
    }

private:
    HGLOBAL m_hBlock = nullptr;
    T* m_p = nullptr;
};

// The paint of one WM_PAINT: BeginPaint on construction, EndPaint on every exit.
class unique_paint {
public:
    explicit unique_paint(HWND hWnd) noexcept : m_hWnd(hWnd), m_hDC(::BeginPaint(hWnd, &m_ps)) {}
    unique_paint(const unique_paint&) = delete;
    unique_paint& operator=(const unique_paint&) = delete;
    ~unique_paint() {
        if (m_hDC != nullptr) {
            ::EndPaint(m_hWnd, &m_ps);
        }
    }

    HDC get() const noexcept { return m_hDC; }
    const PAINTSTRUCT& info() const noexcept { return m_ps; }
    explicit operator bool() const noexcept { return m_hDC != nullptr; }

private:
    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
    HDC m_hDC;
};

} // namespace handles
