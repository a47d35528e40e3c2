// The HSV row kernels with SSE2: one 32-pixel group a step.
#include <emmintrin.h>

#include "colour/hsv_simd.h"
#include "colour/hsv_simd_rows.h"

namespace {

struct Sse2 {
    using V = __m128i;
    using F = __m128;
    static constexpr int kLanes = 1;

    static V Load(const BYTE* p, std::ptrdiff_t) {
        return _mm_loadu_si128(reinterpret_cast<const V*>(p));
    }
    static void Store(BYTE* p, std::ptrdiff_t, V v) {
        _mm_storeu_si128(reinterpret_cast<V*>(p), v);
    }

    static V Zero() { return _mm_setzero_si128(); }
    static V Set16(short x) { return _mm_set1_epi16(x); }
    static V And(V a, V b) { return _mm_and_si128(a, b); }
    static V Or(V a, V b) { return _mm_or_si128(a, b); }
    static V Xor(V a, V b) { return _mm_xor_si128(a, b); }
    static V AndNot(V mask, V b) { return _mm_andnot_si128(mask, b); }

    static V UnpackLo8(V a, V b) { return _mm_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm_unpackhi_epi8(a, b); }
    static V UnpackLo16(V a, V b) { return _mm_unpacklo_epi16(a, b); }
    static V UnpackHi16(V a, V b) { return _mm_unpackhi_epi16(a, b); }
    static V PackUS16(V a, V b) { return _mm_packus_epi16(a, b); }
    static V PackS32(V a, V b) { return _mm_packs_epi32(a, b); }

    static V MaxU8(V a, V b) { return _mm_max_epu8(a, b); }
    static V MinU8(V a, V b) { return _mm_min_epu8(a, b); }
    static V CmpEq8(V a, V b) { return _mm_cmpeq_epi8(a, b); }
    static V Add8(V a, V b) { return _mm_add_epi8(a, b); }
    static V Sub8(V a, V b) { return _mm_sub_epi8(a, b); }

    static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
    static V MulLo16(V a, V b) { return _mm_mullo_epi16(a, b); }
    static V MulHiU16(V a, V b) { return _mm_mulhi_epu16(a, b); }
    static V Max16(V a, V b) { return _mm_max_epi16(a, b); }
    static V Min16(V a, V b) { return _mm_min_epi16(a, b); }
    static V CmpEq16(V a, V b) { return _mm_cmpeq_epi16(a, b); }
    static V CmpGt16(V a, V b) { return _mm_cmpgt_epi16(a, b); }
    template <int n> static V SrlI16(V a) { return _mm_srli_epi16(a, n); }
    template <int n> static V SllI32(V a) { return _mm_slli_epi32(a, n); }
    template <int n> static V SraI32(V a) { return _mm_srai_epi32(a, n); }
    static int MoveMask8(V a) { return _mm_movemask_epi8(a); }

    static F CastF(V a) { return _mm_castsi128_ps(a); }
    static V CastI(F a) { return _mm_castps_si128(a); }
    static F ToFloat(V a) { return _mm_cvtepi32_ps(a); }
    static V Truncate(F a) { return _mm_cvttps_epi32(a); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    static F UnpackLoF(F a, F b) { return _mm_unpacklo_ps(a, b); }
    static F UnpackHiF(F a, F b) { return _mm_unpackhi_ps(a, b); }
    template <int a, int b, int c, int d> static F ShuffleF(F x, F y) {
        return _mm_shuffle_ps(x, y, _MM_SHUFFLE(a, b, c, d));
    }
};

using Kernels = HsvSimd<Sse2>;

} // namespace

namespace zev::hsv_sse2 {

void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count) {
    Kernels::RgbToHsvRow(dst, src, count);
}

void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
    Kernels::HsvToRgbRow(dst, src, count);
}

} // namespace zev::hsv_sse2
