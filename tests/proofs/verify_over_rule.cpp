// Proves the SIMD kernels of the merge family identical to the reference rules over their
// whole per-byte input spaces, on every SIMD path this processor offers:
//   - the exact divisions: x / n for every n in 1..255 and x in 0..255 n, x / 255 for every
//     16-bit x;
//   - the coverage step for every mask byte m and t in 0..100 (through the over rule with an
//     empty destination, which stores the coverage, and the paint rule painting 255 into 0);
//   - the over rule at t = 0 for every destination coverage d, mask m, destination byte D and
//     source byte S, with 1- and 3-byte pixels, once with the masks varying inside each run
//     (so that kept, copied and blended pixels share blocks) and once with uniform masks
//     (so that whole blocks take each shortcut);
//   - the over rule with a solid colour, for every d, m, D and colour byte c;
//   - the paint rule, for every D, c and m, into a copy and in place.
// The coverage step is the only place t enters, so together these cover every input.
// Prints one line per check and exits non-zero on the first difference.
//
// "--every N" runs only every Nth row of the three 2^32 checks (the sanitizer build, where the
// whole takes too long); the per-path checks always run whole.
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../core/processor_paths.h"
#include "compositing/compositing_kernels.h"

namespace {

using zev::CompositingKernels;
using zev::FastPath;

std::mutex g_reportLock;
std::atomic<bool> g_failed{false};
long long g_rowStep = 1; // --every

void Fail(const char* check, const char* path, long long row, long long index, int got, int want) {
    std::lock_guard<std::mutex> lock(g_reportLock);
    if (!g_failed.exchange(true))
        std::printf("MISMATCH in %s on %s: row %lld, byte %lld: got %d, want %d\n", check, path,
                    row, index, got, want);
}

// Runs body(state, row) for rows 0..rows-1 (every g_rowStep-th) on every hardware thread,
// each thread with a State of its own. The state lives on the thread's stack rather than in a
// thread_local: with MinGW's threads library a thread_local's storage is freed at thread exit
// before its destructor runs, and the destructor then frees what it reads from freed memory.
template <class State, class Body> void ForRows(long long rows, Body body) {
    std::atomic<long long> next{0};
    rows = (rows + g_rowStep - 1) / g_rowStep;
    const unsigned threads =
        std::thread::hardware_concurrency() ? std::thread::hardware_concurrency() : 4;
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < threads; ++i)
        pool.emplace_back([&] {
            State state;
            for (long long i; !g_failed && (i = next++) < rows;)
                body(state, i * g_rowStep);
        });
    for (auto& t : pool)
        t.join();
}

bool Compare(const char* check, const char* path, long long row, const std::vector<BYTE>& got,
             const std::vector<BYTE>& want) {
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) {
            Fail(check, path, row, static_cast<long long>(i), got[i], want[i]);
            return false;
        }
    return true;
}

// The cases of a 2^32 check that the row step leaves.
unsigned long long Sampled(unsigned long long cases) {
    return cases / 65536 * ((65536 + g_rowStep - 1) / g_rowStep);
}

void Report(const char* check, const char* path, unsigned long long cases) {
    std::printf("%-44s %-5s %12llu cases %s\n", check, path, cases,
                g_failed ? "FAILED" : "identical");
    std::fflush(stdout);
}

void VerifyDivisions(FastPath path) {
    const CompositingKernels* div = &zev::CompositingKernelsFor(path);
    const char* name = zev::FastPathName(path);
    unsigned long long cases = 0;
    for (int n = 1; n <= 255; ++n) {
        const std::size_t count = (255 * n + 1 + 15) / 16 * 16; // whole SIMD steps
        std::vector<std::uint16_t> x(count), nv(count, std::uint16_t(n)), q(count);
        for (std::size_t i = 0; i < count; ++i)
            x[i] = std::uint16_t(i <= std::size_t(255 * n) ? i : 255 * n);
        div->divideByCoverage(x.data(), nv.data(), q.data(), count);
        for (std::size_t i = 0; i < count; ++i)
            if (q[i] != x[i] / n)
                Fail("division by coverage", name, n, static_cast<long long>(i), q[i], x[i] / n);
        cases += 255 * n + 1;
    }
    Report("x / n, n 1..255, x 0..255n", name, cases);

    std::vector<std::uint16_t> x(65536), q(65536);
    for (int i = 0; i < 65536; ++i)
        x[i] = std::uint16_t(i);
    div->divide255(x.data(), q.data(), 65536);
    for (int i = 0; i < 65536; ++i)
        if (q[i] != i / 255)
            Fail("division by 255", name, 0, i, q[i], i / 255);
    Report("x / 255, x 0..65535", name, 65536);
}

