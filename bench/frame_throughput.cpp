// Whole-frame throughput of the hot pixel routines on every path this processor runs, beside
// memcpy of the bytes each one writes, and of the broadcast-legal conversions beside a loop
// that only reads and writes the colours. In the Windows build the conversions, vxMerge2,
// vxMergeAlwaysRGB, vxMerge's HSV modes (with q32Base's i32Merge alone beside them) and
// vxColorspaceConvert are also timed through the exports of ZEVURAZ.dll as a host calls them,
// and through the exports of any other build of the library named on the command line (an
// older one with its own q32Base.dll, to compare in one run);
// natively, the command line names shared objects that export vxMerge2 (merge2_export.cpp
// linked with another build of the core). A plain program, so that it also runs in the 32-bit
// Windows build under Wine, where Google Benchmark is not available: the two builds' figures
// can be read side by side.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "simd_dispatch/dispatch.h"
#include "colour/hsv.h"
#include "compositing/compositing_kernels.h"
#include "compositing/merge_family.h"
#include "colour/broadcast_legal.h"
#include "colour/colorspace_convert.h"
#include "merge_bench_frames.h"
#include "synthetic_frames.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace {

using zev::FastPath;
using zevbench::Masks;

constexpr zevbench::FrameSize kFrame = {3840, 2160};

// Best of kInterleavedRounds for each of runs, in Mpixel/s, the runs taking turns within each
// round, so that a change in the machine's load falls on all of them alike and their ratios
// hold within one run.
constexpr int kInterleavedRounds = 9;
std::vector<double> Rates(std::size_t pixels, const std::function<void()>& prepare,
                          const std::vector<std::function<void()>>& runs) {
    std::vector<double> best(runs.size(), 0.0);
    for (int i = 0; i < kInterleavedRounds; ++i) {
        for (std::size_t k = 0; k < runs.size(); ++k) {
            prepare();
            const auto start = std::chrono::steady_clock::now();
            runs[k]();
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            if (took.count() > 0)
                best[k] = std::max(best[k], double(pixels) / took.count() / 1e6);
        }
    }
    return best;
}

// The paths this processor runs, each a run that first selects its path.
std::vector<std::function<void()>> OnEveryPath(const std::function<void()>& run) {
    std::vector<std::function<void()>> runs;
    for (int p = 0; p <= int(zev::FastestPath()); ++p)
        runs.push_back([run, p] {
            zev::SetActivePath(FastPath(p));
            run();
        });
    return runs;
}

void PrintPaths(const std::vector<double>& rates, std::size_t first) {
    for (std::size_t k = first; k < rates.size(); ++k)
        std::printf("  %s %6.0f", zev::FastPathName(FastPath(k - first)), rates[k]);
    std::printf("\n");
    zev::SetActivePath(zev::FastestPath());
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
        std::vector<std::function<void()>> runs = {[&] {
            std::memcpy(dst.data(), src.data(), 3 * n);
            std::memcpy(dstMask.data(), srcMask.data(), n);
        }};
        for (auto& run : OnEveryPath([&] {
                 zev::Merge2(dst.data(), dstMask.data(), src.data(), srcMask.data(), 3,
                             std::int64_t(n), 0);
             }))
            runs.push_back(run);
        const std::vector<double> rates = Rates(n, restore, runs);
        std::printf("  vxMerge2 %-15s memcpy %6.0f", zevbench::MasksName(masks), rates[0]);
        PrintPaths(rates, 1);
    }
}

