/*
 * Builds each standard's luma and chroma tables, derives the legal-cell bitmap, quad bounds and
 * power table from them, and routes conversions to the reference rules or the fast path. A
 * standard's data is spread over a record, a cell store, a power table and quad bounds, which a
 * FastStandard ties together for the fast path. InitNTSCTables and InitPALTables write all of it,
 * so they must finish before a conversion reads it. Both paths work on the calling thread's
 * one-entry cache of the standard.
 */
#include "colour/broadcast_legal.h"

#include <algorithm>
#include <cmath>

#include "colour/broadcast_fast.h"
#include "colour/broadcast_legal_testing.h"
#include "colour/broadcast_math.h"
#include "colour/broadcast_rules.h"
#include "simd_dispatch/dispatch.h"

namespace zev {

namespace {

using broadcast::kByteToUnit;

// FastBroadcastMath::Hypot counts on signals being multiples of 2^-13, and QuadBounds on entries
// and limits fitting 16 bits, so this scale cannot change alone.
constexpr double kFixedOne = 8192.0;

struct Constants {
    double luma[3]; // red, green, blue
    double chroma1[3];
    double chroma2[3];
    double tableExponent;  // applied to normalised bytes when the tables are built
    // The reciprocal of tableExponent (1 / 2.2 = 0.4545..., 1 / 2.8 = 0.3571...). The tables hold
    // powers of the bytes, so scaling a signal by s takes a channel factor of s^decodeExponent:
    // for NTSC, s = 0.9 gives 0.9^2.2, about 0.793.
    double decodeExponent; // turns a luma/chroma scale factor into a channel factor
    double chromaLimit;
    double totalLimit;
};

// The luma row sums to nearly 1 and each chroma row to nearly 0, so greys carry almost no chroma.
// White gives luma 2449 + 4805 + 937 = 8191 and first chroma 4882 - 2244 - 2635 = 3.
constexpr Constants kNTSC = {
    {0.2989, 0.5866, 0.1144},
    {0.5959, -0.2741, -0.3218},
    {0.2113, -0.5227, 0.3113},
    0.45454545454545453,
    2.2,
    0.5405405405405406,
    1.1081081081081081,
};

constexpr Constants kPAL = {
    {0.2989, 0.5866, 0.1144},
    {-0.1473, -0.2891, 0.4364},
    {0.6149, -0.5145, -0.1004},
    0.35714285714285715,
    2.8,
    0.5,
    1.1,
};

// Element 0 is NTSC and element 1 PAL, matching the enumerators of Broadcast, because ConvertOne
// and CellsOf index the arrays with the enumerator's value.
BroadcastStandard& s_ntsc = broadcast::g_records[0];
BroadcastStandard& s_pal = broadcast::g_records[1];
BroadcastPowTable s_ntscPow;
BroadcastPowTable s_palPow;
broadcast::QuadBounds s_ntscQuads;
broadcast::QuadBounds s_palQuads;
const broadcast::FastStandard s_ntscFast{s_ntsc, broadcast::g_cells[0], s_ntscPow, s_ntscQuads,
                                         kNTSC.decodeExponent};
const broadcast::FastStandard s_palFast{s_pal, broadcast::g_cells[1], s_palPow, s_palQuads,
                                        kPAL.decodeExponent};

// The product plus one half, truncated toward zero: a positive product is rounded to the
// nearest integer (halves up), a negative one to the smallest integer not below it plus one
// half (-1.3 gives 0, -1.7 gives -1). Every table, and so every result, depends on it.
int32_t Entry(double coefficient, double v) {
    return static_cast<int32_t>(coefficient * v + 0.5);
}

// Every table entry is monotone in its byte (a coefficient times an increasing power, then
// Entry's rounding), so over a cell each sum lies between the sums of its corner entries. The cell
// is legal as a whole when the largest chroma it can reach passes both limits.
void BuildCells(const BroadcastStandard& s, uint32_t* legal) {
    // A negative coefficient makes its table fall as the byte rises, so either end of the eight
    // values lo..lo + 7 may hold the minimum.
    const auto range = [](const int32_t* t, int lo) {
        return std::pair<int32_t, int32_t>(std::min(t[lo], t[lo + 7]), std::max(t[lo], t[lo + 7]));
    };
    const auto sumRange = [&](const int32_t* tr, const int32_t* tg, const int32_t* tb, int r, int g,
                              int b) {
        const auto a = range(tr, r), c = range(tg, g), d = range(tb, b);
        return std::pair<int64_t, int64_t>(a.first + c.first + d.first,
                                           a.second + c.second + d.second);
    };
    // The largest square over an interval lies at one of its ends, even when it spans zero:
    // -300..200 gives 90000.
    const auto largestSquare = [](std::pair<int64_t, int64_t> v) {
        return std::max(v.first * v.first, v.second * v.second);
    };
    // One bit per cell, 32 to a word. Bits are only set below, so those of an earlier build must
    // go first.
    std::fill(legal, legal + broadcast::kCells / 32, 0u);
    for (uint32_t cell = 0; cell < broadcast::kCells; ++cell) {
        const COLORREF corner = broadcast::CellCorner(cell);
        // Blue is taken without a mask, so the corner must have byte 3 clear or the index would
        // run past the tables.
        const int r = corner & 0xFF, g = (corner >> 8) & 0xFF, b = corner >> 16;
        const auto y = sumRange(s.lumaR, s.lumaG, s.lumaB, r, g, b);
        const auto c1 = sumRange(s.chroma1R, s.chroma1G, s.chroma1B, r, g, b);
        const auto c2 = sumRange(s.chroma2R, s.chroma2G, s.chroma2B, r, g, b);
        // The two components may peak at different colours of the cell, and luma at yet another,
        // so this is an upper bound: a cell whose bit stays clear can still contain legal colours.
        const int64_t chromaSq = largestSquare(c1) + largestSquare(c2);
        const int64_t headroom = s.totalLimitFixed - y.second;
        // The sign of headroom is tested before its square is used, since a negative headroom
        // would square to a positive allowance.
        if (headroom > 0 && chromaSq <= s.chromaLimitSq && chromaSq <= headroom * headroom)
            broadcast::SetCellBit(legal, cell);
    }
}

// Fills the record first, then what is derived from it: BuildCells and BuildQuadBounds read both
// the tables and the fixed-point limits from s.
void BuildTables(BroadcastStandard& s, const broadcast::FastStandard& fast, BroadcastPowTable& pow,
                 broadcast::QuadBounds& quads, const Constants& k) {
    for (int i = 0; i < 256; ++i) {
        const double g = std::pow(i * kByteToUnit, k.tableExponent);
        const double v = g * kFixedOne;
        s.lumaR[i] = Entry(k.luma[0], v);
        s.lumaG[i] = Entry(k.luma[1], v);
        s.lumaB[i] = Entry(k.luma[2], v);
        s.chroma1R[i] = Entry(k.chroma1[0], v);
        s.chroma1G[i] = Entry(k.chroma1[1], v);
        s.chroma1B[i] = Entry(k.chroma1[2], v);
        s.chroma2R[i] = Entry(k.chroma2[0], v);
        s.chroma2G[i] = Entry(k.chroma2[1], v);
        s.chroma2B[i] = Entry(k.chroma2[2], v);
    }
    s.chromaLimit = k.chromaLimit;
    s.totalLimit = k.totalLimit;
    // NTSC gives 9077.6, rounded to 9078, and PAL 9011.2, rounded to 9011. Both exceed the largest
    // luma, 8191.
    s.totalLimitFixed = static_cast<int32_t>(std::lround(k.totalLimit * kFixedOne));
    const int32_t chromaFixed = static_cast<int32_t>(std::lround(k.chromaLimit * kFixedOne));
    // NTSC's 4428 squared is 19607184 and PAL's 4096 squared is 16777216, well inside 32 bits.
    // Keeping the square lets the legality test do without a square root.
    s.chromaLimitSq = chromaFixed * chromaFixed;
    BuildCells(s, fast.cells.legal);
    broadcast::BuildQuadBounds(s, quads);
    pow.Build(k.decodeExponent);
    fast.cells.Clear();
}

BroadcastStandard& Record(Broadcast which) {
    return which == Broadcast::PAL ? s_pal : s_ntsc;
}

const Constants& ConstantsOf(Broadcast which) {
    return which == Broadcast::PAL ? kPAL : kNTSC;
}

const broadcast::FastStandard& FastOf(Broadcast which) {
    return which == Broadcast::PAL ? s_palFast : s_ntscFast;
}

broadcast::OneEntryCache& CacheOf(Broadcast which) {
    return broadcast::ThreadCache(static_cast<int>(which));
}

// The cache is passed in so that a row looks it up once, not once per colour.
int ConvertReference(Broadcast which, broadcast::OneEntryCache& cache, COLORREF* colour) {
    return broadcast::Convert(SystemBroadcastMath{}, Record(which), cache,
                              ConstantsOf(which).decodeExponent, colour);
}

int ConvertRow(Broadcast which, COLORREF* colours, int count) {
    if (count < 1)
        return 0;
    broadcast::OneEntryCache& cache = CacheOf(which);
    // The path is settled once per row, and one cache serves the whole row, so a result left by
    // one colour is there for the next.
    if (ActivePath() == FastPath::Reference) {
        int replaced = 0;
        for (int i = 0; i < count; ++i)
            replaced += ConvertReference(which, cache, colours + i);
        return replaced;
    }
    return broadcast::ConvertRowFast(FastOf(which), cache, colours, count);
}

} // namespace

namespace broadcast {

// The references near the top bind to these elements before their definition; that needs only
// their addresses, so the order is harmless.
CellStore g_cells[2];
BroadcastStandard g_records[2];

template <Broadcast which>
[[gnu::noinline]] int ConvertRest(COLORREF* colour, OneEntryCache& cache) {
    // ConvertOne also comes here while FastPathChosen() is false, so the colour may still belong
    // to a legal cell.
    if (ActivePath() == FastPath::Reference)
        return ConvertReference(which, cache, colour);
    return ConvertOutsideLegalCells(FastOf(which), cache, colour);
}

// ConvertOne calls ConvertRest from the header, where its body is not visible. These
// instantiations supply the symbols, and a further standard would need its own.
template int ConvertRest<Broadcast::NTSC>(COLORREF* colour, OneEntryCache& cache);
template int ConvertRest<Broadcast::PAL>(COLORREF* colour, OneEntryCache& cache);

} // namespace broadcast

void InitNTSCTables() {
    BuildTables(s_ntsc, s_ntscFast, s_ntscPow, s_ntscQuads, kNTSC);
}

void InitPALTables() {
    BuildTables(s_pal, s_palFast, s_palPow, s_palQuads, kPAL);
}

const BroadcastStandard& GetBroadcastStandard(Broadcast which) {
    return Record(which);
}

const uint32_t* LegalCells(Broadcast which) {
    return broadcast::g_cells[static_cast<int>(which)].legal;
}

bool IsBroadcastLegal(const BroadcastStandard& standard, BYTE red, BYTE green, BYTE blue) {
    return broadcast::IsLegal(standard, broadcast::SignalOf(standard, red, green, blue));
}

const broadcast::CellStore& CellsOf(Broadcast which) {
    return broadcast::g_cells[static_cast<int>(which)];
}

const broadcast::FastStandard& FastStandardOf(Broadcast which) {
    return FastOf(which);
}

const broadcast::OneEntryCache& ThreadCacheOf(Broadcast which) {
    return CacheOf(which);
}

// Works on the same thread cache as the conversions, with the system's pow and hypot whatever path
// is active.
int LegalizeStep(Broadcast which, int pass, COLORREF* colour) {
    return broadcast::Step(SystemBroadcastMath{}, Record(which), CacheOf(which),
                           ConstantsOf(which).decodeExponent, pass, colour);
}

// Does not test legality: the caller passes an illegal colour. Both branches get the same signal
// and exponent, so only pow and hypot differ. The exponent must be the one the power table was
// built with, or FastBroadcastMath::Pow falls back to std::pow.
void ReducedColour(Broadcast which, bool fast, const BYTE in[3], BYTE out[3]) {
    const BroadcastStandard& s = Record(which);
    const broadcast::Signal sig = broadcast::SignalOf(s, in[0], in[1], in[2]);
    const double e = ConstantsOf(which).decodeExponent;
    if (fast)
        broadcast::ReducedChannels(FastBroadcastMath{&FastOf(which).pow}, s, e, sig, in, out);
    else
        broadcast::ReducedChannels(SystemBroadcastMath{}, s, e, sig, in, out);
}

int ConvertRowToNTSC(COLORREF* colours, int count) {
    return ConvertRow(Broadcast::NTSC, colours, count);
}

int ConvertRowToPAL(COLORREF* colours, int count) {
    return ConvertRow(Broadcast::PAL, colours, count);
}

namespace reference {

// Shares the thread's cache with the fast path, so an entry found here may have been left by
// either.
int ConvertToNTSC(COLORREF* colour) {
    return ConvertReference(Broadcast::NTSC, CacheOf(Broadcast::NTSC), colour);
}

int ConvertToPAL(COLORREF* colour) {
    return ConvertReference(Broadcast::PAL, CacheOf(Broadcast::PAL), colour);
}

} // namespace reference

} // namespace zev
