// Replaces one imported function of a loaded module, in this process, for the life of the
// object: the module's calls through its import address table reach the replacement.
#pragma once

#include <windows.h>

class CImportPatch {
public:
    // pszDll is the imported library's name as the module imports it (compared without
    // regard to case); the patch is inactive when the module does not import the function.
    CImportPatch(HMODULE hModule, const char* pszDll, const char* pszFunction, void* pReplacement);
    ~CImportPatch();
    CImportPatch(const CImportPatch&) = delete;
    CImportPatch& operator=(const CImportPatch&) = delete;

    bool IsActive() const { return m_pSlot != nullptr; }

    // The function the module called before the patch.
    template <class F> F Original() const { return reinterpret_cast<F>(m_pOriginal); }

private:
    void** m_pSlot = nullptr; // the import address table entry
    void* m_pOriginal = nullptr;
};