void HsvFrames() {
    const std::size_t n = std::size_t(kFrame.w) * kFrame.h;
    std::vector<BYTE> rgb(3 * n), back(3 * n);
    zevbench::Noise(rgb, 21);
    std::vector<zev::HsvPixel> hsv(n), hsvCopy(n);
    zev::RgbToHsvRow(hsv.data(), rgb.data(), int(n));
    const int count = int(n);
    const auto none = [] {};
    std::vector<std::function<void()>> runs = {
        [&] { std::memcpy(hsvCopy.data(), hsv.data(), sizeof(zev::HsvPixel) * n); }};
    for (auto& run : OnEveryPath([&] { zev::RgbToHsvRow(hsv.data(), rgb.data(), count); }))
        runs.push_back(run);
    std::vector<double> rates = Rates(n, none, runs);
    std::printf("  RgbToHsvRow noise      memcpy %6.0f", rates[0]);
    PrintPaths(rates, 1);
    runs = {[&] { std::memcpy(back.data(), rgb.data(), 3 * n); }};
    for (auto& run : OnEveryPath([&] { zev::HsvToRgbRow(back.data(), hsv.data(), count); }))
        runs.push_back(run);
    rates = Rates(n, none, runs);
    std::printf("  HsvToRgbRow noise      memcpy %6.0f", rates[0]);
    PrintPaths(rates, 1);
}

// ---- the over rule row by row, as hosts call vxMerge2 ----

using Merge2Fn = int (*)(BYTE*, BYTE*, const BYTE*, const BYTE*, int, int, int);

struct MergeEntry {
    std::string name;
    Merge2Fn merge2;
};
std::vector<MergeEntry> g_mergeEntries;

// The other exports timed row by row, for each build of the library named on the command line
// (Windows only: natively, only vxMerge2 comes from other builds).
using MergeAlwaysRgbFn = int (*)(BYTE*, BYTE*, COLORREF, const BYTE*, int, int, int);
using MergeFn = int (*)(BYTE*, const BYTE*, const BYTE*, const BYTE*, int, int, int, int, BYTE*,
                        BYTE*);
using RunMergeFn = int (*)(BYTE*, const BYTE*, const BYTE*, const BYTE*, int, int, int, int);
using ColorspaceFn = void (*)(void*, const void*, int, int);

template <class Fn> struct Entry {
    std::string name;
    Fn fn;
};
std::vector<Entry<MergeAlwaysRgbFn>> g_mergeAlwaysRgbEntries;
std::vector<Entry<MergeFn>> g_hsvMergeEntries;    // vxMerge, each with its own q32Base
std::vector<Entry<RunMergeFn>> g_runMergeEntries; // i32Merge of each q32Base
std::vector<Entry<ColorspaceFn>> g_colorspaceEntries;

int CoreMerge2(BYTE* d, BYTE* dm, const BYTE* s, const BYTE* sm, int b, int n, int t) {
    return zev::Merge2(d, dm, s, sm, b, n, t);
}

