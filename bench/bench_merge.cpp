// The merge family on whole frames of 3-byte pixels with 1-byte masks, side by side with
// memcpy of the same bytes, with the plain reference rules, with each SIMD path, and with
// pixman's OVER through an a8 mask in its 24-bit and 32-bit formats. Every iteration starts
// from the same destination (restored outside the timing), so that each one merges the
// masks it is named after.
#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#ifdef ZEV_HAVE_PIXMAN
#include <pixman.h>
#endif

#include "compositing/compositing_kernels.h"
#include "compositing/merge_family.h"
#include "merge_bench_frames.h"

namespace {

using zev::FastPath;
using zevbench::FrameSize;
using zevbench::Masks;

constexpr COLORREF kColour = 0x00306090;

struct Frame {
    FrameSize size;
    std::size_t n;
    std::vector<BYTE> dst0, dstMask0, src, srcMask; // as each iteration starts
    std::vector<BYTE> dst, dstMask;                 // what the iteration works on
    std::vector<BYTE> dst32_0, dst32, src32;        // the same pixels at 4 bytes, for pixman

    Frame(const FrameSize& f, Masks masks) : size(f), n(std::size_t(f.w) * f.h) {
        zevbench::MakeMasks(masks, f, srcMask, dstMask0);
        dst0.resize(3 * n);
        src.resize(3 * n);
        zevbench::Noise(dst0, 11);
        zevbench::Noise(src, 12);
        dst32_0.resize(4 * n);
        src32.resize(4 * n);
        for (std::size_t i = 0; i < n; ++i) {
            std::memcpy(&dst32_0[4 * i], &dst0[3 * i], 3);
            dst32_0[4 * i + 3] = 255;
            std::memcpy(&src32[4 * i], &src[3 * i], 3);
            src32[4 * i + 3] = 255;
        }
        dst = dst0;
        dstMask = dstMask0;
        dst32 = dst32_0;
    }

