// The cell screen of the broadcast-legal rows with SSE2 (broadcast_screen.h).
#include "simd_dispatch/sse2_adaptor.h"

#include "colour/broadcast_screen.h"

namespace zev::broadcast::sse2 {

uint32_t Screen(const uint32_t* cells, const COLORREF* colours) {
    return ScreenSimd<Sse2>::Screen(cells, colours);
}

} // namespace zev::broadcast::sse2
