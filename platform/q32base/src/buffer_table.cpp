/*
 * Keeps image buffers in a vector of slots and hands out handles that combine a slot's position
 * with a generation number. CreateBuffer prepares the pixels before taking the lock, then reuses a
 * freed slot or appends one; WithBuffer and ReleaseBuffer look the handle up again on every call.
 * One mutex guards the slots, the free list and the live totals, while the test hook's countdown
 * is a separate atomic. Slots are never removed, so a position stays usable for later buffers.
 */
#include "buffer_table.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace q32base {
namespace {

constexpr std::uint64_t kMaxBytes = 0x7FFFFFFF;
// The slot number plus 1 must fit the handle's low 16 bits, which allows 0xFFFF slots.
constexpr std::size_t kMaxSlots = 0xFFFF;

struct Slot {
    Buffer buf;
    WORD wGeneration = 0;
};

std::mutex s_lock;
std::vector<Slot> s_slots;
std::vector<std::size_t> s_freeSlots;
int s_nLive = 0;
std::uint64_t s_nLiveBytes = 0;

// The test hook's countdown: the allocation that takes it from 1 to 0 fails.
std::atomic<int> s_nFailCountdown{0};

bool HookFailsThisAllocation() {
    int n = s_nFailCountdown.load(std::memory_order_relaxed);
    // A failed exchange reloads n, so the loop retries with the current count. Starting from 2,
    // the first call leaves 1 and returns false, and the second leaves 0 and returns true.
    while (n > 0 && !s_nFailCountdown.compare_exchange_weak(n, n - 1)) {
    }
    return n == 1;
}

constexpr int kGenerationShift = sizeof(DWORD_PTR) == 8 ? 32 : 16;

DWORD_PTR MakeHandle(WORD wGeneration, std::size_t index) {
    // Generation 1 in slot 0 gives 0x100000001 in a 64-bit build and 0x10001 in a 32-bit one.
    return (DWORD_PTR(wGeneration) << kGenerationShift) | DWORD_PTR(index + 1);
}

std::uint64_t ByteSize(const Buffer& buf) {
    // Cannot wrap: two sides of 2147483647 at 4 bytes per pixel still give less than 2^64, so the
    // size limit can be checked on the product.
    return std::uint64_t(buf.nWidth) * std::uint64_t(buf.nHeight) *
           std::uint64_t(buf.nBytesPerPixel);
}

// Caller holds s_lock.
Slot* Find(DWORD_PTR hBuf) {
    std::size_t index = hBuf & 0xFFFF;
    if (index == 0 || index > s_slots.size()) {
        return nullptr;
    }
    Slot& slot = s_slots[index - 1];
    // A freed slot keeps its generation until it is reused, so the zero count is what refuses its
    // last handle. Comparing the rebuilt handle also rejects stray bits outside both fields.
    if (slot.buf.nRefs == 0 || MakeHandle(slot.wGeneration, index - 1) != hBuf) {
        return nullptr;
    }
    return &slot;
}

} // namespace

DWORD_PTR CreateBuffer(int nWidth, int nHeight, int nBytesPerPixel, const BYTE* pInit) {
    if (nWidth < 1 || nHeight < 1 || nBytesPerPixel < 1 || nBytesPerPixel > 4) {
        return 0;
    }
    Buffer buf;
    buf.nWidth = nWidth;
    buf.nHeight = nHeight;
    buf.nBytesPerPixel = nBytesPerPixel;
    const std::uint64_t bytes = ByteSize(buf);
    if (bytes > kMaxBytes) {
        return 0;
    }
    // Allocating and filling happen before the lock is taken, so a large buffer does not hold up
    // other callers.
    buf.pBits = HookFailsThisAllocation() ? nullptr : new (std::nothrow) BYTE[std::size_t(bytes)];
    if (!buf.pBits) {
        return 0;
    }
    if (pInit) {
        std::memcpy(buf.pBits, pInit, std::size_t(bytes));
    } else {
        std::memset(buf.pBits, 0, std::size_t(bytes));
    }
    buf.nRefs = 1;

    std::lock_guard<std::mutex> guard(s_lock);
    std::size_t index;
    try {
        if (!s_freeSlots.empty()) {
            index = s_freeSlots.back();
            s_freeSlots.pop_back();
        } else {
            if (s_slots.size() >= kMaxSlots) {
                delete[] buf.pBits;
                return 0;
            }
            if (HookFailsThisAllocation()) {
                // Sends the simulated failure through the same cleanup as a real one.
                throw std::bad_alloc();
            }
            s_slots.emplace_back();
            // Room for every slot in the free list, so that freeing never allocates.
            s_freeSlots.reserve(s_slots.size());
            index = s_slots.size() - 1;
        }
    } catch (const std::bad_alloc&) {
        delete[] buf.pBits;
        return 0;
    }
    Slot& slot = s_slots[index];
    // Generation 0 is never handed out, so a slot's first handle differs from a stale one.
    slot.wGeneration = WORD(slot.wGeneration % 0x7FFF + 1);
    slot.buf = buf;
    ++s_nLive;
    s_nLiveBytes += bytes;
    return MakeHandle(slot.wGeneration, index);
}

bool WithBuffer(DWORD_PTR hBuf, const std::function<void(Buffer&)>& fn) {
    std::lock_guard<std::mutex> guard(s_lock);
    Slot* slot = Find(hBuf);
    if (!slot) {
        return false;
    }
    // fn runs with the lock held, so it must not call back into the table's locking functions.
    fn(slot->buf);
    return true;
}

bool ReleaseBuffer(DWORD_PTR hBuf) {
    BYTE* pFree = nullptr;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        Slot* slot = Find(hBuf);
        if (!slot) {
            return false;
        }
        if (--slot->buf.nRefs == 0) {
            pFree = slot->buf.pBits;
            // Must come before the reset below, which clears the dimensions the size is computed
            // from.
            s_nLiveBytes -= ByteSize(slot->buf);
            slot->buf = Buffer{};
            --s_nLive;
            // Cannot throw: the free list has room for every slot.
            s_freeSlots.push_back(std::size_t(hBuf & 0xFFFF) - 1);
        }
    }
    // The pixels are already detached from the table, so they are freed outside the lock; pFree is
    // null while references remain.
    delete[] pFree;
    return true;
}

int FailAllocation(int nth) {
    // A negative nth counts as 0 and turns the hook off.
    return s_nFailCountdown.exchange(nth > 0 ? nth : 0);
}

int LiveBuffers() {
    std::lock_guard<std::mutex> guard(s_lock);
    return s_nLive;
}

std::uint64_t LiveBytes() {
    std::lock_guard<std::mutex> guard(s_lock);
    return s_nLiveBytes;
}

bool BlockFits(const Buffer& buf, int x, int y, int nWidth, int nHeight) {
    if (x < 0 || y < 0 || nWidth < 1 || nHeight < 1) {
        return false;
    }
    // Widened to 64 bits because x = 2147483647 with a width of 1 would overflow an int.
    return std::int64_t(x) + nWidth <= buf.nWidth && std::int64_t(y) + nHeight <= buf.nHeight;
}

} // namespace q32base
