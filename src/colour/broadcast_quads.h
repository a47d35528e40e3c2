// Bounds of luma and chroma over quads of 4 x 4 x 4 colours (each channel's values 4q..4q+3),
// and the legality test they give: a colour passes when every colour of its quad is legal, so
// a pass proves it legal (a legal colour near the limits may still fail). Built with the
// tables and only read after. The AVX-512 rows screen with it: the test by arithmetic over
// in-register tables costs less there than a gather from the legal-cell bitmap per colour.
#pragma once

#include <cstdint>

#include <zevuraz/platform_types.h>

namespace zev {

struct BroadcastStandard;

namespace broadcast {

struct QuadBounds {
    static constexpr int kQuads = 64; // per channel
    // Per channel (red, green, blue) and quad: the largest luma entry and the smallest and
    // largest entry of each chroma component, as 16-bit lanes take them.
    alignas(64) int16_t luma[3][kQuads];
    alignas(64) int16_t chroma1Low[3][kQuads];
    alignas(64) int16_t chroma1High[3][kQuads];
    alignas(64) int16_t chroma2Low[3][kQuads];
    alignas(64) int16_t chroma2High[3][kQuads];
    // The standard's limits. Luma never exceeds 8191, so the headroom to totalLimit stays
    // positive for every quad and fits 16 bits, as do the chroma bounds.
    int16_t totalLimit;
    int32_t chromaLimitSq;
};

// Every table entry is monotone in its byte, so over a quad each sum lies between the sums of
// its corner entries (as for the cells of broadcast_cells.h).
void BuildQuadBounds(const BroadcastStandard& s, QuadBounds& q);

// The test for one colour, as the SIMD screen computes it.
bool InLegalQuad(const QuadBounds& q, COLORREF c);

} // namespace broadcast
} // namespace zev
