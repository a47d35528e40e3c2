/*
 * Prints time codes as text: a frame index is first split into fields at its rate, while fields
 * already at hand go straight into the caller's buffer.
 */
#include "timecode/timecode_text.h"

#include <cstdio>

namespace zev {

std::optional<std::string> FormatFrameIndex(int nIndex, double dFrameRate, int nMode) {
    const char* pszFormat = nullptr;
    switch (nMode) {
    case 0:
        pszFormat = "%02d:%02d:%02d:%02d";
        break;
    case 1:
        pszFormat = "%d:%02d:%02d:%02d";
        break;
    case 2:
        pszFormat = "%02d:%02d:%02d";
        break;
    default:
        return std::nullopt;
    }
    const TimeCodeFields f = SplitFrameIndex(nIndex, FramesPerSecond(dFrameRate));
    char szText[kTimeCodeNameSize];
    // Fields 1, 2, 3, 4 read 01:02:03:04 in mode 0, 1:02:03:04 in mode 1 and 02:03:04 here.
    if (nMode == 2) {
        std::snprintf(szText, sizeof szText, pszFormat, f.nMinute, f.nSecond, f.nFrame);
    } else {
        std::snprintf(szText, sizeof szText, pszFormat, f.nHour, f.nMinute, f.nSecond, f.nFrame);
    }
    return std::string(szText);
}

void FormatTimeCodeName(const TimeCodeFields& fields, char* pszBuf) {
    if (pszBuf == nullptr) {
        return;
    }
    // The caller's buffer must hold kTimeCodeNameSize bytes, since its real size is not known
    // here.
    std::snprintf(pszBuf, kTimeCodeNameSize, "%d:%d:%d:%d", fields.nHour, fields.nMinute,
                  fields.nSecond, fields.nFrame);
}

} // namespace zev
