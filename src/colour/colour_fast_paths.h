// One switch for the colour routines' fast paths. With it off, every routine runs its plain
// reference version, so the same tests and benchmarks exercise both layers. It starts on,
// unless ZEV_NO_FAST_PATHS or ZEV_DISABLE_FAST is set to a non-empty value other than "0"
// when the switch is first consulted (the compositing kernels read the same variables).
#pragma once

namespace zev {

bool ColourFastPathsEnabled();
void SetColourFastPaths(bool enabled);

} // namespace zev
