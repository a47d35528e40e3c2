// c32GetString: the family's common strings, a string table of this module.
#include <q32comm/q32comm.h>

#include "own_module.h"

extern "C" int c32GetString(int nId, char* pszBuf, int nSize) {
    // Resource string ids are 16 bits; a wider id must not alias a string of the table.
    if (!pszBuf || nSize <= 0 || nId < 0 || nId > 0xFFFF) {
        return 0;
    }
    const int n = LoadStringA(q32comm::OwnModule(), UINT(nId), pszBuf, nSize);
    if (n <= 0) {
        pszBuf[0] = '\0';
        return 0;
    }
    return 1;
}
