// The rules of a broadcast-legal conversion (legality test, reduction pass, one-entry cache),
// written once over the pair of pow and hypot they use (broadcast_math.h): the reference
// conversions take the system's, the fast path our own. Only the colour files include this.
#pragma once

#include <cstdint>

#include "colour/broadcast_legal.h"

namespace zev::broadcast {

constexpr double kByteToUnit = 0.00392156862745098; // the double nearest 1/255
constexpr double kFixedToUnit = 0.0001220703125;    // 1/8192

struct Signal {
    int32_t y, c1, c2;
};

inline Signal SignalOf(const BroadcastStandard& s, BYTE r, BYTE g, BYTE b) {
    return {s.lumaR[r] + s.lumaG[g] + s.lumaB[b], s.chroma1R[r] + s.chroma1G[g] + s.chroma1B[b],
            s.chroma2R[r] + s.chroma2G[g] + s.chroma2B[b]};
}

// Y never exceeds 8191, so totalLimitFixed - Y is positive and its square fits.
inline bool IsLegal(const BroadcastStandard& s, const Signal& sig) {
    const int32_t chromaSq = sig.c1 * sig.c1 + sig.c2 * sig.c2;
    const int32_t headroom = s.totalLimitFixed - sig.y;
    return chromaSq <= s.chromaLimitSq && chromaSq <= headroom * headroom;
}

inline void Channels(COLORREF colour, BYTE& r, BYTE& g, BYTE& b) {
    r = static_cast<BYTE>(colour);
    g = static_cast<BYTE>(colour >> 8);
    b = static_cast<BYTE>(colour >> 16);
}

inline uint32_t Packed(BYTE r, BYTE g, BYTE b) {
    return r | (static_cast<uint32_t>(g) << 8) | (static_cast<uint32_t>(b) << 16);
}

inline BYTE ScaledChannel(double f, BYTE x) {
    // f may exceed 1 by a few millionths (the integer test uses rounded limits), never
    // enough to raise a channel.
    return static_cast<BYTE>(static_cast<int32_t>(f * (x * kByteToUnit) * 255.0 + 0.5));
}

// The reduction of one pass: the colour (r, g, b) with signal sig, scaled down to the
// standard's limits.
template <class Math>
inline void ReducedChannels(const Math& math, const BroadcastStandard& s, double decodeExponent,
                            const Signal& sig, const BYTE in[3], BYTE out[3]) {
    // A colour without chroma is always legal, so the amplitude is not 0 here.
    const double amplitude = Math::Hypot(sig.c1 * kFixedToUnit, sig.c2 * kFixedToUnit);
    const double toChromaLimit = s.chromaLimit / amplitude;
    const double toTotalLimit = s.totalLimit / (sig.y * kFixedToUnit + amplitude);
    const double scale = toTotalLimit < toChromaLimit ? toTotalLimit : toChromaLimit;
    // The tables carry the encoding exponent, so this channel factor scales luma and chroma
    // by exactly `scale`.
    const double f = math.Pow(scale, decodeExponent);
    for (int k = 0; k < 3; ++k)
        out[k] = ScaledChannel(f, in[k]);
}

// The part of a pass that an illegal colour reaches: the cache, then the reduction.
template <class Math>
[[gnu::noinline]] int Reduce(const Math& math, const BroadcastStandard& s, OneEntryCache& cache,
                             double decodeExponent, int pass, COLORREF* colour, const Signal& sig) {
    const uint32_t rgb = *colour & kColourBits;
    if (cache.in == rgb) {
        *colour = cache.out; // byte 3 cleared
        return cache.out != rgb;
    }
    if (pass == 0)
        cache.in = rgb;
    BYTE in[3], out[3];
    Channels(rgb, in[0], in[1], in[2]);
    ReducedChannels(math, s, decodeExponent, sig, in, out);
    cache.out = Packed(out[0], out[1], out[2]);
    cache.final = false;
    if (cache.out == rgb)
        return 0;
    *colour = cache.out; // byte 3 cleared
    return 1;
}

// One pass: legal colours, the common case, return after the table look-ups.
template <class Math>
inline int Step(const Math& math, const BroadcastStandard& s, OneEntryCache& cache,
                double decodeExponent, int pass, COLORREF* colour) {
    BYTE r, g, b;
    Channels(*colour, r, g, b);
    const Signal sig = SignalOf(s, r, g, b);
    if (IsLegal(s, sig))
        return 0;
    return Reduce(math, s, cache, decodeExponent, pass, colour, sig);
}

// A whole conversion. Each pass that reports 1 lowers a channel and raises none, so the loop
// ends.
template <class Math>
int Convert(const Math& math, const BroadcastStandard& s, OneEntryCache& cache,
            double decodeExponent, COLORREF* colour) {
    if (Step(math, s, cache, decodeExponent, 0, colour) == 0)
        return 0;
    while (Step(math, s, cache, decodeExponent, 1, colour) != 0) {
    }
    return 1;
}

} // namespace zev::broadcast
