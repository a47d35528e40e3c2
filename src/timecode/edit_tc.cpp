// The entry control's edit fields: the up and down arrows step the time code's spin.
#include <zevuraz/timecode.h>

IMPLEMENT_DYNAMIC(CEditTC, CEdit)

BEGIN_MESSAGE_MAP(CEditTC, CEdit)
ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CEditTC::CEditTC() : m_pTimeCode(nullptr) {}

CEditTC::~CEditTC() = default;

void CEditTC::fnInit(CTimeCode* pTimeCode) {
    m_pTimeCode = pTimeCode;
}

void CEditTC::OnKeyDown(unsigned int nChar, unsigned int nRepCnt, unsigned int) {
    if (m_pTimeCode != nullptr && (nChar == VK_UP || nChar == VK_DOWN)) {
        const int nSteps = static_cast<int>(nRepCnt);
        m_pTimeCode->fnSetScrollOffset(nChar == VK_UP ? nSteps : -nSteps);
        return;
    }
    Default();
}
