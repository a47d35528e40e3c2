// The x86 kernel tables. Built without instruction-set flags: it only takes addresses.
#include "compositing/simd_kernels.h"

#include "compositing/compositing_kernels.h"

namespace zev {

// The initialisers are positional, so their order must follow the members of the two structs. The
// unqualified names resolve inside the namespace being opened, which gives each table its own
// set's functions.
#define ZEV_SIMD_TABLES(set)                                                                       \
    namespace set {                                                                                \
    const CompositingKernels kKernels = {                                                          \
        OverRun, OverColourRun, PaintRun, Multiply2Masks, LimitMask, LimitMaskInSelection,         \
    };                                                                                             \
    const DivisionKernels kDivisions = {DivideByCoverage, Divide255};                              \
    }

// avx512 cannot be expanded here, as its namespace declares no PaintRun or mask kernels.
ZEV_SIMD_TABLES(sse2)
ZEV_SIMD_TABLES(avx2)

#undef ZEV_SIMD_TABLES

} // namespace zev
