// vxMerge: the hand-over to the buffer service's run merge, and the modes that take the
// hue, saturation or value of its result. The run merge is a fake that records its call and
// writes a chosen merge result.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "compositing/merge_family.h"

namespace {

using Pixel = std::array<BYTE, 3>;

// The fake run merge: what it was called with, and what it does.
struct FakeMerge {
    // Stays 0 when the code under test returns without merging, which the empty-run test relies
    // on.
    int calls = 0;
    BYTE* out = nullptr;
    const BYTE *base = nullptr, *src = nullptr, *mask = nullptr;
    int b = 0, count = 0, mode = 0, transparency = 0;
    Pixel result{};  // written to every output pixel
    int returns = 1; // the result it gives
};
// The fake is passed as a plain function with no context argument, so its settings and its record
// have to be global. Tests that call it repeatedly assign a fresh FakeMerge each time to keep one
// case's record out of the next.
FakeMerge g_fake;

// Records its arguments before doing anything else, so a call set to fail can be inspected too.
// The base, source and mask pointers are stored but never read through.
int FakeI32Merge(BYTE* pOut, const BYTE* pBase, const BYTE* pSrc, const BYTE* pMask, int b, int n,
                 int mode, int t) {
    FakeMerge& f = g_fake;
    ++f.calls;
    f.out = pOut;
    f.base = pBase;
    f.src = pSrc;
    f.mask = pMask;
    f.b = b;
    f.count = n;
    f.mode = mode;
    f.transparency = t;
    // Output is written only for modes 1 and 16 and only when the call is to succeed; a failing
    // merge therefore leaves its output as it was. Three bytes a pixel are written whatever b
    // says.
    if (f.returns != 0 && (mode == 1 || mode == 16))
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < 3; ++k)
                pOut[3 * i + k] = f.result[k];
    return f.returns;
}

class MergeModes : public testing::Test {
protected:
    // g_fake outlives each test, so it is reset here before the next one sets its result or return
    // value.
    void SetUp() override { g_fake = FakeMerge{}; }

    // One pixel each, even though later tests pass counts of 5 and 150. That works because the
    // fake only keeps the addresses; a merge that read them would run past the end.
    const BYTE base_[3] = {1, 2, 3}, src_[3] = {4, 5, 6}, mask_[1] = {7};
};

TEST_F(MergeModes, OtherModesAreTheRunMergeItself) {
    struct Case {
        int mode, passed;
    };
    // Mode 11 is the only one here that is translated, to 16. The others, negative and unknown
    // values included, must arrive unchanged.
    for (const Case c : {Case{11, 16}, {0, 0}, {1, 1}, {6, 6}, {16, 16}, {-3, -3}, {12, 12}}) {
        g_fake = FakeMerge{};
        // A value other than 0 or 1 shows that the result is handed back as it is, not reduced to
        // success or failure.
        g_fake.returns = 7;
        BYTE dst[3] = {};
        // These modes work directly on dst, so null scratch pointers are accepted.
        EXPECT_EQ(zev::MergeWith(FakeI32Merge, dst, base_, src_, mask_, 3, 1, c.mode, 40, nullptr,
                                 nullptr),
                  7)
            << "mode " << c.mode;
        EXPECT_EQ(g_fake.calls, 1);
        EXPECT_EQ(g_fake.mode, c.passed) << "mode " << c.mode;
        EXPECT_EQ(g_fake.out, dst);
        EXPECT_EQ(g_fake.base, base_);
        EXPECT_EQ(g_fake.src, src_);
        EXPECT_EQ(g_fake.mask, mask_);
        EXPECT_EQ(g_fake.b, 3);
        EXPECT_EQ(g_fake.count, 1);
        EXPECT_EQ(g_fake.transparency, 40);
    }
}

// Old pixel, mode-1 merge result, and the pixel that modes 2, 3, 4 and 5 leave.
struct HsvRow {
    Pixel old, merged;
    // Indexed by mode - 2, so the first entry belongs to mode 2.
    Pixel want[4];
};
// The second row shows each component alone. Its merge result is grey, so taking hue and
// saturation leaves grey at the old value, 200. Taking only the value scales the old pixel by 128
// / 200, giving 128, 64, 32. In the first row mode 2 ends in 29 where the merge result has 30: the
// trip through integer components can lose one step.
const HsvRow kHsvRows[] = {
    {{200, 100, 50},
     {10, 200, 30},
     {{{10, 200, 29}}, {{50, 200, 65}}, {{200, 73, 10}}, {{200, 100, 50}}}},
    {{200, 100, 50},
     {128, 128, 128},
     {{{200, 200, 200}}, {{200, 200, 200}}, {{200, 200, 200}}, {{128, 64, 32}}}},
    {{128, 128, 128},
     {255, 0, 0},
     {{{128, 0, 0}}, {{128, 128, 128}}, {{128, 128, 128}}, {{255, 255, 255}}}},
    {{255, 0, 0}, {0, 0, 128}, {{{0, 0, 255}}, {{0, 0, 255}}, {{255, 0, 0}}, {{128, 0, 0}}}},
};

