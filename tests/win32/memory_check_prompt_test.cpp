// The memory check once vxEnableBufSizeChecking was called: the user may retry a shortage of
// the system's memory, and the room under the buffer services' limits is checked.
#include <zevuraz/memory_check.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include "box_watcher.h"
#include "import_patch.h"
#include "memory_seam.h"
#include "message_box_intercept.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

constexpr UINT kSize = 0x1000000; // 16 MB
const char kRoomShort[] =
    "Nicht gen\xFCgend Speicher. \nBitte erh\xF6hen oder l\xF6schen Sie die "
    "Beschr\xE4nkungseinstellungen im Speicherregister im Dialogfeld Voreinstellungen.";

// A missing string comes back as a visible marker, so a comparison fails with a readable value
// instead of matching an empty text.
std::string FamilyString(int id) {
    char buf[512] = {};
    return c32GetString(id, buf, sizeof buf) ? buf : "<missing>";
}

// The seam and the box intercept are members, so they are in place before SetUp runs and are
// renewed for each test. The setting made by vxEnableBufSizeChecking belongs to the library and
// outlives a test, which is why both SetUp and TearDown put it back to 0: prompt on, no room
// demanded.
class MemoryCheckPrompt : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        c32ResetDLLErrInfo();
        buf32ResetVMData();
        vxEnableBufSizeChecking(0);
        ASSERT_TRUE(seam.IsActive());
        ASSERT_TRUE(boxes.IsActive());
    }
    void TearDown() override {
        vxEnableBufSizeChecking(0);
        c32ResetDLLErrInfo();
        buf32ResetVMData();
    }
    // Tells whether error information is set and copies it out on request. The copy is made even
    // when nothing is set, so callers check the result before they read the fields.
    static bool Recorded(C32ErrRecord* pRecord = nullptr) {
        C32ErrRecord r{};
        const bool bSet = c32GetDLLErrRecord(&r, nullptr, 0) != 0;
        if (pRecord) {
            *pRecord = r;
        }
        return bSet;
    }
    CMemorySeam seam;
    // Boxes raised by either module land in one list, so a count of calls covers the prompts and
    // the error box together.
    CMessageBoxIntercept boxes{"ZEVURAZ.dll", "q32Comm.dll"};
};

