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

enum class Masks { Random, Realistic, EmptyDestination };

inline const char* MasksName(Masks m) {
    return m == Masks::Random ? "random" : (m == Masks::Realistic ? "realistic" : "dst-coverage-0");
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
    }
}

} // namespace zevbench
