// The HSV row kernels with AVX-512 (F, BW, VBMI): 32 pixels a step in 16-bit lanes, the
// channel comparisons kept in mask registers, pixels gathered and placed by byte permutations
// and records by word permutations. The arithmetic and its exactness are those of hsv_simd.h;
// this file differs in how lanes are gathered and chosen, which the 128-bit-lane kernel there
// cannot do as cheaply, and in taking two divisions of one step by reciprocals from tables.
//
// Only the HSV row file compiled for AVX-512 includes this; everything here has internal
// linkage.
#pragma once

#include <immintrin.h>

#include "colour/hsv.h"
#include "colour/hsv_reference.h"

namespace zev {
namespace {
namespace hsv512 {

using V = __m512i;
using F = __m512;
using K = __mmask32;

constexpr int kGroup = 32; // pixels a step: one vector of 16-bit lanes

struct alignas(64) Words {
    short v[32];
};

// The sextant's base hue by lt02 + 2 below + 4 above (channel 0 below channel 2; channel 1
// below both or above both).
constexpr Words kBaseHue = {{0, 180, 300, 240, 60, 120}};

// Which output channel is the largest (bit 2c) and which the middle (bit 2c + 1), by sector.
constexpr Words MakeRoles() {
    constexpr int largest[3][2] = {{0, 5}, {1, 2}, {3, 4}};
    constexpr int middle[3][2] = {{1, 4}, {0, 3}, {2, 5}};
    Words w{};
    for (int c = 0; c < 3; ++c)
        for (int k = 0; k < 2; ++k) {
            w.v[largest[c][k]] = static_cast<short>(w.v[largest[c][k]] | (1 << (2 * c)));
            w.v[middle[c][k]] = static_cast<short>(w.v[middle[c][k]] | (2 << (2 * c)));
        }
    return w;
}
constexpr Words kRoles = MakeRoles();

struct alignas(64) Bytes {
    unsigned char v[64];
};

V Load(const Words& w) {
    return _mm512_load_si512(static_cast<const void*>(w.v));
}
V Load(const Bytes& b) {
    return _mm512_load_si512(static_cast<const void*>(b.v));
}
V Const16(int v) {
    return _mm512_set1_epi16(static_cast<short>(v));
}

struct Channels {
    V c[3];
};

// Lane i of a word vector holds word(i); lane i of a mask is set where lane(i) holds.
template <class Word> constexpr Words WordsBy(Word word) {
    Words w{};
    for (int i = 0; i < 32; ++i)
        w.v[i] = static_cast<short>(word(i));
    return w;
}
template <class Lane> constexpr K LanesWhere(Lane lane) {
    K k = 0;
    for (int i = 0; i < 32; ++i)
        if (lane(i))
            k |= K(1) << i;
    return k;
}

// Channel c of pixel i is byte 3i + c of a group's 96 bytes: one two-table byte permutation
// gathers it into the low byte of word i, and a byte of the second table's zeroed upper half
// into the high byte. (A zeroing mask would do the same, but a 64-bit mask costs a trip
// through memory in 32-bit code.)
constexpr Bytes ChannelBytes(int c) {
    Bytes w{};
    for (int i = 0; i < 64; ++i)
        w.v[i] = static_cast<unsigned char>(i % 2 == 0 ? 3 * (i / 2) + c : 127);
    return w;
}
constexpr Bytes kChannelBytes[3] = {ChannelBytes(0), ChannelBytes(1), ChannelBytes(2)};

Channels LoadPixels(const BYTE* p) {
    const V lo = _mm512_loadu_si512(p);
    const V hi =
        _mm512_zextsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64)));
    Channels x;
    for (int c = 0; c < 3; ++c)
        x.c[c] = _mm512_permutex2var_epi8(lo, Load(kChannelBytes[c]), hi);
    return x;
}

