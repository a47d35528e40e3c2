#include "colour/broadcast_cache.h"

#include <windows.h>

namespace zev::broadcast::thread_cache {

namespace {

// The caches themselves: plain data without a destructor, which the threads library frees
// when the thread ends (a thread_local with a destructor would run it on freed storage).
thread_local OneEntryCache t_caches[2] = {};

// Frees the slot when the library is unloaded, which clears it in every thread.
struct SlotRelease {
    ~SlotRelease() {
        const uint32_t plusOne = g_slotPlusOne.exchange(0);
        if (plusOne != 0)
            TlsFree(plusOne - 1);
    }
} s_slotRelease;

} // namespace

std::atomic<uint32_t> g_slotPlusOne{0};

OneEntryCache* FirstUse() {
    OneEntryCache* caches = t_caches;
    const DWORD error = GetLastError(); // the host may still want to read it
    uint32_t plusOne = g_slotPlusOne.load(std::memory_order_acquire);
    if (plusOne == 0) {
        const DWORD slot = TlsAlloc();
        if (slot != TLS_OUT_OF_INDEXES) {
            if (g_slotPlusOne.compare_exchange_strong(plusOne, slot + 1))
                plusOne = slot + 1;
            else
                TlsFree(slot); // another thread made it first; plusOne holds that one
        }
    }
    // Without a slot, every call takes the thread_local's road.
    if (plusOne != 0)
        TlsSetValue(plusOne - 1, caches);
    SetLastError(error);
    return caches;
}

} // namespace zev::broadcast::thread_cache
