// Time code arithmetic: whole frames per second, frame index <-> hours, minutes, seconds,
// frames, and the per-field tables of the time code entry fields.
#pragma once

namespace zev {

// The four members of a time code, in the order hours, minutes, seconds, frames.
struct TimeCodeFields {
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    int nFrame = 0;
};

// Member numbers of TimeCodeFields (k in the field table).
enum TimeCodeMember : int {
    kMemberHour = 0,
    kMemberMinute = 1,
    kMemberSecond = 2,
    kMemberFrame = 3,
};

// R: dFrameRate + 0.999 truncated toward zero, so 29.97 counts 30 frames to the second.
// A rate that would give R < 1 (below 0.001, zero, negative, NaN) counts as R = 1, so no
// conversion divides by zero or counts backwards; a rate beyond the int range gives
// INT_MAX.
int FramesPerSecond(double dFrameRate);

// ((h * 60 + m) * 60 + s) * R + f in wrapping 32-bit arithmetic; fields are not normalised.
int FrameIndexOf(const TimeCodeFields& fields, int nFramesPerSecond);

// Splits a frame index (truncating division). Hours are not reduced: 100 hours stay 100.
// A negative index keeps its sign in the finest members: -40 at R = 30 is 0:0:-1:-10.
TimeCodeFields SplitFrameIndex(int nIndex, int nFramesPerSecond);

// nIndex - n floored at frame 0, without wrapping below it; a negative n steps forward, and
// one that passes INT_MAX gives 0 too. Never negative.
int StepBackFloored(int nIndex, int n);

// Bounds only ever widen to take nIndex in.
void WidenBounds(int& nLowerBd, int& nUpperBd, int nIndex);

// Member shown by edit field nField when nEdits fields show the last members of the
// sequence. May lie outside 0..3 for a bad field number.
int MemberOfField(int nField, int nEdits);

bool IsMember(int nMember);

// Member nMember of the fields: null, or 0 for the value, outside hours..frames.
int* MemberRef(TimeCodeFields& fields, int nMember);
int MemberValue(const TimeCodeFields& fields, int nMember);

// Field table lookups. A field whose member lies outside 0..3 answers with the field
// number itself (and the index itself for FieldValueAt).
int FieldMaximum(int nField, int nEdits, int nFramesPerSecond);
int FieldMinimum(int nField, int nEdits);
int FieldUnits(int nField, int nEdits, int nFramesPerSecond);
int FieldValueAt(int nIndex, int nField, int nEdits, int nFramesPerSecond);

} // namespace zev
