#pragma once

#include <windows.h>

// The library's own module, for direct loads of its strings. Set once at process attach,
// under the loader's lock, before any export can run; read-only after.
extern HINSTANCE g_hLibInstance;
