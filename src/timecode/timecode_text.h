// Time code texts: the three display layouts of a frame index and the plain form of four
// fields.
#pragma once

#include <optional>
#include <string>

#include "timecode/timecode_math.h"

namespace zev {

// Room for the plain form of any four 32-bit fields: 4 * 11 characters, 3 colons, zero.
inline constexpr int kTimeCodeNameSize = 48;

// Layout 0 "%02d:%02d:%02d:%02d", 1 "%d:%02d:%02d:%02d" (hours, minutes, seconds, frames),
// 2 "%02d:%02d:%02d" (minutes, seconds, frames: the hours are dropped, not folded in).
// Any other layout gives no text.
std::optional<std::string> FormatFrameIndex(int nIndex, double dFrameRate, int nMode);

// "%d:%d:%d:%d" of the fields as they stand; writes at most kTimeCodeNameSize bytes.
void FormatTimeCodeName(const TimeCodeFields& fields, char* pszBuf);

} // namespace zev
