// vxMerge2 of a native build of the core under its plain name, for a shared object that
// frame_throughput loads beside its own core (scripts/compare-throughput.sh links this with
// another revision's core, whose own symbols stay hidden inside the object).
#include "compositing/merge_family.h"

extern "C" __attribute__((visibility("default"))) int
vxMerge2(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b, int count, int t) {
    return zev::Merge2(dst, dstMask, src, srcMask, b, count, t);
}
