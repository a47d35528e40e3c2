// Steers how the library makes its media windows: the library looks MCIWndCreateA up in the
// media window library each time it makes one, and while this object lives that lookup
// answers with the replacement.
#pragma once

#include "import_patch.h"

#include <windows.h>

using MediaCreateFn = HWND(WINAPIV*)(HWND, HINSTANCE, DWORD, LPCSTR);

// One at a time per process.
class CMediaCreatePatch {
public:
    explicit CMediaCreatePatch(MediaCreateFn pfnReplacement);
    ~CMediaCreatePatch();
    CMediaCreatePatch(const CMediaCreatePatch&) = delete;
    CMediaCreatePatch& operator=(const CMediaCreatePatch&) = delete;

    bool IsActive() const { return m_patch.IsActive(); }

private:
    CImportPatch m_patch; // the library's GetProcAddress
};
