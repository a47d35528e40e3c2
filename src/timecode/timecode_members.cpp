/*
 * Applies the plain time code arithmetic to a CTimeCode by supplying its edit count, frame rate
 * and index bounds. The lookups pass straight through, while CorrectCurrentField copies the four
 * members out, has the copy corrected and stores it back.
 */
#include "timecode/timecode_members.h"

#include "timecode/timecode_bounds.h"

#include <iterator>

namespace zev {

namespace {

// CTimeCode's members by number, hours first: the counterpart of TimeCodeFields' table.
constexpr int CTimeCode::*kMembers[] = {&CTimeCode::m_nHour, &CTimeCode::m_nMinute,
                                        &CTimeCode::m_nSecond, &CTimeCode::m_nFrame};
static_assert(std::size(kMembers) == kMemberFrame + 1);

} // namespace

TimeCodeFields FieldsOf(const CTimeCode& tc) {
    return {tc.m_nHour, tc.m_nMinute, tc.m_nSecond, tc.m_nFrame};
}

void StoreFields(CTimeCode& tc, const TimeCodeFields& fields) {
    tc.m_nHour = fields.nHour;
    tc.m_nMinute = fields.nMinute;
    tc.m_nSecond = fields.nSecond;
    tc.m_nFrame = fields.nFrame;
}

int FramesPerSecondOf(const CTimeCode& tc) {
    return FramesPerSecond(tc.m_dFrameRate);
}

// With three edits, field 0 is member 1, the minutes. The pointer aims into tc itself, so a write
// through it changes the time code.
int* MemberOf(CTimeCode& tc, int nField) {
    const int k = MemberOfField(nField, tc.m_nEdits);
    return IsMember(k) ? &(tc.*kMembers[k]) : nullptr;
}

int EditMaximum(const CTimeCode& tc, int nField) {
    return FieldMaximum(nField, tc.m_nEdits, FramesPerSecondOf(tc));
}

int EditMinimum(const CTimeCode& tc, int nField) {
    return FieldMinimum(nField, tc.m_nEdits);
}

int MemberUnits(const CTimeCode& tc, int nField) {
    return FieldUnits(nField, tc.m_nEdits, FramesPerSecondOf(tc));
}

bool CorrectCurrentField(CTimeCode& tc, bool bTyping) {
    TimeCodeFields fields = FieldsOf(tc);
    const bool bRedisplay = CorrectField(fields, tc.m_nCurField, tc.m_nEdits, FramesPerSecondOf(tc),
                                         tc.m_nIndexLowerBd, tc.m_nIndexUpperBd, bTyping);
    // Stored even when the answer is false: with a lower bound of 10 seconds, a typed 1 can stay
    // on screen while the member already holds 10.
    StoreFields(tc, fields);
    return bRedisplay;
}

} // namespace zev
