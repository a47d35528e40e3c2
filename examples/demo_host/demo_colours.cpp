/*
 * Runs a fixed set of sample colours through ConvertToNTSC and ConvertToPAL, prints each result
 * beside its original and returns the same rows to the caller.
 */
#include "demo_colours.h"

#include <zevuraz/colour.h>

#include <cstdio>

std::vector<LegalisedColour> ShowLegalisation() {
    struct Sample {
        const char* name;
        COLORREF colour;
    };
    const Sample samples[] = {
        {"black", RGB(0, 0, 0)},    {"white", RGB(255, 255, 255)}, {"red", RGB(255, 0, 0)},
        {"green", RGB(0, 255, 0)},  {"blue", RGB(0, 0, 255)},      {"yellow", RGB(255, 255, 0)},
        {"cyan", RGB(0, 255, 255)}, {"magenta", RGB(255, 0, 255)}, {"skin", RGB(224, 172, 105)},
    };
    std::printf("\nBroadcast-legal colours          NTSC                 PAL\n");
    std::vector<LegalisedColour> rows;
    for (const Sample& s : samples) {
        // The converters write through the pointer, so each gets its own copy and PAL starts from
        // the original colour, not from the NTSC result.
        COLORREF ntsc = s.colour;
        COLORREF pal = s.colour;
        const int changedNtsc = ConvertToNTSC(&ntsc);
        const int changedPal = ConvertToPAL(&pal);
        std::printf("  %-8s (%3d,%3d,%3d) -> (%3d,%3d,%3d) %s  (%3d,%3d,%3d) %s\n", s.name,
                    GetRValue(s.colour), GetGValue(s.colour), GetBValue(s.colour), GetRValue(ntsc),
                    GetGValue(ntsc), GetBValue(ntsc), changedNtsc ? "changed" : "legal  ",
                    GetRValue(pal), GetGValue(pal), GetBValue(pal),
                    changedPal ? "changed" : "legal");
        // The name is a string literal, so the pointer stays valid after the local samples array
        // is gone.
        rows.push_back({s.name, s.colour, ntsc, pal});
    }
    return rows;
}
