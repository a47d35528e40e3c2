// The process-wide ledger of CBuf objects: counts always, destroyed words on request.
#pragma once

#include <windows.h>

namespace rudira {

void NoteCreated();
void NoteCopied();
void NoteDestroyed(DWORD_PTR hBuf);

} // namespace rudira
