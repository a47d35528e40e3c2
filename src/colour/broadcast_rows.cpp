// The broadcast-legal rows' SIMD pieces of one path: this file is compiled once per path
// (simd_unit.h), and its row is all that a path registers. The screen runs over the path's
// adaptor; AVX-512 has none of its own and takes the AVX2 row's, compiled for AVX2 alone (that
// row is constant-initialised, so it is complete before this one is made). The block
// answers use the gathers of AVX2 and AVX-512; SSE2 has none.
#include "simd_dispatch/simd_unit.h"

#include "colour/broadcast_fast.h"
#include "colour/broadcast_screen.h"

#if defined(__AVX512F__)
#include "colour/broadcast_block_avx512.h"
#elif defined(__AVX2__)
#include "colour/broadcast_block_avx2.h"
#endif

namespace zev::ZEV_SIMD_NS {

#if defined(__AVX512F__)
const broadcast::BroadcastKernels kBroadcastKernels = {avx2::kBroadcastKernels.screen,
                                                       &BroadcastBlockAvx512::AnswerBlock,
                                                       &BroadcastBlockAvx512::AnswerIllegalBlock};
#elif defined(__AVX2__)
const broadcast::BroadcastKernels kBroadcastKernels = {&BroadcastScreen<Isa>::OutsideLegalCells,
                                                       &BroadcastBlockAvx2::AnswerBlock,
                                                       &BroadcastBlockAvx2::AnswerIllegalBlock};
#else
const broadcast::BroadcastKernels kBroadcastKernels = {&BroadcastScreen<Isa>::OutsideLegalCells,
                                                       nullptr, nullptr};
#endif

} // namespace zev::ZEV_SIMD_NS
