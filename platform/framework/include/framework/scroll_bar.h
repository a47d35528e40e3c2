// SPDX-License-Identifier: Apache-2.0
// Scroll bars, and the controls that notify like them (an up-down control sends WM_VSCROLL
// with itself as the bar): the type a scroll handler receives its control as.
#pragma once

#include <framework/wnd.h>

class FW_API CScrollBar : public CWnd {
    DECLARE_DYNAMIC(CScrollBar)
public:
    CScrollBar();
    ~CScrollBar() override;
};
