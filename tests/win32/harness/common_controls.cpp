/*
 * Makes the up-down class available, without which dialogs containing such a control cannot be
 * created.
 */
#include "common_controls.h"

#include <windows.h>

#include <commctrl.h>

bool LoadUpDownControl() {
    const INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_UPDOWN_CLASS};
    return InitCommonControlsEx(&icc) != FALSE;
}