// The reverse: channels 0 and 1 packed to bytes (in 128-bit lanes: eight of channel 0, then the
// same eight pixels' channel 1) and channel 2's low bytes make the two tables from which each
// output byte is taken.
constexpr Bytes PixelBytes(int half) {
    Bytes w{};
    for (int j = 0; j < 64; ++j) {
        const int k = 64 * half + j, i = k / 3, c = k % 3;
        w.v[j] = static_cast<unsigned char>(c == 2 ? 64 + 2 * i : 16 * (i / 8) + 8 * c + i % 8);
    }
    return w;
}
constexpr Bytes kPixelBytes[2] = {PixelBytes(0), PixelBytes(1)};

void StorePixels(BYTE* p, const Channels& x) {
    const V packed01 = _mm512_packus_epi16(x.c[0], x.c[1]);
    _mm512_storeu_si512(p, _mm512_permutex2var_epi8(packed01, Load(kPixelBytes[0]), x.c[2]));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(p + 64),
        _mm512_castsi512_si256(_mm512_permutex2var_epi8(packed01, Load(kPixelBytes[1]), x.c[2])));
}

// Exact truncating quotients n / d for 16-bit n and 1 <= d <= 255, by the argument of
// hsv_simd.h's DivideU16: single precision holds both exactly, and a non-integer quotient lies
// at least 1/d from the integers beside it, far more than the rounding error.
V Divide(V n, V d) {
    const V zero = _mm512_setzero_si512();
    const F nLo = _mm512_cvtepi32_ps(_mm512_unpacklo_epi16(n, zero));
    const F nHi = _mm512_cvtepi32_ps(_mm512_unpackhi_epi16(n, zero));
    const F dLo = _mm512_cvtepi32_ps(_mm512_unpacklo_epi16(d, zero));
    const F dHi = _mm512_cvtepi32_ps(_mm512_unpackhi_epi16(d, zero));
    return _mm512_packs_epi32(_mm512_cvttps_epi32(_mm512_div_ps(nLo, dLo)),
                              _mm512_cvttps_epi32(_mm512_div_ps(nHi, dHi)));
}

// The truncated reciprocals floor(65535 / d) of the divisors 1..255 as byte tables of 128
// entries, the reach of one two-table byte permutation.
struct alignas(64) Bytes128 {
    unsigned char v[128];
};

// The low (shift 0) or high (shift 8) byte of the reciprocals of from .. from + 127 (0 as 1).
constexpr Bytes128 ReciprocalBytes(int shift, int from) {
    Bytes128 t{};
    for (int i = 0; i < 128; ++i) {
        const int d = from + i;
        t.v[i] = static_cast<unsigned char>((65535 / (d == 0 ? 1 : d)) >> shift);
    }
    return t;
}
// The high byte of every divisor from 128 up is 1.
constexpr Bytes128 kReciprocalLow[2] = {ReciprocalBytes(0, 0), ReciprocalBytes(0, 128)};
constexpr Bytes128 kReciprocalHigh = ReciprocalBytes(8, 0);

V Lookup(const Bytes128& table, V index) {
    const void* t = static_cast<const void*>(table.v);
    return _mm512_permutex2var_epi8(_mm512_load_si512(t), index,
                                    _mm512_load_si512(static_cast<const BYTE*>(t) + 64));
}

// The same quotients as Divide, for two vectors of divisors at once where a step divides twice:
// with the reciprocals r of all 64 divisors from the tables, n r / 65536 falls short of n / d
// by less than n / 65536 < 1, so the quotient is the product's high word, or one more where
// the remainder it leaves is d or above. Exact for every 16-bit n and 1 <= d <= 255, and
// without the conversions to single precision and back that make the division costly.
//
// The 64 reciprocals of a and b, divisors 1..255, returned in a's and b's lanes.
void Reciprocals(V a, V b, V& ra, V& rb) {
    // Packing to bytes interleaves a and b by eight lanes in each 128-bit lane, and unpacking
    // the reciprocals' bytes undoes it.
    const V index = _mm512_packus_epi16(a, b);
    const __mmask64 high = _mm512_movepi8_mask(index);
    const V low = _mm512_mask_mov_epi8(Lookup(kReciprocalLow[0], index), high,
                                       Lookup(kReciprocalLow[1], index));
    const V hi = _mm512_mask_mov_epi8(Lookup(kReciprocalHigh, index), high, _mm512_set1_epi8(1));
    ra = _mm512_unpacklo_epi8(low, hi);
    rb = _mm512_unpackhi_epi8(low, hi);
}

