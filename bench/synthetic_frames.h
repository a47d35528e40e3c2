// Seeded synthetic frames for the benchmarks: a photo-like image (smooth gradients, a few
// soft objects, sensor noise), flat video graphics and uniform noise.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace bench {

// 3 bytes a pixel, rows without gaps.
inline std::vector<uint8_t> PhotoLikeFrame(int width, int height, uint32_t seed = 1) {
    std::mt19937 rng(seed);
    std::normal_distribution<double> grain(0.0, 4.0);
    struct Blob {
        double x, y, radius, r, g, b;
    };
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<Blob> blobs(12);
    for (size_t k = 0; k < blobs.size(); ++k) {
        Blob& blob = blobs[k];
        blob = {unit(rng) * width,    unit(rng) * height,   (0.05 + 0.2 * unit(rng)) * width,
                40 + 180 * unit(rng), 40 + 180 * unit(rng), 40 + 180 * unit(rng)};
        if (k % 4 == 0) { // a strongly coloured object: one channel high, the others low
            double* c[3] = {&blob.r, &blob.g, &blob.b};
            for (int j = 0; j < 3; ++j)
                *c[j] = j == static_cast<int>(k / 4) ? 235 + 20 * unit(rng) : 12 * unit(rng);
            blob.radius *= 0.5;
        }
    }

    std::vector<uint8_t> frame(3 * static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            // Sky-to-ground gradient with a slow ripple.
            double c[3] = {90 + 80 * v + 20 * std::sin(6 * u), 120 + 40 * std::cos(3 * u + v),
                           200 - 120 * v};
            for (const Blob& blob : blobs) {
                const double dx = x - blob.x, dy = y - blob.y;
                // Flat-topped with soft edges, like an object in focus.
                const double w = std::min(
                    1.0, 2.0 * std::exp(-(dx * dx + dy * dy) / (blob.radius * blob.radius)));
                c[0] += w * (blob.r - c[0]);
                c[1] += w * (blob.g - c[1]);
                c[2] += w * (blob.b - c[2]);
            }
            uint8_t* p = &frame[3 * (static_cast<size_t>(y) * width + x)];
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<uint8_t>(std::clamp(c[k] + grain(rng), 0.0, 255.0));
        }
    }
    return frame;
}

// A sky as a camera sees it, 3 bytes a pixel: a ramp from blue at the top to cyan at the
// horizon, a little redder towards the right, with independent noise of up to +-noise on each
// channel (grain), so that neighbours rarely repeat. About a quarter of its pixels are illegal
// for broadcast, and most of the others lie near the legal boundary.
inline std::vector<uint8_t> NoisySkyGradient(int width, int height, int noise, uint32_t seed = 5) {
    std::vector<uint8_t> frame(3 * static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const double v = static_cast<double>(y) / height;
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width;
            const double c[3] = {50 - 50 * v + 60 * u, 130 + 125 * v - 10 * u, 255};
            uint8_t* p = &frame[3 * (static_cast<size_t>(y) * width + x)];
            for (int k = 0; k < 3; ++k) {
                seed = seed * 1664525u + 1013904223u;
                const int grain = static_cast<int>((seed >> 8) % (2 * noise + 1)) - noise;
                p[k] = static_cast<uint8_t>(
                    std::clamp(static_cast<int>(std::lround(c[k])) + grain, 0, 255));
            }
        }
    }
    return frame;
}

// Flat colours as video has them, 3 bytes a pixel: 100 % colour bars (white, yellow, cyan,
// green, magenta, red, blue, black) over the top half, and a saturated title card below: a
// red ground with a dark band that carries blocks of white lettering.
inline std::vector<uint8_t> ColourBarsOverTitleCard(int width, int height) {
    static constexpr uint8_t kBars[8][3] = {{255, 255, 255}, {255, 255, 0}, {0, 255, 255},
                                            {0, 255, 0},     {255, 0, 255}, {255, 0, 0},
                                            {0, 0, 255},     {0, 0, 0}};
    static constexpr uint8_t kGround[3] = {250, 0, 30}, kBand[3] = {24, 24, 40},
                             kLetter[3] = {255, 255, 255};
    std::vector<uint8_t> frame(3 * static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint8_t* c;
            if (y < height / 2) {
                c = kBars[std::min(7, 8 * x / width)];
            } else {
                const int yc = y - height / 2, hc = height - height / 2;
                const bool band =
                    yc > hc / 6 && yc < 5 * hc / 6 && x > width / 10 && x < 9 * width / 10;
                // Letters 24 pixels wide with 12-pixel gaps, strokes 6 pixels thick.
                const int lx = x % 36, ly = (yc - hc / 6) % 48;
                const bool letter =
                    band && lx < 24 &&
                    (lx < 6 || lx >= 18 || ly < 6 || (ly >= 21 && ly < 27) || ly >= 42);
                c = letter ? kLetter : band ? kBand : kGround;
            }
            uint8_t* p = &frame[3 * (static_cast<size_t>(y) * width + x)];
            p[0] = c[0];
            p[1] = c[1];
            p[2] = c[2];
        }
    }
    return frame;
}

inline std::vector<uint8_t> NoiseFrame(int width, int height, uint32_t seed = 2) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> frame(3 * static_cast<size_t>(width) * height);
    for (uint8_t& b : frame)
        b = static_cast<uint8_t>(rng());
    return frame;
}

} // namespace bench
