// The one-entry cache of the broadcast-legal conversions: one per standard and per thread. The
// plain rules, the fast path and the inline export all keep it here, so that a thread's
// conversions see only what that thread converted before: a host that converts on one thread
// gets the answers it always got, and render threads do not disturb each other.
#pragma once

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

// The calling thread's caches, indexed by Broadcast. Plain data without a destructor: the
// threads library frees a thread_local's storage at thread exit, before any destructor of it
// could run.
inline constinit thread_local OneEntryCache t_caches[2] = {};

inline OneEntryCache& ThreadCache(int which) {
    return t_caches[which];
}

} // namespace zev::broadcast