TEST_F(MergeModes, HsvModesTakeComponentsOfTheMergeResult) {
    constexpr int kN = 5;
    for (const HsvRow& row : kHsvRows) {
        for (int mode = 2; mode <= 5; ++mode) {
            g_fake = FakeMerge{};
            g_fake.result = row.merged;
            std::vector<BYTE> dst(3 * kN);
            // The old pixel repeats along the run, so each of the five results must match the same
            // expected bytes.
            for (int i = 0; i < 3 * kN; ++i)
                dst[i] = row.old[i % 3];
            std::vector<std::uint32_t> a(3 * kN), b(3 * kN); // 12 bytes a pixel, aligned
            auto* scratchA = reinterpret_cast<BYTE*>(a.data());
            ASSERT_EQ(zev::MergeWith(FakeI32Merge, dst.data(), base_, src_, mask_, 3, kN, mode, 25,
                                     scratchA, reinterpret_cast<BYTE*>(b.data())),
                      1);
            // All four modes ask the run merge for a plain mode-1 result. It must go to scratch
            // and not to dst, because dst holds the only copy of the old pixels whose other
            // components are kept.
            EXPECT_EQ(g_fake.mode, 1);
            EXPECT_EQ(g_fake.out, scratchA);
            EXPECT_EQ(g_fake.count, kN);
            EXPECT_EQ(g_fake.transparency, 25);
            for (int i = 0; i < 3 * kN; ++i)
                ASSERT_EQ(dst[i], row.want[mode - 2][i % 3])
                    << "old " << int(row.old[0]) << "," << int(row.old[1]) << "," << int(row.old[2])
                    << " mode " << mode << " byte " << i;
        }
    }
}

// Scratch runs that cannot hold aligned records give the same pixels.
TEST_F(MergeModes, UnalignedScratchGivesTheSamePixels) {
    constexpr int kN = 150; // more than one slice of the unaligned path
    for (int mode = 2; mode <= 5; ++mode) {
        std::vector<BYTE> want(3 * kN), got(3 * kN);
        // Steps of 37 wrap around the byte range, so neighbouring pixels differ and a result put
        // in the wrong place or taken from the wrong slice would show.
        for (int i = 0; i < 3 * kN; ++i)
            want[i] = got[i] = BYTE(i * 37 + 11);
        std::vector<std::uint32_t> a(3 * kN), b(3 * kN);
        // The extra 1 and 3 bytes make room for the odd offsets used below, which leave both runs
        // off a 4-byte boundary, each by a different amount.
        std::vector<BYTE> ua(12 * kN + 1), ub(12 * kN + 3);
        g_fake = FakeMerge{};
        g_fake.result = {30, 160, 90};
        zev::MergeWith(FakeI32Merge, want.data(), base_, src_, mask_, 3, kN, mode, 0,
                       reinterpret_cast<BYTE*>(a.data()), reinterpret_cast<BYTE*>(b.data()));
        zev::MergeWith(FakeI32Merge, got.data(), base_, src_, mask_, 3, kN, mode, 0, ua.data() + 1,
                       ub.data() + 3);
        EXPECT_EQ(got, want) << "mode " << mode;
    }
}

TEST_F(MergeModes, FailedRunMergeLeavesTheDestination) {
    // With a return of 0 the fake writes nothing, so the scratch holds no merge result. The call
    // must pass the 0 on and stop before any component reaches dst.
    g_fake.returns = 0;
    std::vector<BYTE> dst = {200, 100, 50, 1, 2, 3};
    std::vector<std::uint32_t> a(6), b(6);
    EXPECT_EQ(zev::MergeWith(FakeI32Merge, dst.data(), base_, src_, mask_, 3, 2, 3, 0,
                             reinterpret_cast<BYTE*>(a.data()), reinterpret_cast<BYTE*>(b.data())),
              0);
    EXPECT_EQ(dst, (std::vector<BYTE>{200, 100, 50, 1, 2, 3}));
}

TEST_F(MergeModes, NoPixelsInHsvModesIsNothingToDo) {
    BYTE dst[3] = {9, 9, 9};
    // A count of 0 is reported as success, 1, without calling the run merge, and null scratch is
    // accepted here too.
    EXPECT_EQ(zev::MergeWith(FakeI32Merge, dst, base_, src_, mask_, 3, 0, 2, 0, nullptr, nullptr),
              1);
    EXPECT_EQ(g_fake.calls, 0);
    EXPECT_EQ(dst[0], 9);
}

TEST(CopyHsvComponents, CopiesTheFieldsItsModeNames) {
    struct Case {
        int mode;
        bool hue, saturation, value;
    };
    // Modes outside 2 to 5 copy nothing, negative ones included.
    const Case cases[] = {{2, true, true, false},   {3, true, false, false},
                          {4, false, true, false},  {5, false, false, true},
                          {0, false, false, false}, {1, false, false, false},
                          {6, false, false, false}, {-2, false, false, false}};
    for (const Case& c : cases) {
        zev::HsvPixel dst[3], src[3];
        for (unsigned i = 0; i < 3; ++i) {
            dst[i] = {10 + i, 20 + i, 30 + i};
            // Source values lie above 65535, so a field cut to 16 bits would show: 70000 would
            // become 4464.
            src[i] = {70000 + i, 80000 + i, 90000 + i};
        }
        // Only two of the three records are passed; the last one must keep its old values, which
        // catches a copy that runs one too far.
        zev::CopyHsvComponents(dst, src, 2, c.mode);
        for (unsigned i = 0; i < 3; ++i) {
            const bool copied = i < 2;
            // The && binds tighter than the ?:, so the new value is expected only if the record
            // was in range and the mode takes this field.
            EXPECT_EQ(dst[i].hue, copied && c.hue ? 70000 + i : 10 + i) << "mode " << c.mode;
            EXPECT_EQ(dst[i].saturation, copied && c.saturation ? 80000 + i : 20 + i)
                << "mode " << c.mode;
            EXPECT_EQ(dst[i].value, copied && c.value ? 90000 + i : 30 + i) << "mode " << c.mode;
        }
    }
}

} // namespace