V DivideBy(V n, V d, V reciprocal) {
    const V q = _mm512_mulhi_epu16(n, reciprocal);
    const V rest = _mm512_sub_epi16(n, _mm512_mullo_epi16(q, d));
    return _mm512_mask_add_epi16(q, _mm512_cmpge_epu16_mask(rest, d), q, Const16(1));
}

// The fields of 32 pixels' records that Fields names, in 16-bit lanes; grey marks the pixels
// whose channels are all equal (computed with the hue, the saturation or the spread).
struct Hsv {
    V hue, sat, val, spread;
    K grey;
};

// Asks HsvOf for the spread (largest minus smallest channel) in place of the saturation. The
// spread a pixel's own saturation and value give back (s v / 255, rounded) is exactly that
// difference for every largest channel and spread, so where saturation and value come from
// one pixel, its spread spares the saturation's division.
constexpr unsigned kSpread = 8;

template <unsigned Fields> Hsv HsvOf(const Channels& x) {
    const V c0 = x.c[0], c1 = x.c[1], c2 = x.c[2];
    const V max02 = _mm512_max_epu16(c0, c2), min02 = _mm512_min_epu16(c0, c2);
    const V max = _mm512_max_epu16(max02, c1);
    Hsv out{};
    out.val = max;
    if constexpr ((Fields & (kHsvHue | kHsvSaturation | kSpread)) != 0) {
        const V one = Const16(1);
        const V min = _mm512_min_epu16(min02, c1);
        const V d = _mm512_sub_epi16(max, min);
        out.grey = _mm512_testn_epi16_mask(d, d);
        out.spread = d;
        if constexpr ((Fields & kHsvHue) != 0) {
            const K lt02 = _mm512_cmplt_epu16_mask(c0, c2);
            const K below = _mm512_cmplt_epu16_mask(c1, min02);
            const K above = _mm512_cmpgt_epu16_mask(c1, max02);
            const V mid = _mm512_max_epu16(min02, _mm512_min_epu16(max02, c1));
            // Three sextants take max - mid, the others mid - min.
            const K complement = _kxor_mask32(lt02, _kor_mask32(below, above));
            const V x = _mm512_mask_sub_epi16(_mm512_sub_epi16(mid, min), complement, max, mid);
            const V num =
                _mm512_add_epi16(_mm512_mullo_epi16(x, Const16(60)), _mm512_srli_epi16(d, 1));
            // Greys divide by 1; their hue is never used.
            const V r = Divide(num, _mm512_max_epu16(d, one));
            V code = _mm512_maskz_mov_epi16(lt02, one);
            code = _mm512_mask_add_epi16(code, below, code, Const16(2));
            code = _mm512_mask_add_epi16(code, above, code, Const16(4));
            const V base = _mm512_permutexvar_epi16(code, Load(kBaseHue));
            // Rounding can lift the last sextant to 360.
            out.hue = _mm512_min_epu16(_mm512_add_epi16(base, r), Const16(359));
        }
        if constexpr ((Fields & kHsvSaturation) != 0) {
            const V num =
                _mm512_add_epi16(_mm512_mullo_epi16(d, Const16(255)), _mm512_srli_epi16(max, 1));
            out.sat = Divide(num, _mm512_max_epu16(max, one));
        }
    }
    return out;
}

// The spread between largest and smallest channel of records with saturation and value in
// 0..255; 0 for grey pixels.
V SpreadOf(V sat, V val, K grey) {
    return _mm512_maskz_srli_epi16(
        static_cast<K>(~grey),
        _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(sat, val), Const16(127)),
                           Const16(0x8081)),
        7);
}

