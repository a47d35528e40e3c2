// The HSV row kernels with AVX-512 (F, BW): 32 pixels a step in 16-bit lanes, the channel
// comparisons kept in mask registers, pixels and records gathered and placed by word
// permutations. The arithmetic and its exactness are those of hsv_simd.h; this file differs in
// how lanes are gathered and chosen, which the 128-bit-lane kernel there cannot do as cheaply.
//
// Taking fields, a record never leaves the registers, so a grey pixel needs no HUE_UNDEFINED:
// it is carried as a mask, and the spread of every pixel whose hue or saturation comes from a
// grey is 0, which is what the pixel rules make of such a record.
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

V Load(const Words& w) {
    return _mm512_load_si512(static_cast<const void*>(w.v));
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

// The 96 bytes of a group as 48 words hold channel c of pixel i in the low or the high byte of
// word (3i + c) / 2: one two-table permutation and a shift by lane gather a channel.
constexpr Words WordOf(int c) {
    return WordsBy([c](int i) { return (3 * i + c) / 2; });
}
constexpr K OddByte(int c) {
    return LanesWhere([c](int i) { return (3 * i + c) % 2 == 1; });
}
constexpr Words kWordOf[3] = {WordOf(0), WordOf(1), WordOf(2)};
constexpr K kOddByte[3] = {OddByte(0), OddByte(1), OddByte(2)};

Channels LoadPixels(const BYTE* p) {
    const V lo = _mm512_loadu_si512(p);
    const V hi =
        _mm512_castsi256_si512(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 64)));
    Channels x;
    for (int c = 0; c < 3; ++c) {
        const V w = _mm512_permutex2var_epi16(lo, Load(kWordOf[c]), hi);
        x.c[c] = _mm512_and_si512(_mm512_mask_srli_epi16(w, kOddByte[c], w, 8), Const16(0xFF));
    }
    return x;
}

// The reverse: output word k holds bytes 2k and 2k + 1, which are channels 0 and 1 of pixel
// 2k / 3 (k mod 3 = 0), channel 2 of one pixel and channel 0 of the next (1), or channels 1
// and 2 of one pixel (2). Those pairs are built in place first, then permuted.
constexpr Words PairsLow(int r) {
    return WordsBy([r](int j) {
        const int k = 32 * r + j;
        return k % 3 == 0 ? 2 * k / 3 : k % 3 == 1 ? 32 + (2 * k - 2) / 3 : 0;
    });
}
constexpr Words PairsHigh(int r) {
    return WordsBy([r](int j) { return ((64 * r + 2 * j - 1) / 3) & 31; });
}
constexpr K ThirdPair(int r) {
    return LanesWhere([r](int j) { return (32 * r + j) % 3 == 2; });
}
constexpr Words NextLane() {
    return WordsBy([](int i) { return (i + 1) & 31; });
}
constexpr Words kPairsLow[2] = {PairsLow(0), PairsLow(1)};
constexpr Words kPairsHigh[2] = {PairsHigh(0), PairsHigh(1)};
constexpr K kThirdPair[2] = {ThirdPair(0), ThirdPair(1)};
constexpr Words kNextLane = NextLane();

void StorePixels(BYTE* p, const Channels& x) {
    const V q01 = _mm512_or_si512(x.c[0], _mm512_slli_epi16(x.c[1], 8));
    const V q12 = _mm512_or_si512(x.c[1], _mm512_slli_epi16(x.c[2], 8));
    const V q20 = _mm512_or_si512(
        x.c[2], _mm512_slli_epi16(_mm512_permutexvar_epi16(Load(kNextLane), x.c[0]), 8));
    V w[2];
    for (int r = 0; r < 2; ++r)
        w[r] =
            _mm512_mask_permutexvar_epi16(_mm512_permutex2var_epi16(q01, Load(kPairsLow[r]), q20),
                                          kThirdPair[r], Load(kPairsHigh[r]), q12);
    _mm512_storeu_si512(p, w[0]);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 64), _mm512_castsi512_si256(w[1]));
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

// The fields of 32 pixels' records that Fields names, in 16-bit lanes; grey marks the pixels
// whose channels are all equal (computed with the hue or the saturation).
struct Hsv {
    V hue, sat, val;
    K grey;
};

template <unsigned Fields> Hsv HsvOf(const Channels& x) {
    const V c0 = x.c[0], c1 = x.c[1], c2 = x.c[2];
    const V max02 = _mm512_max_epu16(c0, c2), min02 = _mm512_min_epu16(c0, c2);
    const V max = _mm512_max_epu16(max02, c1);
    Hsv out{};
    out.val = max;
    if constexpr ((Fields & (kHsvHue | kHsvSaturation)) != 0) {
        const V one = Const16(1);
        const V min = _mm512_min_epu16(min02, c1);
        const V d = _mm512_sub_epi16(max, min);
        out.grey = _mm512_testn_epi16_mask(d, d);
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

// The pixels of records with hue in 0..359 and saturation and value in 0..255, where grey
// pixels have all three channels at their value (see hsv_simd.h's ChannelsOf).
Channels PixelsOf(V hue, V sat, V val, K grey) {
    const V sector = _mm512_mulhi_epu16(hue, Const16(1093));
    const V f = _mm512_sub_epi16(hue, _mm512_mullo_epi16(sector, Const16(60)));
    const V p = _mm512_maskz_srli_epi16(
        static_cast<K>(~grey),
        _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(sat, val), Const16(127)),
                           Const16(0x8081)),
        7);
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

template <unsigned Fields> void TakeFieldsGroup(BYTE* dst, const BYTE* other) {
    constexpr unsigned kMine = kHsvAllFields & ~Fields;
    const Hsv mine = HsvOf<kMine>(LoadPixels(dst));
    const Hsv theirs = HsvOf<Fields>(LoadPixels(other));
    const Hsv& hueFrom = (Fields & kHsvHue) != 0 ? theirs : mine;
    const Hsv& satFrom = (Fields & kHsvSaturation) != 0 ? theirs : mine;
    const Hsv& valFrom = (Fields & kHsvValue) != 0 ? theirs : mine;
    StorePixels(dst, PixelsOf(hueFrom.hue, satFrom.sat, valFrom.val,
                              _kor_mask32(hueFrom.grey, satFrom.grey)));
}

// Flattened: a call per group would pass the vectors through memory.
template <unsigned Fields>
[[gnu::flatten]] int TakeFieldsGroups(BYTE* dst, const BYTE* other, int count) {
    int i = 0;
    for (; i + kGroup <= count; i += kGroup)
        TakeFieldsGroup<Fields>(dst + 3 * i, other + 3 * i);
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
