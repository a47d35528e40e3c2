#include "resource_usage.h"

#include <sstream>

namespace {

// Counts of the calls of our modules; one ledger at a time.
struct Counts {
    long nDc = 0;
    long nHooks = 0;
    long nModules = 0;
    long nProperties = 0;
};
Counts s_counts;

HDC WINAPI CountGetDC(HWND hWnd) {
    const HDC h = GetDC(hWnd);
    s_counts.nDc += h != nullptr;
    return h;
}
int WINAPI CountReleaseDC(HWND hWnd, HDC hdc) {
    const int n = ReleaseDC(hWnd, hdc);
    s_counts.nDc -= n != 0;
    return n;
}
HDC WINAPI CountBeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
    const HDC h = BeginPaint(hWnd, ps);
    s_counts.nDc += h != nullptr;
    return h;
}
BOOL WINAPI CountEndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
    const BOOL b = EndPaint(hWnd, ps);
    s_counts.nDc -= b != FALSE;
    return b;
}
HHOOK WINAPI CountSetWindowsHookExA(int idHook, HOOKPROC pfn, HINSTANCE hMod, DWORD dwThread) {
    const HHOOK h = SetWindowsHookExA(idHook, pfn, hMod, dwThread);
    s_counts.nHooks += h != nullptr;
    return h;
}
BOOL WINAPI CountUnhookWindowsHookEx(HHOOK h) {
    const BOOL b = UnhookWindowsHookEx(h);
    s_counts.nHooks -= b != FALSE;
    return b;
}
HMODULE WINAPI CountLoadLibraryA(LPCSTR pszName) {
    const HMODULE h = LoadLibraryA(pszName);
    s_counts.nModules += h != nullptr;
    return h;
}
HMODULE WINAPI CountLoadLibraryW(LPCWSTR pszName) {
    const HMODULE h = LoadLibraryW(pszName);
    s_counts.nModules += h != nullptr;
    return h;
}
BOOL WINAPI CountFreeLibrary(HMODULE h) {
    const BOOL b = FreeLibrary(h);
    s_counts.nModules -= b != FALSE;
    return b;
}
BOOL WINAPI CountSetPropA(HWND hWnd, LPCSTR pszName, HANDLE hData) {
    const bool bNew = GetPropA(hWnd, pszName) == nullptr;
    const BOOL b = SetPropA(hWnd, pszName, hData);
    s_counts.nProperties += b != FALSE && bNew;
    return b;
}
HANDLE WINAPI CountRemovePropA(HWND hWnd, LPCSTR pszName) {
    const HANDLE h = RemovePropA(hWnd, pszName);
    s_counts.nProperties -= h != nullptr;
    return h;
}

struct Counted {
    const char* pszDll;
    const char* pszName;
    void* pCounter;
    // Needs no import: a release that none of our modules imports leaves its count growing,
    // which shows as a leak.
    bool bOptional = false;
};
const Counted kCounted[] = {
    {"USER32.dll", "GetDC", reinterpret_cast<void*>(&CountGetDC)},
    {"USER32.dll", "ReleaseDC", reinterpret_cast<void*>(&CountReleaseDC), true},
    {"USER32.dll", "BeginPaint", reinterpret_cast<void*>(&CountBeginPaint)},
    {"USER32.dll", "EndPaint", reinterpret_cast<void*>(&CountEndPaint), true},
    {"USER32.dll", "SetWindowsHookExA", reinterpret_cast<void*>(&CountSetWindowsHookExA)},
    {"USER32.dll", "UnhookWindowsHookEx", reinterpret_cast<void*>(&CountUnhookWindowsHookEx), true},
    // No module of ours sets properties today; a later one that does is counted.
    {"USER32.dll", "SetPropA", reinterpret_cast<void*>(&CountSetPropA), true},
    {"USER32.dll", "RemovePropA", reinterpret_cast<void*>(&CountRemovePropA), true},
    {"KERNEL32.dll", "LoadLibraryA", reinterpret_cast<void*>(&CountLoadLibraryA)},
    // Imported by the statically linked C++ runtime of older builds only.
    {"KERNEL32.dll", "LoadLibraryW", reinterpret_cast<void*>(&CountLoadLibraryW), true},
    // The 64-bit modules free no library, so none of them imports it there.
    {"KERNEL32.dll", "FreeLibrary", reinterpret_cast<void*>(&CountFreeLibrary), true},
};
constexpr const char* kOurModules[] = {"ZEVURAZ.dll", "winframe.dll", "q32Comm.dll", "q32Base.dll",
                                       "RUDIRA.dll"};

long KernelHandles() {
    // Handle values are multiples of 4 from 4 up; a process of ours holds far fewer than
    // this range has room for.
    long n = 0;
    DWORD dwFlags = 0;
    // GetHandleInformation fails for a value that is not an open handle, so the successes are the
    // count. The loop probes 16383 values, 4 to 0xFFFC.
    for (UINT_PTR v = 4; v < 0x10000; v += 4) {
        n += GetHandleInformation(reinterpret_cast<HANDLE>(v), &dwFlags) != FALSE;
    }
    return n;
}

BOOL CALLBACK AddChild(HWND hWnd, LPARAM lParam) {
    reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hWnd);
    return TRUE;
}

BOOL CALLBACK AddTopLevel(HWND hWnd, LPARAM lParam) {
    DWORD dwProcess = 0;
    GetWindowThreadProcessId(hWnd, &dwProcess);
    if (dwProcess == GetCurrentProcessId()) {
        AddChild(hWnd, lParam);
        EnumChildWindows(hWnd, &AddChild, lParam); // every descendant
    }
    return TRUE;
}

