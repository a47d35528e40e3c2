// vxShowMessage and vxShowMessageText: message boxes from string resources and ready texts.
#include <zevuraz/frame.h>
#include <zevuraz/messages.h>

#include <q32comm/q32comm.h>

#include "frame/bounded_text.h"
#include "frame/message_style.h"

#include <framework/module_state.h>
#include <framework/resource_chain.h>
#include <framework/resource_ids.h>

#include <cstdarg>

namespace {

constexpr int kFirstOwnStringId = 20000; // below: the family's strings
constexpr std::size_t kCaptionSize = 260;
constexpr std::size_t kFormatSize = 260;
constexpr std::size_t kMessageSize = 520;

// Both belong to the host's user-interface thread, where the boxes run; not locked.
// The caption of the library's boxes, refreshed from the application's title at each box.
char g_szMsgCaption[kCaptionSize] = "";
// The direct load of the title, for when the framework does not find it, is made once.
int g_bCaptionLoaded = 0;

// Texts come through the framework's chain straight into bounded buffers: a box must come
// up even when memory is short, so nothing here allocates.
void RefreshCaption() {
    char szTitle[kCaptionSize];
    if (AfxLoadString(AFX_IDS_APP_TITLE, szTitle, sizeof szTitle) > 0) {
        zev::CopyTextBounded(g_szMsgCaption, sizeof g_szMsgCaption, szTitle);
    } else if (!g_bCaptionLoaded) {
        g_bCaptionLoaded = 1;
        LoadStringA(AfxGetModuleState()->m_hCurrentInstanceHandle, AFX_IDS_APP_TITLE,
                    g_szMsgCaption, int(sizeof g_szMsgCaption));
    }
}

} // namespace

int vxShowMessageText(HWND hWnd, UINT uFlags, const char* pszText) {
    RefreshCaption();
    const UINT uStyle = zev::MessageBoxStyle(uFlags);
    const HWND hOwner = vxGetSafeParentHwnd(hWnd);
    return MessageBoxA(hOwner, pszText ? pszText : "", g_szMsgCaption, uStyle);
}

int vxShowMessage(HWND hWnd, int nStringId, UINT uFlags, ...) {
    char szFormat[kFormatSize] = "";
    char szText[kMessageSize] = "";
    if (nStringId >= kFirstOwnStringId) {
        AfxLoadString(UINT(nStringId) & 0xFFFF, szFormat, sizeof szFormat);
    } else if (c32GetString(nStringId, szFormat, int(sizeof szFormat)) == 0) {
        zev::FormatText(szText, sizeof szText, "<INTERNAL> Err string load fail, string ID:%d [%x]",
                        nStringId, unsigned(nStringId));
        return vxShowMessageText(hWnd, uFlags, szText);
    }
    va_list args;
    va_start(args, uFlags);
    zev::FormatTextV(szText, sizeof szText, szFormat, args);
    va_end(args);
    return vxShowMessageText(hWnd, uFlags, szText);
}
