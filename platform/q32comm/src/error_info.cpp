// The process-wide error record: c32SetDLLErrInfo, c32GetDLLErrorInfo, c32ResetDLLErrInfo.
#include <q32comm/q32comm.h>

#include "error_info.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace q32comm {
namespace {
std::mutex s_lock;
ErrRecord s_record;
} // namespace

ErrRecord CurrentError() {
    std::lock_guard<std::mutex> guard(s_lock);
    return s_record;
}

} // namespace q32comm

using q32comm::ErrRecord;
using q32comm::s_lock;
using q32comm::s_record;

extern "C" {

int c32SetDLLErrInfo(const char* pszText, int nCode, int a, int nModule, int b, int nPlace) {
    // The new record is built before the lock is taken: a failed allocation returns with the old
    // record untouched, and the lock covers only the move.
    ErrRecord record;
    try {
        if (pszText) {
            record.text = pszText;
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    record.bSet = true;
    // A null text and an empty one both leave the text empty; only this flag tells them apart.
    record.bTextNull = pszText == nullptr;
    record.nCode = nCode;
    record.a = a;
    record.nModule = nModule;
    record.b = b;
    record.nPlace = nPlace;
    std::lock_guard<std::mutex> guard(s_lock);
    s_record = std::move(record);
    return 1;
}

int c32GetDLLErrorInfo(void* ppszText, void* pCode, void* pA, void* pModule, void* pB,
                       void* pPlace) {
    std::lock_guard<std::mutex> guard(s_lock);
    if (!s_record.bSet) {
        return 0;
    }
    // The caller gets a pointer into s_record itself, and the lock ends with this call. The text
    // must be copied before any thread sets or resets the record.
    if (ppszText) {
        *static_cast<const char**>(ppszText) = s_record.text.c_str();
    }
    const std::pair<void*, int> outs[] = {{pCode, s_record.nCode},
                                          {pA, s_record.a},
                                          {pModule, s_record.nModule},
                                          {pB, s_record.b},
                                          {pPlace, s_record.nPlace}};
    for (const auto& [p, value] : outs) {
        if (p) {
            *static_cast<int*>(p) = value;
        }
    }
    // A record set with code 0 returns 0 too, just as when nothing is recorded, but its outputs
    // have been filled. c32GetDLLErrRecord tells the two cases apart.
    return s_record.nCode;
}

void c32ResetDLLErrInfo() {
    std::lock_guard<std::mutex> guard(s_lock);
    s_record = ErrRecord{};
}

int c32GetDLLErrRecord(C32ErrRecord* pRecord, char* pszText, int nTextSize) {
    // A size of 0 or less asks for the numbers only, so the text pointer may then be null.
    if (!pRecord || (nTextSize > 0 && !pszText)) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(s_lock);
    if (!s_record.bSet) {
        return 0;
    }
    pRecord->nCode = s_record.nCode;
    pRecord->a = s_record.a;
    pRecord->nModule = s_record.nModule;
    pRecord->b = s_record.b;
    pRecord->nPlace = s_record.nPlace;
    pRecord->bTextNull = s_record.bTextNull ? 1 : 0;
    // The full length, even when the copy below is cut, so a caller can detect truncation and ask
    // again with nTextLength + 1 bytes.
    pRecord->nTextLength = int(s_record.text.size());
    if (nTextSize > 0) {
        // One byte is kept for the terminator: a 10-byte text in an 8-byte buffer gives 7 bytes
        // and the zero at index 7.
        const std::size_t n = std::min(s_record.text.size(), std::size_t(nTextSize - 1));
        std::memcpy(pszText, s_record.text.data(), n);
        pszText[n] = '\0';
    }
    return 1;
}
}