    void Restore() {
        std::memcpy(dst.data(), dst0.data(), dst.size());
        std::memcpy(dstMask.data(), dstMask0.data(), dstMask.size());
        std::memcpy(dst32.data(), dst32_0.data(), dst32.size());
    }
};

Frame& FrameFor(const FrameSize& f, Masks masks) {
    static std::map<std::pair<int, int>, std::unique_ptr<Frame>> frames;
    auto& slot = frames[{f.w, int(masks)}];
    if (!slot) {
        frames.clear(); // one frame at a time keeps the memory down
        auto& fresh = frames[{f.w, int(masks)}];
        fresh = std::make_unique<Frame>(f, masks);
        return *fresh;
    }
    return *slot;
}

enum class Routine { Merge2, MergeAlwaysRGB, PaintAlwaysRGB };

const char* RoutineName(Routine r) {
    return r == Routine::Merge2
               ? "vxMerge2"
               : (r == Routine::MergeAlwaysRGB ? "vxMergeAlwaysRGB" : "i32MergeAlwaysRGB");
}

void RunRoutine(Routine r, Frame& fr) {
    switch (r) {
    case Routine::Merge2:
        zev::Merge2(fr.dst.data(), fr.dstMask.data(), fr.src.data(), fr.srcMask.data(), 3,
                    std::int64_t(fr.n), 0);
        break;
    case Routine::MergeAlwaysRGB:
        zev::MergeAlwaysRGB(fr.dst.data(), fr.dstMask.data(), kColour, fr.srcMask.data(), 3,
                            std::int64_t(fr.n), 0);
        break;
    case Routine::PaintAlwaysRGB:
        zev::PaintAlwaysRGB(fr.dst.data(), fr.src.data(), fr.srcMask.data(), kColour, 3,
                            std::int64_t(fr.n), 0);
        break;
    }
}

// memcpy of the bytes the routine reads and writes: the pixels and the mask for the over
// merges (read 8, write 4 bytes a pixel), the pixels for the paint rule.
void RunMemcpy(Routine r, Frame& fr) {
    std::memcpy(fr.dst.data(), fr.src.data(), 3 * fr.n);
    if (r != Routine::PaintAlwaysRGB)
        std::memcpy(fr.dstMask.data(), fr.srcMask.data(), fr.n);
}

template <class Op> void Timed(benchmark::State& state, Frame& fr, Op op) {
    for (auto _ : state) {
        state.PauseTiming();
        fr.Restore();
        state.ResumeTiming();
        op();
        benchmark::ClobberMemory();
    }
    state.counters["Mpixel/s"] = benchmark::Counter(double(state.iterations()) * double(fr.n) / 1e6,
                                                    benchmark::Counter::kIsRate);
}

#ifdef ZEV_HAVE_PIXMAN
// pixman OVER: the source image (or a solid colour) through the a8 mask onto the frame.
void RunPixman(benchmark::State& state, Frame& fr, Routine r, bool wide) {
    const int w = fr.size.w, h = fr.size.h;
    const pixman_format_code_t format = wide ? PIXMAN_a8r8g8b8 : PIXMAN_r8g8b8;
    const int stride = w * (wide ? 4 : 3);
    pixman_image_t* dst = pixman_image_create_bits(
        format, w, h, reinterpret_cast<uint32_t*>(wide ? fr.dst32.data() : fr.dst.data()), stride);
    pixman_image_t* mask = pixman_image_create_bits(
        PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(fr.srcMask.data()), w);
    pixman_image_t* src;
    if (r == Routine::Merge2) {
        src = pixman_image_create_bits(
            format, w, h, reinterpret_cast<uint32_t*>(wide ? fr.src32.data() : fr.src.data()),
            stride);
    } else {
        const pixman_color_t colour = {0x9090, 0x6060, 0x3030, 0xFFFF};
        src = pixman_image_create_solid_fill(&colour);
    }
    Timed(state, fr, [&] {
        pixman_image_composite32(PIXMAN_OP_OVER, src, mask, dst, 0, 0, 0, 0, 0, 0, w, h);
    });
    pixman_image_unref(src);
    pixman_image_unref(mask);
    pixman_image_unref(dst);
}
#endif

void Register() {
    const Routine routines[] = {Routine::Merge2, Routine::MergeAlwaysRGB, Routine::PaintAlwaysRGB};
    const Masks kinds[] = {Masks::Realistic, Masks::EmptyDestination, Masks::Random};
    for (Routine r : routines) {
        for (const FrameSize& f : zevbench::kFrames) {
            for (Masks masks : kinds) {
                // The paint rule has no destination mask.
                if (r == Routine::PaintAlwaysRGB && masks == Masks::EmptyDestination)
                    continue;
                const std::string base = std::string(RoutineName(r)) + "/" + f.Name() + "/" +
                                         zevbench::MasksName(masks) + "/";
                auto add = [&](const std::string& what, auto fn) {
                    benchmark::RegisterBenchmark((base + what).c_str(), fn)
                        ->Unit(benchmark::kMillisecond)
                        ->MinTime(0.3)
                        ->UseRealTime();
                };
                add("memcpy", [=](benchmark::State& s) {
                    Frame& fr = FrameFor(f, masks);
                    Timed(s, fr, [&] { RunMemcpy(r, fr); });
                });
                for (int p = 0; p <= int(zev::FastestPath()); ++p) {
                    const auto path = FastPath(p);
                    add(zev::FastPathName(path), [=](benchmark::State& s) {
                        Frame& fr = FrameFor(f, masks);
                        zev::SetActivePath(path);
                        Timed(s, fr, [&] { RunRoutine(r, fr); });
                        zev::SetActivePath(zev::FastestPath());
                    });
                }
#ifdef ZEV_HAVE_PIXMAN
                for (bool wide : {false, true})
                    add(wide ? "pixman-a8r8g8b8" : "pixman-r8g8b8",
                        [=](benchmark::State& s) { RunPixman(s, FrameFor(f, masks), r, wide); });
#endif
            }
        }
    }
}

const bool g_registered = (Register(), true);

} // namespace
