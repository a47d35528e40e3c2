// The two functions of the broadcast-legal reduction, pow and hypot, in two forms: the
// system's, which the reference rules use, and one of our own, several times faster where the
// system's runtime is slow (the 32-bit Windows one). Ours is not correctly rounded, but its
// error lies far below what could move a result: the reduction's rounding decisions stay at
// least 7.2e-8 from an integer for every colour and pass, while ours stays within about 1e-15
// of the system's. tests/core/broadcast_fast_test.cpp compares both over every colour.
#pragma once

#include <cmath>

namespace zev {

struct SystemBroadcastMath {
    static double Hypot(double x, double y) { return std::hypot(x, y); }
    double Pow(double s, double e) const { return std::pow(s, e); }
};

// s^e for one exponent e over the scale factors the reduction meets, [0.5, 1.0625): 256
// pieces, each with c^e at its centre c and the binomial series of (1 + t)^e, t = (s - c) / c,
// |t| < 0.0022, to t^4 (the next term stays below 1e-15). Other s take the system's pow.
struct BroadcastPowTable {
    static constexpr double kLow = 0.5, kHigh = 1.0625;
    static constexpr int kPieces = 256;
    static constexpr double kPiecesPerUnit = kPieces / (kHigh - kLow);
    double exponent = 0;
    double series[4] = {}; // e, e(e-1)/2, e(e-1)(e-2)/6, e(e-1)(e-2)(e-3)/24
    double centre[kPieces] = {}, inverse[kPieces] = {}, power[kPieces] = {};

    void Build(double e) {
        exponent = e;
        series[0] = e;
        series[1] = e * (e - 1) / 2;
        series[2] = e * (e - 1) * (e - 2) / 6;
        series[3] = e * (e - 1) * (e - 2) * (e - 3) / 24;
        for (int i = 0; i < kPieces; ++i) {
            centre[i] = kLow + (i + 0.5) / kPiecesPerUnit;
            inverse[i] = 1.0 / centre[i];
            power[i] = std::pow(centre[i], e);
        }
    }
};

struct FastBroadcastMath {
    const BroadcastPowTable* table;

    // x and y are multiples of 2^-13 below 2^2 in magnitude, so both squares and their sum are
    // exact and the square root is the correctly rounded amplitude.
    static double Hypot(double x, double y) { return std::sqrt(x * x + y * y); }

    double Pow(double s, double e) const {
        const BroadcastPowTable& p = *table;
        if (!(s >= BroadcastPowTable::kLow && s < BroadcastPowTable::kHigh) || e != p.exponent)
            return std::pow(s, e);
        const int i =
            static_cast<int>((s - BroadcastPowTable::kLow) * BroadcastPowTable::kPiecesPerUnit);
        const int k = i < BroadcastPowTable::kPieces ? i : BroadcastPowTable::kPieces - 1;
        const double t = (s - p.centre[k]) * p.inverse[k];
        const double t2 = t * t;
        const double sum =
            t * p.series[0] + t2 * (p.series[1] + t * p.series[2] + t2 * p.series[3]);
        return p.power[k] + p.power[k] * sum;
    }
};

} // namespace zev