// The pixels of records with hue in 0..359, value in 0..255 and spread p (SpreadOf), where
// grey pixels have all three channels at their value (see hsv_simd.h's ChannelsOf).
Channels PixelsOfSpread(V hue, V p, V val) {
    const V sector = _mm512_mulhi_epu16(hue, Const16(1093));
    const V f = _mm512_sub_epi16(hue, _mm512_mullo_epi16(sector, Const16(60)));
    const V m = _mm512_sub_epi16(val, p);
    const V q = _mm512_srli_epi16(
        _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(f, p), Const16(30)), Const16(34953)),
        5);
    // The middle channel lies q above m on a rising edge (even sector), p - q on a falling one.
    const K odd = _mm512_test_epi16_mask(sector, Const16(1));
    const V mid = _mm512_add_epi16(m, _mm512_mask_sub_epi16(q, odd, p, q));
    const V roles = _mm512_permutexvar_epi16(sector, Load(kRoles));
    Channels out;
    for (int c = 0; c < 3; ++c) {
        const V largest =
            _mm512_mask_mov_epi16(m, _mm512_test_epi16_mask(roles, Const16(1 << (2 * c))), val);
        out.c[c] = _mm512_mask_mov_epi16(largest,
                                         _mm512_test_epi16_mask(roles, Const16(2 << (2 * c))), mid);
    }
    return out;
}

Channels PixelsOf(V hue, V sat, V val, K grey) {
    return PixelsOfSpread(hue, SpreadOf(sat, val, grey), val);
}

// ---- fields of one row's pixels taken into another's ----
//
// A record taken apart and put together again within the registers needs neither the hue in
// degrees nor the sector: a pixel's channels keep the order of the pixel its hue comes from.
// That pixel's largest channel becomes the value V, its smallest m = V - p (p the spread the
// saturation and value give), and its middle one m + q on a rising edge of the hue circle
// (where the hue formula takes mid - min) or V - q on a falling one, q = (f p + 30) / 60 for
// the offset f of the hue within its sextant. Where rounding makes that offset 60, the hue is
// the next sextant's first, whose colour this already is (q = p), except in the last sextant,
// where the hue is clamped to 359 and f to 59. Ties need nothing more: a middle channel equal
// to the largest has f = 60 on a rising edge and 0 on a falling one, and equal to the
// smallest the other way round, so it comes out as V or m.
//
// A grey needs no HUE_UNDEFINED either: the pixel rules make a grey of a record whose hue or
// saturation comes from one, and a spread of 0 does the same.

// What the back conversion takes from the pixel that gives the hue.
struct Hue {
    V max, min, d; // largest and smallest channel, spread
    V f;           // offset within the sextant, 0..60
    K lt02, below, above, falling;
};

// All of the hue but its division: the numerator and the divisor (the spread, 1 for greys,
// whose spread is made 0) of the offset within the sextant, which FinishHue takes.
Hue HueParts(const Channels& px, V& num, V& divisor) {
    const V c0 = px.c[0], c1 = px.c[1], c2 = px.c[2];
    const V max02 = _mm512_max_epu16(c0, c2), min02 = _mm512_min_epu16(c0, c2);
    Hue h;
    h.max = _mm512_max_epu16(max02, c1);
    h.min = _mm512_min_epu16(min02, c1);
    h.d = _mm512_sub_epi16(h.max, h.min);
    h.lt02 = _mm512_cmplt_epu16_mask(c0, c2);
    h.below = _mm512_cmplt_epu16_mask(c1, min02);
    h.above = _mm512_cmpgt_epu16_mask(c1, max02);
    const V mid = _mm512_max_epu16(min02, _mm512_min_epu16(max02, c1));
    // Three sextants take max - mid, the others mid - min.
    h.falling = _kxor_mask32(h.lt02, _kor_mask32(h.below, h.above));
    const V x = _mm512_mask_sub_epi16(_mm512_sub_epi16(mid, h.min), h.falling, h.max, mid);
    num = _mm512_add_epi16(_mm512_mullo_epi16(x, Const16(60)), _mm512_srli_epi16(h.d, 1));
    divisor = _mm512_max_epu16(h.d, Const16(1));
    return h;
}

