// The HSV row kernels with AVX2: two 32-pixel groups a step, one in each 128-bit lane.
#include <immintrin.h>

#include "colour/hsv_simd.h"
#include "colour/hsv_simd_rows.h"

namespace {

struct Avx2 {
    using V = __m256i;
    using F = __m256;
    static constexpr int kLanes = 2;

    static V Load(const BYTE* p, std::ptrdiff_t laneStride) {
        return _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(p + laneStride),
                                   reinterpret_cast<const __m128i*>(p));
    }
    static void Store(BYTE* p, std::ptrdiff_t laneStride, V v) {
        _mm256_storeu2_m128i(reinterpret_cast<__m128i*>(p + laneStride),
                             reinterpret_cast<__m128i*>(p), v);
    }

    static V Zero() { return _mm256_setzero_si256(); }
    static V Set16(short x) { return _mm256_set1_epi16(x); }
    static V And(V a, V b) { return _mm256_and_si256(a, b); }
    static V Or(V a, V b) { return _mm256_or_si256(a, b); }
    static V Xor(V a, V b) { return _mm256_xor_si256(a, b); }
    static V AndNot(V mask, V b) { return _mm256_andnot_si256(mask, b); }

    static V UnpackLo8(V a, V b) { return _mm256_unpacklo_epi8(a, b); }
    static V UnpackHi8(V a, V b) { return _mm256_unpackhi_epi8(a, b); }
    static V UnpackLo16(V a, V b) { return _mm256_unpacklo_epi16(a, b); }
    static V UnpackHi16(V a, V b) { return _mm256_unpackhi_epi16(a, b); }
    static V PackUS16(V a, V b) { return _mm256_packus_epi16(a, b); }
    static V PackS32(V a, V b) { return _mm256_packs_epi32(a, b); }

    static V MaxU8(V a, V b) { return _mm256_max_epu8(a, b); }
    static V MinU8(V a, V b) { return _mm256_min_epu8(a, b); }
    static V CmpEq8(V a, V b) { return _mm256_cmpeq_epi8(a, b); }
    static V Add8(V a, V b) { return _mm256_add_epi8(a, b); }
    static V Sub8(V a, V b) { return _mm256_sub_epi8(a, b); }

    static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
    static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
    static V MulLo16(V a, V b) { return _mm256_mullo_epi16(a, b); }
    static V MulHiU16(V a, V b) { return _mm256_mulhi_epu16(a, b); }
    static V Max16(V a, V b) { return _mm256_max_epi16(a, b); }
    static V Min16(V a, V b) { return _mm256_min_epi16(a, b); }
    static V CmpEq16(V a, V b) { return _mm256_cmpeq_epi16(a, b); }
    static V CmpGt16(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
    template <int n> static V SrlI16(V a) { return _mm256_srli_epi16(a, n); }
    template <int n> static V SllI32(V a) { return _mm256_slli_epi32(a, n); }
    template <int n> static V SraI32(V a) { return _mm256_srai_epi32(a, n); }
    static int MoveMask8(V a) { return _mm256_movemask_epi8(a); }

    static F CastF(V a) { return _mm256_castsi256_ps(a); }
    static V CastI(F a) { return _mm256_castps_si256(a); }
    static F ToFloat(V a) { return _mm256_cvtepi32_ps(a); }
    static V Truncate(F a) { return _mm256_cvttps_epi32(a); }
    static F Div(F a, F b) { return _mm256_div_ps(a, b); }
    static F UnpackLoF(F a, F b) { return _mm256_unpacklo_ps(a, b); }
    static F UnpackHiF(F a, F b) { return _mm256_unpackhi_ps(a, b); }
    template <int a, int b, int c, int d> static F ShuffleF(F x, F y) {
        return _mm256_shuffle_ps(x, y, _MM_SHUFFLE(a, b, c, d));
    }
};

using Kernels = HsvSimd<Avx2>;

} // namespace

namespace zev::hsv_avx2 {

void RgbToHsvRow(HsvPixel* dst, const BYTE* src, int count) {
    Kernels::RgbToHsvRow(dst, src, count);
}

void HsvToRgbRow(BYTE* dst, const HsvPixel* src, int count) {
    Kernels::HsvToRgbRow(dst, src, count);
}

} // namespace zev::hsv_avx2