// Masks of feathered selections and antialiased shapes: soft-edged discs on a grid over both
// masks, about 5 % of the bytes neither 0 nor 255.
void SoftMasks(std::vector<BYTE>& srcMask, std::vector<BYTE>& dstMask, int w, int h) {
    srcMask.assign(std::size_t(w) * h, 0);
    dstMask.assign(std::size_t(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int cx = (x / 480) * 480 + 240, cy = (y / 540) * 540 + 270;
            srcMask[std::size_t(y) * w + x] =
                BYTE(zevbench::SoftEllipse(x, y, cx, cy, 200, 220, 13.0));
            dstMask[std::size_t(y) * w + x] =
                BYTE(zevbench::SoftEllipse(x, y, cx + 120, cy - 60, 230, 260, 13.0));
        }
}

// vxMerge2 row by row on one kind of masks at one frame size, beside memcpy of its bytes.
void Merge2Rows(const char* name, zevbench::FrameSize frame,
                const std::function<void(std::vector<BYTE>&, std::vector<BYTE>&)>& makeMasks) {
    const int w = frame.w, h = frame.h;
    const std::size_t n = std::size_t(w) * h;
    std::vector<BYTE> dst0(3 * n), src(3 * n), srcMask, dstMask0;
    zevbench::Noise(dst0, 11);
    zevbench::Noise(src, 12);
    std::vector<BYTE> dst(dst0.size()), dstMask(n);
    makeMasks(srcMask, dstMask0);
    std::size_t partial = 0;
    for (std::size_t i = 0; i < n; ++i)
        partial +=
            (srcMask[i] != 0 && srcMask[i] != 255) + (dstMask0[i] != 0 && dstMask0[i] != 255);
    std::vector<std::function<void()>> runs = {[&] {
        for (int y = 0; y < h; ++y) {
            const std::size_t o = std::size_t(y) * w;
            std::memcpy(&dst[3 * o], &src[3 * o], 3 * std::size_t(w));
            std::memcpy(&dstMask[o], &srcMask[o], w);
        }
    }};
    for (const MergeEntry& e : g_mergeEntries)
        runs.push_back([&, merge2 = e.merge2] {
            Merge2Fn volatile call = merge2;
            for (int y = 0; y < h; ++y) {
                const std::size_t o = std::size_t(y) * w;
                call(&dst[3 * o], &dstMask[o], &src[3 * o], &srcMask[o], 3, w, 0);
            }
        });
    // The core on each smaller SIMD path too, to see what the fastest one gains.
    std::vector<std::string> names;
    for (const MergeEntry& e : g_mergeEntries)
        names.push_back(e.name);
    for (int p = int(FastPath::Sse2); p < int(zev::FastestPath()); ++p) {
        names.push_back(std::string("core-") + zev::FastPathName(FastPath(p)));
        runs.push_back([&, p] {
            zev::SetActivePath(FastPath(p));
            for (int y = 0; y < h; ++y) {
                const std::size_t o = std::size_t(y) * w;
                zev::Merge2(&dst[3 * o], &dstMask[o], &src[3 * o], &srcMask[o], 3, w, 0);
            }
            zev::SetActivePath(zev::FastestPath());
        });
    }
    const auto restore = [&] {
        std::memcpy(dst.data(), dst0.data(), dst.size());
        std::memcpy(dstMask.data(), dstMask0.data(), dstMask.size());
    };
    const std::vector<double> best = Rates(n, restore, runs);
    std::printf("  vxMerge2 rows %-15s %-9s (%4.1f %% partial)  memcpy %6.0f", name,
                frame.Name().c_str(), 50.0 * partial / n, best[0]);
    for (std::size_t k = 1; k < runs.size(); ++k)
        std::printf("  %s %6.0f", names[k - 1].c_str(), best[k]);
    std::printf("\n");
}

// Soft discs, a destination with no coverage, random masks, and many small antialiased
// objects, the last at three frame sizes (the smallest fits in the last-level cache).
void Merge2Rows() {
    const auto kind = [](Masks masks, zevbench::FrameSize frame) {
        return [masks, frame](std::vector<BYTE>& srcMask, std::vector<BYTE>& dstMask) {
            zevbench::MakeMasks(masks, frame, srcMask, dstMask);
        };
    };
    Merge2Rows("soft", kFrame, [](std::vector<BYTE>& srcMask, std::vector<BYTE>& dstMask) {
        SoftMasks(srcMask, dstMask, kFrame.w, kFrame.h);
    });
    Merge2Rows("dst-coverage-0", kFrame, kind(Masks::EmptyDestination, kFrame));
    Merge2Rows("random", kFrame, kind(Masks::Random, kFrame));
    for (zevbench::FrameSize frame :
         {zevbench::FrameSize{1920, 1080}, kFrame, zevbench::FrameSize{7680, 4320}})
        Merge2Rows("small-objects", frame, kind(Masks::SmallObjects, frame));
}

// vxMergeAlwaysRGB row by row over the soft masks, beside memcpy of the bytes it writes.
void MergeAlwaysRgbRows() {
    if (g_mergeAlwaysRgbEntries.empty())
        return;
    const int w = kFrame.w, h = kFrame.h;
    const std::size_t n = std::size_t(w) * h;
    std::vector<BYTE> dst0(3 * n), colourRun(3 * n, 0x40), srcMask, dstMask0;
    zevbench::Noise(dst0, 11);
    SoftMasks(srcMask, dstMask0, w, h);
    std::vector<BYTE> dst(dst0.size()), dstMask(n);
    std::vector<std::function<void()>> runs = {[&] {
        for (int y = 0; y < h; ++y) {
            const std::size_t o = std::size_t(y) * w;
            std::memcpy(&dst[3 * o], &colourRun[3 * o], 3 * std::size_t(w));
            std::memcpy(&dstMask[o], &srcMask[o], w);
        }
    }};
    for (const auto& e : g_mergeAlwaysRgbEntries)
        runs.push_back([&, fn = e.fn] {
            MergeAlwaysRgbFn volatile call = fn;
            for (int y = 0; y < h; ++y) {
                const std::size_t o = std::size_t(y) * w;
                call(&dst[3 * o], &dstMask[o], 0x2080C0, &srcMask[o], 3, w, 0);
            }
        });
    std::vector<std::string> names;
    for (const auto& e : g_mergeAlwaysRgbEntries)
        names.push_back(e.name);
    for (int p = int(FastPath::Avx2); p <= int(zev::FastestPath()); ++p) {
        names.push_back(std::string("core-") + zev::FastPathName(FastPath(p)));
        runs.push_back([&, p] {
            zev::SetActivePath(FastPath(p));
            for (int y = 0; y < h; ++y) {
                const std::size_t o = std::size_t(y) * w;
                zev::MergeAlwaysRGB(&dst[3 * o], &dstMask[o], 0x2080C0, &srcMask[o], 3, w, 0);
            }
            zev::SetActivePath(zev::FastestPath());
        });
    }
    const auto restore = [&] {
        std::memcpy(dst.data(), dst0.data(), dst.size());
        std::memcpy(dstMask.data(), dstMask0.data(), dstMask.size());
    };
    const std::vector<double> best = Rates(n, restore, runs);
    std::printf("  vxMergeAlwaysRGB rows soft  memcpy %6.0f", best[0]);
    for (std::size_t k = 1; k < runs.size(); ++k)
        std::printf("  %s %6.0f", names[k - 1].c_str(), best[k]);
    std::printf("\n");
}

// vxMerge's HSV modes row by row on photo-like frames under a soft-edged mask, the base being
// the destination itself, with one row of scratch each as a host keeps it; and each
// q32Base's i32Merge mode 1 on the same rows alone. The floor reads the bytes vxMerge reads
// (destination, source, mask) and writes the destination, by memcpy.
void HsvMergeRows() {
    if (g_hsvMergeEntries.empty())
        return;
    const int w = kFrame.w, h = kFrame.h;
    const std::size_t n = std::size_t(w) * h;
    const std::vector<BYTE> dst0 = bench::PhotoLikeFrame(w, h, 5);
    const std::vector<BYTE> src = bench::PhotoLikeFrame(w, h, 6);
    std::vector<BYTE> srcMask, unused;
    SoftMasks(srcMask, unused, w, h);
    std::vector<BYTE> dst(dst0.size());
    std::vector<std::uint32_t> scratchA(3 * std::size_t(w)), scratchB(3 * std::size_t(w));
    auto* a = reinterpret_cast<BYTE*>(scratchA.data());
    auto* b = reinterpret_cast<BYTE*>(scratchB.data());
    const auto restore = [&] { std::memcpy(dst.data(), dst0.data(), dst.size()); };
    const auto floor = [&] {
        for (int y = 0; y < h; ++y) {
            const std::size_t o = std::size_t(y) * w;
            std::memcpy(a, &dst[3 * o], 3 * std::size_t(w));
            std::memcpy(&dst[3 * o], &src[3 * o], 3 * std::size_t(w));
            std::memcpy(b, &srcMask[o], w);
        }
    };
    for (int mode = 2; mode <= 5; ++mode) {
        std::vector<std::function<void()>> runs = {floor};
        std::vector<std::string> names = {"floor"};
        for (const auto& e : g_hsvMergeEntries) {
            names.push_back(e.name);
            runs.push_back([&, mode, fn = e.fn] {
                MergeFn volatile call = fn;
                for (int y = 0; y < h; ++y) {
                    const std::size_t o = std::size_t(y) * w;
                    call(&dst[3 * o], &dst[3 * o], &src[3 * o], &srcMask[o], 3, w, mode, 0, a, b);
                }
            });
        }
        if (mode == 2)
            for (const auto& e : g_runMergeEntries) {
                names.push_back(e.name);
                runs.push_back([&, fn = e.fn] {
                    RunMergeFn volatile call = fn;
                    for (int y = 0; y < h; ++y) {
                        const std::size_t o = std::size_t(y) * w;
                        call(a, &dst[3 * o], &src[3 * o], &srcMask[o], 3, w, 1, 0);
                    }
                });
            }
        const std::vector<double> best = Rates(n, restore, runs);
        std::printf("  vxMerge mode %d rows soft", mode);
        for (std::size_t k = 0; k < runs.size(); ++k)
            std::printf("  %s %6.0f", names[k].c_str(), best[k]);
        std::printf("\n");
    }
}

// vxColorspaceConvert row by row both ways on a photo-like frame; the floors read and write
// the same bytes in a plain loop. Then one of its rows over and over.
void ColorspaceRows() {
    const int w = kFrame.w, h = kFrame.h;
    const std::size_t n = std::size_t(w) * h;
    const std::vector<BYTE> rgb = bench::PhotoLikeFrame(w, h, 7);
    std::vector<zev::HsvPixel> hsv(n), row(w);
    std::vector<BYTE> back(3 * n), rowRgb(3 * std::size_t(w));
    const auto none = [] {};
    for (int mode : {2, 1}) {
        const bool toHsv = mode == 2;
        for (std::size_t i = 0; i < n; ++i)
            zev::RgbToHsvPixel(&hsv[i], &rgb[3 * i]);
        // The floor: each row's bytes read and the other form's bytes written in one plain
        // pass, each record holding its pixel's bytes (or each pixel its record's low bytes).
        std::vector<std::function<void()>> runs = {[&] {
            for (int y = 0; y < h; ++y) {
                const std::size_t o = std::size_t(y) * w;
                if (toHsv) {
                    const BYTE* in = &rgb[3 * o];
                    zev::HsvPixel* out = &hsv[o];
                    for (int i = 0; i < w; ++i)
                        out[i] = {in[3 * i], in[3 * i + 1], in[3 * i + 2]};
                } else {
                    const zev::HsvPixel* in = &hsv[o];
                    BYTE* out = &back[3 * o];
                    for (int i = 0; i < w; ++i) {
                        out[3 * i] = BYTE(in[i].hue);
                        out[3 * i + 1] = BYTE(in[i].saturation);
                        out[3 * i + 2] = BYTE(in[i].value);
                    }
                }
            }
        }};
        std::vector<std::string> names = {"floor"};
        for (const auto& e : g_colorspaceEntries) {
            names.push_back(e.name);
            runs.push_back([&, toHsv, mode, fn = e.fn] {
                ColorspaceFn volatile call = fn;
                for (int y = 0; y < h; ++y) {
                    const std::size_t o = std::size_t(y) * w;
                    if (toHsv)
                        call(&hsv[o], &rgb[3 * o], w, mode);
                    else
                        call(&back[3 * o], &hsv[o], w, mode);
                }
            });
        }
        const std::vector<double> best = Rates(n, none, runs);
        std::printf("  vxColorspaceConvert rows photo to %s", toHsv ? "HSV" : "RGB");
        for (std::size_t k = 0; k < runs.size(); ++k)
            std::printf("  %s %6.0f", names[k].c_str(), best[k]);
        std::printf("\n");
        // One row converted h times, its bytes staying in cache: what the conversion costs
        // apart from memory, to tell which of the two bounds a frame.
        std::vector<std::function<void()>> hot;
        for (const auto& e : g_colorspaceEntries)
            hot.push_back([&, toHsv, mode, fn = e.fn] {
                ColorspaceFn volatile call = fn;
                const std::size_t o = std::size_t(540) * w;
                for (int y = 0; y < h; ++y) {
                    if (toHsv)
                        call(row.data(), &rgb[3 * o], w, mode);
                    else
                        call(rowRgb.data(), &hsv[o], w, mode);
                }
            });
        const std::vector<double> hb = Rates(n, none, hot);
        std::printf("  vxColorspaceConvert one row in cache to %s", toHsv ? "HSV" : "RGB");
        for (std::size_t k = 0; k < hot.size(); ++k)
            std::printf("  %s %6.0f", names[k + 1].c_str(), hb[k]);
        std::printf("\n");
    }
}

// ---- broadcast-legal colour ----

using ConvertFn = int (*)(COLORREF*);
using ConvertRowFn = int (*)(COLORREF*, int);

struct ColourEntry {
    std::string name;
    ConvertFn one = nullptr;    // called once per colour, as a host calls an export
    ConvertRowFn row = nullptr; // called once per frame row
};

// The core's own functions for each standard; the exports of DLLs are added in main.
std::vector<ColourEntry> g_colourEntries[2];

enum class ColourContent { Photo, SkyNoise1, SkyNoise2, Flat, Illegal };

const char* NameOf(ColourContent content) {
    switch (content) {
    case ColourContent::Photo:
        return "photo";
    case ColourContent::SkyNoise1:
        return "sky+-1";
    case ColourContent::SkyNoise2:
        return "sky+-2";
    case ColourContent::Flat:
        return "flat";
    default:
        return "illegal";
    }
}

std::vector<COLORREF> FromRgb(const std::vector<uint8_t>& rgb) {
    std::vector<COLORREF> frame(rgb.size() / 3);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = rgb[3 * i] | (rgb[3 * i + 1] << 8) | (rgb[3 * i + 2] << 16);
    return frame;
}

// Photo-like, a noisy sky gradient (+-1 or +-2 on each channel), flat video graphics (colour
// bars over a title card), or every pixel a random illegal colour (neighbours practically
// never equal).
std::vector<COLORREF> ColourFrame(zev::Broadcast which, ColourContent content, int w, int h) {
    if (content == ColourContent::Photo)
        return FromRgb(bench::PhotoLikeFrame(w, h));
    if (content == ColourContent::SkyNoise1 || content == ColourContent::SkyNoise2)
        return FromRgb(bench::NoisySkyGradient(w, h, content == ColourContent::SkyNoise1 ? 1 : 2));
    if (content == ColourContent::Flat)
        return FromRgb(bench::ColourBarsOverTitleCard(w, h));
    const zev::BroadcastStandard& s = zev::GetBroadcastStandard(which);
    std::vector<COLORREF> illegal;
    for (COLORREF c = 0; c < (1u << 24); ++c)
        if (!zev::IsBroadcastLegal(s, c & 0xFF, (c >> 8) & 0xFF, c >> 16))
            illegal.push_back(c);
    std::vector<COLORREF> frame(std::size_t(w) * h);
    std::uint32_t seed = 3;
    for (COLORREF& c : frame) {
        seed = seed * 1664525u + 1013904223u;
        c = illegal[seed % illegal.size()];
    }
    return frame;
}

void BroadcastFrames() {
    constexpr int w = 1920, h = 1080;
    const std::size_t n = std::size_t(w) * h;
    for (zev::Broadcast which : {zev::Broadcast::NTSC, zev::Broadcast::PAL}) {
        for (ColourContent content :
             {ColourContent::Photo, ColourContent::SkyNoise1, ColourContent::SkyNoise2,
              ColourContent::Flat, ColourContent::Illegal}) {
            const std::vector<COLORREF> src = ColourFrame(which, content, w, h);
            std::vector<COLORREF> dst(n);
            const auto restore = [&] { std::memcpy(dst.data(), src.data(), 4 * n); };
            std::size_t illegal = 0;
            const zev::BroadcastStandard& s = zev::GetBroadcastStandard(which);
            for (COLORREF c : src)
                illegal += !zev::IsBroadcastLegal(s, c & 0xFF, (c >> 8) & 0xFF, c >> 16);
            std::vector<std::string> names = {"floor"};
            std::vector<std::function<void()>> runs = {[&] {
                volatile COLORREF sink = 0;
                for (std::size_t i = 0; i < n; ++i) {
                    COLORREF c = src[i];
                    sink = c;
                    dst[i] = c;
                }
                (void)sink;
            }};
            for (const ColourEntry& e : g_colourEntries[int(which)]) {
                names.push_back(e.name);
                if (e.one) {
                    runs.push_back([&dst, n, one = e.one] {
                        ConvertFn volatile call = one;
                        for (std::size_t i = 0; i < n; ++i)
                            call(&dst[i]);
                    });
                } else {
                    runs.push_back([&dst, row = e.row] {
                        ConvertRowFn volatile call = row;
                        for (int y = 0; y < h; ++y)
                            call(&dst[std::size_t(y) * w], w);
                    });
                }
            }
            const std::vector<double> rates = Rates(n, restore, runs);
            std::printf("  %s 1080p %-8s (%5.1f %% illegal)",
                        which == zev::Broadcast::NTSC ? "NTSC" : "PAL ", NameOf(content),
                        100.0 * illegal / n);
            for (std::size_t k = 0; k < rates.size(); ++k)
                std::printf("  %s %6.1f", names[k].c_str(), rates[k]);
            std::printf("\n");
        }
    }
}

void AddCoreColourEntries() {
    g_colourEntries[0].push_back({"reference", &zev::reference::ConvertToNTSC, nullptr});
    g_colourEntries[1].push_back({"reference", &zev::reference::ConvertToPAL, nullptr});
    g_colourEntries[0].push_back({"fast", &zev::ConvertToNTSC, nullptr});
    g_colourEntries[1].push_back({"fast", &zev::ConvertToPAL, nullptr});
    g_colourEntries[0].push_back({"fast-row", nullptr, &zev::ConvertRowToNTSC});
    g_colourEntries[1].push_back({"fast-row", nullptr, &zev::ConvertRowToPAL});
}

#ifdef _WIN32
// i32Merge of a build of q32Base.dll (the one a build of the library imports).
void AddRunMergeEntry(const char* path, const std::string& label) {
    HMODULE library = LoadLibraryA(path);
    if (auto fn = library ? reinterpret_cast<RunMergeFn>(
                                reinterpret_cast<void*>(GetProcAddress(library, "i32Merge")))
                          : nullptr)
        g_runMergeEntries.push_back({label, fn});
    else
        std::printf("  (no i32Merge in %s)\n", path);
}

// The exports of a build of the library, as a host reaches them.
void AddLibraryColourEntries(const char* path, const std::string& label) {
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        std::printf("  (cannot load %s: error %lu)\n", path, GetLastError());
        return;
    }
    const auto find = [library](const char* name) {
        return reinterpret_cast<void*>(GetProcAddress(library, name));
    };
    if (auto merge2 = reinterpret_cast<Merge2Fn>(find("vxMerge2")))
        g_mergeEntries.push_back({label, merge2});
    if (auto fn = reinterpret_cast<MergeAlwaysRgbFn>(find("vxMergeAlwaysRGB")))
        g_mergeAlwaysRgbEntries.push_back({label, fn});
    if (auto fn = reinterpret_cast<MergeFn>(find("vxMerge")))
        g_hsvMergeEntries.push_back({label, fn});
    if (auto fn = reinterpret_cast<ColorspaceFn>(find("vxColorspaceConvert")))
        g_colorspaceEntries.push_back({label, fn});
    const char* names[2][2] = {{"ConvertToNTSC", "ConvertRowToNTSC"},
                               {"ConvertToPAL", "ConvertRowToPAL"}};
    for (int k = 0; k < 2; ++k) {
        ColourEntry one{label,
                        reinterpret_cast<ConvertFn>(
                            reinterpret_cast<void*>(GetProcAddress(library, names[k][0]))),
                        nullptr};
        if (one.one)
            g_colourEntries[k].push_back(one);
        ColourEntry row{label + "-row", nullptr,
                        reinterpret_cast<ConvertRowFn>(
                            reinterpret_cast<void*>(GetProcAddress(library, names[k][1])))};
        if (row.row)
            g_colourEntries[k].push_back(row);
    }
}
#else
// vxMerge2 of another native build of the core; the object stays loaded for the whole run.
void AddSharedObjectMerge(const char* path, const std::string& label) {
    void* object = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!object) {
        std::printf("  (cannot load %s: %s)\n", path, dlerror());
        return;
    }
    if (auto merge2 = reinterpret_cast<Merge2Fn>(dlsym(object, "vxMerge2")))
        g_mergeEntries.push_back({label, merge2});
    else
        std::printf("  (%s exports no vxMerge2)\n", path);
}
#endif

} // namespace