// r is the quotient of HueParts' numerator and divisor.
void FinishHue(Hue& h, V r) {
    // The last sextant: largest channel 0, middle channel 2.
    h.f = _mm512_mask_min_epu16(r, _kandn_mask32(h.lt02, h.below), r, Const16(59));
}

Hue HueOf(const Channels& px) {
    V num, divisor;
    Hue h = HueParts(px, num, divisor);
    FinishHue(h, Divide(num, divisor));
    return h;
}

// The largest channel and the spread of pixels whose hue is not needed.
struct Extent {
    V max, d;
};

Extent ExtentOf(const Channels& x) {
    const V max = _mm512_max_epu16(_mm512_max_epu16(x.c[0], x.c[2]), x.c[1]);
    const V min = _mm512_min_epu16(_mm512_min_epu16(x.c[0], x.c[2]), x.c[1]);
    return {max, _mm512_sub_epi16(max, min)};
}

V MaxOf(const Channels& x) {
    return _mm512_max_epu16(_mm512_max_epu16(x.c[0], x.c[2]), x.c[1]);
}

// The pixels of hue h, value val and spread p (0 for greys).
Channels PixelsOfHue(const Hue& h, V val, V p) {
    const V m = _mm512_sub_epi16(val, p);
    const V q = _mm512_srli_epi16(
        _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(h.f, p), Const16(30)),
                           Const16(34953)),
        5);
    const V mid = _mm512_mask_sub_epi16(_mm512_add_epi16(m, q), h.falling, val, q);
    // Channel 1 is the largest where it lies above both others, the smallest where it lies
    // below them, else the middle one; the larger of channels 0 and 2 (channel 0 on a tie, as
    // the hue formula takes it) is then the middle or the largest, and the smaller the
    // smallest or the middle.
    const V larger02 = _mm512_mask_mov_epi16(val, h.above, mid);
    const V smaller02 = _mm512_mask_mov_epi16(m, h.below, mid);
    Channels out;
    out.c[0] = _mm512_mask_mov_epi16(larger02, h.lt02, smaller02);
    out.c[1] = _mm512_mask_mov_epi16(_mm512_mask_mov_epi16(mid, h.above, val), h.below, m);
    out.c[2] = _mm512_mask_mov_epi16(smaller02, h.lt02, larger02);
    return out;
}

template <unsigned Fields> void TakeFieldsGroup(BYTE* dst, const BYTE* other) {
    constexpr bool kHueTheirs = (Fields & kHsvHue) != 0;
    constexpr bool kSatTheirs = (Fields & kHsvSaturation) != 0;
    constexpr bool kValTheirs = (Fields & kHsvValue) != 0;
    const Channels mine = LoadPixels(dst), theirs = LoadPixels(other);
    Hue h;
    V val, p;
    if constexpr (kSatTheirs == kValTheirs) {
        // Saturation and value of one pixel: its spread.
        h = HueOf(kHueTheirs ? theirs : mine);
        if constexpr (kSatTheirs == kHueTheirs) {
            val = h.max, p = h.d;
        } else {
            const Extent e = ExtentOf(kSatTheirs ? theirs : mine);
            val = e.max;
            p = e.d;
        }
    } else {
        // The hue's division and the saturation's, (255 d + max / 2) / max, in one.
        V hueNum, hueDivisor, satNum, satDivisor;
        const auto saturation = [&](V max, V d) {
            satNum =
                _mm512_add_epi16(_mm512_mullo_epi16(d, Const16(255)), _mm512_srli_epi16(max, 1));
            satDivisor = _mm512_max_epu16(max, Const16(1));
        };
        if constexpr (kSatTheirs == kHueTheirs) {
            h = HueParts(kHueTheirs ? theirs : mine, hueNum, hueDivisor);
            saturation(h.max, h.d);
            val = MaxOf(kValTheirs ? theirs : mine);
        } else {
            // The other pixel's extent first holds fewer vectors at once.
            const Extent e = ExtentOf(kSatTheirs ? theirs : mine);
            saturation(e.max, e.d);
            h = HueParts(kHueTheirs ? theirs : mine, hueNum, hueDivisor);
            val = h.max;
        }
        V hueReciprocal, satReciprocal;
        Reciprocals(hueDivisor, satDivisor, hueReciprocal, satReciprocal);
        FinishHue(h, DivideBy(hueNum, hueDivisor, hueReciprocal));
        const V sat = DivideBy(satNum, satDivisor, satReciprocal);
        p = _mm512_srli_epi16(
            _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(sat, val), Const16(127)),
                               Const16(0x8081)),
            7);
    }
    // A grey gives no hue, and the pixel rules make a grey of its record.
    if constexpr (kSatTheirs != kHueTheirs)
        p = _mm512_maskz_mov_epi16(_mm512_test_epi16_mask(h.d, h.d), p);
    StorePixels(dst, PixelsOfHue(h, val, p));
}

