/*
 * Walks the in-memory PE headers of a loaded module to the import table entry of one function,
 * swaps the pointer held there, and puts the earlier one back on destruction. The search yields
 * null for a missing module or import, and constructor and destructor then write nothing. Other
 * modules' tables stay as they are.
 */
#include "import_patch.h"

namespace {

template <class T> T* At(HMODULE hModule, DWORD rva) {
    return reinterpret_cast<T*>(reinterpret_cast<BYTE*>(hModule) + rva);
}

void** FindImportSlot(HMODULE hModule, const char* pszDll, const char* pszFunction) {
    if (!hModule) {
        return nullptr;
    }
    auto* pDos = reinterpret_cast<IMAGE_DOS_HEADER*>(hModule);
    auto* pNt = At<IMAGE_NT_HEADERS>(hModule, pDos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir =
        pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (dir.VirtualAddress == 0) {
        return nullptr;
    }
    // Where a module has no name table, the bound address identifies the function.
    HMODULE hDll = GetModuleHandleA(pszDll);
    void* pTarget = hDll ? reinterpret_cast<void*>(GetProcAddress(hDll, pszFunction)) : nullptr;

    for (auto* pDesc = At<IMAGE_IMPORT_DESCRIPTOR>(hModule, dir.VirtualAddress); pDesc->Name;
         ++pDesc) {
        if (lstrcmpiA(At<char>(hModule, pDesc->Name), pszDll) != 0) {
            continue;
        }
        auto* pSlots = At<IMAGE_THUNK_DATA>(hModule, pDesc->FirstThunk);
        auto* pNames = pDesc->OriginalFirstThunk
                           ? At<IMAGE_THUNK_DATA>(hModule, pDesc->OriginalFirstThunk)
                           : nullptr;
        // FirstThunk holds the bound addresses and OriginalFirstThunk the names, index for index,
        // so a match at pNames[i] gives the slot pSlots[i]. A zero entry ends the list.
        for (int i = 0; pSlots[i].u1.Function; ++i) {
            bool bMatch;
            if (pNames) {
                bMatch =
                    !IMAGE_SNAP_BY_ORDINAL(pNames[i].u1.Ordinal) &&
                    lstrcmpA(
                        At<IMAGE_IMPORT_BY_NAME>(hModule, DWORD(pNames[i].u1.AddressOfData))->Name,
                        pszFunction) == 0;
            } else {
                bMatch = pTarget && reinterpret_cast<void*>(pSlots[i].u1.Function) == pTarget;
            }
            if (bMatch) {
                return reinterpret_cast<void**>(&pSlots[i].u1.Function);
            }
        }
    }
    return nullptr;
}

void WriteSlot(void** pSlot, void* pValue) {
    DWORD oldProtect = 0;
    // Import tables are commonly mapped read-only, so the page is opened for this one pointer and
    // then gets its former protection back.
    if (VirtualProtect(pSlot, sizeof(void*), PAGE_READWRITE, &oldProtect)) {
        *pSlot = pValue;
        VirtualProtect(pSlot, sizeof(void*), oldProtect, &oldProtect);
        FlushInstructionCache(GetCurrentProcess(), pSlot, sizeof(void*));
    }
}

} // namespace

CImportPatch::CImportPatch(HMODULE hModule, const char* pszDll, const char* pszFunction,
                           void* pReplacement) {
    m_pSlot = FindImportSlot(hModule, pszDll, pszFunction);
    if (m_pSlot) {
        m_pOriginal = *m_pSlot;
        WriteSlot(m_pSlot, pReplacement);
    }
}

// Restores whatever the slot held at construction, so two patches on one slot have to be destroyed
// in reverse order.
CImportPatch::~CImportPatch() {
    if (m_pSlot) {
        WriteSlot(m_pSlot, m_pOriginal);
    }
}