int main(int argc, char** argv) {
    // --broadcast, --colorspace, --hsv-merge or --merge2: only the broadcast-legal
    // conversions, only vxColorspaceConvert, only vxMerge's HSV modes or only vxMerge2 and
    // vxMergeAlwaysRGB, the quickest reading of them.
    std::string only;
    if (argc > 1 &&
        (std::strcmp(argv[1], "--broadcast") == 0 || std::strcmp(argv[1], "--colorspace") == 0 ||
         std::strcmp(argv[1], "--hsv-merge") == 0 || std::strcmp(argv[1], "--merge2") == 0)) {
        only = argv[1] + 2;
        --argc;
        ++argv;
    }
    std::printf("Mpixel/s at %dx%d (%s build)\n", kFrame.w, kFrame.h,
                sizeof(void*) == 4 ? "32-bit" : "64-bit");
    zev::InitNTSCTables();
    zev::InitPALTables();
    AddCoreColourEntries();
    g_mergeEntries.push_back({"core", &CoreMerge2});
    g_colorspaceEntries.push_back({"core", &zev::ColorspaceConvert});
#ifdef _WIN32
    AddLibraryColourEntries("ZEVURAZ.dll", "dll");
    AddRunMergeEntry("q32Base.dll", "i32Merge");
    // LIBRARY or LIBRARY,Q32BASE: an older build, with the q32Base.dll it imports (by the name
    // that its import table was given) where that differs from this tree's.
    for (int i = 1; i < argc; ++i) {
        std::string library = argv[i];
        const std::size_t comma = library.find(',');
        const std::string label = std::to_string(i);
        if (comma != std::string::npos) {
            AddRunMergeEntry(library.substr(comma + 1).c_str(), "i32Merge" + label);
            library.resize(comma);
        }
        AddLibraryColourEntries(library.c_str(), "dll" + label);
    }
#else
    for (int i = 1; i < argc; ++i)
        AddSharedObjectMerge(argv[i], "lib" + std::to_string(i));
#endif
    if (only == "colorspace") {
        std::printf("vxColorspaceConvert row by row at %dx%d, photo-like frame, best of %d, the "
                    "entries taking turns:\n",
                    kFrame.w, kFrame.h, kInterleavedRounds);
        ColorspaceRows();
        return 0;
    }
    if (only == "hsv-merge") {
        std::printf("vxMerge's HSV modes row by row at %dx%d, photo-like frames, best of %d, the "
                    "entries taking turns:\n",
                    kFrame.w, kFrame.h, kInterleavedRounds);
        HsvMergeRows();
        return 0;
    }
    if (only != "merge2") {
        std::printf("Broadcast-legal colour, Mpixel/s at 1920x1080, best of %d, the entries "
                    "taking turns:\n",
                    kInterleavedRounds);
        BroadcastFrames();
        if (only == "broadcast")
            return 0;
    }
    std::printf("vxMerge2 row by row, 3-byte pixels, t = 0, best of %d, the entries taking "
                "turns:\n",
                kInterleavedRounds);
    Merge2Rows();
    MergeAlwaysRgbRows();
    if (only == "merge2")
        return 0;
    std::printf("vxMerge's HSV modes and vxColorspaceConvert row by row at %dx%d, photo-like "
                "frames, best of %d, the entries taking turns:\n",
                kFrame.w, kFrame.h, kInterleavedRounds);
    HsvMergeRows();
    ColorspaceRows();
    std::printf("Over rule (whole frame) and HSV rows on every path, best of %d, the paths taking "
                "turns:\n",
                kInterleavedRounds);
    Merge2Frames();
    HsvFrames();
    return 0;
}
