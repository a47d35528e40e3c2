// The memory check before any call of vxEnableBufSizeChecking: a shortage is only recorded
// as error information, shown when the caller asks for it. This program never switches the
// prompt on, since that lasts for the life of the process.
#include <zevuraz/memory_check.h>

#include <q32base/q32base.h>
#include <q32comm/q32comm.h>

#include "memory_seam.h"
#include "message_box_intercept.h"
#include "test_host.h"

#include <gtest/gtest.h>

namespace {

// Differs from the 2 MB fallback block, so a recorded size tells which of the two requests was
// made.
constexpr UINT kSize = 0x1000000; // 16 MB

// Must not call vxEnableBufSizeChecking in any test or helper: the prompt would stay on for the
// tests that follow.
class MemoryCheckSilent : public ::testing::Test {
protected:
    void SetUp() override {
        TestHostApp();
        c32ResetDLLErrInfo();
        buf32ResetVMData();
        ASSERT_TRUE(seam.IsActive());
        ASSERT_TRUE(boxes.IsActive());
    }
    void TearDown() override {
        c32ResetDLLErrInfo();
        buf32ResetVMData();
    }
    // Returns the record by value and reports through pSet whether it is set. pSet is written
    // unconditionally and must not be null; the fields mean something only when it comes back
    // true.
    static C32ErrRecord Record(bool* pSet) {
        C32ErrRecord r{};
        *pSet = c32GetDLLErrRecord(&r, nullptr, 0) != 0;
        return r;
    }
    CMemorySeam seam;
    CMessageBoxIntercept boxes{"ZEVURAZ.dll", "q32Comm.dll"};
};

// The requested block is tried first, and a refusal ends the check at once. If it is granted, the
// free paging file decides: 0x300000 is exactly 3 MB and passes, while 0x2FFFFF is one byte less
// and leads to a second request for 2 MB, whose outcome is the result.
TEST_F(MemoryCheckSilent, FirstStageOfTheSystem) {
    struct Case {
        const char* what;
        bool bRefuseSize;
        bool bRefuseFallback;
        SIZE_T availPageFile;
        int result;
        std::vector<SIZE_T> asked;
    } cases[] = {
        {"reserve of 3 MB", false, false, 0x300000, 1, {kSize}},
        {"plenty of paging file", false, false, 0x40000000, 1, {kSize}},
        {"below 3 MB, 2 MB block available", false, false, 0x2FFFFF, 1, {kSize, 0x200000}},
        {"below 3 MB, no 2 MB block", false, true, 0x2FFFFF, 0, {kSize, 0x200000}},
        {"block refused", true, false, 0x40000000, 0, {kSize}},
    };
    for (const Case& c : cases) {
        CMemorySeam& s = seam;
        // The list of allocations is compared as a whole, so requests from the row before must be
        // gone.
        s.Clear();
        s.SetAvailPageFile(c.availPageFile);
        if (c.bRefuseSize) {
            // Used up by the first request, the one for kSize. The fallback is refused by its size
            // instead, which lets the first request through.
            s.RefuseNext(1);
        }
        if (c.bRefuseFallback) {
            s.RefuseSize(0x200000);
        }
        EXPECT_EQ(vxCheckMinMemory(0, kSize), c.result) << c.what;
        std::vector<SIZE_T> asked;
        for (const GlobalAllocCall& call : s.Allocations()) {
            asked.push_back(call.nBytes);
            EXPECT_EQ(call.uFlags, UINT(GMEM_MOVEABLE)) << c.what;
        }
        EXPECT_EQ(asked, c.asked) << c.what;
        bool bSet = false;
        const C32ErrRecord r = Record(&bSet);
        EXPECT_EQ(bSet, c.result == 0) << c.what;
        if (bSet) {
            EXPECT_EQ(r.nCode, 1001);
            EXPECT_EQ(r.a, 2);
            EXPECT_EQ(r.nModule, 19381);
            EXPECT_EQ(r.b, 2);
            EXPECT_EQ(r.nPlace, 1);
            EXPECT_EQ(r.bTextNull, 1);
        }
        // Keeps a failed row's record from being taken for the next row's.
        c32ResetDLLErrInfo();
    }
    EXPECT_TRUE(boxes.Calls().empty()) << "no box without show-error, no prompt before it is on";
}

TEST_F(MemoryCheckSilent, ShowErrShowsTheShortageOnceAndClearsIt) {
    // A size no 32-bit process can have, asked of the system itself. A 64-bit process may
    // well get it, so there the system's answer is steered.
    if (sizeof(void*) == 8) {
        seam.RefuseSize(0xFFFFFFF0u);
    }
    EXPECT_EQ(vxCheckMinMemory(1, 0xFFFFFFF0u), 0);
    ASSERT_EQ(seam.Allocations().size(), 1u) << "no retry before the prompt is on";
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].text,
              "Nicht gen\xFCgend Arbeitsspeicher.\n\n(Fehler 1001, Modul 19381, Stelle 1)");
    // The error box has another caption than the retry prompt, which carries the application's
    // title.
    EXPECT_EQ(boxes.Calls()[0].caption, "ZEVURAZ Test Host");
    // Starts as true so that the expectation below depends on what Record writes.
    bool bSet = true;
    Record(&bSet);
    EXPECT_FALSE(bSet);

    boxes.Clear();
    EXPECT_EQ(vxCheckMinMemory(1, kSize), 1);
    EXPECT_TRUE(boxes.Calls().empty()) << "enough memory: nothing to show";
}

// Plants a record with a foreign code and module. If the check did not clear it on entry, the
// round with show-error would display an error that has nothing to do with memory, and the round
// without would leave it behind for the caller to misread.
TEST_F(MemoryCheckSilent, ErrorInformationFromBeforeTheCheckIsCleared) {
    for (int bShowErr : {0, 1}) {
        boxes.Clear();
        c32SetDLLErrInfo("alt", 4004, 2, 19386, 2, 3);
        EXPECT_EQ(vxCheckMinMemory(bShowErr, kSize), 1) << bShowErr;
        EXPECT_TRUE(boxes.Calls().empty()) << bShowErr;
        bool bSet = true;
        Record(&bSet);
        EXPECT_FALSE(bSet) << bShowErr;
    }
}

TEST_F(MemoryCheckSilent, BufferRoomIsNotAskedWhileTheCheckIsOff) {
    // Usage equals both limits, so no room is left at all. The check passes even so, and the
    // counters at 0 show that the services were not asked rather than that they gave a favourable
    // answer.
    buf32SetVMData(1, 1000, 500, 1, 1);
    buf32SetVMUsage(1000, 500);
    EXPECT_EQ(vxCheckMinMemory(1, kSize), 1);
    int nVMData = -1, nVMDataExt = -1;
    buf32GetVMCallCount(&nVMData, &nVMDataExt);
    EXPECT_EQ(nVMData, 0);
    EXPECT_EQ(nVMDataExt, 0);
    EXPECT_TRUE(boxes.Calls().empty());
}

} // namespace
