// CTimeCode's value members: construction, index conversion, stepping, bounds and the
// field tables, all on the portable time code arithmetic.
#include <zevuraz/timecode.h>

#include "frame/export_guard.h"
#include "timecode/timecode_math.h"
#include "timecode/timecode_members.h"
#include "timecode/wrapping_int.h"

CTimeCode::CTimeCode() : CTimeCode(0, 0, 0, 0, 30.0) {}

// The fields are taken as given, without a range check. Until m_pParent is set, the spin handlers
// and fnCheckBounding return at once.
CTimeCode::CTimeCode(int nHour, int nMinute, int nSecond, int nFrame, double dFrameRate)
    : CObject(), m_nHour(nHour), m_nMinute(nMinute), m_nSecond(nSecond), m_nFrame(nFrame),
      m_dFrameRate(dFrameRate), m_nIndexLowerBd(0), m_nIndexUpperBd(0), m_pParent(nullptr),
      m_nEdits(0), m_nFirstEditID(0), m_nSpinID(0), m_nCompanions(0), m_nFirstCompanionID(0),
      m_nCurField(0), m_bUpdating(0), m_bNoFocusYet(1), m_bInitDone(0) {}

// Copies the four fields and the rate only: the copy starts with both bounds at 0 and tied to no
// parent or edits.
CTimeCode::CTimeCode(const CTimeCode& src)
    : CTimeCode(src.m_nHour, src.m_nMinute, src.m_nSecond, src.m_nFrame, src.m_dFrameRate) {}

CTimeCode::~CTimeCode() = default;

// Unlike the copy constructor, this leaves the target's bounds, parent and edit fields as they
// were.
void CTimeCode::operator=(const CTimeCode& src) {
    m_nHour = src.m_nHour;
    m_nMinute = src.m_nMinute;
    m_nSecond = src.m_nSecond;
    m_nFrame = src.m_nFrame;
    m_dFrameRate = src.m_dFrameRate;
}

void CTimeCode::fnSetIndex(int nIndex, double dFrameRate, int bFlash) {
    // The given rate becomes the object's own, so that fnGetIndex later joins the fields at the
    // rate they were split with.
    m_dFrameRate = dFrameRate;
    zev::StoreFields(*this, zev::SplitFrameIndex(nIndex, zev::FramesPerSecond(dFrameRate)));
    zev::WidenBounds(m_nIndexLowerBd, m_nIndexUpperBd, nIndex);
    if (bFlash != 0) {
        m_bUpdating = 1;
        // The fields' window objects may need memory: without it the fields keep their
        // text, and the flag still goes back.
        zev::CallOrSkip([this] { fnFlashEdits(-1); });
        m_bUpdating = 0;
    }
}

// No index is stored: it is worked out from the fields on each call, so a write through
// fnGetMemberPtr's pointer shows here at once.
int CTimeCode::fnGetIndex() const {
    return zev::FrameIndexOf(zev::FieldsOf(*this), zev::FramesPerSecondOf(*this));
}

void CTimeCode::fnNext() {
    fnNextN(1);
}

void CTimeCode::fnPrev() {
    fnPrevN(1);
}

// The sum wraps at 32 bits: 2147483647 plus 1 becomes -2147483648. With bFlash 0 the edit fields
// are not refreshed, which is left to the caller.
void CTimeCode::fnNextN(int n) {
    fnSetIndex(zev::WrappingAdd(fnGetIndex(), n), m_dFrameRate, 0);
}

void CTimeCode::fnPrevN(int n) {
    fnSetIndex(zev::StepBackFloored(fnGetIndex(), n), m_dFrameRate, 0);
}

int CTimeCode::fnGetIndexLowerBd() {
    return m_nIndexLowerBd;
}

// Stored as given: it is not compared with the upper bound, and the current fields are not
// corrected here.
void CTimeCode::fnSetIndexLowerBd(int nIndex) {
    m_nIndexLowerBd = nIndex;
}

int CTimeCode::fnGetIndexUpperBd() {
    return m_nIndexUpperBd;
}

void CTimeCode::fnSetIndexUpperBd(int nIndex) {
    m_nIndexUpperBd = nIndex;
}

double CTimeCode::fnGetFrameRate() {
    return m_dFrameRate;
}

// For a field without a member *ppMember keeps its old value, so the caller should set it
// beforehand. The pointer leads into this object and must not outlive it.
void CTimeCode::fnGetMemberPtr(int nField, int** ppMember) {
    if (ppMember == nullptr) {
        return;
    }
    if (int* pMember = zev::MemberOf(*this, nField)) {
        *ppMember = pMember;
    }
}

int CTimeCode::fnGetEditMax(int nField) {
    return zev::EditMaximum(*this, nField);
}

int CTimeCode::fnGetEditMin(int nField) {
    return zev::EditMinimum(*this, nField);
}

int CTimeCode::fnGetMemberUnits(int nField) {
    return zev::MemberUnits(*this, nField);
}

// Reads the field from the nIndex passed in, not from the object's own time, but with the object's
// edit count and rate.
int CTimeCode::fnGetIndexMember(int nIndex, int nField) {
    return zev::FieldValueAt(nIndex, nField, m_nEdits, zev::FramesPerSecondOf(*this));
}
