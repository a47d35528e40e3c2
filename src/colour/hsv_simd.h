// The vectorised HSV kernels, written once over an instruction-set adaptor O
// (simd_dispatch/sse2_adaptor.h, avx2_adaptor.h) and compiled once per set through
// hsv_rows.cpp. Every operation works within 128-bit lanes; with 256-bit
// registers each lane carries its own group of 32 pixels.
//
// O supplies V (integer vector) and F (float vector), kLanes (128-bit lanes per register),
// Load/Store of one 16-byte piece per lane (lanes laneStride bytes apart), and thin
// wrappers of the operations used below.
#pragma once

#include <cstddef>

#include "colour/hsv.h"
#include "colour/hsv_reference.h"

namespace zev {
namespace {

// Byte shuffles that interleave three planes of 16 bytes (one channel of 16 pixels each)
// into 48 bytes of 3-byte pixels: piece j of the 48 takes from plane c the bytes of control
// b[j][c], repeated for each 128-bit lane.
struct alignas(32) InterleaveControls {
    BYTE b[3][3][32];
};

constexpr InterleaveControls MakeInterleave() {
    InterleaveControls t{};
    for (int j = 0; j < 3; ++j)
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 32; ++i) {
                const int k = 16 * j + i % 16;
                t.b[j][c][i] = static_cast<BYTE>(k % 3 == c ? k / 3 : 0x80);
            }
    return t;
}

inline constexpr InterleaveControls kInterleave = MakeInterleave();

// Byte shuffles that spread eight 16-bit hues and eight saturation-value byte pairs over the
// 96 bytes of their records: piece j of the 96 ORs the bytes of hue[j] from the hues and of
// satVal[j] from the pairs, repeated for each 128-bit lane.
struct alignas(32) RecordControls {
    BYTE hue[6][32], satVal[6][32];
};

constexpr RecordControls MakeRecordPieces() {
    RecordControls t{};
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 32; ++i) {
            const int k = 16 * j + i % 16;
            const int record = k / 12, field = k % 12 / 4, byte = k % 4;
            t.hue[j][i] = static_cast<BYTE>(field == 0 && byte < 2 ? 2 * record + byte : 0x80);
            t.satVal[j][i] =
                static_cast<BYTE>(field != 0 && byte == 0 ? 2 * record + field - 1 : 0x80);
        }
    return t;
}

inline constexpr RecordControls kRecordPieces = MakeRecordPieces();

