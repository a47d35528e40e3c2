// The style of the library's message boxes: a default for no flags, and an icon chosen from
// the buttons when the caller gave none.
#pragma once

#include <zevuraz/platform_types.h>

namespace zev {

// Win32 message-box flag values, for code that does not see <windows.h>.
constexpr UINT kMbOk = 0x00;
constexpr UINT kMbOkCancel = 0x01;
constexpr UINT kMbAbortRetryIgnore = 0x02;
constexpr UINT kMbYesNoCancel = 0x03;
constexpr UINT kMbYesNo = 0x04;
constexpr UINT kMbRetryCancel = 0x05;
constexpr UINT kMbButtonMask = 0x0F;
constexpr UINT kMbIconMask = 0xF0;
constexpr UINT kMbIconQuestion = 0x20;
constexpr UINT kMbIconExclamation = 0x30;

// flags 0 is OK with the exclamation icon. Without icon bits, OK and OK/Cancel get the
// exclamation icon, Yes/No and Yes/No/Cancel the question icon, other buttons none.
UINT MessageBoxStyle(UINT flags);

} // namespace zev
