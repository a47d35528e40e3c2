// Broadcast-legal colour: keeps a colour's analogue NTSC or PAL signal inside the legal
// amplitude range. A colour is illegal when its chroma amplitude, or its luma plus chroma
// amplitude, exceeds the standard's limit; an illegal colour is darkened by scaling all three
// channels with one common factor (hue and saturation stay), repeated until it is legal or
// stops changing.
//
// Luma and chroma are fixed-point sums in units of 1/8192 (8192 = full white), read from
// per-channel tables that InitNTSCTables and InitPALTables build once at library load; no
// conversion may run before both have. Legal colours, the common case, cost nine table
// look-ups and integer arithmetic; only illegal ones reach the floating-point reduction,
// and a one-entry cache per standard answers a repeated conversion of the same colour. The
// cache belongs to the calling thread (broadcast_cache.h) and the tables are only read, so
// conversions run on any number of threads at once.
#pragma once

#include <cstdint>

#include <zevuraz/platform_types.h>

#include "colour/broadcast_cache.h"
#include "colour/broadcast_cells.h"
#include "simd_dispatch/dispatch.h"

namespace zev {

// One standard's tables and limits, built before any conversion and only read after.
struct BroadcastStandard {
    double chromaLimit; // chroma amplitude limit, 1.0 = white
    double totalLimit;  // luma + chroma amplitude limit
    int32_t lumaR[256], lumaG[256], lumaB[256];
    int32_t chroma1R[256], chroma1G[256], chroma1B[256]; // I (NTSC) or U (PAL)
    int32_t chroma2R[256], chroma2G[256], chroma2B[256]; // Q (NTSC) or V (PAL)
    int32_t totalLimitFixed;                             // totalLimit in 1/8192 units, rounded
    int32_t chromaLimitSq; // (chromaLimit in 1/8192 units, rounded) squared
};

enum class Broadcast { NTSC, PAL };

// Build one standard's tables and limits. Library start-up calls both, NTSC first.
void InitNTSCTables();
void InitPALTables();

// Read access to a standard's record, for inspection.
const BroadcastStandard& GetBroadcastStandard(Broadcast which);

// The integer legality test: chroma amplitude within chromaLimitSq and luma plus chroma
// within totalLimitFixed.
bool IsBroadcastLegal(const BroadcastStandard& standard, BYTE red, BYTE green, BYTE blue);

namespace broadcast {
// Each standard's cells (legal ones and stored results) and record, indexed by Broadcast.
extern CellStore g_cells[2];
extern BroadcastStandard g_records[2];

// Everything but a colour of a legal cell or a run's answered colour, with the calling
// thread's cache.
template <Broadcast which> int ConvertRest(COLORREF* colour, OneEntryCache& cache);

// Hosts call the conversions once per colour, so the common cases are inline: a colour of a
// legal cell, and on flat content the rest of a run of one illegal colour, while the cache
// holds it with its final colour, return from the export without a further call or a stack
// frame. The latter is written even when it stays (byte 3 cleared). A colour of a legal cell
// is never the cache's colour, so it is settled before the thread's cache is looked up.
template <Broadcast which> inline int ConvertOne(COLORREF* colour) {
    const COLORREF c = *colour;
    if (g_cells[static_cast<int>(which)].InLegalCell(c) && FastPathChosen())
        return 0;
    OneEntryCache& cache = ThreadCache(static_cast<int>(which));
    const uint32_t rgb = c & kColourBits;
    if (rgb == cache.in && cache.final && FastPathChosen()) {
        *colour = cache.out;
        return cache.out != rgb;
    }
    return ConvertRest<which>(colour, cache);
}
} // namespace broadcast

// Make *colour legal for the standard. Returns 1 when the colour was replaced, 0 when it was
// legal already or the reduction could not change it; an unchanged colour keeps byte 3, except
// that an illegal colour the cache holds is always written (byte 3 cleared).
inline int ConvertToNTSC(COLORREF* colour) {
    return broadcast::ConvertOne<Broadcast::NTSC>(colour);
}

inline int ConvertToPAL(COLORREF* colour) {
    return broadcast::ConvertOne<Broadcast::PAL>(colour);
}

// The single-colour conversion applied to colours[0..count-1] in order: the same colours,
// byte 3 and cache afterwards as that many calls. Returns how many colours were replaced; a
// count below 1 converts nothing.
int ConvertRowToNTSC(COLORREF* colours, int count);
int ConvertRowToPAL(COLORREF* colours, int count);

// The fast path of the functions above (broadcast_fast.h) gives the reference rules' results;
// the dispatcher (simd_dispatch/dispatch.h) picks it.

namespace reference {
// The conversions with the plain rules and the system's pow and hypot, whatever path is
// active.
int ConvertToNTSC(COLORREF* colour);
int ConvertToPAL(COLORREF* colour);
} // namespace reference

} // namespace zev