void VerifyCoverage(FastPath path) {
    const CompositingKernels& fast = zev::CompositingKernelsFor(path);
    const CompositingKernels& ref = zev::reference::kKernels;
    const char* name = zev::FastPathName(path);
    constexpr int kN = 256 * 3; // every m, three times, so that blocks and tails both see it
    std::vector<BYTE> smask(kN);
    for (int i = 0; i < kN; ++i)
        smask[i] = BYTE(i);
    for (int t = 0; t <= 100; ++t) {
        std::vector<BYTE> want(kN), got(kN), dst(kN, 0), dmask(kN, 0);
        ref.overRun(dst.data(), want.data(), dst.data(), smask.data(), 1, kN, t);
        std::vector<BYTE> dst2(kN, 0);
        fast.overRun(dst2.data(), got.data(), dst2.data(), smask.data(), 1, kN, t);
        Compare("coverage (over rule)", name, t, got, want);
        for (int i = 0; i < kN; ++i) {
            const int m = i % 256;
            if (want[i] != (t == 0 ? m : m * (100 - t) / 100))
                Fail("coverage (reference)", "reference", t, i, want[i], m * (100 - t) / 100);
        }
        const BYTE white = 255;
        std::vector<BYTE> black(kN, 0), paintRef(kN), paintFast(kN);
        ref.paintRun(paintRef.data(), black.data(), smask.data(), &white, 1, kN, t);
        fast.paintRun(paintFast.data(), black.data(), smask.data(), &white, 1, kN, t);
        Compare("coverage (paint rule)", name, t, paintFast, paintRef);
        Compare("coverage (paint against over)", name, t, paintFast, want);
    }
    Report("coverage, m 0..255, t 0..100", name, 256 * 101);
}

std::vector<FastPath> g_paths; // the SIMD paths to verify

std::string PathNames() {
    std::string names;
    for (FastPath p : g_paths)
        names += std::string(names.empty() ? "" : "+") + zev::FastPathName(p);
    return names;
}

// One run of the over rule (or the colour over rule when colour is set), computed by the
// reference and by every path, compared.
struct OverRun {
    std::vector<BYTE> dst, dmask, src, smask, want, wantMask, got, gotMask;
    void Check(const char* check, long long row, int b, std::size_t pixels, const BYTE* colour) {
        want = dst;
        wantMask = dmask;
        const auto& ref = zev::reference::kKernels;
        if (colour)
            ref.overColourRun(want.data(), wantMask.data(), colour, smask.data(), b, pixels, 0);
        else
            ref.overRun(want.data(), wantMask.data(), src.data(), smask.data(), b, pixels, 0);
        for (FastPath path : g_paths) {
            const auto& fast = zev::CompositingKernelsFor(path);
            got = dst;
            gotMask = dmask;
            if (colour)
                fast.overColourRun(got.data(), gotMask.data(), colour, smask.data(), b, pixels, 0);
            else
                fast.overRun(got.data(), gotMask.data(), src.data(), smask.data(), b, pixels, 0);
            const char* name = zev::FastPathName(path);
            if (!Compare(check, name, row, got, want) ||
                !Compare(check, name, row, gotMask, wantMask))
                return;
        }
    }
};

// The over rule with the masks varying inside each run: row (D, S), pixel (d, m).
void VerifyOverMixed(int b) {
    ForRows<OverRun>(65536, [&](OverRun& run, long long row) {
        const int D = int(row >> 8), S = int(row & 255);
        run.dmask.resize(65536);
        run.smask.resize(65536);
        run.dst.resize(65536 * b);
        run.src.resize(65536 * b);
        for (int i = 0; i < 65536; ++i) {
            run.dmask[i] = BYTE(i >> 8);
            run.smask[i] = BYTE(i);
            for (int k = 0; k < b; ++k) {
                run.dst[i * b + k] = BYTE(D + 85 * k);
                run.src[i * b + k] = BYTE(S + 31 * k);
            }
        }
        run.Check("over rule, masks varying", row, b, 65536, nullptr);
    });
    Report(b == 1 ? "over rule t=0, varying masks, b=1" : "over rule t=0, varying masks, b=3",
           PathNames().c_str(), Sampled(1ull << 32));
}

