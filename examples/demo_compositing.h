// The demo host's walk through the buffer merge: two images with soft masks composited
// over a background, legalised for NTSC and drawn into the host's main window.
#pragma once

class CWnd;

// Prints each step: the merges with where they landed, the pixels that legalisation
// changed, a pixel read back from the window after drawing, and a merge whose second work
// block cannot be allocated, with the error information it records.
void DemoCompositing(CWnd& mainFrame);
