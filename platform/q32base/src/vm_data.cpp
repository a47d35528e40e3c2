// The memory limits and usages that the library's memory check asks for. Hosts and tests set
// them; by default there are no limits.
#include <q32base/q32base.h>

#include "buffer_table.h"

namespace {

struct VMState {
    int nResult = 1;
    int nLimit1 = -1;
    int nLimit2 = -1;
    int nFlag1 = 1;
    int nFlag2 = 1;
    bool bFixedUsage = false;
    int nUsage1 = 0;
    int nUsage2 = 0;
    int nVMDataCalls = 0;
    int nVMDataExtCalls = 0;
};

// Set and read on the host's user-interface thread, as the memory check runs; not locked.
VMState s_vm;

} // namespace

extern "C" {

int buf32VMData(int /*nZero*/, int* pLimit1, int* pLimit2, int /*nZero2*/, int* pFlag1,
                int* pFlag2) {
    ++s_vm.nVMDataCalls;
    if (!pLimit1 || !pLimit2 || !pFlag1 || !pFlag2) {
        return 0;
    }
    *pLimit1 = s_vm.nLimit1;
    *pLimit2 = s_vm.nLimit2;
    *pFlag1 = s_vm.nFlag1;
    *pFlag2 = s_vm.nFlag2;
    return s_vm.nResult;
}

int buf32GetVMDataExt(int* pUsage1, int* pUsage2) {
    ++s_vm.nVMDataExtCalls;
    if (!pUsage1 || !pUsage2) {
        return 0;
    }
    if (s_vm.bFixedUsage) {
        *pUsage1 = s_vm.nUsage1;
        *pUsage2 = s_vm.nUsage2;
    } else {
        // A 32-bit process holds at most 4 GB: the KiB fit an int.
        *pUsage1 = int((q32base::LiveBytes() + 1023) / 1024);
        *pUsage2 = 0;
    }
    return 1;
}

void buf32SetVMData(int nResult, int nLimit1, int nLimit2, int nFlag1, int nFlag2) {
    s_vm.nResult = nResult;
    s_vm.nLimit1 = nLimit1;
    s_vm.nLimit2 = nLimit2;
    s_vm.nFlag1 = nFlag1;
    s_vm.nFlag2 = nFlag2;
}

void buf32SetVMUsage(int nUsage1, int nUsage2) {
    s_vm.bFixedUsage = true;
    s_vm.nUsage1 = nUsage1;
    s_vm.nUsage2 = nUsage2;
}

void buf32ResetVMData() {
    s_vm = VMState{};
}

void buf32GetVMCallCount(int* pVMData, int* pVMDataExt) {
    if (pVMData) {
        *pVMData = s_vm.nVMDataCalls;
    }
    if (pVMDataExt) {
        *pVMDataExt = s_vm.nVMDataExtCalls;
    }
}
}
