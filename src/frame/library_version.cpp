// The version the DLL was built as: hosts compare it with the headers they were built with.
#include <zevuraz/version.h>

unsigned int vxGetVersion(void) {
    return ZEVURAZ_VERSION;
}
