// vxCheckMinMemory and vxEnableBufSizeChecking: is there memory for a large operation, from
// the system's view and under the limits the user set for the buffer services.
#include <zevuraz/error_codes.h>
#include <zevuraz/memory_check.h>
#include <zevuraz/messages.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include "frame/free_room.h"
#include "frame/startup.h"
#include "resource_ids.h"

#include <handles/unique_handle.h>

namespace {

constexpr SIZE_T kPageFileReserve = 0x300000; // 3 MB of paging file beyond the block
constexpr SIZE_T kFallbackBlock = 0x200000;   // or, below that, a further 2 MB block
constexpr int kPlaceSystemShort = 1;
constexpr int kPlaceRoomShort = 2;
constexpr int kPromptRetryCancel = 5202; // family string: free memory and retry

// The check's settings belong to the host's user-interface thread; not locked.
// From the first vxEnableBufSizeChecking on, a shortage prompts instead of only recording.
int g_bBufSizeChecking = 0;
// The room the second stage requires; 0 switches it off.
int g_nMinFreeRoom = 0;
// The buffer services' limits, negative for none.
int g_nVMLimit1 = 0;
int g_nVMLimit2 = 0;

bool CanAllocate(SIZE_T nBytes) {
    // Freed at once: the check reserves nothing.
    return handles::unique_hglobal(GlobalAlloc(GMEM_MOVEABLE, nBytes)).is_valid();
}

bool SystemHasMemory(UINT nSize) {
    if (!CanAllocate(nSize)) {
        return false;
    }
    MEMORYSTATUS status{};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return status.dwAvailPageFile >= kPageFileReserve || CanAllocate(kFallbackBlock);
}

void RecordShortage(int nPlace) {
    c32SetDLLErrInfo(nullptr, ZEV_ERR_NO_MEMORY, 2, ZEV_MODULE_MEMORY_CHECK, 2, nPlace);
}

// The system's view, repeated while the user retries.
bool SystemStagePasses(UINT nSize) {
    for (;;) {
        c32ResetDLLErrInfo();
        if (SystemHasMemory(nSize)) {
            return true;
        }
        if (!g_bBufSizeChecking) {
            RecordShortage(kPlaceSystemShort);
            return false;
        }
        c32ResetDLLErrInfo();
        if (vxShowMessage(nullptr, kPromptRetryCancel, MB_RETRYCANCEL | MB_ICONEXCLAMATION) !=
            IDRETRY) {
            return false;
        }
    }
}

// Room under either limit of the buffer services; when there is none the user is told.
bool BufferRoomStagePasses() {
    if (g_nMinFreeRoom == 0 || g_nVMLimit1 < 0 || g_nVMLimit2 < 0) {
        return true;
    }
    int nUsage1 = 0;
    int nUsage2 = 0;
    buf32GetVMDataExt(&nUsage1, &nUsage2);
    if (zev::HasFreeRoom(g_nMinFreeRoom, g_nVMLimit1, nUsage1) ||
        zev::HasFreeRoom(g_nMinFreeRoom, g_nVMLimit2, nUsage2)) {
        return true;
    }
    char szText[260] = "";
    if (LoadStringA(g_hLibInstance, IDS_ZEV_MEMORY_SHORT, szText, int(sizeof szText)) > 0) {
        vxShowMessageText(nullptr, 0, szText);
        c32ResetDLLErrInfo();
    } else {
        RecordShortage(kPlaceRoomShort);
    }
    return false;
}

} // namespace

void vxEnableBufSizeChecking(int nMinFree) {
    g_bBufSizeChecking = 1;
    if (nMinFree == 0) {
        g_nMinFreeRoom = 0;
        return;
    }
    int nFlag1 = 0;
    int nFlag2 = 0;
    const int nOk = buf32VMData(0, &g_nVMLimit1, &g_nVMLimit2, 0, &nFlag1, &nFlag2);
    g_nMinFreeRoom = nOk != 0 && nFlag1 != 0 && nFlag2 != 0 ? nMinFree : 0;
}

int vxCheckMinMemory(int bShowErr, UINT nSize) {
    const int nResult = SystemStagePasses(nSize) && BufferRoomStagePasses() ? 1 : 0;
    if (bShowErr) {
        vxShowErrMessage(nullptr);
    }
    return nResult;
}
