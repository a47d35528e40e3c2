// Threads that use the framework and then end, many times, in both ways a host starts them
// (the threads library's and the system's own). The work runs in a child process of this
// program whose heaps fill every freed block with a pattern (the image's GlobalFlag), so a
// thread's teardown that reads memory after it was freed fails every time, not by chance.
#include <zevuraz/qdialog.h>

#include <framework/framework.h>

#include "dialog_test_ids.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kHeapTailCheck = 0x10; // FLG_HEAP_ENABLE_TAIL_CHECK
constexpr DWORD kHeapFreeCheck = 0x20; // FLG_HEAP_ENABLE_FREE_CHECK
constexpr char kChildVariable[] = "ZEV_THREAD_EXIT_CHILD";

DWORD GlobalFlags() {
    using Fn = ULONG(WINAPI*)();
    const auto fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "RtlGetNtGlobalFlags")));
    return fn ? fn() : 0;
}

std::string ImagePath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// Runs this program's test `name` again in a child whose heaps check freed blocks; its exit code.
DWORD RunInCheckedChild(const char* name) {
    const std::string image = ImagePath();
    const std::string key = "Software\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution "
                            "Options\\" +
                            image.substr(image.find_last_of("\\/") + 1);
    HKEY hKey = nullptr;
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &hKey, nullptr) != ERROR_SUCCESS) {
        ADD_FAILURE() << "no image options key";
        return DWORD(-1);
    }
    const DWORD flags = kHeapFreeCheck | kHeapTailCheck;
    RegSetValueExA(hKey, "GlobalFlag", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&flags),
                   sizeof flags);
    RegCloseKey(hKey);

    SetEnvironmentVariableA(kChildVariable, "1");
    std::string cmd = "\"" + image + "\" --gtest_filter=" + name;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    const BOOL bStarted =
        CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableA(kChildVariable, nullptr);
    if (!bStarted) {
        ADD_FAILURE() << "the child did not start";
        return DWORD(-1);
    }
    DWORD code = DWORD(-1);
    if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(pi.hProcess, &code);
    } else {
        TerminateProcess(pi.hProcess, 1);
        ADD_FAILURE() << "the child did not end";
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

// What a host's worker does with the framework: a window of its own (the creation hook and
// the permanent map) and a foreign window's stand-in that is still in the temporary map when
// the thread ends. The stand-in, or null when a step failed. The windows are message-only:
// top-level windows made and destroyed this fast would disturb other test programs that
// walk the desktop's windows meanwhile.
CWnd* UseTheFrameworkAndEnd() {
    CWnd wnd;
    if (!wnd.CreateEx(0, nullptr, "Worker", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr) ||
        CWnd::FromHandlePermanent(wnd.m_hWnd) != &wnd) {
        return nullptr;
    }
    const HWND foreign = CreateWindowExA(0, "STATIC", "Foreign", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                         nullptr, nullptr, nullptr);
    CWnd* temp = CWnd::FromHandle(foreign);
    const bool bTemp = temp != nullptr && temp->m_hWnd == foreign;
    wnd.DestroyWindow();
    DestroyWindow(foreign);
    return bTemp && wnd.m_hWnd == nullptr ? temp : nullptr;
}

enum class Start { threadsLibrary, system };

DWORD WINAPI SystemThreadProc(LPVOID pResult) {
    *static_cast<CWnd**>(pResult) = UseTheFrameworkAndEnd();
    return 0;
}

// nWide threads side by side, each using the framework; once all have ended, the stand-ins
// they left, null for a thread whose steps failed.
std::vector<CWnd*> RunThreads(Start how, int nWide) {
    std::vector<CWnd*> results(static_cast<size_t>(nWide), nullptr);
    if (how == Start::threadsLibrary) {
        std::vector<std::thread> threads;
        for (CWnd*& result : results) {
            threads.emplace_back([&result] { result = UseTheFrameworkAndEnd(); });
        }
        for (auto& t : threads) {
            t.join();
        }
    } else {
        std::vector<HANDLE> threads;
        for (CWnd*& result : results) {
            threads.push_back(CreateThread(nullptr, 0, SystemThreadProc, &result, 0, nullptr));
        }
        for (HANDLE h : threads) {
            WaitForSingleObject(h, INFINITE);
            CloseHandle(h);
        }
    }
    return results;
}

// Whether the object's block was freed: the checking heap fills a freed block with
// 0xFEEEFEEE and keeps it out of use for a while, where a live object keeps its vtable
// pointer. Reads the block after the free on purpose; its pages stay the heap's.
bool FilledAsFreed(const CWnd* p) {
    static const unsigned kFill[2] = {0xFEEEFEEEu, 0xFEEEFEEEu};
    return std::memcmp(p, kFill, sizeof(void*)) == 0;
}

TEST(ThreadExit, FrameworkThreadsEndWithoutTouchingFreedMemoryOrLeavingTheirObjects) {
    if (std::getenv(kChildVariable) == nullptr) {
        EXPECT_EQ(RunInCheckedChild("ThreadExit.*"), 0u)
            << "the child failed or crashed (its output is above)";
        return;
    }
    ASSERT_EQ(GlobalFlags() & kHeapFreeCheck, kHeapFreeCheck)
        << "the heaps do not check freed blocks: the image's GlobalFlag was not applied";
    const struct {
        Start how;
        const char* name;
    } kinds[] = {{Start::threadsLibrary, "threads library"}, {Start::system, "CreateThread"}};
    for (const auto& kind : kinds) {
        // Many at once, so that one thread's teardown meets the others' allocations.
        for (int round = 0; round < 4; ++round) {
            for (CWnd* temp : RunThreads(kind.how, 8)) {
                ASSERT_NE(temp, nullptr) << kind.name << ": a worker's steps failed";
            }
        }
        // One at a time, so that nothing can reuse a freed block before it is looked at.
        for (int i = 0; i < 4; ++i) {
            const CWnd* temp = RunThreads(kind.how, 1).front();
            ASSERT_NE(temp, nullptr) << kind.name;
            EXPECT_TRUE(FilledAsFreed(temp)) << kind.name << ": the stand-in outlived its thread";
        }
    }
}

DWORD WINAPI RunFunction(LPVOID pFunction) {
    (*static_cast<std::function<void()>*>(pFunction))();
    return 0;
}

// Framework objects whose windows were made on a thread that ended with them still open:
// the windows are gone with the thread, and the objects no longer claim them. A modeless
// dialog on the library's base dialog and a plain window, on threads of both kinds.
TEST(ThreadExit, ObjectsWhoseThreadEndedHoldNoWindow) {
    struct Made {
        HWND hDialog = nullptr;
        HWND hWnd = nullptr;
    };
    for (const Start how : {Start::threadsLibrary, Start::system}) {
        SCOPED_TRACE(how == Start::threadsLibrary ? "threads library" : "CreateThread");
        CqDialog dlg(UINT(IDD_TEST_FIELDS_DIALOG));
        CWnd wnd;
        Made made;
        auto work = [&] {
            if (dlg.Create(UINT(IDD_TEST_FIELDS_DIALOG))) {
                made.hDialog = dlg.m_hWnd;
            }
            if (wnd.CreateEx(0, nullptr, "Worker", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr)) {
                made.hWnd = wnd.m_hWnd;
            }
        };
        if (how == Start::threadsLibrary) {
            std::thread(work).join();
        } else {
            std::function<void()> run = work;
            const HANDLE hThread = CreateThread(nullptr, 0, &RunFunction, &run, 0, nullptr);
            ASSERT_NE(hThread, nullptr);
            WaitForSingleObject(hThread, INFINITE);
            CloseHandle(hThread);
        }
        ASSERT_NE(made.hDialog, nullptr);
        ASSERT_NE(made.hWnd, nullptr);
        EXPECT_FALSE(IsWindow(made.hDialog)) << "the system destroys a thread's windows";
        EXPECT_FALSE(IsWindow(made.hWnd));
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_EQ(wnd.m_hWnd, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(made.hDialog), nullptr);
    }
}

} // namespace
