// Seeded synthetic frames for the benchmarks: a photo-like image (smooth gradients, a few
// soft objects, sensor noise) and uniform noise.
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

inline std::vector<uint8_t> NoiseFrame(int width, int height, uint32_t seed = 2) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> frame(3 * static_cast<size_t>(width) * height);
    for (uint8_t& b : frame)
        b = static_cast<uint8_t>(rng());
    return frame;
}

} // namespace bench
