// The single-instance guard against another instance in a real second process: its window
// there at once, appearing late, never appearing, the process exiting, its guard appearing
// between the look and the creation; and two processes racing to start. The library's waits go
// through its import of Sleep, patched here.
#include <zevuraz/single_instance.h>

#include "import_patch.h"

#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

// What the library asks of the system, with a hook run on each sleep.
struct SystemCalls {
    std::vector<DWORD> sleeps;
    int nCreates = 0;
    int nOpens = 0;
    int nReleases = 0;
    int nHiddenOpens = 0;             // opens still to answer "no such mutex"
    std::function<void(int)> onSleep; // with the number of the sleep, from 1
};
SystemCalls* s_pCalls = nullptr;

VOID WINAPI RecordSleep(DWORD dwMilliseconds) {
    s_pCalls->sleeps.push_back(dwMilliseconds);
    if (s_pCalls->onSleep) {
        s_pCalls->onSleep(static_cast<int>(s_pCalls->sleeps.size()));
    }
}
HANDLE WINAPI CountCreate(LPSECURITY_ATTRIBUTES pSa, BOOL bOwner, LPCSTR pszName) {
    ++s_pCalls->nCreates;
    return CreateMutexA(pSa, bOwner, pszName);
}
HANDLE WINAPI CountOpen(DWORD dwAccess, BOOL bInherit, LPCSTR pszName) {
    ++s_pCalls->nOpens;
    if (s_pCalls->nHiddenOpens > 0) {
        --s_pCalls->nHiddenOpens;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return OpenMutexA(dwAccess, bInherit, pszName);
}
BOOL WINAPI CountRelease(HANDLE hMutex) {
    ++s_pCalls->nReleases;
    return ReleaseMutex(hMutex);
}

bool GuardExists(const std::string& name) {
    const HANDLE h = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    if (h != nullptr) {
        CloseHandle(h);
    }
    return h != nullptr;
}

std::string PeerPath() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/") + 1) + "single_instance_peer.exe";
}

// Names of one case, unique across the test programs that run side by side.
std::string UniqueName(const char* pszWhat) {
    static int s_nSerial = 0;
    return std::string("ZevSingleInstance_") + pszWhat + "_" +
           std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++s_nSerial);
}

class CPeer {
public:
    CPeer(const std::string& args, const std::string& events) : m_events(events) {
        for (const char* suffix : {"_ready", "_open", "_opened", "_quit", "_start"}) {
            m_handles.push_back(CreateEventA(nullptr, FALSE, FALSE, (events + suffix).c_str()));
        }
        std::string cmd(1, '"');
        cmd.append(PeerPath()).append("\" ").append(args);
        STARTUPINFOA si = {};
        si.cb = sizeof si;
        m_bStarted = CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &si, &m_pi) != FALSE;
    }
    ~CPeer() {
        if (m_bStarted) {
            Signal(3);
            WaitForSingleObject(m_pi.hProcess, 10000);
            CloseHandle(m_pi.hProcess);
            CloseHandle(m_pi.hThread);
        }
        for (HANDLE h : m_handles) {
            CloseHandle(h);
        }
    }
    CPeer(const CPeer&) = delete;
    CPeer& operator=(const CPeer&) = delete;

    bool Started() const { return m_bStarted; }
    // 0 ready, 1 open, 2 opened, 3 quit, 4 start
    void Signal(int n) { SetEvent(m_handles[static_cast<size_t>(n)]); }
    bool WaitFor(int n) {
        return WaitForSingleObject(m_handles[static_cast<size_t>(n)], 20000) == WAIT_OBJECT_0;
    }
    HANDLE Process() const { return m_pi.hProcess; }
    DWORD ProcessId() const { return m_pi.dwProcessId; }
    DWORD ExitCode() {
        WaitForSingleObject(m_pi.hProcess, 20000);
        DWORD code = 0;
        GetExitCodeProcess(m_pi.hProcess, &code);
        return code;
    }

private:
    std::string m_events;
    std::vector<HANDLE> m_handles;
    PROCESS_INFORMATION m_pi = {};
    bool m_bStarted = false;
};

