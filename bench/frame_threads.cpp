// A 3840x2160 frame over 1, 2, 4 and 8 render threads: the broadcast-legal rows (NTSC,
// photo-like frame), vxMerge2 (3-byte pixels, soft masks) and vxColorspaceConvert (pixels to
// HSV records), row by row, each beside an N-thread copy of the bytes it writes. The rows are
// dealt in bands (thread k the k-th n-th of the frame) and in strips taken in turn; content
// that costs more in one part of the frame holds the bands back, not the strips, and the
// output says how much (the slowest thread's time over the mean). In the Windows builds the
// rows go through the exports of ZEVURAZ.dll, as a host calls them.
//
// One process, one set of workers for the whole run, each pinned to its own processor of
// those the process may use (the calling thread takes share 0). A repetition measures every
// entry and its copy on every thread count in turn, each right after an untimed round in
// which every worker prepares its own share, so that the ratios at one thread count, and
// across thread counts, are taken close in time; the figures are the best of the
// repetitions, with the median and the spread beside them. A plain program, so that it also
// runs in the Windows builds under Wine.
//
//   frame_threads [--threads 1,2,4,8] [--reps N] [--csv FILE] [--no-pin]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <zevuraz/api.h>

#include "colour/broadcast_legal.h"
#include "colour/colorspace_convert.h"
#include "compositing/merge_family.h"
#include "merge_bench_frames.h"
#include "simd_dispatch/dispatch.h"
#include "synthetic_frames.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr int kWidth = 3840, kHeight = 2160;
constexpr std::size_t kPixels = std::size_t(kWidth) * kHeight;

using Clock = std::chrono::steady_clock;

// The processors this process may use, in order: workers are pinned to them one each.
std::vector<int> UsableProcessors() {
    std::vector<int> cpus;
#ifdef _WIN32
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        for (int k = 0; k < int(8 * sizeof(DWORD_PTR)); ++k)
            if (process >> k & 1)
                cpus.push_back(k);
#else
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0)
        for (int k = 0; k < CPU_SETSIZE; ++k)
            if (CPU_ISSET(k, &set))
                cpus.push_back(k);
#endif
    return cpus;
}

bool PinCallingThread(int cpu) {
#ifdef _WIN32
    return SetThreadAffinityMask(GetCurrentThread(), DWORD_PTR(1) << cpu) != 0;
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(cpu, &set);
    return pthread_setaffinity_np(pthread_self(), sizeof(set), &set) == 0;
#endif
}

