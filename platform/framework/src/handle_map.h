// Per-thread map from window handles to window objects.
#pragma once

#include <framework/exception.h>
#include <framework/wnd.h>

#include <cstddef>
#include <functional>
#include <unordered_map>

// The maps' memory is the framework's: running out throws its exception, and the test
// hook of AfxAllocMemory reaches it.
template <typename T> struct AfxAllocator {
    using value_type = T;
    AfxAllocator() = default;
    template <typename U> AfxAllocator(const AfxAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AfxAllocMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t) noexcept { AfxFreeMemory(p); }
    template <typename U> bool operator==(const AfxAllocator<U>&) const noexcept { return true; }
};

using AfxWndMap = std::unordered_map<HWND, CWnd*, std::hash<HWND>, std::equal_to<HWND>,
                                     AfxAllocator<std::pair<const HWND, CWnd*>>>;

struct CHandleMap {
    AfxWndMap permanent; // objects the framework created or subclassed
    AfxWndMap temporary; // stand-ins for foreign windows, freed when idle or the thread ends

    CHandleMap() = default;
    CHandleMap(const CHandleMap&) = delete;
    CHandleMap& operator=(const CHandleMap&) = delete;
    ~CHandleMap() { DeleteTemporary(); }

    // Frees the stand-ins, never their windows.
    void DeleteTemporary() noexcept;

    // The calling thread's maps, made on first use (throws CMemoryException* without memory).
    static CHandleMap& ForThisThread();
    // The calling thread's maps, or null when it has none yet.
    static CHandleMap* FindForThisThread();
};
