// A host's time code dialog, wired as a host wires it: the template's four fields subclassed
// as CEditTC with arrow keys, the spin and the two companions driven by one CTimeCode.
#pragma once

#include <zevuraz/timecode.h>

#include <framework/dialog.h>

class CWiredTimeCodeDialog : public CDialog {
public:
    // The time code's start index, frame rate and bounds, as fnOnInitDialog takes them.
    CWiredTimeCodeDialog(int nIndex, double dRate, int nLower, int nUpper);

    CTimeCode m_tc;
    CEditTC m_edits[4];

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) override;

private:
    int m_nIndex;
    double m_dRate;
    int m_nLower;
    int m_nUpper;
};
