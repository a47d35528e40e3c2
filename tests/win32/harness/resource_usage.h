// What a process holds, for soak tests. Wine answers GetGuiResources and
// GetProcessHandleCount with 0 whatever is open, so each kind is counted another way: kernel
// handles by asking every handle value, windows by enumerating them, GDI objects, device
// contexts, hooks and module references by counting the creating and releasing calls of
// our own modules (through their imports), and memory by walking the address space and the
// heaps.
#pragma once

#include "import_patch.h"

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct ResourceUsage {
    long nKernelHandles;       // open handle values of the process
    long nWindows;             // windows of the process, children included
    long nGdiObjects;          // created minus deleted, by our modules
    long nDeviceContexts;      // GetDC and BeginPaint minus ReleaseDC and EndPaint
    long nHooks;               // set minus removed
    long nModuleReferences;    // LoadLibrary minus FreeLibrary
    long nProperties;          // window properties set minus removed
    std::size_t nPrivateBytes; // committed private pages, but for the thread's stack
    std::size_t nHeapBytes;    // busy blocks of every heap

    std::string Text() const;
};

// What the process holds by what can be counted without a ledger: kernel handles, windows,
// private and heap bytes (the counted calls stay 0). For hosts that load our modules
// themselves, so that the modules come and go.
ResourceUsage MeasureProcessFootprint();

// Counts the calls of ZEVURAZ.dll, winframe.dll, q32Comm.dll, q32Base.dll and RUDIRA.dll for
// its life. One at a time per process.
class CResourceLedger {
public:
    CResourceLedger();
    ~CResourceLedger();
    CResourceLedger(const CResourceLedger&) = delete;
    CResourceLedger& operator=(const CResourceLedger&) = delete;

    // Every counted call was patched in at least one of the modules, but FreeLibrary, which
    // the 64-bit modules never import.
    bool IsActive() const { return m_bActive; }
    ResourceUsage Measure() const;

private:
    std::vector<std::unique_ptr<CImportPatch>> m_patches;
    bool m_bActive = false;
};
