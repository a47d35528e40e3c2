// SPDX-License-Identifier: Apache-2.0
// Edit controls. The object is only a typed view over an EDIT window: a host subclasses a
// dialog's field with a class derived from it to take over some of its keys.
#pragma once

#include <framework/wnd.h>

class FW_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    CEdit();
    ~CEdit() override;
};