// Whether a group's 96 bytes are the same in both rows.
bool SameGroup(const BYTE* a, const BYTE* b) {
    const V lo = _mm512_xor_si512(_mm512_loadu_si512(a), _mm512_loadu_si512(b));
    const __m256i hi =
        _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + 64)),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b + 64)));
    const V any = _mm512_or_si512(lo, _mm512_zextsi256_si512(hi));
    return _mm512_test_epi32_mask(any, any) == 0;
}

// Where the other row holds the same pixels (a merge under a mask of 0 over the destination
// itself), every field comes from one pixel: its own record converted back, which needs
// neither the other row nor a saturation. Flattened: a call per group would pass the vectors
// through memory.
// The pixels of hue h with the spread and value of the pixels at dst.
void StoreWithHue(BYTE* dst, const Hue& h) {
    const Extent e = ExtentOf(LoadPixels(dst));
    // A grey gives no hue, and the pixel rules make a grey of its record.
    const V p = _mm512_maskz_mov_epi16(_mm512_test_epi16_mask(h.d, h.d), e.d);
    StorePixels(dst, PixelsOfHue(h, e.max, p));
}

// The hue alone, two groups a step, so that their divisions share one lookup of reciprocals.
// Where the other row holds the same pixels, this gives each its own record converted back.
// (Arrays of the two groups' vectors would pass them through memory in 32-bit code.)
void TakeHueOfGroupPair(BYTE* dst, const BYTE* other) {
    V numA, divisorA, numB, divisorB;
    Hue a = HueParts(LoadPixels(other), numA, divisorA);
    Hue b = HueParts(LoadPixels(other + 3 * kGroup), numB, divisorB);
    V reciprocalA, reciprocalB;
    Reciprocals(divisorA, divisorB, reciprocalA, reciprocalB);
    FinishHue(a, DivideBy(numA, divisorA, reciprocalA));
    FinishHue(b, DivideBy(numB, divisorB, reciprocalB));
    StoreWithHue(dst, a);
    StoreWithHue(dst + 3 * kGroup, b);
}

template <unsigned Fields>
[[gnu::flatten]] int TakeFieldsGroups(BYTE* dst, const BYTE* other, int count) {
    int i = 0;
    if constexpr (Fields == kHsvHue)
        for (; i + 2 * kGroup <= count; i += 2 * kGroup)
            TakeHueOfGroupPair(dst + 3 * i, other + 3 * i);
    for (; i + kGroup <= count; i += kGroup) {
        if (SameGroup(dst + 3 * i, other + 3 * i))
            TakeFieldsGroup<0>(dst + 3 * i, dst + 3 * i);
        else
            TakeFieldsGroup<Fields>(dst + 3 * i, other + 3 * i);
    }
    return i;
}

// ---- pixels to records and back ----

