/*
 * Getter and setter share one function-local static, so even a first set consults the environment
 * before overwriting it.
 */
#include "colour/colour_fast_paths.h"

#include "simd/fast_paths.h"

namespace zev {

namespace {

bool& Setting() {
    static bool enabled = !FastPathsOffByEnvironment();
    return enabled;
}

} // namespace

bool ColourFastPathsEnabled() {
    return Setting();
}

void SetColourFastPaths(bool enabled) {
    Setting() = enabled;
}

} // namespace zev
