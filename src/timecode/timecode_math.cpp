#include "timecode/timecode_math.h"

#include <climits>
#include <iterator>

#include "timecode/wrapping_int.h"

namespace zev {

namespace {

// The members by number, hours first.
constexpr int TimeCodeFields::*kMembers[] = {&TimeCodeFields::nHour, &TimeCodeFields::nMinute,
                                             &TimeCodeFields::nSecond, &TimeCodeFields::nFrame};
static_assert(std::size(kMembers) == kMemberFrame + 1);

} // namespace

int FramesPerSecond(double dFrameRate) {
    const double dSum = dFrameRate + 0.999;
    // Negated comparisons also catch NaN.
    if (!(dSum >= 1.0)) {
        return 1;
    }
    if (!(dSum < 2147483648.0)) {
        return INT_MAX;
    }
    return static_cast<int>(dSum);
}

int FrameIndexOf(const TimeCodeFields& fields, int nFramesPerSecond) {
    int n = WrappingAdd(WrappingMul(fields.nHour, 60), fields.nMinute);
    n = WrappingAdd(WrappingMul(n, 60), fields.nSecond);
    return WrappingAdd(WrappingMul(n, nFramesPerSecond), fields.nFrame);
}

TimeCodeFields SplitFrameIndex(int nIndex, int nFramesPerSecond) {
    // Callers pass R from FramesPerSecond; guard anyway, division by R < 1 is never wanted.
    const int r = nFramesPerSecond < 1 ? 1 : nFramesPerSecond;
    TimeCodeFields f;
    f.nFrame = nIndex % r;
    const int t = nIndex / r;
    f.nSecond = t;
    if (t > 0) {
        f.nMinute = t / 60;
        f.nSecond = t % 60;
        if (f.nMinute > 0) {
            f.nHour = f.nMinute / 60;
            f.nMinute = f.nMinute % 60;
        }
    }
    return f;
}

int StepBackFloored(int nIndex, int n) {
    // In 64 bits, so that stepping back from the most negative indexes cannot wrap round to
    // a large positive one. A negative n that passes INT_MAX would wrap to a negative index
    // in 32 bits, which the floor turns into 0: so does this.
    const long long v = static_cast<long long>(nIndex) - n;
    return v < 0 || v > INT_MAX ? 0 : static_cast<int>(v);
}

void WidenBounds(int& nLowerBd, int& nUpperBd, int nIndex) {
    if (nUpperBd < nIndex) {
        nUpperBd = nIndex;
    }
    if (nLowerBd > nIndex) {
        nLowerBd = nIndex;
    }
}

int MemberOfField(int nField, int nEdits) {
    return WrappingAdd(WrappingSub(nField, nEdits), 4);
}

bool IsMember(int nMember) {
    return nMember >= kMemberHour && nMember <= kMemberFrame;
}

int* MemberRef(TimeCodeFields& fields, int nMember) {
    return IsMember(nMember) ? &(fields.*kMembers[nMember]) : nullptr;
}

int MemberValue(const TimeCodeFields& fields, int nMember) {
    return IsMember(nMember) ? fields.*kMembers[nMember] : 0;
}

int FieldMaximum(int nField, int nEdits, int nFramesPerSecond) {
    switch (MemberOfField(nField, nEdits)) {
    case kMemberHour:
        return 99;
    case kMemberMinute:
    case kMemberSecond:
        return 59;
    case kMemberFrame:
        return WrappingSub(nFramesPerSecond, 1);
    default:
        return nField;
    }
}

int FieldMinimum(int nField, int nEdits) {
    return IsMember(MemberOfField(nField, nEdits)) ? 0 : nField;
}

int FieldUnits(int nField, int nEdits, int nFramesPerSecond) {
    switch (MemberOfField(nField, nEdits)) {
    case kMemberHour:
        return WrappingMul(3600, nFramesPerSecond);
    case kMemberMinute:
        return WrappingMul(60, nFramesPerSecond);
    case kMemberSecond:
        return nFramesPerSecond;
    case kMemberFrame:
        return 1;
    default:
        return nField;
    }
}

int FieldValueAt(int nIndex, int nField, int nEdits, int nFramesPerSecond) {
    const int k = MemberOfField(nField, nEdits);
    if (!IsMember(k)) {
        return nIndex;
    }
    return MemberValue(SplitFrameIndex(nIndex, nFramesPerSecond), k);
}

} // namespace zev
