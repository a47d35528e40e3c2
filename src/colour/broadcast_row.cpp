#include "colour/broadcast_row.h"

#include <new>

#include "colour/broadcast_math.h"
#include "colour/broadcast_steps.h"

namespace zev::broadcast {

uint32_t ScreenPlain(const uint32_t* cells, const COLORREF* colours) {
    uint32_t outside = 0;
    for (int k = 0; k < kScreenBlock; ++k)
        outside |= static_cast<uint32_t>(!InLegalCell(cells, colours[k])) << k;
    return outside;
}

ScreenFn ScreenFor(FastPath path) {
    // Indexed by FastPath (simd_dispatch/dispatch.h).
    static constexpr ScreenFn kScreensByPath[] = {
        &ScreenPlain,
#if defined(ZEV_SIMD_X86)
        &sse2::ScreenLegalCells,
        &avx2::ScreenLegalCells,
#endif
    };
    return PathEntry(kScreensByPath, path);
}

namespace {

constexpr uint32_t kStoredFlag = 1u << 24;

uint32_t WithinCell(COLORREF c) {
    return (c & 7u) | ((c >> 5) & (7u << 3)) | ((c >> 10) & (7u << 6));
}

// The slot of an illegal colour's stored result; null when its cell's block cannot be had,
// which only costs the conversion its shortcut.
std::atomic<uint32_t>* StoredResult(FastState& f, COLORREF c) {
    std::atomic<std::atomic<uint32_t>*>& entry = f.results[CellIndex(c)];
    std::atomic<uint32_t>* block = entry.load(std::memory_order_acquire);
    if (!block) {
        std::atomic<uint32_t>* fresh = new (std::nothrow) std::atomic<uint32_t>[512]();
        if (!fresh)
            return nullptr;
        // Another thread may have installed one meanwhile: the first stays.
        if (entry.compare_exchange_strong(block, fresh, std::memory_order_acq_rel))
            block = fresh;
        else
            delete[] fresh;
    }
    return &block[WithinCell(c)];
}

// The passes of a conversion in a row, from the first pass's signal. The cache holds the
// colour by now, and every later pass meets a colour below it, so no pass is answered from
// the cache, and the last result is what the cache keeps.
template <class Math>
uint32_t ReducedInRow(const Math& math, const BroadcastStandard& s, double decodeExponent,
                      Signal sig, BYTE in[3]) {
    for (;;) {
        BYTE next[3];
        ReducedChannels(math, s, decodeExponent, sig, in, next);
        if (next[0] == in[0] && next[1] == in[1] && next[2] == in[2])
            break;
        for (int k = 0; k < 3; ++k)
            in[k] = next[k];
        sig = SignalOf(s, in[0], in[1], in[2]);
        if (IsLegal(s, sig))
            break;
    }
    return in[0] | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16);
}

} // namespace

int ConvertOutsideLegalCells(BroadcastStandard& s, FastState& f, double decodeExponent,
                             COLORREF* colour) {
    const COLORREF c = *colour;
    BYTE in[3];
    Channels(c, in[0], in[1], in[2]);
    const FastBroadcastMath math{&f.pow};
    const bool cached = s.lastIn[0] == in[0] && s.lastIn[1] == in[1] && s.lastIn[2] == in[2];
    uint32_t out;
    // Only illegal colours have a stored result, so one spares the legality test.
    const std::atomic<uint32_t>* block = f.results[CellIndex(c)].load(std::memory_order_acquire);
    const uint32_t stored = block ? block[WithinCell(c)].load(std::memory_order_relaxed) : 0;
    if (stored != 0 && !cached) {
        out = stored & 0xFFFFFFu;
    } else {
        const Signal sig = SignalOf(s, in[0], in[1], in[2]);
        if (IsLegal(s, sig))
            return 0;
        // A cache hit goes by the rules themselves.
        if (cached)
            return Convert(math, s, decodeExponent, colour);
        out = ReducedInRow(math, s, decodeExponent, sig, in);
        if (std::atomic<uint32_t>* slot = StoredResult(f, c))
            slot->store(out | kStoredFlag, std::memory_order_relaxed);
    }
    for (int k = 0; k < 3; ++k)
        s.lastIn[k] = static_cast<BYTE>(c >> (8 * k));
    s.lastOut[0] = out & 0xFF;
    s.lastOut[1] = (out >> 8) & 0xFF;
    s.lastOut[2] = out >> 16;
    if (out == (c & 0xFFFFFFu))
        return 0;
    *colour = out; // byte 3 cleared
    return 1;
}

void FastState::ClearResults() {
    for (auto& entry : results)
        delete[] entry.exchange(nullptr, std::memory_order_acq_rel);
}

int ConvertFast(BroadcastStandard& s, FastState& f, double decodeExponent, COLORREF* colour) {
    if (InLegalCell(f.cells, *colour))
        return 0;
    return ConvertOutsideLegalCells(s, f, decodeExponent, colour);
}

int ConvertRowFast(BroadcastStandard& s, FastState& f, double decodeExponent, COLORREF* colours,
                   int count) {
    const ScreenFn screen = ScreenFor(ActivePath());
    int replaced = 0;
    int i = 0;
    for (; i + kScreenBlock <= count; i += kScreenBlock) {
        for (uint32_t outside = screen(f.cells, colours + i); outside != 0; outside &= outside - 1)
            replaced += ConvertOutsideLegalCells(s, f, decodeExponent,
                                                 colours + i + __builtin_ctz(outside));
    }
    for (; i < count; ++i)
        replaced += ConvertFast(s, f, decodeExponent, colours + i);
    return replaced;
}

} // namespace zev::broadcast
