// A host that runs for months loads and unloads the library again and again: after the
// first cycles, what the process holds (heap bytes, committed private memory, kernel
// handles) stays where it was, within one page, however many cycles follow. Each cycle
// loads ZEVURAZ.dll with the four DLLs it imports, converts a colour, merges a run, shows a
// message box and a colour notice (answered at once), and unloads it all again.
//
// This program links none of our DLLs and keeps its own static C++ runtime, as a host of
// another compiler would: whatever a load allocates in the runtime DLLs and does not give
// back shows here.
#include <zevuraz/colour.h>
#include <zevuraz/compositing.h>
#include <zevuraz/messages.h>

#include "box_watcher.h"
#include "resource_usage.h"

#include <handles/unique_handle.h>
#include <runtime/runtime_dll_names.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* kOurDlls[] = {"ZEVURAZ.dll", "winframe.dll", "q32Comm.dll", "q32Base.dll",
                                    "RUDIRA.dll"};
constexpr int kWarmUpCycles = 10;
// Enough that a block lost per cycle outgrows a page many times over; ZEV_RELOAD_CYCLES
// runs more by hand.
constexpr int kDefaultCycles = 100;
constexpr std::size_t kPage = 4096;

template <class F> F Export(HMODULE hModule, const char* pszName) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(hModule, pszName)));
}

// One load, the calls, one unload. The step that did not do its work, or null.
const char* Cycle() {
    handles::unique_hmodule library(LoadLibraryA("ZEVURAZ.dll"));
    if (!library) {
        return "load";
    }
    const auto pfnConvert = Export<decltype(&ConvertToNTSC)>(library.get(), "ConvertToNTSC");
    const auto pfnMerge = Export<decltype(&vxMerge)>(library.get(), "vxMerge");
    const auto pfnMessage = Export<decltype(&vxShowMessage)>(library.get(), "vxShowMessage");
    const auto pfnFilter = Export<decltype(&vxColorFilter)>(library.get(), "vxColorFilter");
    if (!pfnConvert || !pfnMerge || !pfnMessage || !pfnFilter) {
        return "exports";
    }
    CBoxWatcher watcher([](const SeenBox& box) { return box.buttons.front(); });

    COLORREF cr = RGB(255, 0, 0);
    if (pfnConvert(&cr) != 1 || cr != RGB(181, 0, 0)) {
        return "conversion";
    }
    BYTE dst[3 * 4] = {}, base[3 * 4] = {}, src[3 * 4], mask[4] = {255, 128, 0, 255};
    for (BYTE& b : src) {
        b = 200;
    }
    if (pfnMerge(dst, base, src, mask, 3, 4, 1, 0, nullptr, nullptr) != 1 || dst[0] != 200 ||
        dst[9] != 200) {
        return "merge";
    }
    if (pfnMessage(nullptr, 32043, 0, 0, 99) != IDOK || watcher.Seen().size() != 1) {
        return "message box";
    }
    cr = RGB(255, 0, 0);
    if (pfnFilter(&cr, 1, nullptr, 1) != 1 || cr != RGB(181, 0, 0) || watcher.Seen().size() != 2) {
        return "colour notice";
    }
    return nullptr;
}

int Cycles() {
    const char* psz = std::getenv("ZEV_RELOAD_CYCLES");
    return psz != nullptr && std::atoi(psz) > kWarmUpCycles ? std::atoi(psz) : kDefaultCycles;
}

TEST(LibraryReload, EachCycleGivesBackWhatItTook) {
    for (const char* pszDll : kOurDlls) {
        ASSERT_EQ(GetModuleHandleA(pszDll), nullptr) << pszDll << ": this program must not link it";
    }
    const int nCycles = Cycles();
    int nBad = 0;
    ResourceUsage warm{};
    for (int i = 1; i <= nCycles; ++i) {
        if (const char* pszStep = Cycle()) {
            ADD_FAILURE() << "cycle " << i << ": " << pszStep;
            ++nBad;
        }
        if (i == kWarmUpCycles) {
            warm = MeasureProcessFootprint();
        }
    }
    const ResourceUsage end = MeasureProcessFootprint();
    std::printf("after %d cycles: %s\n", kWarmUpCycles, warm.Text().c_str());
    std::printf("after %d cycles: %s\n", nCycles, end.Text().c_str());
    EXPECT_EQ(nBad, 0);
    for (const char* pszDll : kOurDlls) {
        EXPECT_EQ(GetModuleHandleA(pszDll), nullptr) << pszDll << " is unloaded";
    }
    for (const char* pszDll : zev::kRuntimeDllNames) {
        EXPECT_NE(GetModuleHandleA(pszDll), nullptr) << pszDll << " stays for the process";
    }
    EXPECT_EQ(end.nKernelHandles, warm.nKernelHandles);
    EXPECT_EQ(end.nWindows, warm.nWindows);
    EXPECT_LE(end.nHeapBytes, warm.nHeapBytes + kPage);
    EXPECT_LE(end.nPrivateBytes, warm.nPrivateBytes + kPage);
}

} // namespace