TEST_F(MemoryCheckPrompt, ZeroRoomAsksNothingOfTheBufferServices) {
    // Starting at -1 shows that the 0 really came from the counter.
    int nVMData = -1;
    buf32GetVMCallCount(&nVMData, nullptr);
    EXPECT_EQ(nVMData, 0);
    EXPECT_EQ(vxCheckMinMemory(1, kSize), 1);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(MemoryCheckPrompt, RetryRepeatsTheAllocationAndCancelGivesUp) {
    // The refusal goes by size and holds for each attempt, so the answers alone end the loop: two
    // retries and one cancel make three allocations and three prompts.
    seam.RefuseSize(kSize);
    boxes.Answer({IDRETRY, IDRETRY, IDCANCEL});
    EXPECT_EQ(vxCheckMinMemory(1, kSize), 0);
    EXPECT_EQ(seam.Allocations().size(), 3u);
    ASSERT_EQ(boxes.Calls().size(), 3u) << "three prompts and no error box";
    for (const MessageBoxCall& call : boxes.Calls()) {
        EXPECT_EQ(call.text, FamilyString(5202));
        EXPECT_EQ(call.uType, UINT(MB_RETRYCANCEL | MB_ICONEXCLAMATION));
        EXPECT_EQ(call.caption, "Testprogramm");
    }
    EXPECT_FALSE(Recorded()) << "Cancel records nothing";
}

TEST_F(MemoryCheckPrompt, RetryAfterMemoryWasFreedPasses) {
    // Just the first attempt fails here. The paging file is set to 1 GB, well above the 3 MB
    // reserve, so the retry passes without the extra 2 MB allocation and exactly two are recorded.
    seam.RefuseNext(1);
    seam.SetAvailPageFile(0x40000000);
    boxes.Answer({IDRETRY});
    EXPECT_EQ(vxCheckMinMemory(1, kSize), 1);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    ASSERT_EQ(seam.Allocations().size(), 2u);
    EXPECT_EQ(seam.Allocations()[1].nBytes, kSize);
}

// Room is limit minus usage, and one of the two limits with at least 300 left is enough. In the
// first row 1000 - 900 leaves 100, but 500 - 100 leaves 400, so the check passes; in the third
// both leave 100 and it fails. A negative limit, a flag that is off or a refusal by the services
// passes without the usage being asked.
TEST_F(MemoryCheckPrompt, RoomUnderTheLimits) {
    struct Case {
        int nOk, nLimit1, nLimit2, nFlag1, nFlag2, nUsage1, nUsage2;
        int result;
        int usageAsked;
    } cases[] = {
        {1, 1000, 500, 1, 1, 900, 100, 1, 1},    // 100 too little, 400 enough
        {1, 1000, 500, 1, 1, 700, 400, 1, 1},    // 300 exactly
        {1, 1000, 500, 1, 1, 900, 400, 0, 1},    // neither
        {1, -1, 500, 1, 1, 900, 400, 1, 0},      // no limit 1
        {1, 1000, -5, 1, 1, 900, 400, 1, 0},     // no limit 2
        {0, 1000, 500, 1, 1, 900, 400, 1, 0},    // the services refuse
        {1, 1000, 500, 0, 1, 900, 400, 1, 0},    // a flag off
        {1, 1000, 500, 1, 0, 900, 400, 1, 0},    //
        {1, INT_MAX, 500, 1, 1, -10, 400, 1, 1}, // 32-bit difference would overflow
        {1, 100, 500, 1, 1, INT_MAX, 400, 0, 1}, // far below zero
    };
    for (const Case& c : cases) {
        // The call counts must start over in each round, as one call is expected every time; the
        // reset comes before the new values because it would wipe them.
        buf32ResetVMData();
        buf32SetVMData(c.nOk, c.nLimit1, c.nLimit2, c.nFlag1, c.nFlag2);
        buf32SetVMUsage(c.nUsage1, c.nUsage2);
        vxEnableBufSizeChecking(300);
        boxes.Clear();
        EXPECT_EQ(vxCheckMinMemory(1, kSize), c.result)
            << c.nLimit1 << "/" << c.nLimit2 << " used " << c.nUsage1 << "/" << c.nUsage2;
        int nVMData = 0, nVMDataExt = 0;
        buf32GetVMCallCount(&nVMData, &nVMDataExt);
        EXPECT_EQ(nVMData, 1);
        EXPECT_EQ(nVMDataExt, c.usageAsked);
        if (c.result == 0) {
            // An assertion, since the next lines index the first call.
            ASSERT_EQ(boxes.Calls().size(), 1u);
            EXPECT_EQ(boxes.Calls()[0].text, kRoomShort);
            EXPECT_EQ(boxes.Calls()[0].uType, UINT(MB_OK | MB_ICONEXCLAMATION));
        } else {
            EXPECT_TRUE(boxes.Calls().empty());
        }
        // A shortage of room that could be shown with its own text leaves no error information
        // behind, unlike the next test, where that text is missing.
        EXPECT_FALSE(Recorded());
    }
}

int WINAPI LoadStringWithout32047(HINSTANCE hInstance, UINT uId, LPSTR pszBuf, int nMax);
CImportPatch* s_pLoadString = nullptr;
// Hides a single string and passes other ids on to the real function. It leaves the buffer
// untouched and reports length 0, as for a string that does not exist.
int WINAPI LoadStringWithout32047(HINSTANCE hInstance, UINT uId, LPSTR pszBuf, int nMax) {
    if (uId == 32047) {
        return 0;
    }
    return s_pLoadString->Original<decltype(&LoadStringA)>()(hInstance, uId, pszBuf, nMax);
}

TEST_F(MemoryCheckPrompt, RoomShortWithoutItsStringIsRecordedAtPlace2) {
    CImportPatch patch(GetModuleHandleA("ZEVURAZ.dll"), "USER32.dll", "LoadStringA",
                       reinterpret_cast<void*>(&LoadStringWithout32047));
    ASSERT_TRUE(patch.IsActive());
    // The hook reaches the real function through this pointer, so it is set before the library
    // loads its first string.
    s_pLoadString = &patch;
    // Both limits leave 100 (1000 - 900 and 500 - 400), under the 300 demanded below.
    buf32SetVMData(1, 1000, 500, 1, 1);
    buf32SetVMUsage(900, 400);
    vxEnableBufSizeChecking(300);

    // Without show-error the failure is only recorded. Place 2 sets it apart from a shortage of
    // the system's memory, which is recorded at place 1.
    EXPECT_EQ(vxCheckMinMemory(0, kSize), 0);
    EXPECT_TRUE(boxes.Calls().empty());
    C32ErrRecord r{};
    ASSERT_TRUE(Recorded(&r));
    EXPECT_EQ(r.nCode, 1001);
    EXPECT_EQ(r.nModule, 19381);
    EXPECT_EQ(r.nPlace, 2);

    // With show-error the same failure appears as a box built from the code, module and place, and
    // the record is cleared afterwards.
    EXPECT_EQ(vxCheckMinMemory(1, kSize), 0);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Nicht gen\xFCgend Arbeitsspeicher.\n\n(Fehler 1001, Modul 19381, Stelle 2)");
    EXPECT_FALSE(Recorded());
    s_pLoadString = nullptr;
}

// Stands outside the fixture because its intercept would swallow the boxes. Here real ones appear
// and the watcher presses their buttons, so the test has to switch the prompt on itself.
TEST(MemoryCheckRealPrompt, UserRetriesThenCancels) {
    TestHostApp();
    vxEnableBufSizeChecking(0);
    CMemorySeam seam;
    ASSERT_TRUE(seam.IsActive());
    seam.RefuseSize(kSize);
    int nShown = 0;
    // The first box is answered with Retry and later ones with Cancel, hence two allocations and
    // two boxes. The lambda holds nShown by reference, so the counter is declared before the
    // watcher.
    CBoxWatcher watcher([&](const SeenBox&) { return ++nShown == 1 ? IDRETRY : IDCANCEL; });
    ASSERT_TRUE(watcher.IsActive());
    EXPECT_EQ(vxCheckMinMemory(0, kSize), 0);
    EXPECT_EQ(seam.Allocations().size(), 2u);
    ASSERT_EQ(watcher.Seen().size(), 2u);
    for (const SeenBox& box : watcher.Seen()) {
        EXPECT_EQ(box.text, FamilyString(5202));
        // The vectors are compared in order: IDCANCEL (2) stands before IDRETRY (4).
        EXPECT_EQ(box.buttons, (std::vector<int>{IDCANCEL, IDRETRY}));
    }
    PumpPendingMessages();
}

} // namespace
