// Whole-frame throughput of the hot pixel routines on every path this processor runs, beside
// memcpy of the bytes each one writes. A plain program, so that it also runs in the 32-bit Windows
// build under Wine, where Google Benchmark is not available: the two builds' figures can be read
// side by side.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "simd_dispatch/dispatch.h"
#include "colour/hsv.h"
#include "compositing/compositing_kernels.h"
#include "compositing/merge_family.h"
#include "merge_bench_frames.h"

namespace {

using zev::FastPath;
using zevbench::Masks;

constexpr zevbench::FrameSize kFrame = {3840, 2160};
constexpr int kRounds = 5;

// Best of kRounds, in Mpixel/s; prepare runs untimed before each round.
double Rate(std::size_t pixels, const std::function<void()>& prepare,
            const std::function<void()>& run) {
    double best = 0;
    for (int i = 0; i < kRounds; ++i) {
        prepare();
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (took.count() > 0) {
            best = std::max(best, double(pixels) / took.count() / 1e6);
        }
    }
    return best;
}

void Merge2Frames() {
    const std::size_t n = std::size_t(kFrame.w) * kFrame.h;
    std::vector<BYTE> dst0(3 * n), src(3 * n), srcMask, dstMask0;
    zevbench::Noise(dst0, 11);
    zevbench::Noise(src, 12);
    std::vector<BYTE> dst(dst0.size()), dstMask(n);
    for (Masks masks : {Masks::Realistic, Masks::EmptyDestination, Masks::Random}) {
        zevbench::MakeMasks(masks, kFrame, srcMask, dstMask0);
        const auto restore = [&] {
            std::memcpy(dst.data(), dst0.data(), dst.size());
            std::memcpy(dstMask.data(), dstMask0.data(), dstMask.size());
        };
        std::printf("  vxMerge2 %-15s memcpy %6.0f", zevbench::MasksName(masks),
                    Rate(n, restore, [&] {
                        std::memcpy(dst.data(), src.data(), 3 * n);
                        std::memcpy(dstMask.data(), srcMask.data(), n);
                    }));
        for (FastPath path : {FastPath::Reference, FastPath::Sse2, FastPath::Avx2}) {
            if (path > zev::FastestPath()) {
                continue;
            }
            zev::SetActivePath(path);
            std::printf("  %s %6.0f", zev::FastPathName(path), Rate(n, restore, [&] {
                            zev::Merge2(dst.data(), dstMask.data(), src.data(), srcMask.data(), 3,
                                        std::int64_t(n), 0);
                        }));
        }
        std::printf("\n");
    }
    zev::SetActivePath(zev::FastestPath());
}

void HsvFrames() {
    const std::size_t n = std::size_t(kFrame.w) * kFrame.h;
    std::vector<BYTE> rgb(3 * n), back(3 * n);
    zevbench::Noise(rgb, 21);
    std::vector<zev::HsvPixel> hsv(n), hsvCopy(n);
    const int count = int(n);
    const auto none = [] {};
    std::printf("  RgbToHsvRow noise      memcpy %6.0f", Rate(n, none, [&] {
                    std::memcpy(hsvCopy.data(), hsv.data(), sizeof(zev::HsvPixel) * n);
                }));
    for (bool fast : {false, true}) {
        zev::SetActivePath(fast ? zev::FastestPath() : zev::FastPath::Reference);
        std::printf("  %s %6.0f", fast ? "fast" : "reference",
                    Rate(n, none, [&] { zev::RgbToHsvRow(hsv.data(), rgb.data(), count); }));
    }
    std::printf("\n  HsvToRgbRow noise      memcpy %6.0f",
                Rate(n, none, [&] { std::memcpy(back.data(), rgb.data(), 3 * n); }));
    for (bool fast : {false, true}) {
        zev::SetActivePath(fast ? zev::FastestPath() : zev::FastPath::Reference);
        std::printf("  %s %6.0f", fast ? "fast" : "reference",
                    Rate(n, none, [&] { zev::HsvToRgbRow(back.data(), hsv.data(), count); }));
    }
    std::printf("\n");
    zev::SetActivePath(zev::FastestPath());
}

} // namespace

int main() {
    std::printf("Mpixel/s at %dx%d, best of %d (%s build)\n", kFrame.w, kFrame.h, kRounds,
                sizeof(void*) == 4 ? "32-bit" : "64-bit");
    Merge2Frames();
    HsvFrames();
    return 0;
}
