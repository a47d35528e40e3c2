// The time code's text forms for hosts: vxTimeCodeGetString and CTimeCode::fnGetName.
#include <zevuraz/timecode.h>

#include "frame/export_guard.h"
#include "timecode/timecode_text.h"

void CTimeCode::fnGetName(char* pszBuf) {
    zev::FormatTimeCodeName({m_nHour, m_nMinute, m_nSecond, m_nFrame}, pszBuf);
}

extern "C" void vxTimeCodeGetString(CString* pText, int nIndex, double dFrameRate, int nMode) {
    if (pText == nullptr) {
        return;
    }
    // The string object is assigned whole or, when its memory cannot be had, not at all.
    zev::CallOrSkip([&] {
        if (const auto text = zev::FormatFrameIndex(nIndex, dFrameRate, nMode)) {
            *pText = text->c_str();
        }
    });
}