// The 96 dwords of 32 records as 6 vectors of 32 words: word j of vector k is the low word of
// dword 16 k + j / 2 (the high word is 0), field (16 k + j / 2) mod 3 of record (16 k + j / 2) / 3.
// Hue and saturation come from one two-table permutation, value from a masked one.
constexpr int RecordWord(int k, int j) {
    return 16 * k + j / 2;
}
constexpr Words RecordHueSat(int k) {
    return WordsBy([k](int j) {
        const int d = RecordWord(k, j);
        return d % 3 == 1 ? 32 + d / 3 : d / 3;
    });
}
constexpr Words RecordVal(int k) {
    return WordsBy([k](int j) { return RecordWord(k, j) / 3; });
}
constexpr K RecordHueSatLanes(int k) {
    return LanesWhere([k](int j) { return j % 2 == 0 && RecordWord(k, j) % 3 != 2; });
}
constexpr K RecordValLanes(int k) {
    return LanesWhere([k](int j) { return j % 2 == 0 && RecordWord(k, j) % 3 == 2; });
}
constexpr Words kRecordHueSat[6] = {RecordHueSat(0), RecordHueSat(1), RecordHueSat(2),
                                    RecordHueSat(3), RecordHueSat(4), RecordHueSat(5)};
constexpr Words kRecordVal[6] = {RecordVal(0), RecordVal(1), RecordVal(2),
                                 RecordVal(3), RecordVal(4), RecordVal(5)};
constexpr K kRecordHueSatLanes[6] = {RecordHueSatLanes(0), RecordHueSatLanes(1),
                                     RecordHueSatLanes(2), RecordHueSatLanes(3),
                                     RecordHueSatLanes(4), RecordHueSatLanes(5)};
constexpr K kRecordValLanes[6] = {RecordValLanes(0), RecordValLanes(1), RecordValLanes(2),
                                  RecordValLanes(3), RecordValLanes(4), RecordValLanes(5)};

void StoreRecords(HsvPixel* dst, V hue, V sat, V val) {
    BYTE* p = reinterpret_cast<BYTE*>(dst);
    for (int k = 0; k < 6; ++k) {
        const V hs = _mm512_maskz_permutex2var_epi16(kRecordHueSatLanes[k], hue,
                                                     Load(kRecordHueSat[k]), sat);
        _mm512_storeu_si512(p + 64 * k, _mm512_mask_permutexvar_epi16(hs, kRecordValLanes[k],
                                                                      Load(kRecordVal[k]), val));
    }
}

// Field f of record i is word 6 i + 2 f of the 192 words of 32 records: in the pair of vectors
// (6 i + 2 f) / 64, at (6 i + 2 f) mod 64 of that pair's two tables.
constexpr Words FieldIndex(int f) {
    return WordsBy([f](int i) { return (6 * i + 2 * f) % 64; });
}
constexpr K FieldInPair(int f, int pair) {
    return LanesWhere([f, pair](int i) { return (6 * i + 2 * f) / 64 == pair; });
}
constexpr Words kFieldIndex[3] = {FieldIndex(0), FieldIndex(1), FieldIndex(2)};
constexpr K kFieldInPair[3][2] = {{FieldInPair(0, 1), FieldInPair(0, 2)},
                                  {FieldInPair(1, 1), FieldInPair(1, 2)},
                                  {FieldInPair(2, 1), FieldInPair(2, 2)}};

// The low 16 bits of each field of 32 records.
void LoadRecords(const HsvPixel* src, V field[3]) {
    const BYTE* p = reinterpret_cast<const BYTE*>(src);
    V r[6];
    for (int k = 0; k < 6; ++k)
        r[k] = _mm512_loadu_si512(p + 64 * k);
    for (int f = 0; f < 3; ++f) {
        const V idx = Load(kFieldIndex[f]);
        V x = _mm512_permutex2var_epi16(r[0], idx, r[1]);
        x = _mm512_mask_mov_epi16(x, kFieldInPair[f][0],
                                  _mm512_permutex2var_epi16(r[2], idx, r[3]));
        field[f] = _mm512_mask_mov_epi16(x, kFieldInPair[f][1],
                                         _mm512_permutex2var_epi16(r[4], idx, r[5]));
    }
}

