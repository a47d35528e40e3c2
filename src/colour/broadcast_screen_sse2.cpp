// The legal-cell screen of the broadcast-legal rows with SSE2 (broadcast_screen.h).
#include "simd_dispatch/sse2_adaptor.h"

#include "colour/broadcast_screen.h"

namespace zev::sse2 {

uint32_t ScreenLegalCells(const uint32_t* legal, const COLORREF* colours) {
    return BroadcastScreen<Sse2>::OutsideLegalCells(legal, colours);
}

} // namespace zev::sse2
