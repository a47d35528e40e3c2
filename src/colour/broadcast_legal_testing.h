// What the tests of the broadcast-legal conversions inspect beyond the conversions themselves:
// single passes of the rules, the legal-cell bitmap, one reduction with either pair of pow and
// hypot, and the calling thread's cache. Not used by the library.
#pragma once

#include <cstdint>

#include <zevuraz/platform_types.h>

#include "colour/broadcast_cache.h"
#include "colour/broadcast_fast.h"
#include "colour/broadcast_legal.h"

namespace zev {

// One reduction pass over *colour (bytes 0..2 red, green, blue) with the calling thread's
// cache. pass is 0 for the first pass of a conversion and 1 for each repeat; only a first pass
// records the colour as the cache key. Returns 1 when it wrote a different colour (byte 3 then
// 0), else 0. A legal colour is never written.
int LegalizeStep(Broadcast which, int pass, COLORREF* colour);

// The legal-cell bitmap of a standard (CellStore::legal, broadcast_cells.h).
const uint32_t* LegalCells(Broadcast which);

// One reduction pass of an illegal colour, without the cache: in (red, green, blue) scaled
// to the limits, with the system's pow and hypot (fast false) or ours.
void ReducedColour(Broadcast which, bool fast, const BYTE in[3], BYTE out[3]);

// A standard's store of results (broadcast_cells.h).
const broadcast::CellStore& CellsOf(Broadcast which);

// What a standard's fast path works with (broadcast_fast.h): its screens' tables among them.
const broadcast::FastStandard& FastStandardOf(Broadcast which);

// The calling thread's one-entry cache of a standard.
const broadcast::OneEntryCache& ThreadCacheOf(Broadcast which);

} // namespace zev
