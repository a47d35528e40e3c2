// Frames and masks for the compositing benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <zevuraz/platform_types.h>

namespace zevbench {

struct FrameSize {
    int w, h;
    std::string Name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
inline const FrameSize kFrames[] = {{1920, 1080}, {3840, 2160}};

enum class Masks { Random, Realistic, EmptyDestination, SmallObjects };

inline const char* MasksName(Masks m) {
    switch (m) {
    case Masks::Random:
        return "random";
    case Masks::Realistic:
        return "realistic";
    case Masks::EmptyDestination:
        return "dst-coverage-0";
    default:
        return "small-objects";
    }
}

inline void Noise(std::vector<BYTE>& v, std::uint32_t seed) {
    for (BYTE& b : v) {
        seed = seed * 1664525u + 1013904223u;
        b = BYTE(seed >> 24);
    }
}

// Coverage of a soft-edged ellipse: 255 inside, 0 outside, a ramp about `feather` pixels
// wide across the edge.
inline int SoftEllipse(double x, double y, double cx, double cy, double rx, double ry,
                       double feather) {
    const double r = std::sqrt((x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry));
    const double outside = (r - 1.0) * std::min(rx, ry);
    return std::clamp(int(128.0 - outside * 255.0 / feather), 0, 255);
}

// A selection as a host makes one: an elliptical area and a rectangle, soft-edged.
inline void Selection(std::vector<BYTE>& m, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int v = SoftEllipse(x, y, 0.45 * w, 0.5 * h, 0.28 * w, 0.36 * h, 8.0);
            const double edge = std::min({x - 0.72 * w, 0.95 * w - x, y - 0.1 * h, 0.6 * h - y});
            v = std::max(v, std::clamp(int(128.0 + edge * 255.0 / 6.0), 0, 255));
            m[std::size_t(y) * w + x] = BYTE(v);
        }
}

// A matte: covered, with an uncovered band on the left and a soft hole.
inline void Matte(std::vector<BYTE>& m, int w, int h) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int band = std::clamp(int(128.0 + (x - 0.12 * w) * 255.0 / 10.0), 0, 255);
            const int hole = SoftEllipse(x, y, 0.7 * w, 0.3 * h, 0.12 * w, 0.16 * h, 12.0);
            m[std::size_t(y) * w + x] = BYTE(std::min(band, 255 - hole));
        }
}

// Raises m towards the coverage of an antialiased shape: dist(x, y) is the signed distance
// from its edge (negative inside), the ramp `soft` pixels wide; only the box x0..x1, y0..y1
// (clipped to the frame) is visited.
template <class Dist>
void Stamp(std::vector<BYTE>& m, int w, int h, int x0, int y0, int x1, int y1, double soft,
           Dist dist) {
    for (int y = std::max(y0, 0); y <= std::min(y1, h - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, w - 1); ++x) {
            const int v = std::clamp(int(128.0 - dist(x + 0.5, y + 0.5) * 255.0 / soft), 0, 255);
            BYTE& b = m[std::size_t(y) * w + x];
            b = BYTE(std::max<int>(b, v));
        }
}

// Many small antialiased objects over a frame, as titles, particles and keyed footage give
// them: in the source mask about 4,000 per 3840x2160 frame (the count follows the area) of
// particles (soft discs, 3 to 20 pixels across with a glow) and text (strokes 2 to 4 pixels
// wide); in the
// destination mask a keyed foreground with a wavy, antialiased edge and holes. About 5 % of
// the bytes of the two masks are neither 0 nor 255.
inline void SmallObjects(std::vector<BYTE>& src, std::vector<BYTE>& dst, int w, int h) {
    std::uint32_t seed = 7;
    const auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % std::uint32_t(n));
    };
    const int objects = int(4000.0 * w * h / (3840.0 * 2160.0));
    for (int i = 0; i < objects; ++i) {
        const int cx = next(w), cy = next(h);
        if (i % 3 != 0) {
            const double r = 1.5 + next(85) / 10.0, soft = 2.0 + next(100) / 10.0;
            const int e = int(r + soft) + 1;
            Stamp(src, w, h, cx - e, cy - e, cx + e, cy + e, soft, [&](double x, double y) {
                return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
            });
        } else {
            // A glyph: two or three strokes in a cell 10 by 16 pixels.
            const int strokes = 2 + next(2);
            for (int k = 0; k < strokes; ++k) {
                const bool across = next(2) == 0;
                const double half = 1.0 + next(10) / 10.0;
                const double sx = cx + next(10), sy = cy + next(16);
                const double len = 4 + next(10);
                const double ax = across ? sx + len : sx, ay = across ? sy : sy + len;
                Stamp(src, w, h, int(std::min(sx, ax)) - 3, int(std::min(sy, ay)) - 3,
                      int(std::max(sx, ax)) + 3, int(std::max(sy, ay)) + 3, 1.0,
                      [&](double x, double y) {
                          const double tx = std::clamp(x, std::min(sx, ax), std::max(sx, ax));
                          const double ty = std::clamp(y, std::min(sy, ay), std::max(sy, ay));
                          return std::hypot(x - tx, y - ty) - half;
                      });
            }
        }
    }
    // The keyed foreground: the left part of the frame up to a wavy edge, with soft holes.
    for (int y = 0; y < h; ++y) {
        const double edge = 0.55 * w + 0.08 * w * std::sin(y * 0.013) + 6.0 * std::sin(y * 0.31);
        for (int x = 0; x < w; ++x)
            dst[std::size_t(y) * w + x] =
                BYTE(std::clamp(int(128.0 - (x + 0.5 - edge) * 255.0 / 16.0), 0, 255));
    }
    const int holes = int(60.0 * w * h / (3840.0 * 2160.0));
    for (int i = 0; i < holes; ++i) {
        const int cx = next(w / 2), cy = next(h), r = 10 + next(60);
        for (int y = std::max(cy - r - 8, 0); y <= std::min(cy + r + 8, h - 1); ++y)
            for (int x = std::max(cx - r - 8, 0); x <= std::min(cx + r + 8, w - 1); ++x) {
                const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r;
                BYTE& b = dst[std::size_t(y) * w + x];
                b = BYTE(std::min<int>(b, std::clamp(int(128.0 + d * 255.0 / 8.0), 0, 255)));
            }
    }
}

// Source and destination masks of one kind.
inline void MakeMasks(Masks kind, const FrameSize& f, std::vector<BYTE>& srcMask,
                      std::vector<BYTE>& dstMask) {
    const std::size_t n = std::size_t(f.w) * f.h;
    srcMask.assign(n, 0);
    dstMask.assign(n, 0);
    switch (kind) {
    case Masks::Random:
        Noise(srcMask, 1);
        Noise(dstMask, 2);
        break;
    case Masks::Realistic:
        Selection(srcMask, f.w, f.h);
        Matte(dstMask, f.w, f.h);
        break;
    case Masks::EmptyDestination:
        Noise(srcMask, 3);
        break;
    case Masks::SmallObjects:
        SmallObjects(srcMask, dstMask, f.w, f.h);
        break;
    }
}

} // namespace zevbench
