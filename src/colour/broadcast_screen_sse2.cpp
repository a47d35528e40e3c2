// The cell screen of the broadcast-legal rows with SSE2 (broadcast_screen.h).
#include "simd_dispatch/sse2_adaptor.h"

#include "colour/broadcast_screen.h"

namespace zev::sse2 {

uint32_t ScreenLegalCells(const uint32_t* cells, const COLORREF* colours) {
    return broadcast::ScreenSimd<Sse2>::Screen(cells, colours);
}

} // namespace zev::sse2
