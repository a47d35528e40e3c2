// The demo host's table of broadcast-legal colours.
#pragma once

#include <windows.h>

#include <vector>

// A colour as it is and as ConvertToNTSC and ConvertToPAL make it legal.
struct LegalisedColour {
    const char* pszName;
    COLORREF original;
    COLORREF ntsc;
    COLORREF pal;
};

// A few saturated and everyday colours made legal, also printed to the console.
std::vector<LegalisedColour> ShowLegalisation();
