// The caption of the library's boxes when the framework does not find the application's
// title: one direct load per process. The flag behind it lives for the whole process, so
// this program holds only this test, whose first box is the process's first; the direct
// loads are counted at the library's import of LoadStringA.
#include <zevuraz/messages.h>

#include "import_patch.h"
#include "message_box_intercept.h"
#include "test_host.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kAppTitleId = 57344;

struct Load {
    HINSTANCE hInstance;
    UINT id;
};
std::vector<Load> s_titleLoads;
CImportPatch* s_pLoadPatch = nullptr;

int WINAPI CountingLoadString(HINSTANCE hInstance, UINT id, LPSTR pszBuf, int nSize) {
    if (id == kAppTitleId) {
        s_titleLoads.push_back({hInstance, id});
    }
    return s_pLoadPatch->Original<decltype(&LoadStringA)>()(hInstance, id, pszBuf, nSize);
}

TEST(CaptionLoad, DirectLoadOnceWhenTheFrameworkMissesTheTitle) {
    TestHostApp();
    const HWND main = TestMainFrame().m_hWnd;
    CMessageBoxIntercept boxes{"ZEVURAZ.dll"};
    ASSERT_TRUE(boxes.IsActive());
    CImportPatch patch(GetModuleHandleA("ZEVURAZ.dll"), "USER32.dll", "LoadStringA",
                       reinterpret_cast<void*>(&CountingLoadString));
    ASSERT_TRUE(patch.IsActive());
    s_pLoadPatch = &patch;

    AFX_MODULE_STATE* state = AfxGetModuleState();
    const HINSTANCE hResource = state->m_hCurrentResourceHandle;
    const HINSTANCE hInstance = state->m_hCurrentInstanceHandle;
    const HINSTANCE hNoTitle = GetModuleHandleA("q32Base.dll");

    // The first box, and the framework misses the title: the caption can only come from the
    // direct load from the application's instance.
    state->m_hCurrentResourceHandle = hNoTitle;
    vxShowMessageText(main, 0, "a");
    ASSERT_EQ(s_titleLoads.size(), 1u);
    EXPECT_EQ(s_titleLoads[0].hInstance, hInstance);

    // Missed again, and the application has no title now either: no second direct load,
    // the caption keeps what it got.
    state->m_hCurrentInstanceHandle = hNoTitle;
    vxShowMessageText(main, 0, "b");
    EXPECT_EQ(s_titleLoads.size(), 1u);

    // Found by the framework: the caption is refreshed from it, with no direct load.
    state->m_hCurrentResourceHandle = hResource;
    state->m_hCurrentInstanceHandle = hInstance;
    vxShowMessageText(main, 0, "c");
    EXPECT_EQ(s_titleLoads.size(), 1u);

    s_pLoadPatch = nullptr;
    ASSERT_EQ(boxes.Calls().size(), 3u);
    for (const MessageBoxCall& call : boxes.Calls()) {
        EXPECT_EQ(call.caption, "Testprogramm") << call.text;
    }
}

} // namespace
