/*
 * Condenses the 256-entry tables into 64 bounds per channel, then tests a colour by adding the
 * three bounds its channels select. BuildQuadBounds must run after the record's tables and limits
 * are filled, and again whenever they change.
 */
#include "colour/broadcast_quads.h"

#include <algorithm>
#include <cstdlib>

#include "colour/broadcast_legal.h"

namespace zev::broadcast {

void BuildQuadBounds(const BroadcastStandard& s, QuadBounds& q) {
    const int32_t* luma[3] = {s.lumaR, s.lumaG, s.lumaB};
    const int32_t* chroma1[3] = {s.chroma1R, s.chroma1G, s.chroma1B};
    const int32_t* chroma2[3] = {s.chroma2R, s.chroma2G, s.chroma2B};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < QuadBounds::kQuads; ++i) {
            const int lo = 4 * i, hi = 4 * i + 3;
            // The casts lose nothing: the largest entry is 5037 (PAL, 0.6149 * 8192) and the
            // larger total limit 9078.
            q.luma[k][i] = static_cast<int16_t>(std::max(luma[k][lo], luma[k][hi]));
            q.chroma1Low[k][i] = static_cast<int16_t>(std::min(chroma1[k][lo], chroma1[k][hi]));
            q.chroma1High[k][i] = static_cast<int16_t>(std::max(chroma1[k][lo], chroma1[k][hi]));
            q.chroma2Low[k][i] = static_cast<int16_t>(std::min(chroma2[k][lo], chroma2[k][hi]));
            q.chroma2High[k][i] = static_cast<int16_t>(std::max(chroma2[k][lo], chroma2[k][hi]));
        }
    }
    q.totalLimit = static_cast<int16_t>(s.totalLimitFixed);
    q.chromaLimitSq = s.chromaLimitSq;
}

bool InLegalQuad(const QuadBounds& q, COLORREF c) {
    // Dropping two bits gives the quad: byte 202 selects quad 50, values 200..203. Byte 3 is
    // ignored.
    const int at[3] = {int(c & 0xFF) >> 2, int((c >> 8) & 0xFF) >> 2, int((c >> 16) & 0xFF) >> 2};
    int32_t luma = 0, c1Low = 0, c1High = 0, c2Low = 0, c2High = 0;
    for (int k = 0; k < 3; ++k) {
        luma += q.luma[k][at[k]];
        c1Low += q.chroma1Low[k][at[k]];
        c1High += q.chroma1High[k][at[k]];
        c2Low += q.chroma2Low[k][at[k]];
        c2High += q.chroma2High[k][at[k]];
    }
    // The larger end in magnitude bounds the component: -300..200 gives 300.
    const int32_t a1 = std::max(std::abs(c1Low), std::abs(c1High));
    const int32_t a2 = std::max(std::abs(c2Low), std::abs(c2High));
    const int32_t chromaSq = a1 * a1 + a2 * a2;
    const int32_t headroom = q.totalLimit - luma;
    // Headroom must be positive before its square means anything.
    return headroom > 0 && chromaSq <= q.chromaLimitSq && chromaSq <= headroom * headroom;
}

} // namespace zev::broadcast
