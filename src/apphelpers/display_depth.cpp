#include <zevuraz/display.h>

#include <handles/unique_handle.h>

int vxIsDisplayMoreThan256() {
    const handles::unique_hdc hDC(CreateDCA("DISPLAY", nullptr, nullptr, nullptr));
    // Asked even without a context: the answer is then 0.
    const int nBits = GetDeviceCaps(hDC.get(), BITSPIXEL);
    return nBits > 8 ? 1 : 0;
}
