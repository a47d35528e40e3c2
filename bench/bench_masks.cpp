// The mask operations on whole frames of 1-byte masks, side by side with memcpy of one mask
// into the other, the plain reference rules and each SIMD path. Every iteration starts from
// the same mask (restored outside the timing).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "compositing/compositing_kernels.h"
#include "compositing/mask_ops.h"
#include "merge_bench_frames.h"

namespace {

using zev::FastPath;
using zevbench::FrameSize;
using zevbench::Masks;

// Times in-place mask operations on each SIMD path and beside memcpy. Registration stores only a
// size, a mask kind and an operation; the buffers are made by FrameFor when a benchmark runs, and
// stay alive while following benchmarks ask for the same pair. Timed copies mask0 back into mask
// before each call, because the operations write their result into mask.
struct MaskFrame {
    std::size_t n;
    std::vector<BYTE> mask0, mask, other, selection;
    MaskFrame(const FrameSize& f, Masks kind) : n(std::size_t(f.w) * f.h) {
        zevbench::MakeMasks(kind, f, mask0, other);
        selection.resize(n);
        zevbench::Noise(selection, 5);
        if (kind == Masks::Realistic) {
            // A selection mask is 0 or not; take the matte's covered part as the selection.
            for (std::size_t i = 0; i < n; ++i)
                selection[i] = other[i] > 128 ? 255 : 0;
            // The selection has to be taken from the matte first, because the inversion below
            // changes other: 255 becomes 0 and 200 becomes 55.
            zevbench::Selection(other, f.w, f.h);
            for (std::size_t i = 0; i < n; ++i)
                other[i] = BYTE(255 - other[i]);
        }
        // Gives mask its size as well as its contents, so Restore can copy n bytes without
        // allocating.
        mask = mask0;
    }
    void Restore() { std::memcpy(mask.data(), mask0.data(), n); }
};

// The returned reference lasts only until a call with a different key, which destroys the frame.
MaskFrame& FrameFor(const FrameSize& f, Masks kind) {
    static std::unique_ptr<MaskFrame> frame;
    static std::pair<int, int> key{-1, -1};
    // Width alone stands for the size in the key, so the frame sizes used must differ in width.
    if (!frame || key != std::pair{f.w, int(kind)}) {
        // Frees the old buffers before the new ones are allocated, so two frames never occupy
        // memory together.
        frame.reset();
        frame = std::make_unique<MaskFrame>(f, kind);
        key = {f.w, int(kind)};
    }
    return *frame;
}

enum class Op { Multiply, Limit, LimitInSelection, Memcpy };

void Run(Op op, MaskFrame& fr) {
    const int n = int(fr.n);
    switch (op) {
    case Op::Multiply:
        zev::Multiply2Masks(fr.mask.data(), fr.other.data(), n);
        break;
    case Op::Limit:
        zev::LimitMaskByAnother(fr.mask.data(), fr.other.data(), n);
        break;
    case Op::LimitInSelection:
        zev::LimitMaskByAnotherAndSelection(fr.mask.data(), fr.other.data(), fr.selection.data(),
                                            n);
        break;
    case Op::Memcpy:
        std::memcpy(fr.mask.data(), fr.other.data(), fr.n);
        break;
    }
}

void Timed(benchmark::State& state, MaskFrame& fr, Op op) {
    for (auto _ : state) {
        state.PauseTiming();
        fr.Restore();
        state.ResumeTiming();
        Run(op, fr);
        benchmark::ClobberMemory();
    }
    // kIsRate divides by the elapsed time: 10 iterations over 2,073,600 pixels in 0.02 seconds
    // give about 1037.
    state.counters["Mpixel/s"] = benchmark::Counter(double(state.iterations()) * double(fr.n) / 1e6,
                                                    benchmark::Counter::kIsRate);
}

void Register() {
    struct Named {
        Op op;
        const char* name;
    };
    const Named ops[] = {{Op::Multiply, "vxMultiply2Masks"},
                         {Op::Limit, "vxLimitMaskByAnother"},
                         {Op::LimitInSelection, "vxLimitMaskByAnotherAndSelection"}};
    for (const Named& o : ops) {
        for (const FrameSize& f : zevbench::kFrames) {
            for (Masks kind : {Masks::Realistic, Masks::Random}) {
                const std::string base =
                    std::string(o.name) + "/" + f.Name() + "/" + zevbench::MasksName(kind) + "/";
                // base is used at once, so a reference is enough here. The benchmark bodies passed
                // as fn run after Register has returned and must capture by value.
                auto add = [&](const std::string& what, auto fn) {
                    benchmark::RegisterBenchmark((base + what).c_str(), fn)
                        ->Unit(benchmark::kMillisecond)
                        ->MinTime(0.2)
                        ->UseRealTime();
                };
                add("memcpy",
                    [=](benchmark::State& s) { Timed(s, FrameFor(f, kind), Op::Memcpy); });
                // Relies on the paths being numbered without gaps from 0 up to the fastest one.
                for (int p = 0; p <= int(zev::FastestPath()); ++p) {
                    const auto path = FastPath(p);
                    const Op op = o.op;
                    add(zev::FastPathName(path), [=](benchmark::State& s) {
                        // The active path outlives this benchmark, so it is set before timing and
                        // returned to the fastest afterwards.
                        zev::SetActivePath(path);
                        Timed(s, FrameFor(f, kind), op);
                        zev::SetActivePath(zev::FastestPath());
                    });
                }
            }
        }
    }
}

// Register returns void; the comma operator supplies the true that initialises the constant.
const bool g_registered = (Register(), true);

} // namespace
