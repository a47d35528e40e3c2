// The demo host's walk through the time code texts and the command-line file parser.
#pragma once

// Prints a frame index at a frame rate in the three layouts of vxTimeCodeGetString and
// as the fields a CTimeCode holds for it.
void ShowTimeCode(int nIndex, double dFrameRate);

// Splits a command line's file part with an expected extension (or none) and prints the
// names.
void ShowCommandLineSplit(const char* pszCommandLine, const char* pszExt);

// A few of each.
void ShowTimeCodesAndCommandLine();
