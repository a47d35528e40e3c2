// The module handle of q32Comm.dll itself, for its own resources.
#pragma once

#include <windows.h>

namespace q32comm {
HINSTANCE OwnModule();
}
