#include "colour/colour_fast_paths.h"

#include <cstdlib>

namespace zev {

namespace {

bool Disabled(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && value[0] != '\0' && !(value[0] == '0' && value[1] == '\0');
}

bool InitialSetting() {
    return !Disabled("ZEV_NO_FAST_PATHS") && !Disabled("ZEV_DISABLE_FAST");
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
