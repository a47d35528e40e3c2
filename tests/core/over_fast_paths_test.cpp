// Every fast path of the merge family against the reference rules, on seeded random runs
// keyed by case number: every t from -1 to 101, every b from 1 to 4, odd lengths and
// unaligned starts, masks of several kinds. A failure names its case; ZEV_MERGE_CASE=<n>
// runs that case alone. The reference outputs of all cases fold into a checksum pinned here, a
// regression pin rather than an independent result, so that a change to the reference rules
// themselves shows too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "compositing/merge_family.h"
#include "every_fast_path.h"

namespace {

using zev::FastPath;

struct Rng {
    std::uint64_t s;
    std::uint32_t Next() {
        s += 0x9E3779B97F4A7C15ull;
        std::uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 16);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

// Masks as they come: noise, hard-edged areas with soft ramps, empty, full, near the ends.
void FillMask(Rng& rng, BYTE* p, std::size_t n, int style) {
    switch (style) {
    case 0:
        for (std::size_t i = 0; i < n; ++i)
            p[i] = BYTE(rng.Next());
        break;
    case 1: {
        std::size_t i = 0;
        while (i < n) {
            const std::size_t len = 1 + rng.Below(90);
            const int kind = rng.Below(5);
            const int from = rng.Below(256), to = rng.Below(256);
            for (std::size_t k = 0; k < len && i < n; ++k, ++i) {
                p[i] = kind < 2 ? 0 : kind < 4 ? 255 : BYTE(from + (to - from) * int(k) / int(len));
            }
        }
        break;
    }
    case 2:
    case 3:
        for (std::size_t i = 0; i < n; ++i)
            p[i] = style == 2 ? 0 : 255;
        break;
    default: {
        const BYTE ends[] = {0, 1, 254, 255};
        for (std::size_t i = 0; i < n; ++i)
            p[i] = ends[rng.Below(4)];
    }
    }
}

// A buffer whose run starts `offset` bytes in and ends at the very end of the allocation,
// so that a read or write past the run leaves it.
struct Buffer {
    std::vector<BYTE> bytes;
    std::size_t offset;
    Buffer(Rng& rng, std::size_t size) : bytes(rng.Below(32) + size), offset(bytes.size() - size) {}
    BYTE* Run() { return bytes.data() + offset; }
    void Random(Rng& rng) {
        for (BYTE& v : bytes)
            v = BYTE(rng.Next());
    }
    void Mask(Rng& rng) { FillMask(rng, Run(), bytes.size() - offset, rng.Below(5)); }
};

enum Routine { kMerge2, kMerge2Rect, kMergeAlwaysRGB, kPaint, kPaintInPlace, kRoutines };

const char* RoutineName(int r) {
    const char* names[] = {"Merge2", "Merge2Rect", "MergeAlwaysRGB", "PaintAlwaysRGB",
                           "PaintAlwaysRGB in place"};
    return names[r];
}

constexpr int kTs = 103; // t from -1 to 101
constexpr int kCases = kTs * 4 * kRoutines * 2;

// Runs case k on the active path; returns every byte the call may have written.
std::vector<BYTE> RunCase(int k) {
    Rng rng{static_cast<std::uint64_t>(k) * 7919u + 1};
    const int t = k % kTs - 1;
    const int b = 1 + (k / kTs) % 4;
    const int routine = (k / (kTs * 4)) % kRoutines;
    const auto n = static_cast<std::size_t>(1 + rng.Below(k % 10 == 0 ? 3000 : 300));
    const COLORREF colour = rng.Next() | (rng.Next() << 16);

    std::vector<BYTE> out;
    auto keep = [&out](const Buffer& buf) {
        out.insert(out.end(), buf.bytes.begin(), buf.bytes.end());
    };
    switch (routine) {
    case kMerge2:
    case kMergeAlwaysRGB: {
        const std::size_t pb = routine == kMerge2 ? b : (b == 3 ? 3 : 1);
        Buffer dst(rng, n * pb), dmask(rng, n), src(rng, n * pb), smask(rng, n);
        dst.Random(rng);
        src.Random(rng);
        dmask.Mask(rng);
        smask.Mask(rng);
        const int result =
            routine == kMerge2
                ? zev::Merge2(dst.Run(), dmask.Run(), src.Run(), smask.Run(), b, n, t)
                : zev::MergeAlwaysRGB(dst.Run(), dmask.Run(), colour, smask.Run(), b, n, t);
        out.push_back(BYTE(result));
        keep(dst);
        keep(dmask);
        break;
    }
    case kMerge2Rect: {
        const int cols = 1 + rng.Below(100), rows = 1 + rng.Below(4);
        std::int64_t strides[4];
        std::size_t sizes[4];
        for (int i = 0; i < 4; ++i) {
            const int width = (i % 2 == 0 ? b : 1) * cols;
            strides[i] = width + rng.Below(9);
            sizes[i] = static_cast<std::size_t>(strides[i] * (rows - 1) + width);
        }
        Buffer dst(rng, sizes[0]), dmask(rng, sizes[1]), src(rng, sizes[2]), smask(rng, sizes[3]);
        dst.Random(rng);
        src.Random(rng);
        dmask.Mask(rng);
        smask.Mask(rng);
        out.push_back(
            BYTE(zev::Merge2Rect(dst.Run(), dmask.Run(), src.Run(), smask.Run(), cols, rows,
                                 strides[0], strides[1], strides[2], strides[3], b, t)));
        keep(dst);
        keep(dmask);
        break;
    }
    default: {
        Buffer dst(rng, n * b), src(rng, n * b), mask(rng, n);
        dst.Random(rng);
        src.Random(rng);
        mask.Mask(rng);
        const BYTE* from = routine == kPaint ? src.Run() : dst.Run();
        out.push_back(BYTE(zev::PaintAlwaysRGB(dst.Run(), from, mask.Run(), colour, b, n, t)));
        keep(dst);
        break;
    }
    }
    return out;
}

std::uint64_t Fold(std::uint64_t h, const std::vector<BYTE>& bytes) {
    for (BYTE v : bytes)
        h = (h ^ v) * 0x100000001B3ull;
    return h ^ bytes.size();
}

TEST(OverFastPaths, MatchTheReferenceOnRandomRuns) {
    const char* only = std::getenv("ZEV_MERGE_CASE");
    const int first = only ? std::atoi(only) : 0;
    const int last = only ? first + 1 : kCases;
    const auto paths = zevtest::AvailablePaths();
    std::uint64_t checksum = 0xCBF29CE484222325ull;
    for (int k = first; k < last; ++k) {
        std::vector<BYTE> want;
        {
            zevtest::UsePath use(FastPath::Reference);
            want = RunCase(k);
        }
        checksum = Fold(checksum, want);
        for (FastPath path : paths) {
            if (path == FastPath::Reference)
                continue;
            zevtest::UsePath use(path);
            const std::vector<BYTE> got = RunCase(k);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < got.size(); ++i) {
                ASSERT_EQ(got[i], want[i])
                    << "case " << k << " (" << RoutineName((k / (kTs * 4)) % kRoutines) << ", t "
                    << k % kTs - 1 << ", b " << 1 + (k / kTs) % 4 << ") on "
                    << zev::FastPathName(path) << ": byte " << i << " of the output";
            }
        }
    }
    if (!only) {
        EXPECT_EQ(checksum, 0xE0E5579B5A10D4F5ull) << std::hex << "checksum 0x" << checksum;
    }
    if (paths.size() == 1)
        GTEST_SKIP() << "this processor offers no fast path to compare";
}

} // namespace
