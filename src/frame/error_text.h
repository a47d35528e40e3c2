// The text that vxSetDLLErrInfo records for an error code.
#pragma once

#include <cstddef>

namespace zev {

// Size of the format and of the formatted text, terminating zero included.
constexpr std::size_t kErrTextSize = 512;

// The codes whose family string is a format for the caller's text.
bool IsFormattedErrorCode(int code);

// The family format filled with the caller's text, truncated into out; or, when there is no
// format (null or empty), the caller's text itself, unchanged and untruncated.
const char* ComposeErrorText(char (&out)[kErrTextSize], const char* format, const char* text);

} // namespace zev
