// The fast path of the broadcast-legal conversions against the reference rules with the
// system's pow and hypot, over every colour of the cube under both standards: each reduction
// pass, the legal-cell bitmap, the single-colour conversions and the row conversions in
// several orders, with byte 3 and the one-entry cache compared as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

#include "colour/broadcast_legal.h"
#include "colour/broadcast_legal_testing.h"
#include "every_fast_path.h"

namespace zev {
inline void PrintTo(Broadcast which, std::ostream* os) {
    *os << (which == Broadcast::NTSC ? "NTSC" : "PAL");
}
} // namespace zev

namespace {

using zev::Broadcast;
using zev::BroadcastStandard;

constexpr uint32_t kColours = 1u << 24;

const char* NameOf(Broadcast which) {
    return which == Broadcast::NTSC ? "NTSC" : "PAL";
}

class BroadcastFast : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        zev::InitNTSCTables();
        zev::InitPALTables();
    }
};

bool Legal(const BroadcastStandard& s, uint32_t c) {
    return zev::IsBroadcastLegal(s, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// Every pass of every illegal colour's reduction, ours against the system's pow and hypot,
// each pass starting from the reference's previous result; and every colour of a cell marked
// legal really is legal.
TEST_F(BroadcastFast, EveryPassOfEveryColourMatchesTheSystemsPowAndHypot) {
    for (Broadcast which : {Broadcast::NTSC, Broadcast::PAL}) {
        const BroadcastStandard& s = zev::GetBroadcastStandard(which);
        const uint32_t* cells = zev::LegalCells(which);
        uint64_t passes = 0, mismatches = 0, unsound = 0, inCells = 0;
        for (uint32_t c = 0; c < kColours; ++c) {
            const uint32_t cell =
                ((c >> 19) & 31) | (((c >> 3) & 31) << 5) | (((c >> 11) & 31) << 10);
            if ((cells[cell >> 5] >> (cell & 31)) & 1) {
                ++inCells;
                unsound += !Legal(s, c);
            }
            BYTE x[3] = {BYTE(c), BYTE(c >> 8), BYTE(c >> 16)};
            while (!Legal(s, x[0] | (x[1] << 8) | (x[2] << 16))) {
                BYTE want[3], got[3];
                zev::ReducedColour(which, false, x, want);
                zev::ReducedColour(which, true, x, got);
                ++passes;
                if (!std::equal(want, want + 3, got) && mismatches++ < 5)
                    ADD_FAILURE() << NameOf(which) << " colour " << std::hex << c << " pass from "
                                  << int(x[0]) << "," << int(x[1]) << "," << int(x[2]);
                if (std::equal(want, want + 3, x))
                    break;
                std::copy(want, want + 3, x);
            }
        }
        EXPECT_EQ(mismatches, 0u) << NameOf(which);
        EXPECT_EQ(unsound, 0u) << NameOf(which);
        // Most colours are settled by the bitmap alone; the reductions met are those of the
        // reference's pass counts (one per pass that changes a colour, one more per colour
        // that stays illegal).
        EXPECT_GT(inCells, kColours / 2) << NameOf(which);
        EXPECT_GT(passes, 711964u) << NameOf(which);
    }
}

// Every path's screen over the whole cube, in full batches and in blocks as row tails take
// them, byte 3 random: a colour it leaves unmarked must be legal, and the screen must mark
// exactly what its plain form leaves unproved (the legal-cell bitmap, or for AVX-512 the
// quads' bounds, themselves checked against every colour).
TEST_F(BroadcastFast, EveryPathsScreenLeavesOnlyLegalColoursUnmarked) {
    using zev::FastPath;
    for (Broadcast which : {Broadcast::NTSC, Broadcast::PAL}) {
        const BroadcastStandard& s = zev::GetBroadcastStandard(which);
        const zev::broadcast::FastStandard& f = zev::FastStandardOf(which);
        uint64_t unsoundQuads = 0, inQuads = 0;
        for (uint32_t c = 0; c < kColours; ++c) {
            if (zev::broadcast::InLegalQuad(f.quads, c)) {
                ++inQuads;
                unsoundQuads += !Legal(s, c);
            }
        }
        EXPECT_EQ(unsoundQuads, 0u) << NameOf(which);
        EXPECT_GT(inQuads, kColours - kColours / 12) << NameOf(which);

        std::mt19937 rng(which == Broadcast::NTSC ? 11 : 12);
        std::vector<COLORREF> cube(kColours);
        for (uint32_t c = 0; c < kColours; ++c)
            cube[c] = c | (rng() << 24);
        for (FastPath path : zevtest::AvailablePaths()) {
            if (path == FastPath::Reference)
                continue;
            SCOPED_TRACE(std::string(NameOf(which)) + " path " + zev::FastPathName(path));
            const zev::broadcast::BroadcastKernels& k = zev::broadcast::BroadcastKernelsFor(path);
            const bool quads = path == FastPath::Avx512;
            uint64_t unsound = 0, differ = 0;
            const auto check = [&](uint64_t outside, uint32_t first, int n) {
                for (int j = 0; j < n; ++j) {
                    const uint32_t c = first + j;
                    const bool marked = (outside >> j) & 1;
                    unsound += !marked && !Legal(s, c);
                    differ += marked == (quads ? zev::broadcast::InLegalQuad(f.quads, c)
                                               : f.cells.InLegalCell(c));
                }
            };
            for (uint32_t c = 0; c < kColours; c += zev::broadcast::kBatchScreen) {
                check(k.screenBatch(f, &cube[c]), c, zev::broadcast::kBatchScreen);
                check(k.screen(f, &cube[c + 16]), c + 16, zev::broadcast::kScreenBlock);
            }
            EXPECT_EQ(unsound, 0u);
            EXPECT_EQ(differ, 0u);
        }
    }
}

struct Snapshot {
    uint32_t in, out;
    bool operator==(const Snapshot&) const = default;
};

Snapshot CacheOf(Broadcast which) {
    const zev::broadcast::OneEntryCache& cache = zev::ThreadCacheOf(which);
    return {cache.in, cache.out};
}

// Puts the cache of a standard into the same state before each run: pure red converted.
void ResetCache(Broadcast which) {
    COLORREF red = 0xFF;
    which == Broadcast::NTSC ? zev::reference::ConvertToNTSC(&red)
                             : zev::reference::ConvertToPAL(&red);
}

// The orders a host may hand colours in: the whole cube sorted, the cube shuffled, every
// illegal colour in a run of equal ones, so that each meets the cache, between legal colours,
// some of which come in runs as well, and the illegal colours alone shuffled, as varied
// content gives them, with a few repeated and each one that the rules cannot change repeated,
// since only for those a hit and a miss differ (in byte 3). Runs are mostly two to four long,
// some up to 64, as flat content gives them. Byte 3 is random.
// Converts colours with row calls of random lengths (seeded): mostly short rows, so that row
// ends meet every colour, and some long. Returns how many the rows replaced.
int ConvertInRows(int (*row)(COLORREF*, int), std::vector<COLORREF>& colours, int seed) {
    std::mt19937 rng(seed);
    int replaced = 0;
    for (std::size_t i = 0; i < colours.size();) {
        const int n = std::min<int>(rng() % 4 == 0 ? 1 + rng() % 2000 : 1 + rng() % 100,
                                    int(colours.size() - i));
        replaced += row(&colours[i], n);
        i += n;
    }
    return replaced;
}

std::vector<std::vector<COLORREF>> Orders(Broadcast which) {
    const BroadcastStandard& s = zev::GetBroadcastStandard(which);
    const auto ref =
        which == Broadcast::NTSC ? &zev::reference::ConvertToNTSC : &zev::reference::ConvertToPAL;
    std::mt19937 rng(which == Broadcast::NTSC ? 7 : 8);
    std::vector<std::vector<COLORREF>> orders(4);
    orders[0].resize(kColours);
    for (uint32_t c = 0; c < kColours; ++c)
        orders[0][c] = c | (rng() << 24);
    orders[1] = orders[0];
    std::shuffle(orders[1].begin(), orders[1].end(), rng);
    const auto runLength = [&rng] { return rng() % 8 == 0 ? 2 + rng() % 63 : 2 + rng() % 3; };
    for (COLORREF c : orders[1]) {
        uint32_t n = runLength();
        if (Legal(s, c & 0xFFFFFF)) {
            if (rng() % 8 != 0)
                continue;
            if (rng() % 4 != 0)
                n = 1;
        }
        for (uint32_t k = 0; k < n; ++k)
            orders[2].push_back((c & 0xFFFFFF) | (rng() << 24));
    }
    for (COLORREF c : orders[1]) {
        const COLORREF rgb = c & 0xFFFFFF;
        if (Legal(s, rgb))
            continue;
        COLORREF converted = rgb;
        const bool unchangeable = ref(&converted) == 0;
        const uint32_t n = unchangeable ? 1 + rng() % 3 : rng() % 32 == 0 ? 2 : 1;
        for (uint32_t k = 0; k < n; ++k)
            orders[3].push_back(rgb | (rng() << 24));
    }
    return orders;
}

class BroadcastFastRows : public BroadcastFast, public ::testing::WithParamInterface<Broadcast> {};

INSTANTIATE_TEST_SUITE_P(Standards, BroadcastFastRows,
                         ::testing::Values(Broadcast::NTSC, Broadcast::PAL),
                         [](const auto& info) { return NameOf(info.param); });

// Rows of random lengths (so that blocks and tails both meet every colour) and the
// single-colour conversions on every fast path, against one reference call per colour: the
// same colours, byte 3, results and cache. (On the reference path both are those calls.)
TEST_P(BroadcastFastRows, RowsAndSingleColoursEqualOneReferenceCallPerColourInEveryOrder) {
    {
        const Broadcast which = GetParam();
        const auto one = which == Broadcast::NTSC ? &zev::ConvertToNTSC : &zev::ConvertToPAL;
        const auto ref = which == Broadcast::NTSC ? &zev::reference::ConvertToNTSC
                                                  : &zev::reference::ConvertToPAL;
        const auto row = which == Broadcast::NTSC ? &zev::ConvertRowToNTSC : &zev::ConvertRowToPAL;
        int orderIndex = 0;
        for (const std::vector<COLORREF>& input : Orders(which)) {
            ++orderIndex;
            ResetCache(which);
            std::vector<COLORREF> want = input;
            int wantReplaced = 0;
            std::vector<uint8_t> wantEach(want.size());
            for (std::size_t i = 0; i < want.size(); ++i)
                wantReplaced += wantEach[i] = uint8_t(ref(&want[i]));
            const Snapshot wantCache = CacheOf(which);

            for (zev::FastPath path : zevtest::AvailablePaths()) {
                if (path == zev::FastPath::Reference)
                    continue;
                SCOPED_TRACE(std::string(NameOf(which)) + " order " + std::to_string(orderIndex) +
                             " path " + zev::FastPathName(path));
                zevtest::UsePath use(path);
                ResetCache(which);
                std::vector<COLORREF> got = input;
                const int gotReplaced = ConvertInRows(row, got, orderIndex);
                EXPECT_EQ(gotReplaced, wantReplaced);
                EXPECT_TRUE(got == want) << "row colours differ";
                EXPECT_EQ(CacheOf(which), wantCache);

                ResetCache(which);
                got = input;
                std::size_t differing = 0;
                for (std::size_t i = 0; i < got.size(); ++i)
                    differing += one(&got[i]) != wantEach[i];
                EXPECT_EQ(differing, 0u) << "single-colour results differ";
                EXPECT_TRUE(got == want) << "single-colour conversions differ";
                EXPECT_EQ(CacheOf(which), wantCache);
            }
        }
    }
}

// The same on each path from an empty store (rebuilding the tables empties it), so that every
// path meets colours whose results are not kept yet, not only the first path to run: the
// shuffled cube, and the illegal colours shuffled.
TEST_P(BroadcastFastRows, RowsThatFillAnEmptyStoreEqualOneReferenceCallPerColour) {
    const Broadcast which = GetParam();
    const auto ref =
        which == Broadcast::NTSC ? &zev::reference::ConvertToNTSC : &zev::reference::ConvertToPAL;
    const auto row = which == Broadcast::NTSC ? &zev::ConvertRowToNTSC : &zev::ConvertRowToPAL;
    std::vector<std::vector<COLORREF>> orders = Orders(which);
    for (int orderIndex : {1, 3}) {
        const std::vector<COLORREF>& input = orders[orderIndex];
        ResetCache(which);
        std::vector<COLORREF> want = input;
        int wantReplaced = 0;
        for (COLORREF& c : want)
            wantReplaced += ref(&c);
        const Snapshot wantCache = CacheOf(which);
        for (zev::FastPath path : zevtest::AvailablePaths()) {
            if (path == zev::FastPath::Reference)
                continue;
            SCOPED_TRACE(std::string(NameOf(which)) + " order " + std::to_string(orderIndex) +
                         " path " + zev::FastPathName(path));
            zevtest::UsePath use(path);
            zev::InitNTSCTables();
            zev::InitPALTables();
            ResetCache(which);
            std::vector<COLORREF> got = input;
            const int gotReplaced = ConvertInRows(row, got, orderIndex);
            EXPECT_EQ(gotReplaced, wantReplaced);
            EXPECT_TRUE(got == want) << "row colours differ";
            EXPECT_EQ(CacheOf(which), wantCache);
        }
    }
}

// A cache that single passes left holding a colour with another colour's result (no
// conversion leaves it so), after a run of that colour converted singly on the path: a conversion
// of it, alone or in a run, follows the rules and answers with what the cache holds, as the
// reference does, not with the answer the path remembers.
TEST_P(BroadcastFastRows, ACacheLeftBySinglePassesAnswersAsTheRulesDo) {
    const Broadcast which = GetParam();
    const auto ref =
        which == Broadcast::NTSC ? &zev::reference::ConvertToNTSC : &zev::reference::ConvertToPAL;
    const auto one = which == Broadcast::NTSC ? &zev::ConvertToNTSC : &zev::ConvertToPAL;
    const auto row = which == Broadcast::NTSC ? &zev::ConvertRowToNTSC : &zev::ConvertRowToPAL;
    const auto leaveCache = [&](COLORREF c, COLORREF other) {
        COLORREF run[2] = {c, c};
        one(&run[0]);
        one(&run[1]);
        zev::LegalizeStep(which, 1, &other);
    };
    const COLORREF cases[][2] = {{0x0000FF, 0x00FF00}, {0x51FF04, 0xFF00FF}, {0xFFFF00, 0x0000FF}};
    for (zev::FastPath path : zevtest::AvailablePaths()) {
        zevtest::UsePath use(path);
        for (const auto& [c, other] : cases) {
            SCOPED_TRACE(std::string(NameOf(which)) + " path " + zev::FastPathName(path));
            leaveCache(c, other);
            std::array<COLORREF, 5> want;
            want.fill(c | 0x7F000000u);
            std::array<int, 5> wantEach;
            for (std::size_t k = 0; k < want.size(); ++k)
                wantEach[k] = ref(&want[k]);
            const Snapshot wantCache = CacheOf(which);

            leaveCache(c, other);
            COLORREF single = c | 0x7F000000u;
            EXPECT_EQ(one(&single), wantEach[0]);
            EXPECT_EQ(single, want[0]);

            leaveCache(c, other);
            std::array<COLORREF, 5> got;
            got.fill(c | 0x7F000000u);
            EXPECT_EQ(row(got.data(), int(got.size())),
                      std::accumulate(wantEach.begin(), wantEach.end(), 0));
            EXPECT_EQ(got, want);
            EXPECT_EQ(CacheOf(which), wantCache);
        }
    }
}

// Blocks of colours answered at once from the stored results, where the colours that meet the
// cache are far apart: an illegal colour that stays as it is (so that only a hit writes it,
// byte 3 cleared), repeated in one block with up to fourteen legal colours of cells not legal
// as a whole between, and a block whose first illegal colour is the cache's, with the cache
// as conversions leave it or as single passes leave it (another colour's result), which the
// rules answer. Each row against one reference call per colour, byte 3 and cache included.
TEST_P(BroadcastFastRows, BlocksWithFarApartCacheHitsAnswerAsTheRulesDo) {
    const Broadcast which = GetParam();
    const BroadcastStandard& s = zev::GetBroadcastStandard(which);
    const auto ref =
        which == Broadcast::NTSC ? &zev::reference::ConvertToNTSC : &zev::reference::ConvertToPAL;
    const auto one = which == Broadcast::NTSC ? &zev::ConvertToNTSC : &zev::ConvertToPAL;
    const auto row = which == Broadcast::NTSC ? &zev::ConvertRowToNTSC : &zev::ConvertRowToPAL;
    const uint32_t* cells = zev::LegalCells(which);
    const auto inLegalCell = [cells](COLORREF c) {
        const uint32_t cell = ((c >> 19) & 31) | (((c >> 3) & 31) << 5) | (((c >> 11) & 31) << 10);
        return (cells[cell >> 5] >> (cell & 31)) & 1;
    };
    // An illegal colour that stays, a changing one, and legal colours of cells that hold
    // illegal ones too (whose results are stored once one of those took the cell's block).
    COLORREF stays = 0, changes = 0;
    std::vector<COLORREF> legal, owners;
    const auto illegalInCell = [&](COLORREF c) -> COLORREF {
        for (COLORREF k = 0; k < 512; ++k) {
            const COLORREF x = (c & 0xF8F8F8) | (k & 7) | ((k >> 3 & 7) << 8) | ((k >> 6) << 16);
            if (!Legal(s, x))
                return x;
        }
        return 0;
    };
    for (COLORREF c = 0; c < kColours && (stays == 0 || changes == 0 || legal.size() < 16); ++c) {
        if (inLegalCell(c))
            continue;
        if (Legal(s, c)) {
            const COLORREF owner = legal.size() < 16 ? illegalInCell(c) : 0;
            if (owner != 0) {
                legal.push_back(c);
                owners.push_back(owner);
            }
            continue;
        }
        COLORREF x = c;
        (ref(&x) == 0 ? stays : changes) = c;
    }
    ASSERT_TRUE(stays != 0 && changes != 0 && legal.size() == 16);
    const auto block = [&](std::initializer_list<std::pair<int, COLORREF>> at) {
        std::vector<COLORREF> b(legal.begin(), legal.end());
        for (const auto& [k, c] : at)
            b[k] = c;
        for (COLORREF& c : b)
            c |= 0x6C000000u;
        return b;
    };
    const std::vector<COLORREF> blocks[] = {
        block({{0, stays}, {15, stays}}),
        block({{1, stays}, {12, stays}, {13, changes}}),
        block({{0, changes}, {9, changes}, {14, stays}, {15, stays}}),
        block({{2, stays}}),
        block({{3, changes}}),
        block({{5, changes}, {6, stays}, {11, changes}}),
        block({{1, stays}, {6, stays}, {9, stays}, {14, stays}})};
    // Cache states before a block: pure red converted, the block's first illegal colour
    // converted, and that colour with another's result from a single pass. (Pure red may be
    // the first illegal colour itself.)
    const auto prime = [&](int state, COLORREF first) {
        // Two colours, so that a cache left holding either with another's result is reset.
        COLORREF green = 0xFF00, red = 0xFF;
        ref(&green);
        ref(&red);
        if (state >= 1) {
            COLORREF c = first;
            ref(&c);
        }
        if (state == 2) {
            COLORREF other = (first & 0xFFFFFF) == 0xFF ? 0x00FF00 : 0x0000FF;
            zev::LegalizeStep(which, 1, &other);
        }
    };
    for (zev::FastPath path : zevtest::AvailablePaths()) {
        zevtest::UsePath use(path);
        // The colours' results stored, legal ones included, as a frame before would leave them.
        std::vector<COLORREF> warm = owners;
        row(warm.data(), int(warm.size()));
        for (int k = 0; k < 2; ++k)
            for (const std::vector<COLORREF>& b : blocks) {
                std::vector<COLORREF> warm = b;
                row(warm.data(), int(warm.size()));
            }
        int index = 0;
        for (const std::vector<COLORREF>& b : blocks) {
            ++index;
            const COLORREF first =
                *std::find_if(b.begin(), b.end(), [&](COLORREF c) { return !Legal(s, c); });
            for (int state = 0; state < 3; ++state) {
                SCOPED_TRACE(std::string(NameOf(which)) + " path " + zev::FastPathName(path) +
                             " block " + std::to_string(index) + " cache " + std::to_string(state));
                prime(state, first);
                std::vector<COLORREF> want = b;
                int wantReplaced = 0;
                for (COLORREF& c : want)
                    wantReplaced += ref(&c);
                const Snapshot wantCache = CacheOf(which);

                prime(state, first);
                std::vector<COLORREF> got = b;
                EXPECT_EQ(row(got.data(), int(got.size())), wantReplaced);
                EXPECT_EQ(got, want);
                EXPECT_EQ(CacheOf(which), wantCache);

                prime(state, first);
                got = b;
                for (COLORREF& c : got)
                    one(&c);
                EXPECT_EQ(got, want);
            }
        }
    }
}

TEST_F(BroadcastFast, EmptyRowsChangeNothing) {
    for (zev::FastPath path : zevtest::AvailablePaths()) {
        zevtest::UsePath use(path);
        COLORREF red = 0xAA0000FF;
        EXPECT_EQ(zev::ConvertRowToNTSC(&red, 0), 0);
        EXPECT_EQ(zev::ConvertRowToPAL(&red, -5), 0);
        EXPECT_EQ(red, 0xAA0000FFu);
    }
}

} // namespace
