#include "colour/broadcast_fast.h"

#include "colour/broadcast_rules.h"

namespace zev::broadcast {

namespace {

// FinalColour of a legal colour: no colour has bit 31.
constexpr uint32_t kLegal = 1u << 31;

uint32_t ScreenPlain(const uint32_t* legal, const COLORREF* colours) {
    uint32_t outside = 0;
    for (int k = 0; k < kScreenBlock; ++k)
        outside |= static_cast<uint32_t>(!CellBit(legal, CellIndex(colours[k]))) << k;
    return outside;
}

// The passes of a conversion from the first pass's signal. Every later pass meets a colour
// below the first, which the first pass made the cache key, so the cache answers none of them.
uint32_t ReducedInRow(const FastBroadcastMath& math, const BroadcastStandard& s,
                      double decodeExponent, Signal sig, BYTE in[3]) {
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

// The final colour of rgb when it is first converted, or kLegal; stored for later.
[[gnu::noinline]] uint32_t Reduced(const FastStandard& f, uint32_t rgb) {
    BYTE in[3];
    Channels(rgb, in[0], in[1], in[2]);
    const Signal sig = SignalOf(f.record, in[0], in[1], in[2]);
    if (IsLegal(f.record, sig))
        return kLegal;
    const uint32_t final =
        ReducedInRow(FastBroadcastMath{&f.pow}, f.record, f.decodeExponent, sig, in);
    f.cells.Store(rgb, final);
    return final;
}

// The final colour of a colour of no legal cell (kLegal for a legal one), given what the store
// keeps for it. A conversion of an illegal colour that the cache does not hold depends on the
// colour alone, so a stored final colour stands in for it.
inline uint32_t FinalColour(const FastStandard& f, uint32_t rgb, uint32_t stored) {
    return stored != 0 ? stored & kColourBits : Reduced(f, rgb);
}

// The rules' answer for *colour (bits 0..23 rgb) with final colour `final`, cache included.
// A conversion leaves the cache holding its colour and final colour, so a hit finds the final
// colour there: the rules then write it (byte 3 cleared even when the colour stays) and their
// repeat pass confirms it. Only a cache left otherwise, by single passes, takes the rules.
inline int Answer(const FastStandard& f, OneEntryCache& cache, COLORREF* colour, uint32_t rgb,
                  uint32_t final) {
    if (final == kLegal)
        return 0;
    const bool hit = rgb == cache.in;
    if (hit && cache.out != final) [[unlikely]] {
        // On a copy, so that a row's cache, whose address never leaves, stays in registers.
        OneEntryCache rules = cache;
        const int replaced =
            Convert(FastBroadcastMath{&f.pow}, f.record, rules, f.decodeExponent, colour);
        cache = rules;
        return replaced;
    }
    cache = {rgb, final, true};
    const bool changed = final != rgb;
    if (changed || hit)
        *colour = final; // byte 3 cleared
    return changed;
}

// End of the run of colours equal to rgb (byte 3 aside) that starts at `from`.
int RunEnd(const COLORREF* colours, int from, int count, uint32_t rgb) {
    int i = from;
    for (; i + 8 <= count; i += 8) {
        uint32_t differ = 0;
        for (int k = 0; k < 8; ++k)
            differ |= (colours[i + k] ^ rgb) & kColourBits;
        if (differ != 0)
            break;
    }
    while (i < count && (colours[i] & kColourBits) == rgb)
        ++i;
    return i;
}

// The colours [from, end), all equal to rgb, after a conversion of rgb that left the cache
// holding (rgb, final): each is legal as it was, or meets the cache, which answers `final`.
int FillRun(COLORREF* colours, int from, int end, uint32_t rgb, uint32_t final) {
    if (final == kLegal)
        return 0;
    for (int i = from; i < end; ++i)
        colours[i] = final;
    return final != rgb ? end - from : 0;
}

} // namespace

namespace {
const BroadcastKernels kPlainKernels = {&ScreenPlain, nullptr};
constexpr const BroadcastKernels* kRowsByPath[] = ZEV_PATH_ROWS(kPlainKernels, kBroadcastKernels);
} // namespace

const BroadcastKernels& BroadcastKernelsFor(FastPath path) {
    return *PathEntry(kRowsByPath, path);
}

int ConvertWithoutStoredAnswer(const FastStandard& f, OneEntryCache& cache, COLORREF* colour) {
    const uint32_t rgb = *colour & kColourBits;
    return Answer(f, cache, colour, rgb, FinalColour(f, rgb, f.cells.Stored(rgb)));
}

namespace {

// Colours screened a batch at a time, the next batch before this one is converted. (A
// prefetch of the next batch's stored results made varied illegal rows about 40 % slower.)
constexpr int kBatch = 4 * kScreenBlock;

// Bit k set when colours[k] lies outside the legal cells, k below n (at most kBatch).
uint64_t OutsideLegalCells(ScreenFn screen, const CellStore& cells, const COLORREF* colours,
                           int n) {
    uint64_t outside = 0;
    int k = 0;
    for (; k + kScreenBlock <= n; k += kScreenBlock)
        outside |= static_cast<uint64_t>(screen(cells.legal, colours + k)) << k;
    for (; k < n; ++k)
        outside |= static_cast<uint64_t>(!cells.InLegalCell(colours[k])) << k;
    return outside;
}

} // namespace

int ConvertRowFast(const FastStandard& f, OneEntryCache& threadCache, COLORREF* colours,
                   int count) {
    const BroadcastKernels& kernels = BroadcastKernelsFor(ActivePath());
    const ScreenFn screen = kernels.screen;
    const BlockAnswerFn answerBlock = kernels.answerBlock;
    OneEntryCache cache = threadCache; // in registers over the row
    int replaced = 0;
    int aheadAt = -1;
    uint64_t ahead = 0;
    for (int i = 0; i < count;) {
        const int n = count - i < kBatch ? count - i : kBatch;
        const uint64_t outside =
            i == aheadAt ? ahead : OutsideLegalCells(screen, f.cells, colours + i, n);
        if (i + n < count) {
            aheadAt = i + n;
            ahead = OutsideLegalCells(screen, f.cells, colours + aheadAt,
                                      count - aheadAt < kBatch ? count - aheadAt : kBatch);
        }
        int next = i + n;
        for (uint64_t m = outside; m != 0;) {
            const int k = __builtin_ctzll(m);
            const int p = i + k;
            // Varied illegal content: a whole block outside the legal cells is answered at once
            // when it can be. One that starts a run of a colour cannot, and the run goes faster
            // below.
            constexpr uint64_t kBlockBits = (uint64_t(1) << kScreenBlock) - 1;
            if (answerBlock && k % kScreenBlock == 0 && k + kScreenBlock <= n &&
                ((m >> k) & kBlockBits) == kBlockBits &&
                ((colours[p] ^ colours[p + 1]) & kColourBits) != 0) {
                const uint32_t lastRgb = colours[p + kScreenBlock - 1] & kColourBits;
                uint32_t lastFinal;
                const int changed = answerBlock(f.cells, colours + p, cache.in, &lastFinal);
                if (changed >= 0) {
                    replaced += changed;
                    cache = {lastRgb, lastFinal, true};
                    m &= ~(kBlockBits << k);
                    continue;
                }
            }
            m &= m - 1;
            const uint32_t rgb = colours[p] & kColourBits;
            const uint32_t final = FinalColour(f, rgb, f.cells.Stored(rgb));
            replaced += Answer(f, cache, colours + p, rgb, final);
            // Flat content: a run of this colour goes at once, and screening resumes after it.
            // (Unless the rules answered: then each colour takes them.)
            if (p + 1 < count && (colours[p + 1] & kColourBits) == rgb &&
                (final == kLegal || cache.out == final)) {
                next = RunEnd(colours, p + 2, count, rgb);
                replaced += FillRun(colours, p + 1, next, rgb, final);
                break;
            }
        }
        i = next;
    }
    threadCache = cache;
    return replaced;
}

} // namespace zev::broadcast
