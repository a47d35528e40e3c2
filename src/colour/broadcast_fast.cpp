#include "colour/broadcast_fast.h"

#include "colour/broadcast_rules.h"

namespace zev::broadcast {

namespace {

// FinalColour of a legal colour: no colour has bit 31.
constexpr uint32_t kLegal = 1u << 31;

uint32_t ScreenPlain(const FastStandard& f, const COLORREF* colours) {
    uint32_t outside = 0;
    for (int k = 0; k < kScreenBlock; ++k)
        outside |= static_cast<uint32_t>(!f.cells.InLegalCell(colours[k])) << k;
    return outside;
}

uint64_t ScreenBatchPlain(const FastStandard& f, const COLORREF* colours) {
    uint64_t outside = 0;
    for (int k = 0; k < kBatchScreen; k += kScreenBlock)
        outside |= static_cast<uint64_t>(ScreenPlain(f, colours + k)) << k;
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

// Keeps that rgb, a legal colour outside the legal cells, is legal. The first time its cell
// has no block, the cell is examined colour by colour: all legal, it joins the legal cells
// (colours near the legal boundary fall in cells that the test of their corners cannot
// settle); else it holds an illegal colour and takes its block for the legal ones as well.
void KeepLegal(const FastStandard& f, uint32_t rgb) {
    if (f.cells.HasBlock(rgb)) {
        f.cells.KeepLegal(rgb, false);
        return;
    }
    if (!f.cells.TakeExamination(rgb))
        return;
    const uint32_t corner = rgb & 0xF8F8F8u;
    for (uint32_t k = 0; k < kCellColours; ++k) {
        BYTE in[3];
        Channels(corner | (k & 7u) | ((k >> 3 & 7u) << 8) | ((k >> 6) << 16), in[0], in[1], in[2]);
        if (!IsLegal(f.record, SignalOf(f.record, in[0], in[1], in[2]))) {
            if (!f.cells.KeepLegal(rgb, true))
                f.cells.ReturnExamination(rgb);
            return;
        }
    }
    f.cells.MarkLegal(rgb);
}

// The final colour of rgb when it is first converted, or kLegal; stored for later.
[[gnu::noinline]] uint32_t Reduced(const FastStandard& f, uint32_t rgb) {
    BYTE in[3];
    Channels(rgb, in[0], in[1], in[2]);
    const Signal sig = SignalOf(f.record, in[0], in[1], in[2]);
    if (IsLegal(f.record, sig)) {
        KeepLegal(f, rgb);
        return kLegal;
    }
    const uint32_t final =
        ReducedInRow(FastBroadcastMath{&f.pow}, f.record, f.decodeExponent, sig, in);
    f.cells.Store(rgb, final);
    return final;
}

// The final colour of a colour that the screen did not prove legal (kLegal for a legal one),
// given what the store keeps for it. A conversion of an illegal colour that the cache does not
// hold depends on the colour alone, so a stored final colour stands in for it. A colour of a
// legal cell keeps none (a screen coarser than the cells leaves some).
inline uint32_t FinalColour(const FastStandard& f, uint32_t rgb, uint32_t stored) {
    if (stored == 0)
        return f.cells.InLegalCell(rgb) ? kLegal : Reduced(f, rgb);
    return stored & kLegalBit ? kLegal : stored & kColourBits;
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
const BroadcastKernels kPlainKernels = {&ScreenPlain, &ScreenBatchPlain, nullptr, nullptr, nullptr};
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
constexpr int kBatch = kBatchScreen;

// Bit k set when colours[k] lies outside the legal cells, k below n (at most kBatch).
uint64_t OutsideLegalCells(const BroadcastKernels& kernels, const FastStandard& f,
                           const COLORREF* colours, int n) {
    if (n == kBatch)
        return kernels.screenBatch(f, colours);
    const ScreenFn screen = kernels.screen;
    uint64_t outside = 0;
    int k = 0;
    for (; k + kScreenBlock <= n; k += kScreenBlock)
        outside |= static_cast<uint64_t>(screen(f, colours + k)) << k;
    for (; k < n; ++k)
        outside |= static_cast<uint64_t>(!f.cells.InLegalCell(colours[k])) << k;
    return outside;
}

} // namespace

int ConvertRowFast(const FastStandard& f, OneEntryCache& threadCache, COLORREF* colours,
                   int count) {
    const BroadcastKernels& kernels = BroadcastKernelsFor(ActivePath());
    const BlockAnswerFn answerBlock = kernels.answerBlock;
    const IllegalBlockAnswerFn answerIllegalBlock = kernels.answerIllegalBlock;
    const OutsideBlocksAnswerFn answerOutsideBlocks = kernels.answerOutsideBlocks;
    OneEntryCache cache = threadCache; // in registers over the row
    int replaced = 0;
    int aheadAt = -1;
    uint64_t ahead = 0;
    int illegalMisses = 0;
    unsigned skipped = 0;
    for (int i = 0; i < count;) {
        const int n = count - i < kBatch ? count - i : kBatch;
        const uint64_t outside =
            i == aheadAt ? ahead : OutsideLegalCells(kernels, f, colours + i, n);
        if (i + n < count) {
            aheadAt = i + n;
            ahead = OutsideLegalCells(kernels, f, colours + aheadAt,
                                      count - aheadAt < kBatch ? count - aheadAt : kBatch);
        }
        int next = i + n;
        int triedBlock = -1;
        for (uint64_t m = outside; m != 0;) {
            const int k = __builtin_ctzll(m);
            const int p = i + k;
            // Varied content: a block of colours outside the legal cells and inside them is
            // answered at once when it can be, the first time one of its colours comes up. One
            // whose first such colour starts a run cannot, and the run goes faster below.
            constexpr uint64_t kBlockBits = (uint64_t(1) << kScreenBlock) - 1;
            const int block = k & ~(kScreenBlock - 1);
            if (answerBlock && block != triedBlock && block + kScreenBlock <= n &&
                (p + 1 == count || ((colours[p] ^ colours[p + 1]) & kColourBits) != 0)) {
                triedBlock = block;
                const uint32_t lanes =
                    static_cast<uint32_t>(m >> block) & static_cast<uint32_t>(kBlockBits);
                if (lanes == kBlockBits && answerOutsideBlocks) {
                    // With the whole blocks outside that follow this one in the batch; when they
                    // reach its end with varied illegal colours alone, the blocks after them
                    // are answered unscreened while that lasts.
                    int blocks = 1;
                    while (block + (blocks + 1) * kScreenBlock <= n &&
                           ((m >> (block + blocks * kScreenBlock)) & kBlockBits) == kBlockBits)
                        ++blocks;
                    OutsideRun run{0, cache.in, cache.out, true};
                    replaced +=
                        answerOutsideBlocks(f.cells, colours + i + block, blocks, false, &run);
                    if (run.blocks > 0) {
                        const int answered = run.blocks * kScreenBlock;
                        if (run.blocks == blocks && block + answered == kBatch && run.varied) {
                            const int further = (count - i - kBatch) / kScreenBlock;
                            run.blocks = 0;
                            if (further > 0)
                                replaced += answerOutsideBlocks(f.cells, colours + i + kBatch,
                                                                further, true, &run);
                            if (run.cacheIn != cache.in || run.cacheOut != cache.out)
                                cache = {run.cacheIn, run.cacheOut, true};
                            next = i + kBatch + run.blocks * kScreenBlock;
                            break;
                        }
                        if (run.cacheIn != cache.in || run.cacheOut != cache.out)
                            cache = {run.cacheIn, run.cacheOut, true};
                        m &= ~((answered == 64 ? ~uint64_t(0) : (uint64_t(1) << answered) - 1)
                               << block);
                        continue;
                    }
                }
                // Blocks wholly outside: the varied-content answer first, unless it failed on
                // the last two such blocks (a noisy gradient, whose blocks mix legal and illegal
                // colours), and then on every 32nd to see whether the content changed.
                else if (lanes == kBlockBits && (illegalMisses < 2 || (++skipped & 31) == 0)) {
                    // With the whole blocks outside that follow this one in the batch.
                    int blocks = 1;
                    while (block + (blocks + 1) * kScreenBlock <= n &&
                           ((m >> (block + blocks * kScreenBlock)) & kBlockBits) == kBlockBits)
                        ++blocks;
                    IllegalRun run;
                    const int changed =
                        answerIllegalBlock(f.cells, colours + i + block, blocks, cache.in, &run);
                    illegalMisses = run.blocks > 0 ? 0 : illegalMisses + 1;
                    if (run.blocks > 0) {
                        replaced += changed;
                        cache = {run.lastRgb, run.lastFinal, true};
                        const int answered = run.blocks * kScreenBlock;
                        m &= ~((answered == 64 ? ~uint64_t(0) : (uint64_t(1) << answered) - 1)
                               << block);
                        continue;
                    }
                }
                uint32_t lastRgb = cache.in, lastFinal = cache.out;
                const int changed = answerBlock(f.cells, colours + i + block,
                                                static_cast<uint32_t>(m >> block) &
                                                    static_cast<uint32_t>(kBlockBits),
                                                cache.in, cache.out, &lastRgb, &lastFinal);
                if (changed >= 0) {
                    replaced += changed;
                    if (lastRgb != cache.in || lastFinal != cache.out)
                        cache = {lastRgb, lastFinal, true};
                    m &= ~(kBlockBits << block);
                    continue;
                }
            }
            triedBlock = block;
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
