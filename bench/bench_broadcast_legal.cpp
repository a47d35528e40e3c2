// Broadcast-legal conversion over a 1920x1080 frame beside a loop that only reads and writes
// the same pixels: colour by colour with the reference rules (the system's pow and hypot, no
// cell bitmap, no memo) and on the fast path, and row by row. Frames: photo-like (mostly
// legal), all illegal with a new colour at every pixel, and all illegal in runs of 16 equal
// colours (the cache's case).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "colour/broadcast_legal.h"
#include "simd_dispatch/dispatch.h"
#include "synthetic_frames.h"

namespace {

// Times broadcast-legal conversion by several routes over the same frames, and counts how many
// colours were illegal and how many were changed. Register runs during static initialisation and
// only records combinations; frames are built when Convert first asks Frame for them and are then
// kept for the whole run. Convert treats the cached source as read-only and writes to a buffer of
// its own, so the ways can share one frame.
constexpr int kWidth = 1920, kHeight = 1080;
constexpr size_t kPixels = static_cast<size_t>(kWidth) * kHeight;

// The enumerators index kContentNames and the second dimension of the cache in Frame, so order and
// count must change in all three together.
enum Content { kPhoto, kFlat, kIllegal, kIllegalRuns };
const char* const kContentNames[] = {"photo", "flat", "illegal", "illegal_runs16"};

const zev::BroadcastStandard& Standard(zev::Broadcast which) {
    // A local static initialises once, so the first call builds the tables of both standards,
    // whichever one it asks for.
    static const bool built = [] {
        zev::InitNTSCTables();
        zev::InitPALTables();
        return true;
    }();
    (void)built;
    return zev::GetBroadcastStandard(which);
}

// Red sits in the low byte: 0x00306090 is tested as red 0x90, green 0x60, blue 0x30.
bool Legal(zev::Broadcast which, COLORREF c) {
    return zev::IsBroadcastLegal(Standard(which), c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

std::vector<COLORREF> MakeFrame(zev::Broadcast which, Content content) {
    std::vector<COLORREF> frame(kPixels);
    if (content == kPhoto || content == kFlat) {
        const std::vector<uint8_t> rgb = content == kPhoto
                                             ? bench::PhotoLikeFrame(kWidth, kHeight)
                                             : bench::ColourBarsOverTitleCard(kWidth, kHeight);
        for (size_t i = 0; i < kPixels; ++i)
            frame[i] = rgb[3 * i] | (rgb[3 * i + 1] << 8) | (rgb[3 * i + 2] << 16);
        return frame;
    }
    std::vector<COLORREF> illegal;
    // Tries all 16,777,216 colours, so the pool holds each illegal one once. The draw below takes
    // a remainder by the pool's size, which therefore must not be zero.
    for (COLORREF c = 0; c < (1u << 24); ++c)
        if (!Legal(which, c))
            illegal.push_back(c);
    // Fixed seeds give the same frame in each run of the program.
    std::mt19937 rng(content == kIllegal ? 3 : 4);
    // With runs of 16, the 2,073,600 pixels take 129,600 draws, and no run crosses a row, since
    // 1920 is 120 times 16.
    const size_t run = content == kIllegalRuns ? 16 : 1;
    for (size_t i = 0; i < kPixels; i += run) {
        const COLORREF c = illegal[rng() % illegal.size()];
        for (size_t j = i; j < i + run && j < kPixels; ++j)
            frame[j] = c;
    }
    return frame;
}

const std::vector<COLORREF>& Frame(zev::Broadcast which, Content content) {
    static std::vector<COLORREF> frames[2][4];
    std::vector<COLORREF>& f = frames[static_cast<int>(which)][content];
    if (f.empty())
        f = MakeFrame(which, content);
    return f;
}

enum Way { kFloor, kReference, kFast, kRow };
const char* const kWayNames[] = {"read_write_floor", "reference", "fast", "fast_row"};

void Convert(benchmark::State& state, zev::Broadcast which, Content content, Way way) {
    const bool floor = way == kFloor;
    const std::vector<COLORREF>& src = Frame(which, content);
    std::vector<COLORREF> dst(kPixels);
    const bool ntsc = which == zev::Broadcast::NTSC;
    // The four functions share one signature, which lets a single pointer serve both the reference
    // and the fast way.
    auto convert = way == kReference
                       ? (ntsc ? &zev::reference::ConvertToNTSC : &zev::reference::ConvertToPAL)
                       : (ntsc ? &zev::ConvertToNTSC : &zev::ConvertToPAL);
    auto row = ntsc ? &zev::ConvertRowToNTSC : &zev::ConvertRowToPAL;
    zev::SetActivePath(zev::FastestPath());
    size_t changed = 0;
    for (auto _ : state) {
        // Reset for each pass, so the value left at the end counts one frame, not the sum over all
        // iterations.
        changed = 0;
        if (way == kRow) {
            // The row functions work in place. Without this copy, later iterations would be given
            // colours already converted; its cost is part of the timing.
            std::copy(src.begin(), src.end(), dst.begin());
            for (int y = 0; y < kHeight; ++y)
                changed += row(&dst[size_t(y) * kWidth], kWidth);
        } else if (floor) {
            for (size_t i = 0; i < kPixels; ++i) {
                COLORREF c = src[i];
                // Forces each colour to exist as a value, so that the compiler cannot turn the
                // loop into a block copy.
                benchmark::DoNotOptimize(c);
                dst[i] = c;
            }
        } else {
            for (size_t i = 0; i < kPixels; ++i) {
                COLORREF c = src[i];
                changed += convert(&c);
                dst[i] = c;
            }
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
    if (!floor) {
        size_t illegal = 0;
        for (COLORREF c : src)
            illegal += !Legal(which, c);
        // A fraction of the frame: 518,400 illegal pixels give 0.25.
        state.counters["illegal"] = static_cast<double>(illegal) / kPixels;
        state.counters["changed"] = static_cast<double>(changed) / kPixels;
    }
}

int Register() {
    for (zev::Broadcast which : {zev::Broadcast::NTSC, zev::Broadcast::PAL}) {
        const char* name = which == zev::Broadcast::NTSC ? "ConvertToNTSC" : "ConvertToPAL";
        for (Content content : {kPhoto, kFlat, kIllegal, kIllegalRuns}) {
            for (Way way : {kFloor, kReference, kFast, kRow}) {
                const std::string label =
                    std::string(name) + "/" + kContentNames[content] + "/" + kWayNames[way];
                benchmark::RegisterBenchmark(label.c_str(), Convert, which, content, way)
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    return 0;
}

// Initialising this constant is what calls Register, before main begins.
const int kRegistered = Register();

} // namespace
