// The compositing kernels of each path. Built without instruction-set flags: it only takes
// addresses.
#include "compositing/compositing_kernels.h"

namespace zev {

namespace {
constexpr const CompositingKernels* kRowsByPath[] =
    ZEV_PATH_ROWS(reference::kKernels, kCompositingKernels);
} // namespace

const CompositingKernels& CompositingKernelsFor(FastPath path) {
    return *PathEntry(kRowsByPath, path);
}

// The path is looked up on each call; a caller that keeps the reference stays on that table even
// if the active path changes later.
const CompositingKernels& ActiveCompositingKernels() {
    return CompositingKernelsFor(ActivePath());
}

} // namespace zev
