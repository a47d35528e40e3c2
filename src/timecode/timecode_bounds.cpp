#include "timecode/timecode_bounds.h"

#include <cstdint>

#include "timecode/wrapping_int.h"

namespace zev {

bool CorrectField(TimeCodeFields& fields, int nField, int nEdits, int nFramesPerSecond,
                  int nLowerBd, int nUpperBd, bool bTyping) {
    int* p = MemberRef(fields, MemberOfField(nField, nEdits));
    if (p == nullptr) {
        return false;
    }
    const auto index = [&] { return FrameIndexOf(fields, nFramesPerSecond); };
    const auto atBound = [&](int nBound) {
        return FieldValueAt(nBound, nField, nEdits, nFramesPerSecond);
    };

    bool bChanged = false;
    const int nMax = FieldMaximum(nField, nEdits, nFramesPerSecond);
    const int nMin = FieldMinimum(nField, nEdits);
    if (*p > nMax) {
        *p = nMax;
        bChanged = true;
    }
    if (*p < nMin) {
        *p = nMin;
        bChanged = true;
    }

    if (index() > nUpperBd) {
        // The bound's own value of the field, one less when the finer fields still pass it.
        *p = atBound(nUpperBd);
        if (index() > nUpperBd) {
            *p = WrappingSub(*p, 1);
        }
        return true;
    }
    if (index() >= nLowerBd) {
        return bChanged;
    }

    // Below the lower bound. A first digit may stand when a second one can still complete
    // it into the bounds: when it is at least the lower bound's tens digit of the field or
    // at most the upper bound's (the two differ in order when the bounds straddle the end
    // of the field, as 50 seconds and 10 seconds of the next minute do).
    bool bRedisplay = true;
    if (!bChanged && bTyping && *p >= 1 && *p <= 9) {
        const int a = atBound(nLowerBd) / 10;
        const int b = atBound(nUpperBd) / 10;
        if (*p >= a || *p <= b) {
            bRedisplay = false;
        }
    }
    *p = atBound(nLowerBd);
    if (index() < nLowerBd) {
        *p = WrappingAdd(*p, 1);
    }
    return bRedisplay;
}

int CarryField(int nIndex, int nFromField, int nEdits, int nFramesPerSecond, int nBound, bool bUp) {
    if (bUp ? nIndex >= nBound : nIndex <= nBound) {
        return -1;
    }
    for (int f = nFromField; f < nEdits; ++f) {
        // In 64 bits: an hour's unit from near the int range's end must not wrap inside it.
        const std::int64_t u = FieldUnits(f, nEdits, nFramesPerSecond);
        const std::int64_t target = bUp ? std::int64_t{nIndex} + u : std::int64_t{nIndex} - u;
        if (bUp ? target <= nBound : target >= nBound) {
            return f;
        }
    }
    return -1;
}

} // namespace zev
