/*
 * Connects a four-field dialog to one time code object. Initialisation hands over the control ids,
 * start index, rate and bounds, then ties each edit to the same object; afterwards commands and
 * spin scrolls are passed on to it.
 */
#include "timecode_host_dialog.h"

#include "test_host.h"
#include "timecode_dialog_ids.h"

CWiredTimeCodeDialog::CWiredTimeCodeDialog(int nIndex, double dRate, int nLower, int nUpper)
    : CDialog(IDD_TIMECODE_DIALOG, &TestMainFrame()), m_nIndex(nIndex), m_dRate(dRate),
      m_nLower(nLower), m_nUpper(nUpper) {}

BOOL CWiredTimeCodeDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    m_tc.fnOnInitDialog(this, IDC_TC_FIRST_EDIT, 4, IDC_TC_SPIN, IDC_TC_FIRST_COMPANION, 2,
                        m_nIndex, m_dRate, m_nLower, m_nUpper);
    for (int i = 0; i < 4; ++i) {
        // The field ids are consecutive: i = 3 gives 3004, the frames.
        m_edits[i].SubclassDlgItem(IDC_TC_FIRST_EDIT + i, this);
        m_edits[i].fnInit(&m_tc);
    }
    return TRUE;
}

BOOL CWiredTimeCodeDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The time code sees the command first; the base class supplies the result.
    m_tc.fnOnCommand(wParam, lParam);
    return CDialog::OnCommand(wParam, lParam);
}

void CWiredTimeCodeDialog::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // The message carries the spin's position in 16 bits; below zero it is signed.
    m_tc.fnOnVScroll(nSBCode, static_cast<unsigned int>(static_cast<short>(nPos)), pScrollBar);
}
