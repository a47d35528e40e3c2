// vxMultiply2Masks, vxLimitMaskByAnother and vxLimitMaskByAnotherAndSelection.
#include "compositing/mask_ops.h"

#include "compositing/compositing_kernels.h"

namespace zev {

// Forwards each mask operation to the kernel table that ActiveCompositingKernels returns. The
// count check has to come before the cast, since a negative int turned into std::size_t would
// become a huge length.
void Multiply2Masks(BYTE* mask, const BYTE* other, int count) {
    if (count > 0)
        ActiveCompositingKernels().multiply2Masks(mask, other, static_cast<std::size_t>(count));
}

void LimitMaskByAnother(BYTE* mask, const BYTE* limit, int count) {
    if (count > 0)
        ActiveCompositingKernels().limitMask(mask, limit, static_cast<std::size_t>(count));
}

void LimitMaskByAnotherAndSelection(BYTE* mask, const BYTE* limit, const BYTE* selection,
                                    int count) {
    if (count > 0)
        ActiveCompositingKernels().limitMaskInSelection(mask, limit, selection,
                                                        static_cast<std::size_t>(count));
}

} // namespace zev