class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override {
        s_pCalls = &m_calls;
        const HMODULE hLib = GetModuleHandleA("ZEVURAZ.dll");
        m_patches.emplace_back(hLib, "KERNEL32.dll", "Sleep",
                               reinterpret_cast<void*>(&RecordSleep));
        m_patches.emplace_back(hLib, "KERNEL32.dll", "CreateMutexA",
                               reinterpret_cast<void*>(&CountCreate));
        m_patches.emplace_back(hLib, "KERNEL32.dll", "OpenMutexA",
                               reinterpret_cast<void*>(&CountOpen));
        m_patches.emplace_back(hLib, "KERNEL32.dll", "ReleaseMutex",
                               reinterpret_cast<void*>(&CountRelease));
        for (const CImportPatch& p : m_patches) {
            ASSERT_TRUE(p.IsActive());
        }
        m_mutex = UniqueName("mutex");
        m_class = UniqueName("class");
        m_events = UniqueName("events");
    }
    void TearDown() override {
        m_patches.clear();
        s_pCalls = nullptr;
    }
    std::string HoldArgs(bool bWindowNow) const {
        return "hold " + m_mutex + " " + m_class + " " + m_events + (bWindowNow ? " 1" : " 0");
    }

    SystemCalls m_calls;
    std::list<CImportPatch> m_patches;
    std::string m_mutex, m_class, m_events;
};

// First in this program: the process has made no guard yet.
TEST_F(SingleInstance, ExitWithoutAGuardOfOneself) {
    CPeer peer(HoldArgs(false), m_events);
    ASSERT_TRUE(peer.Started() && peer.WaitFor(0));
    EXPECT_EQ(vxExitInstance(m_mutex.c_str()), 0) << "another process's guard";
    EXPECT_EQ(m_calls.nReleases, 0) << "only the guard's creator releases it";
    EXPECT_EQ(vxExitInstance(UniqueName("absent").c_str()), 0);
    EXPECT_EQ(m_calls.nReleases, 0);
}

// The guard appears between the look and the creation, as when another instance starts at
// the same moment: the creation itself must notice it. Before any case that makes a guard,
// so that the process has none of its own.
TEST_F(SingleInstance, GuardMadeAfterTheFirstLookIsNoticedByTheCreation) {
    CPeer peer(HoldArgs(true), m_events);
    ASSERT_TRUE(peer.Started() && peer.WaitFor(0));
    m_calls.nHiddenOpens = 1;
    const HWND hWnd = vxCheckPrevInst(m_class.c_str(), m_mutex.c_str());
    ASSERT_NE(hWnd, nullptr) << "the creation found the guard there already";
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    EXPECT_EQ(pid, peer.ProcessId());
    EXPECT_EQ(m_calls.nCreates, 1);
    EXPECT_TRUE(m_calls.sleeps.empty());
    EXPECT_EQ(vxExitInstance(m_mutex.c_str()), 0);
    EXPECT_EQ(m_calls.nReleases, 0) << "the guard is the peer's, not this process's";
}

TEST_F(SingleInstance, NullNamesGiveNullWithoutAskingTheSystem) {
    EXPECT_EQ(vxCheckPrevInst(nullptr, m_mutex.c_str()), nullptr);
    EXPECT_EQ(vxCheckPrevInst(m_class.c_str(), nullptr), nullptr);
    EXPECT_EQ(vxExitInstance(nullptr), 0);
    EXPECT_EQ(m_calls.nOpens + m_calls.nCreates + m_calls.nReleases, 0);
    EXPECT_FALSE(GuardExists(m_mutex));
}

TEST_F(SingleInstance, NoRunningInstanceCreatesTheGuard) {
    EXPECT_EQ(vxCheckPrevInst(m_class.c_str(), m_mutex.c_str()), nullptr);
    EXPECT_TRUE(GuardExists(m_mutex));
    EXPECT_EQ(m_calls.nCreates, 1);
    EXPECT_TRUE(m_calls.sleeps.empty());
    // The creator's release fails (the guard has no owner) and the guard stays.
    EXPECT_EQ(vxExitInstance(m_mutex.c_str()), 0);
    EXPECT_EQ(m_calls.nReleases, 1);
    EXPECT_TRUE(GuardExists(m_mutex));
}

TEST_F(SingleInstance, RunningInstanceWithItsWindowIsFoundAtOnce) {
    CPeer peer(HoldArgs(true), m_events);
    ASSERT_TRUE(peer.Started() && peer.WaitFor(0));
    const HWND hWnd = vxCheckPrevInst(m_class.c_str(), m_mutex.c_str());
    ASSERT_NE(hWnd, nullptr);
    DWORD pid = 0;
    GetWindowThreadProcessId(hWnd, &pid);
    EXPECT_EQ(pid, peer.ProcessId());
    EXPECT_TRUE(m_calls.sleeps.empty());
    EXPECT_EQ(m_calls.nCreates, 0);
}

