/*
 * Either variable alone is enough to ask for the reference rules.
 */
#include "simd/fast_paths.h"

#include <cstdlib>

namespace zev {

namespace {

bool Set(const char* variable) {
    const char* value = std::getenv(variable);
    // Of non-empty values only a lone "0" is refused; "00" counts as set.
    return value != nullptr && value[0] != '\0' && !(value[0] == '0' && value[1] == '\0');
}

} // namespace

bool FastPathsOffByEnvironment() {
    return Set("ZEV_DISABLE_FAST") || Set("ZEV_NO_FAST_PATHS");
}

} // namespace zev
