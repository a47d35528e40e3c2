// vxMerge: the buffer service's run merge, and the modes that take over hue, saturation or
// value of its result.
#include "compositing/merge_family.h"

namespace zev {

namespace {

// The fields that modes 2 to 5 take from the merge result; none for any other mode.
unsigned FieldsOfMode(int mode) {
    switch (mode) {
    case 2:
        return kHsvHue | kHsvSaturation;
    case 3:
        return kHsvHue;
    case 4:
        return kHsvSaturation;
    case 5:
        return kHsvValue;
    default:
        return 0;
    }
}

} // namespace

void CopyHsvComponents(HsvPixel* dst, const HsvPixel* src, int count, int mode) {
    CopyHsvFields(dst, src, count, FieldsOfMode(mode));
}

// The records of both rows never need to leave the processor: scratch A holds the merge
// result, and scratch B is not needed.
int MergeWith(I32MergeFn merge, BYTE* dst, const BYTE* base, const BYTE* src, const BYTE* mask,
              int b, int count, int mode, int transparency, BYTE* scratchA, BYTE* /*scratchB*/) {
    if (mode < 2 || mode > 5)
        return merge(dst, base, src, mask, b, count, mode == 11 ? 16 : mode, transparency);
    if (count < 1)
        return 1;
    if (merge(scratchA, base, src, mask, b, count, 1, transparency) == 0)
        return 0;
    TakeHsvFieldsRow(dst, scratchA, count, FieldsOfMode(mode));
    return 1;
}

} // namespace zev
