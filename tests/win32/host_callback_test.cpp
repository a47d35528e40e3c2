// The host callback protocol and the main-window fallback, on real windows.
#include <zevuraz/frame.h>

#include "test_host.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct Call {
    LONG_PTR context;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// What the scripted callback does and what it saw.
struct Script {
    int handled = 0;     // its return value
    LONG_PTR answer = 0; // written into the result cell on every call
    bool answerFirstOnly = false;
    std::vector<Call> calls;
};
Script* s_script = nullptr;

int ScriptedCallBack(LONG_PTR context, UINT message, WPARAM wParam, LPARAM lParam,
                     LONG_PTR* pResult) {
    EXPECT_EQ(*pResult, 0) << "the result cell starts at 0";
    s_script->calls.push_back({context, message, wParam, lParam});
    if (!s_script->answerFirstOnly || s_script->calls.size() == 1) {
        *pResult = s_script->answer;
    }
    return s_script->handled;
}

// A main frame that answers WM_BARCONTEXTMENU and remembers what reached it.
class CRecordingFrame : public CWnd {
public:
    int m_nBarMenus = 0;
    WPARAM m_wParam = 0;
    LPARAM m_lParam = 0;

    LRESULT OnBarContextMenu(WPARAM wParam, LPARAM lParam) {
        ++m_nBarMenus;
        m_wParam = wParam;
        m_lParam = lParam;
        return 0x4321;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CRecordingFrame, CWnd)
ON_MESSAGE(WM_BARCONTEXTMENU, OnBarContextMenu)
END_MESSAGE_MAP()

class HostCallback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(frame.CreateEx(0, nullptr, "Main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                   nullptr));
        TestHostApp().m_pMainWnd = &frame;
        s_script = &script;
    }
    void TearDown() override {
        kvtSetCallBack(nullptr);
        TestHostApp().m_pMainWnd = nullptr;
        s_script = nullptr;
    }
    CRecordingFrame frame;
    CWnd other;
    Script script;
};

TEST_F(HostCallback, WithoutCallbackTheFrameworkAnswers) {
    EXPECT_EQ(reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0)), &frame);

    // A thread without a framework thread object knows no main window.
    LRESULT fromOtherThread = -1;
    std::thread([&] { fromOtherThread = kvtRunCallBack(0, 0, 0, 0); }).join();
    EXPECT_EQ(fromOtherThread, 0);
}

TEST_F(HostCallback, MainWindowQueryCallCounts) {
    ASSERT_TRUE(
        other.CreateEx(0, nullptr, "Other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    const auto X = reinterpret_cast<LONG_PTR>(&other);
    struct Case {
        int handled;
        LONG_PTR answer;
        CWnd* expected;
        size_t calls;
    } const cases[] = {
        {1, X, &other, 1}, // handled: its answer, asked once
        {0, X, &other, 2}, // not handled but answers the query: asked twice
        {0, 0, &frame, 2}, // no answer at all: the framework's main window
    };
    kvtSetCallBack(ScriptedCallBack);
    for (const Case& c : cases) {
        script = Script{c.handled, c.answer, false, {}};
        EXPECT_EQ(reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 77)), c.expected);
        ASSERT_EQ(script.calls.size(), c.calls);
        EXPECT_EQ(script.calls[0].context, 77);
        if (c.calls == 2) {
            const Call& q = script.calls[1];
            EXPECT_EQ(q.context, 0);
            EXPECT_EQ(q.message, 0u);
            EXPECT_EQ(q.wParam, 0u);
            EXPECT_EQ(q.lParam, 0);
        }
    }
}

TEST_F(HostCallback, BarContextMenuHandledByTheCallbackIsNotSent) {
    kvtSetCallBack(ScriptedCallBack);
    script = Script{1, 7, false, {}};
    EXPECT_EQ(kvtRunCallBack(WM_BARCONTEXTMENU, 0, MAKELPARAM(10, 20), 0), 7);
    EXPECT_EQ(script.calls.size(), 1u);
    EXPECT_EQ(frame.m_nBarMenus, 0);
}

TEST_F(HostCallback, BarContextMenuNotHandledIsSentToTheMainWindow) {
    kvtSetCallBack(ScriptedCallBack);
    script = Script{0, 0, false, {}};
    EXPECT_EQ(kvtRunCallBack(WM_BARCONTEXTMENU, 3, MAKELPARAM(10, 20), 0), 0x4321);
    EXPECT_EQ(frame.m_nBarMenus, 1);
    EXPECT_EQ(frame.m_wParam, 3u);
    EXPECT_EQ(frame.m_lParam, MAKELPARAM(10, 20));

    // Without any callback the framework's main window gets it just the same.
    kvtSetCallBack(nullptr);
    EXPECT_EQ(kvtRunCallBack(WM_BARCONTEXTMENU, 0, MAKELPARAM(1, 2), 0), 0x4321);
    EXPECT_EQ(frame.m_nBarMenus, 2);
}

