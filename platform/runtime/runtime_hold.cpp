// Holds the compiler's runtime DLLs loaded for the rest of the process from the moment one
// of our DLLs is loaded. A host that loads and unloads our DLLs would otherwise load and
// unload the runtime with them, and each load of the C++ runtime allocates its exception
// pool and thread-local slots that no unload gives back (the threads library also leaves
// kernel handles behind). Held once, they are made once per process, shared by all our
// DLLs, and our DLLs themselves still unload.
#include "runtime/runtime_dll_names.h"

#include <windows.h>

namespace {

struct RuntimeHold {
    RuntimeHold() noexcept {
        for (const char* pszName : zev::kRuntimeDllNames) {
            HMODULE hModule = nullptr;
            // A DLL that is not loaded is not needed by this module: nothing to hold.
            GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN, pszName, &hModule);
        }
    }
};

// Constructed at process attach, before any of the DLL's own code runs.
const RuntimeHold s_hold;

} // namespace
