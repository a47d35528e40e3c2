// A plain reference of SMPTE labels, written from the counting rule alone: labels follow each
// other like the digits of a clock at the nominal count to the second, and drop frame leaves
// out the first 2 labels (4 at 59.94) of every minute but every tenth. Nothing here divides a
// frame number; a label is reached by counting.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>

#include <zevuraz/smpte.h>

namespace smpteref {

struct Rate {
    const char* pszName;
    int nNum;
    int nDen;
    int nFlags;   // ZEV_SMPTE_DROPFRAME or 0
    int nNominal; // labels to the second
    int nDrop;    // labels left out at the start of a minute that drop frame skips
};

inline void PrintTo(const Rate& r, std::ostream* os) {
    *os << r.pszName;
}

// Every rate the labels are proven at, frame by frame.
inline constexpr Rate kRates[] = {
    {"23_976", 24000, 1001, 0, 24, 0},
    {"24", 24, 1, 0, 24, 0},
    {"25", 25, 1, 0, 25, 0},
    {"29_97_DF", 30000, 1001, ZEV_SMPTE_DROPFRAME, 30, 2},
    {"29_97_NDF", 30000, 1001, 0, 30, 0},
    {"30", 30, 1, 0, 30, 0},
    {"50", 50, 1, 0, 50, 0},
    {"59_94_DF", 60000, 1001, ZEV_SMPTE_DROPFRAME, 60, 4},
    {"59_94_NDF", 60000, 1001, 0, 60, 0},
    {"60", 60, 1, 0, 60, 0},
};

// Frames in an hour: 3600 labels a second's worth, less those of the 54 minutes of every hour
// that are not a tenth minute.
inline int FramesPerHour(const Rate& r) {
    return 3600 * r.nNominal - 54 * r.nDrop;
}

// A label that steps to the next one.
struct Label {
    int h = 0, m = 0, s = 0, f = 0;

    void Next(const Rate& r) {
        if (++f < r.nNominal) {
            return;
        }
        f = 0;
        if (++s == 60) {
            s = 0;
            if (++m == 60) {
                m = 0;
                ++h;
            }
        }
        if (s == 0 && m % 10 != 0) {
            f = r.nDrop;
        }
    }
};

inline std::string Text(const Label& l, const Rate& r, bool bNegative) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%s%02d:%02d:%02d%c%02d", bNegative ? "-" : "", l.h, l.m, l.s,
                  r.nFlags != 0 ? ';' : ':', l.f);
    return sz;
}

// The binary word, digit by digit at the bits of the layout; at 50 and 60 the frame pair and
// the odd frame's field bit. Only for hours 0..23 and nominal counts up to 30, 50 and 60.
inline std::uint32_t Word(const Label& l, const Rate& r) {
    auto bcd = [](int v, int nUnitsAt, int nTensAt) {
        return std::uint32_t(v % 10) << nUnitsAt | std::uint32_t(v / 10) << nTensAt;
    };
    int nFrames = l.f;
    std::uint32_t field = 0;
    if (r.nNominal == 50 || r.nNominal == 60) {
        nFrames = l.f / 2;
        field = std::uint32_t(l.f % 2) << (r.nNominal == 50 ? 7 : 23);
    }
    const std::uint32_t dropFrame = r.nFlags != 0 ? 1u << 30 : 0u;
    return bcd(nFrames, 24, 28) | dropFrame | bcd(l.s, 16, 20) | bcd(l.m, 8, 12) | bcd(l.h, 0, 4) |
           field;
}

} // namespace smpteref
