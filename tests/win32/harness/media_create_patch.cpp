#include "media_create_patch.h"

#include <cstring>

namespace {

MediaCreateFn s_pfnReplacement = nullptr;

FARPROC WINAPI SteeredGetProcAddress(HMODULE hModule, LPCSTR pszName) {
    // Ordinals are small numbers in place of a name.
    if (s_pfnReplacement != nullptr && reinterpret_cast<UINT_PTR>(pszName) > 0xFFFF &&
        std::strcmp(pszName, "MCIWndCreateA") == 0) {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(s_pfnReplacement));
    }
    return GetProcAddress(hModule, pszName);
}

} // namespace

CMediaCreatePatch::CMediaCreatePatch(MediaCreateFn pfnReplacement)
    : m_patch(GetModuleHandleA("ZEVURAZ.dll"), "KERNEL32.dll", "GetProcAddress",
              reinterpret_cast<void*>(&SteeredGetProcAddress)) {
    s_pfnReplacement = pfnReplacement;
}

CMediaCreatePatch::~CMediaCreatePatch() {
    s_pfnReplacement = nullptr;
}