template <class O> struct HsvSimd {
    using V = typename O::V;
    using F = typename O::F;

    static constexpr int kGroup = 32;                 // pixels a lane handles per step
    static constexpr int kBlock = kGroup * O::kLanes; // pixels a step
    static constexpr std::ptrdiff_t kRgbLaneStride = 3 * kGroup;
    static constexpr std::ptrdiff_t kHsvLaneStride = sizeof(zev::HsvPixel) * kGroup;

    static V Not(V x) { return O::Xor(x, O::Const16(-1)); }

    // One round of byte interleaving between registers m and m + 3. Five rounds turn 32
    // packed pixels into planes (channel 0 in r[0..1], channel 1 in r[2..3], channel 2 in
    // r[4..5], pixels in order); PackRound undoes one round.
    static void UnpackRound(V r[6]) {
        const V t0 = O::UnpackLo8(r[0], r[3]), t1 = O::UnpackHi8(r[0], r[3]);
        const V t2 = O::UnpackLo8(r[1], r[4]), t3 = O::UnpackHi8(r[1], r[4]);
        const V t4 = O::UnpackLo8(r[2], r[5]), t5 = O::UnpackHi8(r[2], r[5]);
        r[0] = t0, r[1] = t1, r[2] = t2, r[3] = t3, r[4] = t4, r[5] = t5;
    }

    static void PackRound(V r[6]) {
        const V lowBytes = O::Const16(0x00FF);
        V t[6];
        for (int m = 0; m < 3; ++m) {
            const V lo = r[2 * m], hi = r[2 * m + 1];
            t[m] = O::PackUS16(O::And(lo, lowBytes), O::And(hi, lowBytes));
            t[m + 3] = O::PackUS16(O::template SrlI16<8>(lo), O::template SrlI16<8>(hi));
        }
        for (int m = 0; m < 6; ++m)
            r[m] = t[m];
    }

    // Exact truncating quotients n / d for 16-bit n and 1 <= d <= 255. Both are exact in
    // single precision and q * d < 2^17 for the quotient q, so a non-integer quotient lies at
    // least 1/d, far more than its rounding error, from both neighbouring integers:
    // truncating the rounded quotient (in any rounding mode) gives the integer quotient.
    static V DivideU16(V n, V d) {
        const V zero = O::Zero();
        const F nLo = O::ToFloat(O::UnpackLo16(n, zero)), nHi = O::ToFloat(O::UnpackHi16(n, zero));
        const F dLo = O::ToFloat(O::UnpackLo16(d, zero)), dHi = O::ToFloat(O::UnpackHi16(d, zero));
        return O::PackS32(O::Truncate(O::Div(nLo, dLo)), O::Truncate(O::Div(nHi, dHi)));
    }

    // ---- pixels to records ----

    // Stores eight records a lane from 16-bit hue, saturation and value. With a byte shuffle,
    // saturation and value (bytes both) share one vector, and each 16 bytes of records are
    // drawn from it and the hues; without one, the fields are widened and shuffled as floats.
    static void StoreRecords(zev::HsvPixel* dst, V hue16, V sat16, V val16) {
        BYTE* out = reinterpret_cast<BYTE*>(dst);
        if constexpr (requires(V a) { O::Shuffle8(a, a); }) {
            const V satVal = O::Or(sat16, O::template SllI16<8>(val16));
            const auto piece = [&](int j) {
                return O::Or(O::Shuffle8(hue16, O::Load(kRecordPieces.hue[j])),
                             O::Shuffle8(satVal, O::Load(kRecordPieces.satVal[j])));
            };
            for (int j = 0; j < 6; j += 2)
                O::StorePair(out + 16 * j, kHsvLaneStride, piece(j), piece(j + 1));
            return;
        }
        const V zero = O::Zero();
        for (int half = 0; half < 2; ++half) {
            const F h = O::CastF(half ? O::UnpackHi16(hue16, zero) : O::UnpackLo16(hue16, zero));
            const F s = O::CastF(half ? O::UnpackHi16(sat16, zero) : O::UnpackLo16(sat16, zero));
            const F v = O::CastF(half ? O::UnpackHi16(val16, zero) : O::UnpackLo16(val16, zero));
            const F hsLo = O::UnpackLoF(h, s); // h0 s0 h1 s1
            const F hsHi = O::UnpackHiF(h, s); // h2 s2 h3 s3
            const F v0h1 = O::template ShuffleF<0, 2, 0, 0>(v, hsLo);
            const F s1v1 = O::template ShuffleF<0, 1, 0, 3>(hsLo, v);
            const F v2h3 = O::template ShuffleF<0, 2, 0, 2>(v, hsHi);
            const F s3v3 = O::template ShuffleF<0, 3, 0, 3>(hsHi, v);
            BYTE* p = out + 48 * half;
            O::Store(p, kHsvLaneStride, O::CastI(O::template ShuffleF<2, 0, 1, 0>(hsLo, v0h1)));
            O::Store(p + 16, kHsvLaneStride,
                     O::CastI(O::template ShuffleF<1, 0, 2, 0>(s1v1, hsHi)));
            O::Store(p + 32, kHsvLaneStride,
                     O::CastI(O::template ShuffleF<2, 0, 2, 0>(v2h3, s3v3)));
        }
    }

    // Hue, saturation and value of eight pixels a lane in 16-bit lanes: the low 16 bits of
    // their records.
    struct Hsv16 {
        V hue, sat, val;
    };

    // Asks for the spread (largest minus smallest channel) in the saturation's place. The
    // spread a pixel's own saturation and value give back (s v / 255, rounded) is exactly that
    // difference for every largest channel and spread, so where saturation and value come from
    // one pixel, its spread spares the saturation's division.
    static constexpr unsigned kSpread = 8;

    // What a side of TakeFieldsBlock needs of its pixels: the fields taken from it, the spread
    // in place of the saturation where the value comes from the same side.
    static constexpr unsigned NeedsOf(unsigned fields) {
        return (fields & zev::kHsvSaturation) != 0 && (fields & zev::kHsvValue) != 0
                   ? (fields & ~zev::kHsvSaturation) | kSpread
                   : fields;
    }

    // Eight pixels a lane from their maximum, spread and hue-formula operand in 16-bit lanes
    // and the channel comparisons as 16-bit masks. Only the fields named are computed (the
    // others are 0), so that a caller that needs fewer spends no division on the rest.
    template <unsigned Fields = zev::kHsvAllFields>
    static Hsv16 HsvOf8(V max, V d, V x, V lt02, V c1BelowMin, V c1AboveMax) {
        const V one = O::Const16(1);
        const V grey = O::CmpEq16(d, O::Zero());
        Hsv16 out{O::Zero(), O::Zero(), O::Zero()};

        // r(x) = (60x + d/2) / d and saturation = (255d + max/2) / max; greys divide by 1 and
        // are overwritten below.
        if constexpr ((Fields & zev::kHsvHue) != 0) {
            const V hueNum = O::Add16(O::MulLo16(x, O::Const16(60)), O::template SrlI16<1>(d));
            const V r = DivideU16(hueNum, O::Max16(d, one));
            // The sextant's base hue: 0, 60 or 300 when channel 0 >= channel 2, else 180, 120
            // or 240; which of them by where channel 1 lies.
            const V base = O::Add16(
                O::And(lt02, O::Const16(180)),
                O::Add16(
                    O::And(c1BelowMin, O::Sub16(O::Const16(300), O::And(lt02, O::Const16(240)))),
                    O::And(c1AboveMax, O::Sub16(O::Const16(60), O::And(lt02, O::Const16(120))))));
            // Rounding can lift the last sextant to 360.
            const V hue = O::Min16(O::Add16(base, r), O::Const16(359));
            out.hue = O::Select(grey, O::Const16(static_cast<short>(zev::HUE_UNDEFINED)), hue);
        }
        if constexpr ((Fields & zev::kHsvSaturation) != 0) {
            const V satNum = O::Add16(O::MulLo16(d, O::Const16(255)), O::template SrlI16<1>(max));
            out.sat = O::AndNot(grey, DivideU16(satNum, O::Max16(max, one)));
        }
        if constexpr ((Fields & kSpread) != 0)
            out.sat = d;
        if constexpr ((Fields & zev::kHsvValue) != 0)
            out.val = max;
        return out;
    }

    // The records of a block's 32 pixels a lane, as four groups of eight in pixel order (the
    // fields named).
    template <unsigned Fields = zev::kHsvAllFields>
    static void HsvOfBlock(const BYTE* src, Hsv16 g[4]) {
        V r[6];
        for (int k = 0; k < 6; ++k)
            r[k] = O::Load(src + 16 * k, kRgbLaneStride);
        for (int round = 0; round < 5; ++round)
            UnpackRound(r);

        const V zero = O::Zero();
        // Unrolled, so that the planes are not stored and reloaded between the halves.
#pragma GCC unroll 2
        for (int half = 0; half < 2; ++half) {
            const V c0 = r[half], c1 = r[2 + half], c2 = r[4 + half];
            const V max02 = O::MaxU8(c0, c2), min02 = O::MinU8(c0, c2);
            // Unsigned byte comparisons through max and min.
            const V lt02 = Not(O::CmpEq8(max02, c0));
            const V below = Not(O::CmpEq8(O::MaxU8(c1, min02), c1));
            const V above = Not(O::CmpEq8(O::MinU8(c1, max02), c1));
            const V max = O::MaxU8(max02, c1), min = O::MinU8(min02, c1);
            // The sum wraps modulo 256 and comes back to the middle channel.
            const V mid = O::Sub8(O::Sub8(O::Add8(O::Add8(c0, c1), c2), max), min);
            const V d = O::Sub8(max, min);
            const V y = O::Sub8(mid, min);
            // Three sextants take max - mid = d - y, the others mid - min.
            const V complement = O::Xor(lt02, O::Or(below, above));
            const V x = O::Xor(y, O::And(complement, O::Xor(y, O::Sub8(d, y))));

            g[2 * half] = HsvOf8<Fields>(O::UnpackLo8(max, zero), O::UnpackLo8(d, zero),
                                         O::UnpackLo8(x, zero), O::UnpackLo8(lt02, lt02),
                                         O::UnpackLo8(below, below), O::UnpackLo8(above, above));
            g[2 * half + 1] = HsvOf8<Fields>(
                O::UnpackHi8(max, zero), O::UnpackHi8(d, zero), O::UnpackHi8(x, zero),
                O::UnpackHi8(lt02, lt02), O::UnpackHi8(below, below), O::UnpackHi8(above, above));
        }
    }

    // Inlined into the row loops, so that their constants are made once a row, not once a block.
    [[gnu::always_inline]] static void RgbToHsvBlock(zev::HsvPixel* dst, const BYTE* src) {
        Hsv16 g[4];
        HsvOfBlock(src, g);
        for (int k = 0; k < 4; ++k)
            StoreRecords(dst + 8 * k, g[k].hue, g[k].sat, g[k].val);
    }

    // ---- records to pixels ----

    // The low 16 bits of 32-bit lanes, sign-extended so that a signed pack keeps them.
    static V Low16(F x) {
        return O::template SraI32<16>(O::template SllI32<16>(O::CastI(x)));
    }

    // Hue, saturation and value of eight records a lane, as the low 16 bits of each field.
    static void LoadRecords(const zev::HsvPixel* src, V& hue, V& sat, V& val) {
        const BYTE* p = reinterpret_cast<const BYTE*>(src);
        F h[2], s[2], v[2];
        for (int half = 0; half < 2; ++half) {
            const F r0 = O::CastF(O::Load(p + 48 * half, kHsvLaneStride));      // h0 s0 v0 h1
            const F r1 = O::CastF(O::Load(p + 48 * half + 16, kHsvLaneStride)); // s1 v1 h2 s2
            const F r2 = O::CastF(O::Load(p + 48 * half + 32, kHsvLaneStride)); // v2 h3 s3 v3
            h[half] =
                O::template ShuffleF<2, 0, 3, 0>(r0, O::template ShuffleF<0, 1, 0, 2>(r1, r2));
            s[half] = O::template ShuffleF<2, 0, 2, 0>(O::template ShuffleF<0, 0, 1, 1>(r0, r1),
                                                       O::template ShuffleF<2, 2, 3, 3>(r1, r2));
            v[half] =
                O::template ShuffleF<3, 0, 2, 0>(O::template ShuffleF<1, 1, 2, 2>(r0, r1), r2);
        }
        hue = O::PackS32(Low16(h[0]), Low16(h[1]));
        sat = O::PackS32(Low16(s[0]), Low16(s[1]));
        val = O::PackS32(Low16(v[0]), Low16(v[1]));
    }

    static V GreyOf(V hue, V sat) {
        return O::Or(O::CmpEq16(sat, O::Zero()),
                     O::CmpEq16(hue, O::Const16(static_cast<short>(zev::HUE_UNDEFINED))));
    }

    // The three 16-bit channel vectors of eight records a lane. Fold brings hues from -360 to
    // 720 onto the circle; without it the hue must lie in 0..359 (or be a grey's). Spread says
    // that x.sat holds the spread (HsvOf8's kSpread) rather than the saturation.
    template <bool Fold, bool Spread = false>
    static void ChannelsOf(const Hsv16& x, V grey, V out[3]) {
        const V zero = O::Zero();
        const V c360 = O::Const16(360);

        // Fold onto 0..359. The reference keeps 360 (from 360 and 720) as sector 6, which
        // gives the same colour as hue 0: f is 0 and the channel order that of sector 0.
        V h = x.hue;
        if constexpr (Fold) {
            h = O::Add16(h, O::And(O::CmpGt16(zero, x.hue), c360));
            h = O::Sub16(h, O::And(O::CmpGt16(x.hue, O::Const16(359)), c360));
            h = O::Sub16(h, O::And(O::CmpGt16(x.hue, O::Const16(719)), c360));
        }

        // h / 60 = (h * 1093) >> 16 for h < 360; x / 255 = (x * 0x8081) >> 23 for 16-bit x;
        // x / 60 = (x * 34953) >> 21 for x <= 59 * 255 + 30. A grey's hue (32767) makes a
        // sector of no meaning, and its spread is 0.
        const V sector = O::MulHiU16(h, O::Const16(1093));
        const V f = O::Sub16(h, O::MulLo16(sector, O::Const16(60)));
        V p = x.sat;
        if constexpr (!Spread)
            p = O::template SrlI16<7>(
                O::MulHiU16(O::Add16(O::MulLo16(x.sat, x.val), O::Const16(127)),
                            O::Const16(static_cast<short>(0x8081))));
        // A grey has no spread: every channel becomes m, the value.
        p = O::AndNot(grey, p);
        const V m = O::Sub16(x.val, p);
        const V q = O::template SrlI16<5>(O::MulHiU16(O::Add16(O::MulLo16(f, p), O::Const16(30)),
                                                      O::Const16(static_cast<short>(34953))));

        // The middle channel lies q above m on a rising edge (even sector), p - q on a
        // falling one.
        const V one = O::Const16(1);
        const V odd = O::CmpEq16(O::And(sector, one), one);
        const V midAbove = O::Add16(q, O::And(odd, O::Sub16(O::Sub16(p, q), q)));

        V e[6];
        for (int k = 0; k < 6; ++k)
            e[k] = O::CmpEq16(sector, O::Const16(static_cast<short>(k)));
        // The sectors in which each channel is the largest, and those where it is the middle.
        constexpr int largest[3][2] = {{0, 5}, {1, 2}, {3, 4}};
        constexpr int middle[3][2] = {{1, 4}, {0, 3}, {2, 5}};
        for (int c = 0; c < 3; ++c) {
            const V isMax = O::Or(e[largest[c][0]], e[largest[c][1]]);
            const V isMid = O::Or(e[middle[c][0]], e[middle[c][1]]);
            out[c] = O::Add16(m, O::Add16(O::And(isMax, p), O::And(isMid, midAbove)));
        }
    }

    // Eight records a lane to three 16-bit channel vectors. Returns the lanes outside the
    // domain this path handles.
    static V HsvToRgb8(const zev::HsvPixel* src, V out[3]) {
        Hsv16 x;
        LoadRecords(src, x.hue, x.sat, x.val);
        const V zero = O::Zero();
        const V highByte = O::Const16(static_cast<short>(0xFF00));
        const V grey = GreyOf(x.hue, x.sat);
        const V hueOut =
            O::Or(O::CmpGt16(O::Const16(-360), x.hue), O::CmpGt16(x.hue, O::Const16(720)));
        const V bad = O::Or(O::Or(Not(O::CmpEq16(O::And(x.sat, highByte), zero)),
                                  Not(O::CmpEq16(O::And(x.val, highByte), zero))),
                            O::AndNot(grey, hueOut));
        ChannelsOf<true>(x, grey, out);
        return bad;
    }

    // Packs the channels of a block's four groups of eight pixels a lane and stores them. With
    // a byte shuffle, each 16 bytes of packed pixels are drawn from the three planes of their
    // 16 pixels at once; without one, five rounds of packing interleave them.
    static void StorePixels(BYTE* dst, const V ch[4][3]) {
        if constexpr (requires(V a) { O::Shuffle8(a, a); }) {
            for (int half = 0; half < 2; ++half) {
                V plane[3];
                for (int c = 0; c < 3; ++c)
                    plane[c] = O::PackUS16(ch[2 * half][c], ch[2 * half + 1][c]);
                for (int j = 0; j < 3; ++j) {
                    const auto& control = kInterleave.b[j];
                    const V piece = O::Or(O::Or(O::Shuffle8(plane[0], O::Load(control[0])),
                                                O::Shuffle8(plane[1], O::Load(control[1]))),
                                          O::Shuffle8(plane[2], O::Load(control[2])));
                    O::Store(dst + 48 * half + 16 * j, kRgbLaneStride, piece);
                }
            }
        } else {
            V r[6];
            for (int half = 0; half < 2; ++half)
                for (int c = 0; c < 3; ++c)
                    r[2 * c + half] = O::PackUS16(ch[2 * half][c], ch[2 * half + 1][c]);
            for (int round = 0; round < 5; ++round)
                PackRound(r);
            for (int k = 0; k < 6; ++k)
                O::Store(dst + 16 * k, kRgbLaneStride, r[k]);
        }
    }

    // Returns false, having written nothing, when the block needs the reference rules. Inlined
    // as RgbToHsvBlock.
    [[gnu::always_inline]] static bool HsvToRgbBlock(BYTE* dst, const zev::HsvPixel* src) {
        V ch[4][3];
        V bad = O::Zero();
#pragma GCC unroll 4
        for (int k = 0; k < 4; ++k)
            bad = O::Or(bad, HsvToRgb8(src + 8 * k, ch[k]));
        if (O::MoveMask8(bad) != 0)
            return false;
        StorePixels(dst, ch);
        return true;
    }

    // ---- fields of one row's records taken into another's ----

    // dst's pixels become their records with the fields named taken from other's records,
    // converted back. Every record comes from a pixel, so it lies in the domain.
    template <unsigned Fields> static void TakeFieldsBlock(BYTE* dst, const BYTE* other) {
        Hsv16 mine[4], theirs[4];
        HsvOfBlock<NeedsOf(zev::kHsvAllFields & ~Fields)>(dst, mine);
        HsvOfBlock<NeedsOf(Fields)>(other, theirs);
        V ch[4][3];
        for (int k = 0; k < 4; ++k) {
            Hsv16 x = mine[k];
            if constexpr ((Fields & zev::kHsvHue) != 0)
                x.hue = theirs[k].hue;
            if constexpr ((Fields & zev::kHsvSaturation) != 0)
                x.sat = theirs[k].sat;
            if constexpr ((Fields & zev::kHsvValue) != 0)
                x.val = theirs[k].val;
            // A spread of 0 marks a grey as a saturation of 0 does.
            constexpr bool kSpreadGiven =
                ((Fields & zev::kHsvSaturation) != 0) == ((Fields & zev::kHsvValue) != 0);
            ChannelsOf<false, kSpreadGiven>(x, GreyOf(x.hue, x.sat), ch[k]);
        }
        StorePixels(dst, ch);
    }

    template <unsigned Fields>
    static int TakeFieldsBlocks(BYTE* dst, const BYTE* other, int count) {
        int i = 0;
        for (; i + kBlock <= count; i += kBlock)
            TakeFieldsBlock<Fields>(dst + 3 * i, other + 3 * i);
        return i;
    }

    static void TakeFieldsRow(BYTE* dst, const BYTE* other, int count, unsigned fields) {
        using Blocks = int (*)(BYTE*, const BYTE*, int);
        static constexpr Blocks kByFields[8] = {
            &TakeFieldsBlocks<0>, &TakeFieldsBlocks<1>, &TakeFieldsBlocks<2>, &TakeFieldsBlocks<3>,
            &TakeFieldsBlocks<4>, &TakeFieldsBlocks<5>, &TakeFieldsBlocks<6>, &TakeFieldsBlocks<7>};
        static_assert(zev::kHsvAllFields == 7);
        const int done = kByFields[fields & zev::kHsvAllFields](dst, other, count);
        zev::reference::TakeHsvFieldsRow(dst + 3 * done, other + 3 * done, count - done, fields);
    }

    static void RgbToHsvRow(zev::HsvPixel* dst, const BYTE* src, int count) {
        int i = 0;
        for (; i + kBlock <= count; i += kBlock)
            RgbToHsvBlock(dst + i, src + 3 * i);
        zev::reference::RgbToHsvRow(dst + i, src + 3 * i, count - i);
    }

    static void HsvToRgbRow(BYTE* dst, const zev::HsvPixel* src, int count) {
        int i = 0;
        for (; i + kBlock <= count; i += kBlock)
            if (!HsvToRgbBlock(dst + 3 * i, src + i))
                zev::reference::HsvToRgbRow(dst + 3 * i, src + i, kBlock);
        zev::reference::HsvToRgbRow(dst + 3 * i, src + i, count - i);
    }
};

} // namespace
} // namespace zev