TEST_F(HostCallback, OtherMessagesPassThroughWithTheFirstAnswer) {
    kvtSetCallBack(ScriptedCallBack);
    script = Script{0, 5, true, {}};
    EXPECT_EQ(kvtRunCallBack(WM_BARCONTEXTMENU + 1, 8, 9, 0), 5);
    ASSERT_EQ(script.calls.size(), 2u);
    EXPECT_EQ(script.calls[0].message, static_cast<UINT>(WM_BARCONTEXTMENU + 1));
    EXPECT_EQ(script.calls[0].wParam, 8u);
    EXPECT_EQ(script.calls[0].lParam, 9);
    EXPECT_EQ(frame.m_nBarMenus, 0);
}

TEST_F(HostCallback, BarContextMenuWithNoMainWindowSendsNothing) {
    TestHostApp().m_pMainWnd = nullptr;
    kvtSetCallBack(ScriptedCallBack);
    script = Script{0, 0, false, {}};
    EXPECT_EQ(kvtRunCallBack(WM_BARCONTEXTMENU, 0, MAKELPARAM(1, 2), 0), 0);
    EXPECT_EQ(frame.m_nBarMenus, 0);
}

TEST_F(HostCallback, ReplacedAndUnregistered) {
    kvtSetCallBack(ScriptedCallBack);
    script = Script{1, 0, false, {}};
    kvtRunCallBack(0, 0, 0, 0);
    EXPECT_EQ(script.calls.size(), 1u);
    kvtSetCallBack(nullptr);
    EXPECT_EQ(reinterpret_cast<CWnd*>(kvtRunCallBack(0, 0, 0, 0)), &frame);
    EXPECT_EQ(script.calls.size(), 1u);
}

// A callback that changes the registration during its first call and handles nothing: the
// second call (the main-window query) must reach whatever is registered by then.
CWnd* s_pReplacementAnswer = nullptr;
int s_nReplacementCalls = 0;

int ReplacementCallBack(LONG_PTR, UINT message, WPARAM, LPARAM, LONG_PTR* pResult) {
    ++s_nReplacementCalls;
    EXPECT_EQ(message, 0u) << "only the main-window query reaches the replacement";
    *pResult = reinterpret_cast<LONG_PTR>(s_pReplacementAnswer);
    return 0;
}

int UnregisteringCallBack(LONG_PTR, UINT, WPARAM, LPARAM, LONG_PTR*) {
    kvtSetCallBack(nullptr);
    return 0;
}

int ReplacingCallBack(LONG_PTR, UINT, WPARAM, LPARAM, LONG_PTR*) {
    kvtSetCallBack(ReplacementCallBack);
    return 0;
}

TEST_F(HostCallback, CallbackChangingItsRegistrationDuringTheFirstCall) {
    ASSERT_TRUE(
        other.CreateEx(0, nullptr, "Other", WS_OVERLAPPEDWINDOW, 0, 0, 50, 50, nullptr, nullptr));
    s_pReplacementAnswer = &other;
    for (const UINT message : {0u, UINT(WM_BARCONTEXTMENU)}) {
        SCOPED_TRACE(message);
        // Unregistered: no second call (it would go through null), the framework answers.
        kvtSetCallBack(UnregisteringCallBack);
        const LRESULT fromFramework = kvtRunCallBack(message, 0, MAKELPARAM(1, 2), 0);
        EXPECT_EQ(fromFramework, message == 0 ? reinterpret_cast<LRESULT>(&frame) : 0x4321);

        // Replaced: the query goes to the new callback, whose answer is the main window.
        s_nReplacementCalls = 0;
        kvtSetCallBack(ReplacingCallBack);
        const LRESULT fromReplacement = kvtRunCallBack(message, 0, MAKELPARAM(1, 2), 0);
        EXPECT_EQ(s_nReplacementCalls, 1);
        EXPECT_EQ(fromReplacement, message == 0 ? reinterpret_cast<LRESULT>(&other) : 0);
    }
    // The bar message reached the framework's main window only while nobody was registered;
    // afterwards it went to the replacement's answer, a plain window that returns 0.
    EXPECT_EQ(frame.m_nBarMenus, 1);
}

} // namespace
