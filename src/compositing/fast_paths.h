// Which implementation of the compositing kernels runs. All of them give the same bytes;
// the faster ones are chosen by what the processor offers. The environment switch of
// simd/fast_paths.h, read when the choice is first made, keeps every routine on its plain
// reference rule.
#pragma once

#include "compositing/compositing_kernels.h"

namespace zev {

enum class CompositingPath : int { Reference = 0, Sse2 = 1, Avx2 = 2 };

// The fastest path that this build and this processor can run.
CompositingPath FastestCompositingPath();

CompositingPath ActiveCompositingPath();
// Selects a path; one faster than FastestCompositingPath() selects that one instead.
void SetCompositingPath(CompositingPath path);

// The kernels of the active path, and of any path this processor can run.
const CompositingKernels& ActiveCompositingKernels();
const CompositingKernels& CompositingKernelsFor(CompositingPath path);
// The divisions of a SIMD path, null for the reference path.
const DivisionKernels* DivisionKernelsFor(CompositingPath path);

const char* CompositingPathName(CompositingPath path);

} // namespace zev
