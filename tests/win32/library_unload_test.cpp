// The library loaded, unloaded and loaded again by a host that does not link it: it joins
// the framework's resource chain at each load, leaves it at each unload, and refuses to
// load when its place in the chain cannot be allocated.
#include <framework/framework.h>

#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr UINT kLibraryStringId = 32042; // a string only the library has

// Links of the resource chain that lead to hModule.
int LinksTo(HMODULE hModule) {
    int n = 0;
    for (CDynLinkLibrary* p = AfxGetModuleState()->m_pFirstLibrary; p; p = p->m_pNextDLL) {
        n += p->m_hModule == hModule || p->m_hResource == hModule;
    }
    return n;
}

int ChainLength() {
    int n = 0;
    for (CDynLinkLibrary* p = AfxGetModuleState()->m_pFirstLibrary; p; p = p->m_pNextDLL) {
        ++n;
    }
    return n;
}

std::string ChainString() {
    char buffer[260];
    return AfxLoadString(kLibraryStringId, buffer, sizeof buffer) > 0 ? buffer : "";
}

TEST(LibraryUnload, EachLoadJoinsTheChainAndEachUnloadLeavesIt) {
    ASSERT_EQ(GetModuleHandleA("ZEVURAZ.dll"), nullptr) << "this program must not link it";
    const int nBefore = ChainLength();
    EXPECT_EQ(ChainString(), "");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("load " + std::to_string(round + 1));
        handles::unique_hmodule library(LoadLibraryA("ZEVURAZ.dll"));
        ASSERT_TRUE(library);
        EXPECT_EQ(LinksTo(library.get()), 1);
        EXPECT_EQ(ChainString(), "Ung\xFCltige Nummer.");

        const HMODULE hGone = library.get();
        library.reset();
        ASSERT_EQ(GetModuleHandleA("ZEVURAZ.dll"), nullptr) << "the image is unmapped";
        EXPECT_EQ(LinksTo(hGone), 0);
        EXPECT_EQ(ChainLength(), nBefore);
        EXPECT_EQ(ChainString(), "") << "the chain no longer reaches the unmapped image";
    }
}

TEST(LibraryUnload, AttachWithoutMemoryFailsTheLoad) {
    const int nBefore = ChainLength();
    AfxTestFailAllocation(1);
    const HMODULE hLibrary = LoadLibraryA("ZEVURAZ.dll");
    EXPECT_EQ(AfxTestFailAllocation(0), 0) << "the attach allocated through the framework";
    EXPECT_EQ(hLibrary, nullptr);
    EXPECT_EQ(GetModuleHandleA("ZEVURAZ.dll"), nullptr);
    EXPECT_EQ(ChainLength(), nBefore);

    handles::unique_hmodule library(LoadLibraryA("ZEVURAZ.dll"));
    ASSERT_TRUE(library) << "a later load with memory succeeds";
    EXPECT_EQ(LinksTo(library.get()), 1);
}

} // namespace
