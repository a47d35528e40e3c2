#include "colour/colour_fast_paths.h"

#include <cstdlib>

namespace zev {

namespace {

bool InitialSetting() {
    const char* value = std::getenv("ZEV_NO_FAST_PATHS");
    return value == nullptr || value[0] == '\0' || (value[0] == '0' && value[1] == '\0');
}

bool& Setting() {
    static bool enabled = InitialSetting();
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
