#include "copy_ledger.h"

#include <rudira/cbuf.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace rudira {
namespace {

std::atomic<LONG> s_nLive{0};
std::atomic<LONG> s_nCopies{0};
std::atomic<LONG> s_nDestroyed{0};

// The log is for tests that check an order of destruction; capped so that a forgotten
// switch cannot grow it without bound.
constexpr std::size_t kLogCap = 4096;
std::atomic<bool> s_bLogging{false};
std::mutex s_logLock;
std::vector<DWORD_PTR> s_log;
int s_nLogged = 0;

} // namespace

void NoteCreated() {
    ++s_nLive;
}

void NoteCopied() {
    ++s_nLive;
    ++s_nCopies;
}

void NoteDestroyed(DWORD_PTR hBuf) {
    --s_nLive;
    ++s_nDestroyed;
    if (!s_bLogging.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard<std::mutex> guard(s_logLock);
    if (s_log.size() < kLogCap) {
        s_log.push_back(hBuf); // room reserved when logging was switched on
    }
    ++s_nLogged;
}

} // namespace rudira

CBufCounts CBuf::fnGetCounts() {
    return {rudira::s_nLive.load(), rudira::s_nCopies.load(), rudira::s_nDestroyed.load()};
}

void CBuf::fnLogDestructions(BOOL bOn) {
    std::lock_guard<std::mutex> guard(rudira::s_logLock);
    rudira::s_log.clear();
    rudira::s_nLogged = 0;
    if (bOn) {
        try {
            rudira::s_log.reserve(rudira::kLogCap);
        } catch (...) {
            // Without the room the log is not kept; the counts still are.
            rudira::s_bLogging = false;
            return;
        }
    }
    rudira::s_bLogging = bOn != FALSE;
}

int CBuf::fnGetDestroyLog(DWORD_PTR* pWords, int nMax) {
    std::lock_guard<std::mutex> guard(rudira::s_logLock);
    if (pWords && nMax > 0) {
        const std::size_t n = std::min(rudira::s_log.size(), std::size_t(nMax));
        std::copy_n(rudira::s_log.begin(), n, pWords);
    }
    return rudira::s_nLogged;
}
