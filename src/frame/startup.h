#pragma once

#include <windows.h>

// The library's own module, for direct loads of its strings. Set once at process attach.
extern HINSTANCE g_hLibInstance;
