// One switch for the colour routines' fast paths. With it off, every routine runs its plain
// reference version, so the same tests and benchmarks exercise both layers. It starts on,
// unless the environment asks for the reference rules (simd/fast_paths.h) when the switch is
// first consulted.
#pragma once

namespace zev {

bool ColourFastPathsEnabled();
void SetColourFastPaths(bool enabled);

} // namespace zev
