#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>

#include "colour/broadcast_legal.h"
#include "colour/broadcast_legal_testing.h"

namespace {

using zev::Broadcast;
using zev::BroadcastStandard;

class BroadcastLegal : public ::testing::Test {
protected:
    // The library does this at load; the core tests build the tables themselves.
    static void SetUpTestSuite() {
        zev::InitNTSCTables();
        zev::InitPALTables();
    }

    static const BroadcastStandard& Ntsc() { return zev::GetBroadcastStandard(Broadcast::NTSC); }
    static const BroadcastStandard& Pal() { return zev::GetBroadcastStandard(Broadcast::PAL); }
};

const char* NameOf(Broadcast which) {
    return which == Broadcast::NTSC ? "NTSC" : "PAL";
}

int Convert(Broadcast which, COLORREF* colour) {
    return which == Broadcast::NTSC ? zev::ConvertToNTSC(colour) : zev::ConvertToPAL(colour);
}

COLORREF Rgb(uint32_t r, uint32_t g, uint32_t b, uint32_t byte3 = 0) {
    return r | (g << 8) | (b << 16) | (byte3 << 24);
}

std::array<int32_t, 3> Triple(uint32_t rgb) {
    return {int32_t(rgb & 0xFF), int32_t((rgb >> 8) & 0xFF), int32_t((rgb >> 16) & 0xFF)};
}

TEST_F(BroadcastLegal, SampleTableRows) {
    struct Row {
        Broadcast which;
        int i;
        std::array<int32_t, 9> entries;
    };
    const Row rows[] = {
        {Broadcast::NTSC, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Broadcast::PAL, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {Broadcast::NTSC, 1, {197, 387, 75, 393, -180, -211, 139, -344, 205}},
        {Broadcast::NTSC, 128, {1790, 3513, 685, 3569, -1640, -1926, 1265, -3129, 1864}},
        // chroma1G is -2244, not -2245: negative products truncate toward zero.
        {Broadcast::NTSC, 255, {2449, 4805, 937, 4882, -2244, -2635, 1731, -4281, 2550}},
        {Broadcast::PAL, 128, {1914, 3757, 733, -942, -1851, 2795, 3938, -3294, -642}},
        {Broadcast::PAL, 255, {2449, 4805, 937, -1206, -2367, 3575, 5037, -4214, -821}},
    };
    for (const Row& row : rows) {
        const BroadcastStandard& s = zev::GetBroadcastStandard(row.which);
        const int i = row.i;
        const std::array<int32_t, 9> actual = {s.lumaR[i],    s.lumaG[i],    s.lumaB[i],
                                               s.chroma1R[i], s.chroma1G[i], s.chroma1B[i],
                                               s.chroma2R[i], s.chroma2G[i], s.chroma2B[i]};
        EXPECT_EQ(actual, row.entries) << NameOf(row.which) << " row " << i;
    }
}

TEST_F(BroadcastLegal, Limits) {
    EXPECT_EQ(Ntsc().chromaLimit, 0.5405405405405406);
    EXPECT_EQ(Ntsc().totalLimit, 1.1081081081081081);
    EXPECT_EQ(Ntsc().totalLimitFixed, 9078);
    EXPECT_EQ(Ntsc().chromaLimitSq, 4428 * 4428);
    EXPECT_EQ(Pal().chromaLimit, 0.5);
    EXPECT_EQ(Pal().totalLimit, 1.1);
    EXPECT_EQ(Pal().totalLimitFixed, 9011);
    EXPECT_EQ(Pal().chromaLimitSq, 4096 * 4096);
}

// The tables must not hang on the last bit of pow: no product lies near a rounding edge.
TEST_F(BroadcastLegal, TableEntriesAreFarFromRoundingEdges) {
    struct Coefficients {
        Broadcast which;
        double exponent;
        std::array<double, 9> c;
    };
    const Coefficients standards[] = {
        {Broadcast::NTSC,
         0.45454545454545453,
         {0.2989, 0.5866, 0.1144, 0.5959, -0.2741, -0.3218, 0.2113, -0.5227, 0.3113}},
        {Broadcast::PAL,
         0.35714285714285715,
         {0.2989, 0.5866, 0.1144, -0.1473, -0.2891, 0.4364, 0.6149, -0.5145, -0.1004}},
    };
    for (const Coefficients& k : standards) {
        const BroadcastStandard& s = zev::GetBroadcastStandard(k.which);
        const int32_t* tables[9] = {s.lumaR,    s.lumaG,    s.lumaB,    s.chroma1R, s.chroma1G,
                                    s.chroma1B, s.chroma2R, s.chroma2G, s.chroma2B};
        double nearest = 1.0;
        for (int i = 1; i < 256; ++i) {
            const double v = std::pow(i * 0.00392156862745098, k.exponent) * 8192.0;
            for (int t = 0; t < 9; ++t) {
                const double x = k.c[t] * v + 0.5;
                nearest = std::min(nearest, std::fabs(x - std::round(x)));
                EXPECT_EQ(tables[t][i], std::trunc(x))
                    << NameOf(k.which) << " table " << t << " entry " << i;
            }
        }
        EXPECT_GE(nearest, 0.00006) << NameOf(k.which);
    }
}

TEST_F(BroadcastLegal, LegalColoursAreLeftAlone) {
    for (Broadcast which : {Broadcast::NTSC, Broadcast::PAL}) {
        for (COLORREF c : {Rgb(0, 0, 0, 0xA5), Rgb(255, 255, 255, 0x5A), Rgb(0, 0, 255, 0xFF),
                           Rgb(128, 128, 128, 0x01)}) {
            COLORREF colour = c;
            EXPECT_EQ(Convert(which, &colour), 0) << NameOf(which) << std::hex << " " << c;
            EXPECT_EQ(colour, c) << NameOf(which); // byte 3 included
        }
    }
    // The signal behind two of them.
    const BroadcastStandard& s = Ntsc();
    EXPECT_EQ(s.lumaR[255] + s.lumaG[255] + s.lumaB[255], 8191);
    EXPECT_EQ(s.chroma1R[255] + s.chroma1G[255] + s.chroma1B[255], 3);
    EXPECT_EQ(s.chroma2R[255] + s.chroma2G[255] + s.chroma2B[255], 0);
    EXPECT_EQ(s.lumaB[255], 937);
    EXPECT_EQ(s.chroma1B[255] * s.chroma1B[255] + s.chroma2B[255] * s.chroma2B[255], 13445725);
}

TEST_F(BroadcastLegal, SaturatedColoursAreDarkened) {
    struct Case {
        COLORREF in, ntsc, pal;
    };
    const Case cases[] = {
        {Rgb(255, 0, 0), Rgb(181, 0, 0), Rgb(132, 0, 0)},
        {Rgb(0, 255, 0), Rgb(0, 210, 0), Rgb(0, 160, 0)},
        {Rgb(255, 255, 0), Rgb(170, 170, 0), Rgb(149, 149, 0)},
        {Rgb(0, 255, 255), Rgb(0, 170, 170), Rgb(0, 132, 132)},
        {Rgb(255, 0, 255), Rgb(210, 0, 210), Rgb(160, 0, 160)},
    };
    for (const Case& c : cases) {
        for (Broadcast which : {Broadcast::NTSC, Broadcast::PAL}) {
            const COLORREF expected = which == Broadcast::NTSC ? c.ntsc : c.pal;
            COLORREF colour = c.in | 0xC3000000u; // byte 3 is cleared on a change
            EXPECT_EQ(Convert(which, &colour), 1) << NameOf(which) << std::hex << " " << c.in;
            EXPECT_EQ(colour, expected) << NameOf(which) << std::hex << " " << c.in;
            // The result is final: legal, or beyond what another pass can change.
            COLORREF again = colour;
            EXPECT_EQ(zev::LegalizeStep(which, 1, &again), 0);
            EXPECT_EQ(again, expected);
        }
    }
}

// Red: one reducing pass reaches the result, the repeat pass confirms it.
TEST_F(BroadcastLegal, RedNeedsOneReducingPass) {
    for (Broadcast which : {Broadcast::NTSC, Broadcast::PAL}) {
        COLORREF colour = Rgb(255, 0, 0, 0x77);
        EXPECT_EQ(zev::LegalizeStep(which, 0, &colour), 1);
        EXPECT_EQ(colour, which == Broadcast::NTSC ? Rgb(181, 0, 0) : Rgb(132, 0, 0));
        const COLORREF reduced = colour;
        EXPECT_EQ(zev::LegalizeStep(which, 1, &colour), 0);
        EXPECT_EQ(colour, reduced);
    }
}

// Reduction passes a fresh conversion of colour takes: the cache is first pointed at another
// colour so that it cannot answer.
int CountReducingPasses(Broadcast which, COLORREF colour) {
    COLORREF flush = (colour & 0xFFFFFF) == Rgb(255, 0, 0) ? Rgb(0, 255, 0) : Rgb(255, 0, 0);
    Convert(which, &flush);
    int passes = 0;
    for (int pass = 0; zev::LegalizeStep(which, pass, &colour) != 0; pass = 1)
        ++passes;
    return passes;
}

// A conversion leaves its input and result in the cache; converting the same colour again
// takes the result from there in one step, even where a fresh reduction needs many passes.
TEST_F(BroadcastLegal, RepeatedConversionIsAnsweredFromTheCache) {
    for (Broadcast which : {Broadcast::NTSC, Broadcast::PAL}) {
        const COLORREF input = Rgb(4, 255, 0x51); // takes three passes when not cached
        ASSERT_EQ(CountReducingPasses(which, input), 3) << NameOf(which);

        COLORREF first = input;
        EXPECT_EQ(Convert(which, &first), 1);
        EXPECT_EQ(Triple(zev::ThreadCacheOf(which).in), (std::array<int32_t, 3>{4, 255, 0x51}));
        EXPECT_EQ(Triple(zev::ThreadCacheOf(which).out),
                  (std::array<int32_t, 3>{int32_t(first & 0xFF), int32_t((first >> 8) & 0xFF),
                                          int32_t((first >> 16) & 0xFF)}));

        COLORREF step = input | 0x99000000u;
        EXPECT_EQ(zev::LegalizeStep(which, 0, &step), 1) << NameOf(which);
        EXPECT_EQ(step, first) << NameOf(which); // the whole result at once, byte 3 cleared

        COLORREF second = input;
        EXPECT_EQ(Convert(which, &second), 1);
        EXPECT_EQ(second, first);
        EXPECT_EQ(Triple(zev::ThreadCacheOf(which).in), (std::array<int32_t, 3>{4, 255, 0x51}));

        // A repeat pass does not take over the cache key, but records its result.
        COLORREF other = Rgb(0, 255, 0);
        EXPECT_EQ(zev::LegalizeStep(which, 1, &other), 1);
        EXPECT_EQ(Triple(zev::ThreadCacheOf(which).in), (std::array<int32_t, 3>{4, 255, 0x51}));
        EXPECT_EQ(Triple(zev::ThreadCacheOf(which).out),
                  (std::array<int32_t, 3>{0, int32_t((other >> 8) & 0xFF), 0}));
    }
}

// Every colour of the cube under both standards. The legality test finds the known number of
// illegal colours. Each illegal one is reduced pass by pass from a cold cache and then
// converted once more from the warm cache: both give the same colour, channels only go down, a
// change is reported exactly when there is one, and the result is legal or beyond what a
// further pass changes. The counts of illegal colours are independent anchors, measured with
// the system's pow and hypot; the pass counts and the checksum of the results are regression
// pins of this implementation, so that both builds are held to the same arithmetic.
TEST_F(BroadcastLegal, EveryColour) {
    struct Expectation {
        Broadcast which;
        uint32_t illegal;
        std::array<uint32_t, 4> passes; // colours reduced in 0, 1, 2 and 3 passes
        uint64_t checksum;
    };
    const Expectation expectations[] = {
        {Broadcast::NTSC, 711964, {13760, 617232, 80962, 10}, 6506679556505022473ull},
        {Broadcast::PAL, 751827, {12848, 622156, 116789, 34}, 10536571261660566090ull},
    };
    for (const Expectation& e : expectations) {
        const BroadcastStandard& s = zev::GetBroadcastStandard(e.which);
        uint32_t illegal = 0, faults = 0;
        std::array<uint32_t, 4> passes{};
        uint64_t checksum = 14695981039346656037ull;
        for (uint32_t c = 0; c < (1u << 24); ++c) {
            const BYTE r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            const COLORREF input = c | 0xE1000000u;
            if (zev::IsBroadcastLegal(s, r, g, b)) {
                COLORREF colour = input;
                if (Convert(e.which, &colour) != 0 || colour != input)
                    ++faults;
                continue;
            }
            ++illegal;

            // Cold: the cache holds the previous colour.
            COLORREF colour = input;
            int count = 0;
            for (int pass = 0; zev::LegalizeStep(e.which, pass, &colour) != 0; pass = 1)
                if (++count > 3)
                    break;
            ++passes[std::min(count, 3)];
            const BYTE r2 = colour & 0xFF, g2 = (colour >> 8) & 0xFF, b2 = (colour >> 16) & 0xFF;
            const bool changed = (colour & 0xFFFFFF) != c;
            if (r2 > r || g2 > g || b2 > b || changed != (count > 0) ||
                colour >> 24 != (changed ? 0u : 0xE1u))
                ++faults;
            if (!zev::IsBroadcastLegal(s, r2, g2, b2)) {
                COLORREF again = colour;
                if (zev::LegalizeStep(e.which, 1, &again) != 0 ||
                    (again & 0xFFFFFF) != (colour & 0xFFFFFF))
                    ++faults;
            }

            // Warm: the same conversion answered from the cache.
            COLORREF cached = input;
            if (Convert(e.which, &cached) != (changed ? 1 : 0) ||
                (cached & 0xFFFFFF) != (colour & 0xFFFFFF))
                ++faults;

            checksum = (checksum ^ colour) * 1099511628211ull;
        }
        EXPECT_EQ(illegal, e.illegal) << NameOf(e.which);
        EXPECT_EQ(faults, 0u) << NameOf(e.which);
        EXPECT_EQ(passes, e.passes) << NameOf(e.which);
        EXPECT_EQ(checksum, e.checksum) << NameOf(e.which);
    }
}

// An illegal colour that no pass can change is reported unchanged and keeps byte 3; converted
// again, the cache answers and writes the same colour with byte 3 cleared.
TEST_F(BroadcastLegal, UnchangeableIllegalColour) {
    for (Broadcast which : {Broadcast::NTSC, Broadcast::PAL}) {
        const COLORREF stuck =
            which == Broadcast::NTSC ? Rgb(0x6B, 0xFF, 0xFF) : Rgb(0x5D, 0xFF, 0xFF);
        const BroadcastStandard& s = zev::GetBroadcastStandard(which);
        ASSERT_FALSE(zev::IsBroadcastLegal(s, stuck & 0xFF, (stuck >> 8) & 0xFF, stuck >> 16));
        COLORREF flush = Rgb(255, 0, 0);
        Convert(which, &flush);

        COLORREF colour = stuck | 0x3C000000u;
        EXPECT_EQ(Convert(which, &colour), 0) << NameOf(which);
        EXPECT_EQ(colour, stuck | 0x3C000000u);
        EXPECT_EQ(Triple(zev::ThreadCacheOf(which).out), Triple(zev::ThreadCacheOf(which).in));

        EXPECT_EQ(Convert(which, &colour), 0);
        EXPECT_EQ(colour, stuck);
    }
}

} // namespace