// The over rule with uniform masks: row (d, m), byte j of the run carries (D, S) = j.
void VerifyOverUniform(int b) {
    const int pixels = (65536 + b - 1) / b;
    ForRows<OverRun>(65536, [&](OverRun& run, long long row) {
        run.dmask.assign(pixels, BYTE(row >> 8));
        run.smask.assign(pixels, BYTE(row));
        run.dst.resize(pixels * b);
        run.src.resize(pixels * b);
        for (int j = 0; j < pixels * b; ++j) {
            run.dst[j] = BYTE(j >> 8);
            run.src[j] = BYTE(j);
        }
        run.Check("over rule, uniform masks", row, b, pixels, nullptr);
    });
    Report(b == 1 ? "over rule t=0, uniform masks, b=1" : "over rule t=0, uniform masks, b=3",
           PathNames().c_str(), Sampled(1ull << 32));
}

// The over rule with a solid colour byte c: row (c, D), pixel (d, m).
void VerifyOverColour() {
    ForRows<OverRun>(65536, [&](OverRun& run, long long row) {
        const BYTE colour = BYTE(row >> 8);
        run.dst.assign(65536, BYTE(row));
        run.dmask.resize(65536);
        run.smask.resize(65536);
        for (int i = 0; i < 65536; ++i) {
            run.dmask[i] = BYTE(i >> 8);
            run.smask[i] = BYTE(i);
        }
        run.Check("over rule with a colour", row, 1, 65536, &colour);
    });
    Report("over rule with a colour t=0, b=1", PathNames().c_str(), Sampled(1ull << 32));
}

// The paint rule: row c, pixel (D, m), into a copy and in place.
void VerifyPaint(FastPath path) {
    const CompositingKernels& fast = zev::CompositingKernelsFor(path);
    const char* name = zev::FastPathName(path);
    std::vector<BYTE> src(65536), mask(65536);
    for (int i = 0; i < 65536; ++i) {
        src[i] = BYTE(i >> 8);
        mask[i] = BYTE(i);
    }
    for (int c = 0; c < 256; ++c) {
        const BYTE colour = BYTE(c);
        std::vector<BYTE> want(65536), got(65536), inPlace = src;
        zev::reference::kKernels.paintRun(want.data(), src.data(), mask.data(), &colour, 1, 65536,
                                          0);
        fast.paintRun(got.data(), src.data(), mask.data(), &colour, 1, 65536, 0);
        fast.paintRun(inPlace.data(), inPlace.data(), mask.data(), &colour, 1, 65536, 0);
        Compare("paint rule", name, c, got, want);
        Compare("paint rule in place", name, c, inPlace, want);
    }
    Report("paint rule t=0, b=1", name, 1ull << 24);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--every" && std::atoll(argv[2]) > 0) {
        g_rowStep = std::atoll(argv[2]);
    } else if (argc != 1) {
        std::printf("usage: verify_over_rule [--every N]\n");
        return 2;
    }
    // The paths to prove are the processor's, not only those the library detects.
    const FastPath fastest = zevtest::ProcessorBestPath();
    if (zev::FastestPath() != fastest) {
        std::printf("the library detects %s, but this processor runs %s: not every path can be "
                    "proven\n",
                    zev::FastPathName(zev::FastestPath()), zev::FastPathName(fastest));
        return 1;
    }
    if (fastest == FastPath::Reference) {
        std::printf("no SIMD path on this processor: nothing to verify\n");
        return 0;
    }
    for (int p = 1; p <= static_cast<int>(fastest); ++p)
        g_paths.push_back(static_cast<FastPath>(p));
    for (FastPath path : g_paths) {
        VerifyDivisions(path);
        VerifyCoverage(path);
        VerifyPaint(path);
    }
    for (int b : {1, 3}) {
        VerifyOverMixed(b);
        VerifyOverUniform(b);
    }
    VerifyOverColour();
    std::printf(g_failed ? "FAILED\n" : "all identical\n");
    return g_failed ? 1 : 0;
}
