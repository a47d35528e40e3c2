// Whole-frame throughput of the hot pixel routines on every path this processor runs, beside
// memcpy of the bytes each one writes, and of the broadcast-legal conversions beside a loop
// that only reads and writes the colours. In the Windows build the conversions are also timed
// through the exports of ZEVURAZ.dll as a host calls them, and through the exports of any
// other build of the library named on the command line (an older one, to compare in one run);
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

// ---- the over rule row by row, as hosts call vxMerge2 ----

using Merge2Fn = int (*)(BYTE*, BYTE*, const BYTE*, const BYTE*, int, int, int);

struct MergeEntry {
    std::string name;
    Merge2Fn merge2;
};
std::vector<MergeEntry> g_mergeEntries;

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

void Merge2Rows() {
    const int w = kFrame.w, h = kFrame.h;
    const std::size_t n = std::size_t(w) * h;
    std::vector<BYTE> dst0(3 * n), src(3 * n), srcMask, dstMask0;
    zevbench::Noise(dst0, 11);
    zevbench::Noise(src, 12);
    std::vector<BYTE> dst(dst0.size()), dstMask(n);
    for (int kind = 0; kind < 3; ++kind) {
        const char* name = kind == 0 ? "soft" : kind == 1 ? "dst-coverage-0" : "random";
        if (kind == 0)
            SoftMasks(srcMask, dstMask0, w, h);
        else
            zevbench::MakeMasks(kind == 1 ? Masks::EmptyDestination : Masks::Random, kFrame,
                                srcMask, dstMask0);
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
        const auto restore = [&] {
            std::memcpy(dst.data(), dst0.data(), dst.size());
            std::memcpy(dstMask.data(), dstMask0.data(), dstMask.size());
        };
        const std::vector<double> best = Rates(n, restore, runs);
        std::printf("  vxMerge2 rows %-15s (%4.1f %% partial)  memcpy %6.0f", name,
                    50.0 * partial / n, best[0]);
        for (std::size_t k = 1; k < runs.size(); ++k)
            std::printf("  %s %6.0f", g_mergeEntries[k - 1].name.c_str(), best[k]);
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

enum class ColourContent { Photo, Flat, Illegal };

const char* NameOf(ColourContent content) {
    return content == ColourContent::Photo  ? "photo"
           : content == ColourContent::Flat ? "flat"
                                            : "illegal";
}

std::vector<COLORREF> FromRgb(const std::vector<uint8_t>& rgb) {
    std::vector<COLORREF> frame(rgb.size() / 3);
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = rgb[3 * i] | (rgb[3 * i + 1] << 8) | (rgb[3 * i + 2] << 16);
    return frame;
}

// Photo-like, flat video graphics (colour bars over a title card), or every pixel a random
// illegal colour (neighbours practically never equal).
std::vector<COLORREF> ColourFrame(zev::Broadcast which, ColourContent content, int w, int h) {
    if (content == ColourContent::Photo)
        return FromRgb(bench::PhotoLikeFrame(w, h));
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
             {ColourContent::Photo, ColourContent::Flat, ColourContent::Illegal}) {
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
// The exports of a build of the library, as a host reaches them.
void AddLibraryColourEntries(const char* path, const std::string& label) {
    HMODULE library = LoadLibraryA(path);
    if (!library) {
        std::printf("  (cannot load %s: error %lu)\n", path, GetLastError());
        return;
    }
    if (auto merge2 = reinterpret_cast<Merge2Fn>(
            reinterpret_cast<void*>(GetProcAddress(library, "vxMerge2"))))
        g_mergeEntries.push_back({label, merge2});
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
    std::printf("Mpixel/s at %dx%d, best of %d (%s build)\n", kFrame.w, kFrame.h, kRounds,
                sizeof(void*) == 4 ? "32-bit" : "64-bit");
    zev::InitNTSCTables();
    zev::InitPALTables();
    AddCoreColourEntries();
    g_mergeEntries.push_back({"core", &CoreMerge2});
#ifdef _WIN32
    AddLibraryColourEntries("ZEVURAZ.dll", "dll");
    for (int i = 1; i < argc; ++i)
        AddLibraryColourEntries(argv[i], "dll" + std::to_string(i));
#else
    for (int i = 1; i < argc; ++i)
        AddSharedObjectMerge(argv[i], "lib" + std::to_string(i));
#endif
    std::printf(
        "Broadcast-legal colour, Mpixel/s at 1920x1080, best of %d, the entries taking turns:\n",
        kInterleavedRounds);
    BroadcastFrames();
    std::printf("vxMerge2 row by row at %dx%d, 3-byte pixels, t = 0, best of %d, the entries "
                "taking turns:\n",
                kFrame.w, kFrame.h, kInterleavedRounds);
    Merge2Rows();
    std::printf("Over rule (whole frame, every path) and HSV rows:\n");
    Merge2Frames();
    HsvFrames();
    return 0;
}
