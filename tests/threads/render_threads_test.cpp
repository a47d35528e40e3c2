// Render threads: 2, 4, 8 and 16 threads call each computational entry point at once, every
// thread on buffers of its own, and every output (bytes and results) is compared with what
// one thread gives for the same input on a thread of its own. The same program runs against
// the portable core natively (also under ThreadSanitizer) and against the exports of the
// shipped DLL under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "render_threads_entries.h"

namespace {

using zevtest::Append;
using zevtest::AppendInt;
using zevtest::Bytes;

// A small generator of its own, so that every build makes the same inputs.
struct Rng {
    uint32_t state;
    uint32_t operator()() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// One thread's share of a frame, 720 x 48, as a video host hands it to a render thread:
// photo-like noisy gradients (±1 and ±2 on each channel), flat bars and runs, and varied
// colours with random byte 3, so that every road of the conversions is met and the caches
// and the stored results are busy.
constexpr int kShareWidth = 720, kShareRows = 48;

std::vector<COLORREF> ColourShare(uint32_t seed) {
    Rng rng{seed};
    std::vector<COLORREF> share(std::size_t(kShareWidth) * kShareRows);
    const uint32_t bars[] = {0xFFFFFF, 0x00FFFF, 0xFFFF00, 0x00FF00, 0xFF00FF, 0x0000FF, 0xFF0000};
    for (int y = 0; y < kShareRows; ++y) {
        const int noise = 1 + y % 2;
        for (int x = 0; x < kShareWidth; ++x) {
            COLORREF& c = share[std::size_t(y) * kShareWidth + x];
            switch (y % 4) {
            case 0: { // sky ramp with noise
                const int base[3] = {60 + x / 6, 120 + y, 255 - x / 8};
                c = 0;
                for (int k = 0; k < 3; ++k) {
                    const int v = base[k] + int(rng() % (2 * noise + 1)) - noise;
                    c |= uint32_t(std::clamp(v, 0, 255)) << (8 * k);
                }
                break;
            }
            case 1: // flat bars
                c = bars[(x * 7 / kShareWidth + seed) % 7];
                break;
            case 2: // runs of one random colour
                c = (x % 5 == 0 || x == 0) ? rng() & 0xFFFFFF
                                           : share[std::size_t(y) * kShareWidth + x - 1];
                break;
            default: // every pixel different
                c = rng() & 0xFFFFFF;
            }
            c |= (rng() & 0xFF) << 24;
        }
    }
    return share;
}

Bytes ConvertSingly(int (*convert)(COLORREF*), uint32_t seed) {
    std::vector<COLORREF> share = ColourShare(seed);
    Bytes out;
    for (COLORREF& c : share)
        AppendInt(out, convert(&c));
    Append(out, share.data(), 4 * share.size());
    return out;
}

Bytes ConvertRows(int (*convert)(COLORREF*, int), uint32_t seed) {
    std::vector<COLORREF> share = ColourShare(seed);
    Bytes out;
    for (int y = 0; y < kShareRows; ++y)
        AppendInt(out, convert(&share[std::size_t(y) * kShareWidth], kShareWidth));
    Append(out, share.data(), 4 * share.size());
    return out;
}

Bytes RandomBytes(Rng& rng, std::size_t n) {
    Bytes b(n);
    for (uint8_t& v : b)
        v = uint8_t(rng());
    return b;
}

constexpr int kPixels = kShareWidth * kShareRows;

Bytes Colorspace(uint32_t seed) {
    Rng rng{seed};
    const Bytes rgb = RandomBytes(rng, 3 * std::size_t(kPixels));
    std::vector<uint32_t> hsv(3 * std::size_t(kPixels));
    Bytes back(3 * std::size_t(kPixels));
    zevtest::ColorspaceConvert(hsv.data(), rgb.data(), kPixels, zevtest::kRgbToHsv);
    zevtest::ColorspaceConvert(back.data(), hsv.data(), kPixels, zevtest::kRgbToHsv + 1);
    Bytes out;
    Append(out, hsv.data(), 4 * hsv.size());
    Append(out, back.data(), back.size());
    return out;
}

// The merge family: vxMerge2 on runs, vxMerge2Ex on a rectangle, the solid-colour merges,
// and (where the buffer service's run merge exists) vxMerge's HSV modes.
Bytes Merge(uint32_t seed) {
    Rng rng{seed};
    Bytes out;
    for (int bytesPerPixel : {3, 4}) {
        Bytes dst = RandomBytes(rng, std::size_t(bytesPerPixel) * kPixels);
        Bytes dstMask = RandomBytes(rng, kPixels);
        const Bytes src = RandomBytes(rng, std::size_t(bytesPerPixel) * kPixels);
        const Bytes srcMask = RandomBytes(rng, kPixels);
        AppendInt(out, zevtest::Merge2(dst.data(), dstMask.data(), src.data(), srcMask.data(),
                                       bytesPerPixel, kPixels, int(rng() % 101)));
        const RECT rect = {LONG(rng() % 100), LONG(rng() % 10), 600, 40};
        AppendInt(out,
                  zevtest::Merge2Ex(dst.data(), dstMask.data(), kShareWidth, kShareRows, src.data(),
                                    &rect, srcMask.data(), &rect, bytesPerPixel, int(rng() % 101)));
        AppendInt(out, zevtest::MergeAlwaysRGB(dst.data(), dstMask.data(), rng(), srcMask.data(),
                                               bytesPerPixel, kPixels, int(rng() % 101)));
        Append(out, dst.data(), dst.size());
        Append(out, dstMask.data(), dstMask.size());
    }
    Bytes painted(3 * std::size_t(kPixels));
    const Bytes base = RandomBytes(rng, painted.size()), mask = RandomBytes(rng, kPixels);
    AppendInt(out, zevtest::PaintAlwaysRGB(painted.data(), base.data(), mask.data(), rng(), 3,
                                           kPixels, int(rng() % 101)));
    Append(out, painted.data(), painted.size());
#ifdef ZEV_RENDER_THREADS_EXPORTS
    std::vector<BYTE> scratchA(12 * std::size_t(kPixels)), scratchB(scratchA.size());
    for (int mode : {2, 3, 4, 5}) {
        AppendInt(out, vxMerge(painted.data(), base.data(), painted.data(), mask.data(), 3, kPixels,
                               mode, int(rng() % 101), scratchA.data(), scratchB.data()));
        Append(out, painted.data(), painted.size());
    }
#endif
    return out;
}

Bytes Masks(uint32_t seed) {
    Rng rng{seed};
    Bytes a = RandomBytes(rng, kPixels);
    const Bytes b = RandomBytes(rng, kPixels), s = RandomBytes(rng, kPixels);
    zevtest::Multiply2Masks(a.data(), b.data(), kPixels);
    zevtest::LimitMaskByAnother(a.data(), s.data(), kPixels);
    zevtest::LimitMaskByAnotherAndSelection(a.data(), b.data(), s.data(), kPixels);
    return a;
}

Bytes CopyMem(uint32_t seed) {
    Rng rng{seed};
    const Bytes src = RandomBytes(rng, 3 * std::size_t(kPixels));
    Bytes dst = RandomBytes(rng, 3 * std::size_t(kPixels));
    const int x = int(rng() % 100), y = int(rng() % 10);
    zevtest::CopyMem(src.data(), kShareWidth, kShareRows, x, y, dst.data(), kShareWidth, kShareRows,
                     100 - x, 10 - y, 500, 30, 3);
    return dst;
}

struct Entry {
    const char* name;
    Bytes (*run)(uint32_t seed);
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.name;
}

const Entry kEntries[] = {
    {"ConvertToNTSC", [](uint32_t s) { return ConvertSingly(&zevtest::ConvertToNTSC, s); }},
    {"ConvertToPAL", [](uint32_t s) { return ConvertSingly(&zevtest::ConvertToPAL, s); }},
    {"ConvertRowToNTSC", [](uint32_t s) { return ConvertRows(&zevtest::ConvertRowToNTSC, s); }},
    {"ConvertRowToPAL", [](uint32_t s) { return ConvertRows(&zevtest::ConvertRowToPAL, s); }},
    {"vxColorspaceConvert", &Colorspace},
    {"MergeFamily", &Merge},
    {"MaskOps", &Masks},
    {"vxCopyMem", &CopyMem},
#ifdef ZEV_RENDER_THREADS_EXPORTS
    {"vxBufPTMerge", &zevtest::BufferMerge},
    {"TimeCode", &zevtest::TimeCodes},
    {"CommandLine", &zevtest::CommandLines},
#endif
};

// Thread t's input: its own content, or, for odd trials, the same content for every thread
// (each in its own buffers), which meets the same cache entries and stored results at once.
uint32_t SeedOf(int trial, int thread) {
    return trial % 2 == 1 ? 1000u * trial : 1000u * trial + thread + 1;
}

// The outputs of the threads, started together.
std::vector<Bytes> RunTogether(const Entry& e, int trial, int threads) {
    std::vector<Bytes> outputs(threads);
    std::atomic<int> waiting{threads};
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0)
                std::this_thread::yield();
            outputs[t] = e.run(SeedOf(trial, t));
        });
    for (std::thread& th : pool)
        th.join();
    return outputs;
}

