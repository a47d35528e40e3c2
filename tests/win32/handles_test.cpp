// The handle owners: each kind gives back what it took on every way out of its scope, and
// ownership moves, resets and releases exactly once.
#include <handles/unique_handle.h>

#include <gtest/gtest.h>

#include <utility>

namespace {

// A handle kind of the test's own whose closes can be counted.
int g_nClosed = 0;
// Counts closes twice over: in total, and in the int that serves as the handle, so a test can tell
// which handle was closed. It also overwrites the last error, which lets ClosingKeepsTheLastError
// see whether the owner restores it.
void CountClose(int* p) noexcept {
    ++g_nClosed;
    ++*p;
    SetLastError(ERROR_INVALID_FUNCTION);
}
using unique_counted = handles::unique_any<int*, &CountClose>;

TEST(UniqueAny, ClosesOnceWhateverTheRouteOfOwnership) {
    int a = 0, b = 0, c = 0;
    g_nClosed = 0;
    {
        unique_counted first(&a);
        unique_counted second(std::move(first));
        // A moved-from owner is empty, so its destructor has nothing to close.
        EXPECT_FALSE(first);
        EXPECT_EQ(second.get(), &a);
        unique_counted third(&b);
        third = std::move(second); // closes b, takes a
        EXPECT_EQ(b, 1);
        auto& self = third;
        third = std::move(self);
        EXPECT_EQ(a, 0) << "moving onto itself keeps the handle";
        third.reset(&c); // closes a
        EXPECT_EQ(a, 1);
        int* released = third.release();
        EXPECT_EQ(released, &c);
        // The slot is empty after the release, so writing through put() below loses no handle.
        EXPECT_FALSE(third);
        *third.put() = &b; // an out parameter fills the empty slot
        EXPECT_EQ(third.get(), &b);
    }
    EXPECT_EQ(a, 1);
    // b was closed once when third took over a, and again at the end of the scope after put() had
    // stored it anew.
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 0) << "released handles are the caller's";
    // The three closes are b, a and b again.
    EXPECT_EQ(g_nClosed, 3);
}

TEST(UniqueAny, ClosingKeepsTheLastError) {
    int a = 0;
    unique_counted owner(&a);
    // Set after the owner is built and right before the close, this value survives only if reset()
    // puts it back after CountClose has changed it.
    SetLastError(ERROR_FILE_NOT_FOUND);
    owner.reset();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(UniqueAny, FileHandlesOwnNothingAtMinusOne) {
    // CreateFile reports failure with INVALID_HANDLE_VALUE, not null, so that value has to be the
    // empty state of this kind. A failed open can then go straight into the owner and test false.
    handles::unique_hfile none;
    EXPECT_EQ(none.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(none);
    handles::unique_hfile failed(CreateFileA("Z:\\no\\such\\folder\\file", GENERIC_READ, 0, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
    EXPECT_FALSE(failed);
}

LRESULT CALLBACK PassOn(int nCode, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(nullptr, nCode, wParam, lParam);
}

TEST(Handles, KernelHandleAndHookAreClosed) {
    // Raw copies outlive the owners, so the system can be asked afterwards whether the handles are
    // still good.
    HANDLE hMutex = nullptr;
    HHOOK hHook = nullptr;
    {
        handles::unique_handle mutex(CreateMutexA(nullptr, FALSE, nullptr));
        ASSERT_TRUE(mutex);
        hMutex = mutex.get();
        // The hook is limited to this thread and its procedure lies in this process, so no module
        // handle is needed.
        handles::unique_hhook hook(
            SetWindowsHookExA(WH_CBT, &PassOn, nullptr, GetCurrentThreadId()));
        ASSERT_TRUE(hook);
        hHook = hook.get();
    }
    DWORD nFlags = 0;
    // Both calls fail on a handle that is already gone; success would mean that the owner had left
    // it open.
    EXPECT_FALSE(GetHandleInformation(hMutex, &nFlags));
    EXPECT_FALSE(UnhookWindowsHookEx(hHook));
}

TEST(Handles, MemoryDcGetsItsBitmapBackAndIsDeleted) {
    HDC hDC = nullptr;
    HBITMAP hBitmapRaw = nullptr;
    {
        handles::unique_hdc dc(CreateCompatibleDC(nullptr));
        ASSERT_TRUE(dc);
        hDC = dc.get();
        const HGDIOBJ hStock = GetCurrentObject(dc.get(), OBJ_BITMAP);
        handles::unique_hbitmap bitmap(CreateCompatibleBitmap(dc.get(), 4, 4));
        ASSERT_TRUE(bitmap);
        hBitmapRaw = bitmap.get();
        {
            // The inner scope puts the stock bitmap back before the bitmap's owner deletes it,
            // because GDI does not delete a bitmap that is still selected into a DC.
            handles::unique_select_object selected(dc.get(), bitmap.get());
            ASSERT_TRUE(selected);
            EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), bitmap.get());
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), hStock);
        // A failed selection selects nothing back.
        handles::unique_select_object refused(dc.get(), nullptr);
        EXPECT_FALSE(refused);
    }
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    EXPECT_EQ(GetObjectType(hDC), 0u);
    EXPECT_EQ(GetObjectType(hBitmapRaw), 0u);
}

TEST(Handles, GlobalBlockIsUnlockedThenFreed) {
    // The block must be moveable, since fixed memory keeps a lock count of zero and the checks
    // below would show nothing.
    handles::unique_hglobal block(GlobalAlloc(GMEM_MOVEABLE, 16));
    ASSERT_TRUE(block);
    {
        handles::unique_global_lock<BYTE> bytes(block.get());
        ASSERT_TRUE(bytes);
        bytes.get()[0] = 7;
        EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 1u);
    }
    EXPECT_EQ(GlobalFlags(block.get()) & GMEM_LOCKCOUNT, 0u);
    handles::unique_global_lock<BYTE> none(nullptr);
    EXPECT_FALSE(none);
}

TEST(Handles, WindowDcIsGivenBack) {
    const HWND hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                      nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    HDC hDC = nullptr;
    {
        // The DC's owner ends before DestroyWindow, while the window it has to be released for
        // still exists.
        handles::unique_window_dc dc(hWnd);
        ASSERT_TRUE(dc);
        hDC = dc.get();
    }
    EXPECT_EQ(ReleaseDC(hWnd, hDC), 0) << "released twice";
    DestroyWindow(hWnd);
}

} // namespace
