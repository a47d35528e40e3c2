// HSV row conversions over whole frames, row by row as the merge family calls them: every
// implementation this processor runs (the reference rules first), and memcpy of the
// destination bytes from a buffer of the same size as the physical limit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "colour/hsv.h"
#include "colour/hsv_kernels.h"
#include "colour/hsv_reference.h"
#include "synthetic_frames.h"

namespace {

enum Content { kPhoto, kNoise };
// Indexed by Content, so the order here must follow the enumerators.
const char* const kContentNames[] = {"photo", "noise"};

struct Frame {
    std::vector<uint8_t> rgb;
    std::vector<zev::HsvPixel> hsv;
};

// Builds a frame on its first request and returns the stored one afterwards; an empty rgb marks an
// entry not yet built. The returned reference stays valid as more frames are added, because
// std::map does not move its elements.
const Frame& GetFrame(int width, int height, Content content) {
    static std::map<std::tuple<int, int, int>, Frame> cache;
    Frame& f = cache[{width, height, content}];
    if (f.rgb.empty()) {
        f.rgb = content == kPhoto ? bench::PhotoLikeFrame(width, height)
                                  : bench::NoiseFrame(width, height);
        f.hsv.resize(static_cast<size_t>(width) * height);
        // The reference converts the whole frame as one long row, and its output serves both as
        // the expected result and as the input of the reverse direction.
        zev::reference::RgbToHsvRow(f.hsv.data(), f.rgb.data(), width * height);
    }
    return f;
}

// kernel is an index into AvailableHsvRowKernels(), or -1 for memcpy.
void RgbToHsv(benchmark::State& state, int w, int h, Content content, int kernel) {
    const Frame& f = GetFrame(w, h, content);
    std::vector<zev::HsvPixel> out(f.hsv.size());
    const auto rows = kernel < 0 ? nullptr : zev::AvailableHsvRowKernels()[kernel]->rgbToHsv;
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) {
            // Counted in pixels, so the RGB side needs a factor of 3: row 2 at width 1920 starts
            // at pixel 3840, byte 11520.
            const size_t first = static_cast<size_t>(y) * w;
            if (rows)
                rows(&out[first], &f.rgb[3 * first], w);
            else
                std::memcpy(&out[first], &f.hsv[first], sizeof(zev::HsvPixel) * w);
        }
        // Makes the output count as used, so the compiler cannot drop the conversions.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    state.SetBytesProcessed(state.iterations() * w * h * (3 + sizeof(zev::HsvPixel)));
    // Runs after the timed loop, so it costs no measured time and sees what the last iteration
    // left.
    if (std::memcmp(out.data(), f.hsv.data(), sizeof(zev::HsvPixel) * out.size()) != 0)
        state.SkipWithError("result differs from the reference");
}

void HsvToRgb(benchmark::State& state, int w, int h, Content content, int kernel) {
    const Frame& f = GetFrame(w, h, content);
    std::vector<uint8_t> out(f.rgb.size()), expected(f.rgb.size());
    // Expected bytes come from the reference's own reverse conversion, not from f.rgb, so any loss
    // in the round trip is not reported as a kernel error.
    zev::reference::HsvToRgbRow(expected.data(), f.hsv.data(), w * h);
    const auto rows = kernel < 0 ? nullptr : zev::AvailableHsvRowKernels()[kernel]->hsvToRgb;
    for (auto _ : state) {
        for (int y = 0; y < h; ++y) {
            const size_t first = static_cast<size_t>(y) * w;
            if (rows)
                rows(&out[3 * first], &f.hsv[first], w);
            else
                std::memcpy(&out[3 * first], &expected[3 * first], 3 * static_cast<size_t>(w));
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * w * h);
    state.SetBytesProcessed(state.iterations() * w * h * (3 + sizeof(zev::HsvPixel)));
    if (out != expected)
        state.SkipWithError("result differs from the reference");
}

int Register() {
    const auto kernels = zev::AvailableHsvRowKernels();
    for (auto [direction, fn] :
         {std::pair{"RgbToHsvRow", &RgbToHsv}, std::pair{"HsvToRgbRow", &HsvToRgb}}) {
        for (auto [w, h] : {std::pair{1920, 1080}, std::pair{3840, 2160}}) {
            for (Content content : {kPhoto, kNoise}) {
                // The cast matters: compared with an unsigned size, -1 would become a huge value
                // and the loop would never run.
                for (int k = -1; k < static_cast<int>(kernels.size()); ++k) {
                    const std::string name =
                        std::string(direction) + "/" + std::to_string(w) + "x" + std::to_string(h) +
                        "/" + kContentNames[content] + "/" + (k < 0 ? "memcpy" : kernels[k]->name);
                    // The values after fn are passed on behind the state, so their order must
                    // match the parameters of both functions.
                    benchmark::RegisterBenchmark(name.c_str(), fn, w, h, content, k)
                        ->Unit(benchmark::kMillisecond);
                }
            }
        }
    }
    return 0;
}

// Initialising this constant registers the benchmarks during static initialisation; frames are
// built only when a benchmark runs.
const int kRegistered = Register();

} // namespace