// The windows of the process, children and message-only windows included.
std::vector<HWND> Windows() {
    std::vector<HWND> windows;
    EnumWindows(&AddTopLevel, LPARAM(&windows));
    for (HWND h = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); h != nullptr;
         h = FindWindowExA(HWND_MESSAGE, h, nullptr, nullptr)) {
        AddTopLevel(h, LPARAM(&windows));
    }
    return windows;
}

BOOL CALLBACK CountProperty(HWND, LPSTR, HANDLE, ULONG_PTR dwData) {
    ++*reinterpret_cast<long*>(dwData);
    return TRUE;
}

long Properties(const std::vector<HWND>& windows) {
    long n = 0;
    for (HWND hWnd : windows) {
        EnumPropsExA(hWnd, &CountProperty, reinterpret_cast<LPARAM>(&n));
    }
    return n;
}

long GdiObjects() {
    if (const DWORD n = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) {
        return long(n);
    }
    // Wine keeps the process's GDI objects in a table of its own and finds each by the low
    // 16 bits of its handle (the high ones only count reuses), so every 16-bit value names
    // one object at most. All 65535 are asked in well under a millisecond.
    long n = 0;
    for (UINT_PTR v = 1; v <= 0xFFFF; ++v) {
        n += GetObjectType(reinterpret_cast<HGDIOBJ>(v)) != 0;
    }
    return n;
}

std::size_t PrivateBytes() {
    // The thread's stack keeps the pages its deepest call touched: a high-water mark, not
    // memory that a cycle holds on to.
    MEMORY_BASIC_INFORMATION stack;
    // A local lies on the stack, so querying its address gives the stack's AllocationBase, which
    // all regions of that reservation share.
    const int nHere = 0;
    VirtualQuery(&nHere, &stack, sizeof stack);
    std::size_t n = 0;
    MEMORY_BASIC_INFORMATION info;
    // Goes region by region from address zero, each starting where the last one ended, until
    // VirtualQuery fails past the user address range. Reserved space, mapped files and images are
    // left out of the sum.
    for (auto* p = static_cast<const BYTE*>(nullptr);
         VirtualQuery(p, &info, sizeof info) == sizeof info;
         p = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize) {
        if (info.State == MEM_COMMIT && info.Type == MEM_PRIVATE &&
            info.AllocationBase != stack.AllocationBase) {
            n += info.RegionSize;
        }
    }
    return n;
}

std::size_t HeapBytes() {
    HANDLE heaps[64];
    const DWORD nHeaps = GetProcessHeaps(64, heaps);
    std::size_t n = 0;
    // GetProcessHeaps returns the number of heaps even when that exceeds the array, so the index
    // is bounded by 64 as well.
    for (DWORD i = 0; i < nHeaps && i < 64; ++i) {
        // The lock keeps other threads from changing the heap during the walk; a heap that cannot
        // be locked is left out of the sum.
        if (!HeapLock(heaps[i])) {
            continue;
        }
        PROCESS_HEAP_ENTRY entry{};
        while (HeapWalk(heaps[i], &entry)) {
            // Only busy entries are allocated blocks, and cbData is their size without the heap's
            // own overhead.
            if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
                n += entry.cbData;
            }
        }
        HeapUnlock(heaps[i]);
    }
    return n;
}

} // namespace

std::string ResourceUsage::Text() const {
    std::ostringstream out;
    out << "kernel handles " << nKernelHandles << ", windows " << nWindows << ", GDI objects "
        << nGdiObjects << ", DCs " << nDeviceContexts << ", hooks " << nHooks << ", modules "
        << nModuleReferences << ", properties " << nProperties << " (set " << nPropertiesSet
        << "), private bytes " << nPrivateBytes << ", heap bytes " << nHeapBytes;
    return out.str();
}

CResourceLedger::CResourceLedger() {
    s_counts = {};
    // One flag for each function, not for each module: it is enough that one of the modules
    // imports it.
    bool bAny[std::size(kCounted)] = {};
    for (const char* pszModule : kOurModules) {
        for (std::size_t i = 0; i < std::size(kCounted); ++i) {
            auto p = std::make_unique<CImportPatch>(GetModuleHandleA(pszModule), kCounted[i].pszDll,
                                                    kCounted[i].pszName, kCounted[i].pCounter);
            // Five modules times sixteen functions make 80 attempts. Those that find no import are
            // dropped at once, and their destructors write nothing.
            if (p->IsActive()) {
                bAny[i] = true;
                m_patches.push_back(std::move(p));
            }
        }
    }
    m_bActive = true;
    for (std::size_t i = 0; i < std::size(kCounted); ++i) {
        m_bActive = m_bActive && (bAny[i] || kCounted[i].bOptional);
    }
}

CResourceLedger::~CResourceLedger() = default;

ResourceUsage CResourceLedger::Measure() const {
    ResourceUsage u = MeasureProcessFootprint();
    u.nDeviceContexts = s_counts.nDc;
    u.nHooks = s_counts.nHooks;
    u.nModuleReferences = s_counts.nModules;
    u.nPropertiesSet = s_counts.nProperties;
    return u;
}

ResourceUsage MeasureProcessFootprint() {
    ResourceUsage u{};
    u.nKernelHandles = KernelHandles();
    const std::vector<HWND> windows = Windows();
    u.nWindows = long(windows.size());
    u.nProperties = Properties(windows);
    u.nGdiObjects = GdiObjects();
    u.nPrivateBytes = PrivateBytes();
    u.nHeapBytes = HeapBytes();
    return u;
}
