#include "colour/broadcast_legal.h"

#include <cmath>

namespace zev {

namespace {

// Normalising and the fixed-point scale are multiplications by these exact doubles, never
// divisions: results must match bit for bit wherever the library runs.
constexpr double kByteToUnit = 0.00392156862745098; // the double nearest 1/255
constexpr double kFixedToUnit = 0.0001220703125;    // 1/8192
constexpr double kFixedOne = 8192.0;

struct Constants {
    double luma[3]; // red, green, blue
    double chroma1[3];
    double chroma2[3];
    double tableExponent;  // applied to normalised bytes when the tables are built
    double decodeExponent; // turns a luma/chroma scale factor into a channel factor
    double chromaLimit;
    double totalLimit;
};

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

BroadcastStandard s_ntsc;
BroadcastStandard s_pal;

// Truncation toward zero, negative products included.
int32_t Entry(double coefficient, double v) {
    return static_cast<int32_t>(coefficient * v + 0.5);
}

void BuildTables(BroadcastStandard& s, const Constants& k) {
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
    s.totalLimitFixed = static_cast<int32_t>(std::lround(k.totalLimit * kFixedOne));
    const int32_t chromaFixed = static_cast<int32_t>(std::lround(k.chromaLimit * kFixedOne));
    s.chromaLimitSq = chromaFixed * chromaFixed;
}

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

inline void WriteColour(COLORREF* colour, uint32_t r, uint32_t g, uint32_t b) {
    *colour = static_cast<COLORREF>(r | (g << 8) | (b << 16)); // byte 3 cleared
}

inline BYTE ScaledChannel(double f, BYTE x) {
    // f may exceed 1 by a few millionths (the integer test uses rounded limits), never
    // enough to raise a channel.
    return static_cast<BYTE>(static_cast<int32_t>(f * (x * kByteToUnit) * 255.0 + 0.5));
}

inline void Channels(COLORREF colour, BYTE& r, BYTE& g, BYTE& b) {
    r = static_cast<BYTE>(colour);
    g = static_cast<BYTE>(colour >> 8);
    b = static_cast<BYTE>(colour >> 16);
}

// The part of a pass that an illegal colour reaches: the cache, then the reduction.
[[gnu::noinline]] int Reduce(BroadcastStandard& s, double decodeExponent, int pass,
                             COLORREF* colour, const Signal& sig) {
    BYTE r, g, b;
    Channels(*colour, r, g, b);
    if (s.lastIn[0] == r && s.lastIn[1] == g && s.lastIn[2] == b) {
        WriteColour(colour, s.lastOut[0], s.lastOut[1], s.lastOut[2]);
        return s.lastOut[0] != r || s.lastOut[1] != g || s.lastOut[2] != b;
    }
    if (pass == 0) {
        s.lastIn[0] = r;
        s.lastIn[1] = g;
        s.lastIn[2] = b;
    }

    // A colour without chroma is always legal, so the amplitude is not 0 here.
    const double amplitude = std::hypot(sig.c1 * kFixedToUnit, sig.c2 * kFixedToUnit);
    const double toChromaLimit = s.chromaLimit / amplitude;
    const double toTotalLimit = s.totalLimit / (sig.y * kFixedToUnit + amplitude);
    const double scale = toTotalLimit < toChromaLimit ? toTotalLimit : toChromaLimit;
    // The tables carry the encoding exponent, so this channel factor scales luma and chroma
    // by exactly `scale`.
    const double f = std::pow(scale, decodeExponent);

    const BYTE r2 = ScaledChannel(f, r), g2 = ScaledChannel(f, g), b2 = ScaledChannel(f, b);
    s.lastOut[0] = r2;
    s.lastOut[1] = g2;
    s.lastOut[2] = b2;
    if (r2 == r && g2 == g && b2 == b)
        return 0;
    WriteColour(colour, r2, g2, b2);
    return 1;
}

// One pass: legal colours, the common case, return after the table look-ups.
inline int Step(BroadcastStandard& s, double decodeExponent, int pass, COLORREF* colour) {
    BYTE r, g, b;
    Channels(*colour, r, g, b);
    const Signal sig = SignalOf(s, r, g, b);
    if (IsLegal(s, sig))
        return 0;
    return Reduce(s, decodeExponent, pass, colour, sig);
}

BroadcastStandard& Record(Broadcast which) {
    return which == Broadcast::PAL ? s_pal : s_ntsc;
}

const Constants& ConstantsOf(Broadcast which) {
    return which == Broadcast::PAL ? kPAL : kNTSC;
}

// Each pass that reports 1 lowers a channel and raises none, so the loop ends.
int Convert(Broadcast which, COLORREF* colour) {
    BroadcastStandard& s = Record(which);
    const double decodeExponent = ConstantsOf(which).decodeExponent;
    if (Step(s, decodeExponent, 0, colour) == 0)
        return 0;
    while (Step(s, decodeExponent, 1, colour) != 0) {
    }
    return 1;
}

} // namespace

void InitNTSCTables() {
    BuildTables(s_ntsc, kNTSC);
}

void InitPALTables() {
    BuildTables(s_pal, kPAL);
}

const BroadcastStandard& GetBroadcastStandard(Broadcast which) {
    return Record(which);
}

bool IsBroadcastLegal(const BroadcastStandard& standard, BYTE red, BYTE green, BYTE blue) {
    return IsLegal(standard, SignalOf(standard, red, green, blue));
}

int LegalizeStep(Broadcast which, int pass, COLORREF* colour) {
    return Step(Record(which), ConstantsOf(which).decodeExponent, pass, colour);
}

int ConvertToNTSC(COLORREF* colour) {
    return Convert(Broadcast::NTSC, colour);
}

int ConvertToPAL(COLORREF* colour) {
    return Convert(Broadcast::PAL, colour);
}

} // namespace zev
