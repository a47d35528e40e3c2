// A time code's own members by field number, its field tables at its current rate, and the
// correction of its current field: one home for what fnGetMemberPtr, fnGetEditMax,
// fnGetEditMin, fnGetMemberUnits and fnCheckBounding answer, so that the entry control's
// handlers reach them too.
#pragma once

#include <zevuraz/timecode.h>

#include "timecode/timecode_math.h"

namespace zev {

TimeCodeFields FieldsOf(const CTimeCode& tc);
void StoreFields(CTimeCode& tc, const TimeCodeFields& fields);

// R of the time code's rate.
int FramesPerSecondOf(const CTimeCode& tc);

// The member edit field nField shows; null for a field whose member lies outside
// hours..frames.
int* MemberOf(CTimeCode& tc, int nField);

int EditMaximum(const CTimeCode& tc, int nField);
int EditMinimum(const CTimeCode& tc, int nField);
int MemberUnits(const CTimeCode& tc, int nField);

// Corrects the current field's member against its range and the bounds (CorrectField);
// true when the field must be shown again.
bool CorrectCurrentField(CTimeCode& tc, bool bTyping);

} // namespace zev
