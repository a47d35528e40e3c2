// c32ShowMb: the error box that shows the current error information.
#include <q32comm/q32comm.h>

#include "error_info.h"

#include <cstdio>
#include <new>
#include <string>

namespace {

// What the box says for a record without a text of its own (code page 1252).
const char* DescribeCode(int nCode) {
    // The texts are in German, and an unlisted code gets the general one, so a record without text
    // still gives the box something to say.
    switch (nCode) {
    case 1001:
        return "Nicht gen\xFCgend Arbeitsspeicher.";
    case 4026:
        // The literal is split because a hex escape takes in every hex digit that follows:
        // unsplit, the b and e after \xFC would become part of the escape.
        return "Die Bereiche \xFC"
               "berschneiden sich nicht.";
    default:
        return "Es ist ein Fehler aufgetreten.";
    }
}

} // namespace

extern "C" int c32ShowMb(const DWORD_PTR* pRequest) {
    if (!pRequest) {
        return 0;
    }
    // A copy, so the error lock is not held while the box waits for the user and other threads can
    // go on recording errors.
    const q32comm::ErrRecord record = q32comm::CurrentError();
    if (!record.bSet) {
        return 0;
    }
    std::string text;
    try {
        text = record.text.empty() ? DescribeCode(record.nCode) : record.text;
        if (pRequest[kC32MbWordDetail] == 1) {
            // Three ints of up to 11 characters and 28 fixed ones make at most 61, so 96 bytes
            // never truncate.
            char detail[96];
            std::snprintf(detail, sizeof detail, "\n\n(Fehler %d, Modul %d, Stelle %d)",
                          record.nCode, record.nModule, record.nPlace);
            text += detail;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    const HWND hOwner = reinterpret_cast<HWND>(pRequest[kC32MbWordOwner]);
    const char* pszCaption = reinterpret_cast<const char*>(pRequest[kC32MbWordCaption]);
    return MessageBoxA(hOwner, text.c_str(), pszCaption ? pszCaption : "Fehler",
                       MB_OK | MB_ICONHAND);
}
