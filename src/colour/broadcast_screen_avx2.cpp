// The legal-cell screen of the broadcast-legal rows with AVX2 (broadcast_screen.h).
#include "simd_dispatch/avx2_adaptor.h"

#include "colour/broadcast_screen.h"

namespace zev::avx2 {

uint32_t ScreenLegalCells(const uint32_t* legal, const COLORREF* colours) {
    return BroadcastScreen<Avx2>::OutsideLegalCells(legal, colours);
}

} // namespace zev::avx2