TEST_F(SingleInstance, WindowOpenedFiveSecondsLateIsFoundAtTheSixSecondPoll) {
    CPeer peer(HoldArgs(false), m_events);
    ASSERT_TRUE(peer.Started() && peer.WaitFor(0));
    // The third sleep spans seconds 4 to 6: the window opens during it.
    m_calls.onSleep = [&](int n) {
        if (n == 3) {
            peer.Signal(1);
            ASSERT_TRUE(peer.WaitFor(2));
        }
    };
    const HWND hWnd = vxCheckPrevInst(m_class.c_str(), m_mutex.c_str());
    EXPECT_NE(hWnd, nullptr);
    EXPECT_EQ(m_calls.sleeps, (std::vector<DWORD>{2000, 2000, 2000}));
    EXPECT_EQ(m_calls.nCreates, 0);
}

TEST_F(SingleInstance, InstanceExitingWithoutAWindowLeavesTheGuardToTheWaiter) {
    CPeer peer(HoldArgs(false), m_events);
    ASSERT_TRUE(peer.Started() && peer.WaitFor(0));
    m_calls.onSleep = [&](int n) {
        if (n == 2) {
            peer.Signal(3);
            ASSERT_EQ(WaitForSingleObject(peer.Process(), 20000), WAIT_OBJECT_0);
        }
    };
    EXPECT_EQ(vxCheckPrevInst(m_class.c_str(), m_mutex.c_str()), nullptr);
    EXPECT_EQ(m_calls.sleeps.size(), 2u) << "created after the first poll that finds it gone";
    EXPECT_EQ(m_calls.nCreates, 1);
    EXPECT_TRUE(GuardExists(m_mutex));
    EXPECT_EQ(vxExitInstance(m_mutex.c_str()), 0);
    EXPECT_EQ(m_calls.nReleases, 1) << "this process made the guard";
}

TEST_F(SingleInstance, WaitRunsOutAfterTwoHundredPollsWithoutAGuard) {
    CPeer peer(HoldArgs(false), m_events);
    ASSERT_TRUE(peer.Started() && peer.WaitFor(0));
    EXPECT_EQ(vxCheckPrevInst(m_class.c_str(), m_mutex.c_str()), nullptr);
    EXPECT_EQ(m_calls.sleeps, std::vector<DWORD>(200, 2000));
    EXPECT_EQ(m_calls.nCreates, 0);
    // The guard is tested before each sleep: once at the start, then before each poll.
    EXPECT_EQ(m_calls.nOpens, 201);
}

TEST(SingleInstanceRace, TwoProcessesStartingTogetherGiveOneFirstInstance) {
    for (int nTry = 0; nTry < 12; ++nTry) {
        const std::string mutex = UniqueName("race_mutex");
        const std::string cls = UniqueName("race_class");
        const std::string events[2] = {UniqueName("race_a"), UniqueName("race_b")};
        const HANDLE hStart = CreateEventA(nullptr, TRUE, FALSE, (events[0] + "_start").c_str());
        std::vector<std::unique_ptr<CPeer>> peers;
        for (const std::string& ev : events) {
            peers.push_back(std::make_unique<CPeer>("race " + mutex + " " + cls + " " + ev, ev));
        }
        for (auto& p : peers) {
            ASSERT_TRUE(p->Started() && p->WaitFor(0)) << nTry;
        }
        // Both wait on the first one's start event: one signal lets them go together.
        const HANDLE hStartB =
            OpenEventA(EVENT_MODIFY_STATE, FALSE, (events[1] + "_start").c_str());
        SetEvent(hStartB);
        SetEvent(hStart);
        // The one that finds the other's window exits by itself.
        const HANDLE procs[] = {peers[0]->Process(), peers[1]->Process()};
        WaitForMultipleObjects(2, procs, FALSE, 10000);
        int nFirst = 0;
        for (auto& p : peers) {
            p->Signal(3);
            const DWORD code = p->ExitCode();
            EXPECT_LT(code, 10u) << "try " << nTry << ": vxExitInstance in the peer";
            nFirst += code % 10 == 1;
        }
        EXPECT_EQ(nFirst, 1) << "try " << nTry;
        CloseHandle(hStartB);
        CloseHandle(hStart);
    }
}

} // namespace
