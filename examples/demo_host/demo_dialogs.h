// The demo host's walk through the validated dialog fields, the base dialog and the colour
// notice.
#pragma once

class CWnd;

// Opens a settings dialog derived from the library's base dialog: a width with a spin, a
// frame rate and an opacity, filled and read through the field functions. Then shows the
// colour notice for pure red made legal for NTSC and for PAL. With bAnswerBoxes a scripted
// user types into the fields (first wrong values, then right ones), asks for help, answers
// every box and notice, and pictures the dialog (settings_dialog.png) and the notices
// (colour_notice_ntsc.png, colour_notice_pal.png); without it the person at the screen does.
void ShowDialogsAndColourNotice(CWnd* pMainWnd, bool bAnswerBoxes);
