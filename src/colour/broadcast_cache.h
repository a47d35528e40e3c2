// The one-entry cache of the broadcast-legal conversions: one per standard and per thread. The
// plain rules, the fast path and the inline export all keep it here, so that a thread's
// conversions see only what that thread converted before: a host that converts on one thread
// gets the answers it always got, and render threads do not disturb each other.
#pragma once

#include <atomic>
#include <cstdint>

namespace zev::broadcast {

struct OneEntryCache {
    // Colours as bits 0..23 (red, green, blue): the colour that the last first pass of an
    // illegal colour met, and the colour that the last reduction gave. Black, a legal colour,
    // until an illegal one is met.
    uint32_t in = 0, out = 0;
    // Set when out is in's final colour, as the fast path knows it: a conversion of in then
    // writes out (byte 3 cleared) and changes nothing else, so the export answers it alone.
    // Every write of in or out by the rules clears it.
    bool final = false;
};

#if defined(_WIN32)
// The calling thread's caches, indexed by Broadcast. MinGW reaches a thread_local through a
// call into its threads library on every access, which costs the single-colour conversions
// more than the rest of their work; so a system TLS slot holds the address of the thread's
// caches too, read straight from the thread's own block. (broadcast_cache_win32.cpp)
namespace thread_cache {
// The slot plus one; 0 until the first thread meets the caches.
extern std::atomic<uint32_t> g_slotPlusOne;
// Finds or makes the calling thread's caches and records them in the slot.
OneEntryCache* FirstUse();

// The value of system TLS slot `slot` of the calling thread, for one of the slots that the
// thread's block holds itself; as TlsGetValue, without its call and its last-error reset.
inline void* SlotValue(uint32_t slot) {
    void* value;
#if defined(__x86_64__)
    asm volatile("movq %%gs:0x1480(,%q1,8), %0" : "=r"(value) : "r"(uint64_t(slot)));
#else
    asm volatile("movl %%fs:0xE10(,%1,4), %0" : "=r"(value) : "r"(slot));
#endif
    return value;
}
} // namespace thread_cache

inline OneEntryCache& ThreadCache(int which) {
    constexpr uint32_t kSlotsInBlock = 64; // TLS_MINIMUM_AVAILABLE
    const uint32_t slot = thread_cache::g_slotPlusOne.load(std::memory_order_relaxed) - 1;
    if (slot < kSlotsInBlock) {
        if (void* caches = thread_cache::SlotValue(slot))
            return static_cast<OneEntryCache*>(caches)[which];
    }
    return thread_cache::FirstUse()[which];
}
#else
// The calling thread's caches, indexed by Broadcast. Plain data without a destructor.
inline constinit thread_local OneEntryCache t_caches[2] = {};

inline OneEntryCache& ThreadCache(int which) {
    return t_caches[which];
}
#endif

} // namespace zev::broadcast
