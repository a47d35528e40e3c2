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
    if (static_cast<int>(path) > static_cast<int>(FastestPath()))
        path = FastestPath();
    switch (path) {
#if defined(ZEV_SIMD_X86)
    case FastPath::Avx2:
        return &avx2::Screen;
    case FastPath::Sse2:
        return &sse2::Screen;
#endif
    default:
        return &ScreenPlain;
    }
}

namespace {

constexpr uint32_t kStoredFlag = 1u << 24;

// The slot of an illegal colour's stored result; null when its cell's block cannot be had,
// which only costs the conversion its shortcut.
uint32_t* StoredResult(FastState& f, COLORREF c) {
    std::unique_ptr<uint32_t[]>& block = f.results[CellIndex(c)];
    if (!block) {
        block.reset(new (std::nothrow) uint32_t[512]());
        if (!block)
            return nullptr;
    }
    return &block[(c & 7u) | ((c >> 5) & (7u << 3)) | ((c >> 10) & (7u << 6))];
}

} // namespace

int ConvertFast(BroadcastStandard& s, FastState& f, double decodeExponent, COLORREF* colour) {
    const COLORREF c = *colour;
    if (InLegalCell(f.cells, c))
        return 0;
    BYTE in[3];
    Channels(c, in[0], in[1], in[2]);
    Signal sig = SignalOf(s, in[0], in[1], in[2]);
    if (IsLegal(s, sig))
        return 0;
    const FastBroadcastMath math{&f.pow};
    // A cache hit goes by the rules themselves.
    if (s.lastIn[0] == in[0] && s.lastIn[1] == in[1] && s.lastIn[2] == in[2])
        return Convert(math, s, decodeExponent, colour);

    for (int k = 0; k < 3; ++k)
        s.lastIn[k] = in[k];
    uint32_t* stored = StoredResult(f, c);
    uint32_t out;
    if (stored && *stored != 0) {
        out = *stored & 0xFFFFFFu;
    } else {
        // The passes of a conversion in a row. The cache now holds c, and every later pass
        // meets a colour below it, so no pass is answered from the cache, and the last result
        // is what the cache keeps.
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
        out = in[0] | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16);
        if (stored)
            *stored = out | kStoredFlag;
    }
    s.lastOut[0] = out & 0xFF;
    s.lastOut[1] = (out >> 8) & 0xFF;
    s.lastOut[2] = out >> 16;
    if (out == (c & 0xFFFFFFu))
        return 0;
    *colour = out; // byte 3 cleared
    return 1;
}

int ConvertRowFast(BroadcastStandard& s, FastState& f, double decodeExponent, COLORREF* colours,
                   int count) {
    const ScreenFn screen = ScreenFor(ActivePath());
    int replaced = 0;
    int i = 0;
    for (; i + kScreenBlock <= count; i += kScreenBlock) {
        for (uint32_t outside = screen(f.cells, colours + i); outside != 0; outside &= outside - 1)
            replaced += ConvertFast(s, f, decodeExponent, colours + i + __builtin_ctz(outside));
    }
    for (; i < count; ++i)
        replaced += ConvertFast(s, f, decodeExponent, colours + i);
    return replaced;
}

} // namespace zev::broadcast
