#include "own_module.h"

// The linker's symbol for the base of the image this code is linked into.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace q32comm {
HINSTANCE OwnModule() {
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}
} // namespace q32comm