// One thread's output for an input, on a fresh thread: a thread's caches start empty.
Bytes RunAlone(const Entry& e, uint32_t seed) {
    Bytes out;
    std::thread([&] { out = e.run(seed); }).join();
    return out;
}

class RenderThreads : public ::testing::TestWithParam<Entry> {
protected:
    static void SetUpTestSuite() { zevtest::Start(); }
};

INSTANTIATE_TEST_SUITE_P(Entries, RenderThreads, ::testing::ValuesIn(kEntries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(RenderThreads, EachThreadGetsWhatOneThreadGets) {
    const Entry& e = GetParam();
    int trial = 0;
    for (int threads : {2, 4, 8, 16}) {
        for (int round = 0; round < 2; ++round, ++trial) {
            // Natively the stored results start empty for each trial, so that threads meet
            // while they fill them; the DLL keeps its own from the first trial on.
            zevtest::EmptyStoredResults();
            const std::vector<Bytes> together = RunTogether(e, trial, threads);
#ifndef ZEV_RENDER_THREADS_EXPORTS
            zevtest::ExpectEveryBlockTakenOnce();
#endif
            for (int t = 0; t < threads; ++t) {
                const Bytes alone = RunAlone(e, SeedOf(trial, t));
                std::size_t differing = 0;
                for (std::size_t i = 0; i < std::min(alone.size(), together[t].size()); ++i)
                    differing += alone[i] != together[t][i];
                EXPECT_EQ(together[t].size(), alone.size());
                EXPECT_EQ(differing, 0u) << threads << " threads, trial " << trial << ", thread "
                                         << t << ": bytes differ from one thread's";
            }
        }
    }
}

} // namespace