void Relax() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// Workers that stay for the whole program. A round gives shares 0..n-1 of a job to the first n
// of them, share 0 to the calling thread; the others sit it out. Waiting workers spin (and yield
// now and then), so that a round starts on every processor within a fraction of a microsecond.
class Pool {
public:
    // Thread k on processor cpus[k] when pinning, for k below `size`.
    Pool(int size, const std::vector<int>& cpus) : size_(size), threadSeconds_(size) {
        if (!cpus.empty())
            PinCallingThread(cpus[0]);
        for (int k = 1; k < size; ++k)
            workers_.emplace_back([this, k, cpu = cpus.empty() ? -1 : cpus[k]] {
                if (cpu >= 0)
                    PinCallingThread(cpu);
                Work(k);
            });
    }
    ~Pool() {
        stop_.store(true);
        generation_.fetch_add(1);
        for (std::thread& t : workers_)
            t.join();
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Runs share(k, n) for k below n at once; seconds from the start of the round to the end
    // of its last share. ThreadSeconds(k) is share k's own time in it.
    double Round(const std::function<void(int, int)>& share, int n) {
        share_ = &share;
        n_ = n;
        done_.store(1, std::memory_order_relaxed);
        const Clock::time_point start = Clock::now();
        generation_.fetch_add(1, std::memory_order_release);
        RunShare(0);
        while (done_.load(std::memory_order_acquire) < n)
            Relax();
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
    double ThreadSeconds(int k) const { return threadSeconds_[k]; }

private:
    void RunShare(int k) {
        const Clock::time_point start = Clock::now();
        (*share_)(k, n_);
        threadSeconds_[k] = std::chrono::duration<double>(Clock::now() - start).count();
    }

    void Work(int k) {
        unsigned seen = 0;
        for (;;) {
            for (unsigned spins = 0; generation_.load(std::memory_order_acquire) == seen;)
                if (++spins % 4096 == 0)
                    std::this_thread::yield();
                else
                    Relax();
            seen = generation_.load(std::memory_order_acquire);
            if (stop_.load())
                return;
            if (k < n_) {
                RunShare(k);
                done_.fetch_add(1, std::memory_order_release);
            }
        }
    }

    const int size_;
    std::vector<std::thread> workers_;
    std::vector<double> threadSeconds_;
    // Each on a cache line of its own: the workers spin on generation_ while share 0 runs.
    alignas(64) std::atomic<unsigned> generation_{0};
    alignas(64) std::atomic<int> done_{0};
    alignas(64) std::atomic<bool> stop_{false};
    const std::function<void(int, int)>* share_ = nullptr;
    int n_ = 0;
};

// How a frame's rows are dealt to n threads: thread k takes band k of n (rows
// [kHeight * k / n, kHeight * (k + 1) / n)), or strips k, k + n, k + 2n, ... of kStripRows rows,
// which evens out content that is costlier in some parts of the frame than in others.
enum class Split { Bands, Strips };
constexpr int kStripRows = 8;

void ForEachPiece(Split split, int k, int n, const std::function<void(int, int)>& rows) {
    if (split == Split::Bands) {
        rows(kHeight * k / n, kHeight * (k + 1) / n);
        return;
    }
    for (int first = k * kStripRows; first < kHeight; first += n * kStripRows)
        rows(first, std::min(first + kStripRows, kHeight));
}

using ConvertRowFn = int(__cdecl*)(COLORREF*, int);
using Merge2Fn = int(__cdecl*)(BYTE*, BYTE*, const BYTE*, const BYTE*, int, int, int);
using ColorspaceFn = void(__cdecl*)(void*, const void*, int, int);

struct Exports {
    ConvertRowFn convertRowToNTSC;
    Merge2Fn merge2;
    ColorspaceFn colorspaceConvert;
    const char* from;
};

int __cdecl CoreMerge2(BYTE* dst, BYTE* dstMask, const BYTE* src, const BYTE* srcMask, int b,
                       int count, int t) {
    return zev::Merge2(dst, dstMask, src, srcMask, b, count, t);
}

// The library's exports where the build has them as a host sees them, else the core's.
Exports FindExports() {
    Exports e{&zev::ConvertRowToNTSC, &CoreMerge2, &zev::ColorspaceConvert, "the core"};
#ifdef _WIN32
    if (HMODULE library = LoadLibraryA("ZEVURAZ.dll")) {
        const auto find = [library](const char* name) {
            return reinterpret_cast<void*>(GetProcAddress(library, name));
        };
        auto row = reinterpret_cast<ConvertRowFn>(find("ConvertRowToNTSC"));
        auto merge2 = reinterpret_cast<Merge2Fn>(find("vxMerge2"));
        auto colorspace = reinterpret_cast<ColorspaceFn>(find("vxColorspaceConvert"));
        if (row && merge2 && colorspace)
            e = {row, merge2, colorspace, "ZEVURAZ.dll"};
    }
#endif
    return e;
}

struct Entry {
    const char* name;
    // Rows [first, last): made ready for the entry (untimed), converted, and the copy of the
    // bytes that the conversion writes, into the same place.
    std::function<void(int first, int last)> prepare, rows, copy;
};

// What one entry measured at one thread count, a value per repetition: rates in Mpixel/s,
// the ratio to the copy taken next to it, the slowest thread's time over the mean thread's,
// and the threads' time added up.
struct Sample {
    std::vector<double> rate, copy, ratio, imbalance, work;
};

double Best(const std::vector<double>& v) {
    return *std::max_element(v.begin(), v.end());
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

std::vector<int> ParseCounts(const char* text) {
    std::vector<int> counts;
    for (const char* p = text; *p;) {
        char* end = nullptr;
        const long n = std::strtol(p, &end, 10);
        if (end == p || n < 1 || n > 256 || (*end != ',' && *end != 0))
            return {};
        counts.push_back(int(n));
        p = *end == ',' ? end + 1 : end;
    }
    return counts;
}

const char* SplitName(Split split) {
    return split == Split::Bands ? "bands" : "strips";
}

} // namespace

int main(int argc, char** argv) {
    const char* csvPath = nullptr;
    std::vector<int> counts = {1, 2, 4, 8};
    int reps = 9;
    bool pin = true;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--csv" && i + 1 < argc)
            csvPath = argv[++i];
        else if (arg == "--threads" && i + 1 < argc)
            counts = ParseCounts(argv[++i]);
        else if (arg == "--reps" && i + 1 < argc)
            reps = std::atoi(argv[++i]);
        else if (arg == "--no-pin")
            pin = false;
        else
            counts.clear();
        if (counts.empty() || reps < 1) {
            std::fprintf(stderr, "usage: frame_threads [--threads 1,2,4,8] [--reps N] [--csv FILE] "
                                 "[--no-pin]\n");
            return 2;
        }
    }
    std::vector<int> cpus = UsableProcessors();
    const int usable = cpus.empty() ? int(std::thread::hardware_concurrency()) : int(cpus.size());
    std::vector<int> kept;
    for (int n : counts)
        if (n <= usable)
            kept.push_back(n);
        else
            std::printf("%d threads: more than the %d processors this process may use, left out\n",
                        n, usable);
    if (kept.empty())
        return 2;
    counts = kept;
    const int most = *std::max_element(counts.begin(), counts.end());
    if (!pin)
        cpus.clear();

    zev::InitNTSCTables();
    zev::InitPALTables();
    const Exports ex = FindExports();

    // Inputs, made once; `from` is the source of the copies that have none of the entry's.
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
    std::vector<zev::HsvPixel> from(kPixels, zev::HsvPixel{1, 2, 3});

    // Pixel offset and count of rows [first, last).
    const auto span = [](int first, int last) {
        return std::pair<std::size_t, std::size_t>(std::size_t(first) * kWidth,
                                                   std::size_t(last - first) * kWidth);
    };
    // Each copy writes what its entry writes, where it writes it, after the same preparation,
    // and reads as many bytes from the entry's input where there is one of that size.
    const Entry entries[] = {
        {"ConvertRowToNTSC",
         [&](int first, int last) {
             const auto [o, n] = span(first, last);
             std::memcpy(&legal[o], &photo[o], 4 * n);
         },
         [&](int first, int last) {
             for (int y = first; y < last; ++y)
                 ex.convertRowToNTSC(&legal[std::size_t(y) * kWidth], kWidth);
         },
         [&](int first, int last) {
             const auto [o, n] = span(first, last);
             std::memcpy(&legal[o], &photo[o], 4 * n);
         }},
        {"vxMerge2",
         [&](int first, int last) {
             const auto [o, n] = span(first, last);
             std::memcpy(&dst[3 * o], &dst0[3 * o], 3 * n);
             std::memcpy(&dstMask[o], &dstMask0[o], n);
         },
         [&](int first, int last) {
             for (int y = first; y < last; ++y) {
                 const std::size_t o = std::size_t(y) * kWidth;
                 ex.merge2(&dst[3 * o], &dstMask[o], &src[3 * o], &srcMask[o], 3, kWidth, 0);
             }
         },
         [&](int first, int last) {
             const auto [o, n] = span(first, last);
             std::memcpy(&dst[3 * o], &src[3 * o], 3 * n);
             std::memcpy(&dstMask[o], &srcMask[o], n);
         }},
        {"vxColorspaceConvert",
         [&](int first, int last) {
             const auto [o, n] = span(first, last);
             std::memset(&hsv[o], 0, sizeof(zev::HsvPixel) * n);
         },
         [&](int first, int last) {
             for (int y = first; y < last; ++y) {
                 const std::size_t o = std::size_t(y) * kWidth;
                 ex.colorspaceConvert(&hsv[o], &rgb[3 * o], kWidth, zev::COLORSPACE_RGB_TO_HSV);
             }
         },
         [&](int first, int last) {
             const auto [o, n] = span(first, last);
             std::memcpy(&hsv[o], &from[o], sizeof(zev::HsvPixel) * n);
         }},
    };
    constexpr int kEntries = sizeof(entries) / sizeof(entries[0]);
    constexpr Split kSplits[] = {Split::Bands, Split::Strips};

    std::printf("%dx%d frame over render threads through %s, Mpixel/s, best of %d repetitions, "
                "path %s (%s build), %d processors usable",
                kWidth, kHeight, ex.from, reps, zev::FastPathName(zev::ActivePath()),
                sizeof(void*) == 4 ? "32-bit" : "64-bit", usable);
    if (!cpus.empty()) {
        std::printf(", thread k on processor");
        for (int k = 0; k < most; ++k)
            std::printf(" %d", cpus[k]);
    } else {
        std::printf(", not pinned");
    }
    std::printf("\n");

    Pool pool(most, cpus);
    // samples[split][entry][count]
    std::vector<std::vector<std::vector<Sample>>> samples(
        2, std::vector<std::vector<Sample>>(kEntries, std::vector<Sample>(counts.size())));
    // The first frame on the most threads, the broadcast-legal store empty, as a host's first
    // frame; then repetition 0 warms up the rest (the pages, the processors' clocks) and counts
    // for nothing.
    for (const Entry& e : entries) {
        pool.Round([&](int t, int n) { ForEachPiece(Split::Bands, t, n, e.prepare); }, most);
        pool.Round([&](int t, int n) { ForEachPiece(Split::Bands, t, n, e.rows); }, most);
    }
    for (int rep = 0; rep <= reps; ++rep) {
        for (int k = 0; k < kEntries; ++k) {
            const Entry& e = entries[k];
            for (int sp = 0; sp < 2; ++sp) {
                const Split split = kSplits[sp];
                const std::function<void(int, int)> prepare = [&](int t, int n) {
                    ForEachPiece(split, t, n, e.prepare);
                };
                const std::function<void(int, int)> run = [&](int t, int n) {
                    ForEachPiece(split, t, n, e.rows);
                };
                const std::function<void(int, int)> copy = [&](int t, int n) {
                    ForEachPiece(split, t, n, e.copy);
                };
                for (std::size_t c = 0; c < counts.size(); ++c) {
                    const int n = counts[c];
                    // The copy first in every other repetition, so that neither always follows
                    // the other.
                    double kernelSeconds = 0, copySeconds = 0, longest = 0, work = 0;
                    for (int turn = 0; turn < 2; ++turn) {
                        pool.Round(prepare, n);
                        if ((turn == 0) == (rep % 2 == 0)) {
                            kernelSeconds = pool.Round(run, n);
                            for (int t = 0; t < n; ++t) {
                                work += pool.ThreadSeconds(t);
                                longest = std::max(longest, pool.ThreadSeconds(t));
                            }
                        } else {
                            copySeconds = pool.Round(copy, n);
                        }
                    }
                    if (rep == 0)
                        continue;
                    Sample& s = samples[sp][k][c];
                    s.rate.push_back(kPixels / kernelSeconds / 1e6);
                    s.copy.push_back(kPixels / copySeconds / 1e6);
                    s.ratio.push_back(copySeconds / kernelSeconds);
                    s.imbalance.push_back(longest / (work / n));
                    s.work.push_back(work);
                }
            }
        }
    }

    std::FILE* csv = csvPath ? std::fopen(csvPath, "w") : nullptr;
    if (csvPath && !csv) {
        std::fprintf(stderr, "frame_threads: cannot write %s\n", csvPath);
        return 1;
    }
    if (csv)
        std::fprintf(csv, "entry,split,threads,rate,copy,bar\n");
    std::printf("Thread k takes band k of n (bands) or every n-th strip of %d rows from the k-th "
                "(strips).\nrate and copy: best (median); of copy: median of the ratios, "
                "(lowest-highest); bar: the lower of 0.8 x copy and 0.8 n x one thread;\nslowest: "
                "the slowest thread's time over the mean thread's; work: the threads' time added "
                "up, over one thread's (medians)\n",
                kStripRows);
    std::printf("entry                split  threads    rate (median)    copy (median)  of copy "
                "(spread)  x one thread    bar  meets  slowest  work\n");
    for (int sp = 0; sp < 2; ++sp) {
        for (int k = 0; k < kEntries; ++k) {
            const std::vector<Sample>& row = samples[sp][k];
            const bool one = counts[0] == 1;
            const double single = one ? Best(row[0].rate) : 0;
            for (std::size_t c = 0; c < counts.size(); ++c) {
                const Sample& s = row[c];
                const int n = counts[c];
                const double rate = Best(s.rate), copy = Best(s.copy);
                const double bar = one ? std::min(0.8 * copy, 0.8 * n * single) : 0.8 * copy;
                std::printf("%-20s %-6s %7d  %6.0f (%6.0f)  %6.0f (%6.0f)  %4.0f %% (%3.0f-%3.0f)  "
                            "%11.2f  %5.0f  %-5s  %7.2f  %4.2f\n",
                            entries[k].name, SplitName(kSplits[sp]), n, rate, Median(s.rate), copy,
                            Median(s.copy), 100 * Median(s.ratio), 100 * Least(s.ratio),
                            100 * Best(s.ratio), one ? rate / single : 0.0, bar,
                            rate >= bar ? "yes" : "no", Median(s.imbalance),
                            one ? Median(s.work) / Median(row[0].work) : 0.0);
                if (csv)
                    std::fprintf(csv, "%s,%s,%d,%.1f,%.1f,%.1f\n", entries[k].name,
                                 SplitName(kSplits[sp]), n, rate, copy, bar);
            }
        }
    }
    if (csv)
        std::fclose(csv);
    return 0;
}