void RgbToHsvGroup(HsvPixel* dst, const BYTE* src) {
    const Hsv x = HsvOf<kHsvAllFields>(LoadPixels(src));
    const V hue = _mm512_mask_mov_epi16(x.hue, x.grey, Const16(static_cast<short>(HUE_UNDEFINED)));
    StoreRecords(dst, hue, x.sat, x.val);
}

// Returns false, having written nothing, when a record lies outside the domain of PixelsOf
// (a saturation or value above 255, or a hue outside -360..720 that is not a grey's).
bool HsvToRgbGroup(BYTE* dst, const HsvPixel* src) {
    V f[3];
    LoadRecords(src, f);
    const V hue = f[0], sat = f[1], val = f[2];
    const K grey =
        _kor_mask32(_mm512_testn_epi16_mask(sat, sat),
                    _mm512_cmpeq_epi16_mask(hue, Const16(static_cast<short>(HUE_UNDEFINED))));
    const K hueOut = _kor_mask32(_mm512_cmplt_epi16_mask(hue, Const16(-360)),
                                 _mm512_cmpgt_epi16_mask(hue, Const16(720)));
    const K bad = _kor_mask32(_mm512_test_epi16_mask(_mm512_or_si512(sat, val), Const16(0xFF00)),
                              _kandn_mask32(grey, hueOut));
    if (bad != 0)
        return false;
    // One correction onto the circle, as the pixel rule makes it; 360 and 720 give hue 0's colour.
    V h = _mm512_mask_add_epi16(hue, _mm512_cmplt_epi16_mask(hue, _mm512_setzero_si512()), hue,
                                Const16(360));
    h = _mm512_mask_sub_epi16(h, _mm512_cmpgt_epi16_mask(hue, Const16(359)), h, Const16(360));
    h = _mm512_mask_sub_epi16(h, _mm512_cmpgt_epi16_mask(hue, Const16(719)), h, Const16(360));
    StorePixels(dst, PixelsOf(h, sat, val, grey));
    return true;
}

} // namespace hsv512

struct HsvAvx512 {
    // Flattened, as TakeFieldsGroups.
    [[gnu::flatten]] static void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count) {
        using namespace hsv512;
        int i = 0;
        for (; i + kGroup <= count; i += kGroup)
            RgbToHsvGroup(dst + i, src + 3 * i);
        reference::RgbToHsvRow(dst + i, src + 3 * i, count - i);
    }

    [[gnu::flatten]] static void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
        using namespace hsv512;
        int i = 0;
        for (; i + kGroup <= count; i += kGroup) {
            for (int k = 0; k < 6; ++k)
                __builtin_prefetch(reinterpret_cast<const BYTE*>(src + i) + 4096 + 64 * k);
            if (!HsvToRgbGroup(dst + 3 * i, src + i))
                reference::HsvToRgbRow(dst + 3 * i, src + i, kGroup);
        }
        reference::HsvToRgbRow(dst + 3 * i, src + i, count - i);
    }

    static void TakeFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields) {
        using namespace hsv512;
        using Groups = int (*)(BYTE*, const BYTE*, int);
        static constexpr Groups kByFields[8] = {
            &TakeFieldsGroups<0>, &TakeFieldsGroups<1>, &TakeFieldsGroups<2>, &TakeFieldsGroups<3>,
            &TakeFieldsGroups<4>, &TakeFieldsGroups<5>, &TakeFieldsGroups<6>, &TakeFieldsGroups<7>};
        static_assert(kHsvAllFields == 7);
        const int done = kByFields[fields & kHsvAllFields](dst, other, count);
        reference::TakeHsvFieldsRow(dst + 3 * done, other + 3 * done, count - done, fields);
    }
};

} // namespace
} // namespace zev
