/*
 * Fills in a message box's missing icon without replacing one the caller gave.
 */
#include "frame/message_style.h"

namespace zev {

UINT MessageBoxStyle(UINT flags) {
    UINT style = flags != 0 ? flags : (kMbOk | kMbIconExclamation);
    if ((style & kMbIconMask) != 0) {
        return style;
    }
    // Bits above both masks pass through: 0x104 becomes 0x124.
    switch (style & kMbButtonMask) {
    case kMbOk:
    case kMbOkCancel:
        return style | kMbIconExclamation;
    case kMbYesNoCancel:
    case kMbYesNo:
        return style | kMbIconQuestion;
    default:
        return style;
    }
}

} // namespace zev
