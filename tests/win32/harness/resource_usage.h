// What a process holds, for soak tests. Each kind is counted by enumeration where the
// system lets a process see it: kernel handles by asking every handle value, windows and
// their properties by enumerating them, GDI objects by asking every handle value too (Wine
// answers GetGuiResources with 0), memory by walking the address space and the heaps. Device
// contexts, hooks, module references and the properties that our modules set are counted by
// the acquiring and releasing calls of our own modules (through their imports): a property
// that its window takes along when it is destroyed is no longer there to enumerate. A
// release that is never imported leaves its count growing, which shows as the leak it is.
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
    long nGdiObjects;          // GDI objects of the process, device contexts among them
    long nDeviceContexts;      // GetDC and BeginPaint minus ReleaseDC and EndPaint
    long nHooks;               // set minus removed
    long nModuleReferences;    // LoadLibrary minus FreeLibrary
    long nProperties;          // properties of the process's windows
    long nPropertiesSet;       // window properties set minus removed, by our modules
    std::size_t nPrivateBytes; // committed private pages, but for the thread's stack
    std::size_t nHeapBytes;    // busy blocks of every heap

    std::string Text() const;
};

// What the process holds by what can be counted without a ledger: kernel handles, windows
// and their properties, GDI objects, private and heap bytes (the counted calls stay 0). For hosts
// that load our modules themselves, so that the modules come and go.
ResourceUsage MeasureProcessFootprint();

// Counts the calls of ZEVURAZ.dll, winframe.dll, q32Comm.dll, q32Base.dll and RUDIRA.dll for
// its life. One at a time per process.
class CResourceLedger {
public:
    CResourceLedger();
    ~CResourceLedger();
    CResourceLedger(const CResourceLedger&) = delete;
    CResourceLedger& operator=(const CResourceLedger&) = delete;

    // Every counted call that our modules import today was patched in at least one of them,
    // so the ledger sees what they take. Releasing calls need no import.
    bool IsActive() const { return m_bActive; }
    ResourceUsage Measure() const;

private:
    std::vector<std::unique_ptr<CImportPatch>> m_patches;
    bool m_bActive = false;
};
