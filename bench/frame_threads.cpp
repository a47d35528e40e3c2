// A 3840x2160 frame split into bands of rows over 1, 2, 4 and 8 threads, as a host's render
// threads split it: the broadcast-legal rows (NTSC, photo-like frame), vxMerge2 (3-byte
// pixels, soft masks) and vxColorspaceConvert (pixels to HSV records), each beside an N-thread
// copy of the bytes it writes. Best of several rounds, the entries taking turns, in Mpixel/s.
// A plain program, so that it also runs in the Windows builds under Wine; --csv FILE also
// writes the figures for scripts/plot_cores.py.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "colour/broadcast_legal.h"
#include "colour/colorspace_convert.h"
#include "compositing/merge_family.h"
#include "merge_bench_frames.h"
#include "simd_dispatch/dispatch.h"
#include "synthetic_frames.h"

namespace {

constexpr int kWidth = 3840, kHeight = 2160;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;
constexpr int kRounds = 7;

// Workers that stay for the whole program; each round every worker runs band(k, n) once.
class Pool {
public:
    explicit Pool(int n) : n_(n) {
        for (int k = 0; k < n; ++k)
            workers_.emplace_back([this, k] { Work(k); });
    }
    ~Pool() {
        stop_ = true;
        generation_.fetch_add(1);
        for (std::thread& t : workers_)
            t.join();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Seconds from the start of the round to the end of its last band.
    double Round(const std::function<void(int, int)>& band) {
        band_ = &band;
        done_.store(0);
        const auto start = std::chrono::steady_clock::now();
        generation_.fetch_add(1);
        while (done_.load() < n_)
            std::this_thread::yield();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    void Work(int k) {
        unsigned seen = 0;
        for (;;) {
            while (generation_.load() == seen)
                std::this_thread::yield();
            seen = generation_.load();
            if (stop_)
                return;
            (*band_)(k, n_);
            done_.fetch_add(1);
        }
    }

    const int n_;
    std::vector<std::thread> workers_;
    std::atomic<unsigned> generation_{0};
    std::atomic<int> done_{0};
    std::atomic<bool> stop_{false};
    const std::function<void(int, int)>* band_ = nullptr;
};

// Rows [first, last) of band k of n.
int FirstRow(int k, int n) {
    return kHeight * k / n;
}

struct Entry {
    const char* name;
    std::size_t bytesOut; // bytes a pixel that the entry writes, which the copy moves too
    std::function<void()> prepare;
    std::function<void(int first, int last)> rows;
};

// Best rate of the entry and of the copy of its bytes on the pool's threads, taking turns.
std::pair<double, double> Rates(Pool& pool, const Entry& e, const std::vector<BYTE>& from,
                                std::vector<BYTE>& to) {
    const std::size_t row = e.bytesOut * kWidth;
    const std::function<void(int, int)> run = [&](int k, int m) {
        e.rows(FirstRow(k, m), FirstRow(k + 1, m));
    };
    const std::function<void(int, int)> copy = [&](int k, int m) {
        const std::size_t a = row * FirstRow(k, m), b = row * FirstRow(k + 1, m);
        std::memcpy(to.data() + a, from.data() + a, b - a);
    };
    double best = 0, bestCopy = 0;
    for (int r = 0; r < kRounds; ++r) {
        e.prepare();
        best = std::max(best, kPixels / pool.Round(run) / 1e6);
        bestCopy = std::max(bestCopy, kPixels / pool.Round(copy) / 1e6);
    }
    return {best, bestCopy};
}

} // namespace

int main(int argc, char** argv) {
    const char* csvPath = argc > 2 && std::strcmp(argv[1], "--csv") == 0 ? argv[2] : nullptr;
    zev::InitNTSCTables();
    zev::InitPALTables();
    const int cores = static_cast<int>(std::thread::hardware_concurrency());

    // Inputs, made once.
    std::vector<COLORREF> photo(kPixels), legal(kPixels);
    {
        const std::vector<uint8_t> rgb = bench::PhotoLikeFrame(kWidth, kHeight);
        for (std::size_t i = 0; i < kPixels; ++i)
            photo[i] = rgb[3 * i] | (rgb[3 * i + 1] << 8) | (rgb[3 * i + 2] << 16);
    }
    std::vector<BYTE> dst0(3 * kPixels), dst(3 * kPixels), src(3 * kPixels), srcMask, dstMask0;
    zevbench::Noise(dst0, 11);
    zevbench::Noise(src, 12);
    zevbench::MakeMasks(zevbench::Masks::Realistic, {kWidth, kHeight}, srcMask, dstMask0);
    std::vector<BYTE> dstMask(kPixels);
    const std::vector<uint8_t> rgb = bench::PhotoLikeFrame(kWidth, kHeight, 2);
    std::vector<zev::HsvPixel> hsv(kPixels);

    const Entry entries[] = {
        {"ConvertRowToNTSC", 4, [&] { std::memcpy(legal.data(), photo.data(), 4 * kPixels); },
         [&](int first, int last) {
             for (int y = first; y < last; ++y)
                 zev::ConvertRowToNTSC(&legal[std::size_t(y) * kWidth], kWidth);
         }},
        {"vxMerge2", 4,
         [&] {
             std::memcpy(dst.data(), dst0.data(), dst.size());
             std::memcpy(dstMask.data(), dstMask0.data(), dstMask.size());
         },
         [&](int first, int last) {
             const std::size_t o = std::size_t(first) * kWidth,
                               n = std::size_t(last - first) * kWidth;
             zev::Merge2(&dst[3 * o], &dstMask[o], &src[3 * o], &srcMask[o], 3, std::int64_t(n), 0);
         }},
        {"vxColorspaceConvert", 12, [] {},
         [&](int first, int last) {
             for (int y = first; y < last; ++y) {
                 const std::size_t o = std::size_t(y) * kWidth;
                 zev::ColorspaceConvert(&hsv[o], &rgb[3 * o], kWidth, zev::COLORSPACE_RGB_TO_HSV);
             }
         }},
    };

    std::vector<BYTE> from(12 * kPixels, 0x5A), to(12 * kPixels);
    std::printf("%dx%d frame in bands of rows, Mpixel/s, best of %d, path %s, %d processors "
                "(%s build)\n",
                kWidth, kHeight, kRounds, zev::FastPathName(zev::ActivePath()), cores,
                sizeof(void*) == 4 ? "32-bit" : "64-bit");
    std::FILE* csv = csvPath ? std::fopen(csvPath, "w") : nullptr;
    if (csvPath && !csv) {
        std::fprintf(stderr, "frame_threads: cannot write %s\n", csvPath);
        return 1;
    }
    if (csv)
        std::fprintf(csv, "entry,threads,rate,copy\n");
    double single[3] = {};
    for (int n : {1, 2, 4, 8}) {
        if (n > cores) {
            std::printf("  %d threads: more than the %d processors, left out\n", n, cores);
            continue;
        }
        Pool pool(n);
        std::printf("  %d thread%s", n, n == 1 ? " " : "s");
        for (int k = 0; k < 3; ++k) {
            const Entry& e = entries[k];
            const auto [rate, copy] = Rates(pool, e, from, to);
            if (n == 1)
                single[k] = rate;
            std::printf("  %s %7.0f (copy %6.0f, %3.0f %% of it, %.2f x one thread)", e.name, rate,
                        copy, 100 * rate / copy, rate / single[k]);
            if (csv)
                std::fprintf(csv, "%s,%d,%.1f,%.1f\n", e.name, n, rate, copy);
        }
        std::printf("\n");
    }
    if (csv)
        std::fclose(csv);
    return 0;
}
