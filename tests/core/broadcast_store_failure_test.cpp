// The fast path's store of illegal colours' results when its blocks cannot be allocated: the
// conversions give the reference rules' colours, results and cache all the same. This program
// replaces the non-throwing array allocation, so it is a test program of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "colour/broadcast_legal.h"
#include "colour/broadcast_legal_testing.h"

namespace {

bool g_failArrays = false;
int g_failedArrays = 0;

} // namespace

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (g_failArrays) {
        ++g_failedArrays;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

void operator delete[](void* p) noexcept {
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using zev::Broadcast;

struct Outcome {
    std::vector<COLORREF> colours;
    std::vector<int> results;
    uint32_t cacheIn, cacheOut;
};

// Every 61st colour of the cube, each twice in a row and the whole sequence twice, so that
// stored results would be met again; byte 3 set throughout.
std::vector<COLORREF> Colours() {
    std::vector<COLORREF> once;
    for (uint32_t c = 0; c < (1u << 24); c += 61) {
        once.push_back(c | 0x5A000000u);
        once.push_back(c | 0xA5000000u);
    }
    std::vector<COLORREF> all = once;
    all.insert(all.end(), once.begin(), once.end());
    return all;
}

Outcome Convert(Broadcast which, int (*convert)(COLORREF*)) {
    Outcome run{Colours(), {}, {}, {}};
    for (COLORREF& c : run.colours)
        run.results.push_back(convert(&c));
    run.cacheIn = zev::ThreadCacheOf(which).in;
    run.cacheOut = zev::ThreadCacheOf(which).out;
    return run;
}

// What the store keeps for each colour of Colours().
std::vector<uint32_t> Kept(Broadcast which) {
    std::vector<uint32_t> kept;
    for (COLORREF c : Colours())
        kept.push_back(zev::CellsOf(which).Stored(c));
    return kept;
}

void ExpectSame(const Outcome& got, const Outcome& want) {
    EXPECT_TRUE(got.colours == want.colours);
    EXPECT_TRUE(got.results == want.results);
    EXPECT_EQ(got.cacheIn, want.cacheIn);
    EXPECT_EQ(got.cacheOut, want.cacheOut);
}

TEST(BroadcastStoreFailure, ConversionsWithoutTheStoreGiveTheReferenceResults) {
    zev::SetActivePath(zev::FastestPath());
    const struct {
        Broadcast which;
        int (*fast)(COLORREF*);
        int (*reference)(COLORREF*);
    } standards[] = {
        {Broadcast::NTSC, &zev::ConvertToNTSC, &zev::reference::ConvertToNTSC},
        {Broadcast::PAL, &zev::ConvertToPAL, &zev::reference::ConvertToPAL},
    };
    for (const auto& standard : standards) {
        SCOPED_TRACE(standard.which == Broadcast::NTSC ? "NTSC" : "PAL");
        // Rebuilding the tables empties the store.
        zev::InitNTSCTables();
        zev::InitPALTables();
        const Outcome want = Convert(standard.which, standard.reference);

        g_failArrays = true;
        g_failedArrays = 0;
        const Outcome without = Convert(standard.which, standard.fast);
        g_failArrays = false;
        EXPECT_GT(g_failedArrays, 0) << "the store was never asked for a block";
        ExpectSame(without, want);

        // Blocks that can be had again are taken and used, also for the legal colours of cells
        // examined while none could be had: the store keeps what it keeps when they always
        // could.
        ExpectSame(Convert(standard.which, standard.fast), want);
        ExpectSame(Convert(standard.which, standard.fast), want);
        const std::vector<uint32_t> kept = Kept(standard.which);
        zev::InitNTSCTables();
        zev::InitPALTables();
        Convert(standard.which, standard.fast);
        Convert(standard.which, standard.fast);
        EXPECT_TRUE(Kept(standard.which) == kept);
    }
}

} // namespace
