// The demo host's scripted tour: drives the main frame as a user would, one step a tick of
// a timer, and takes the pictures.
#pragma once

class CDemoFrame;

// Starts the tour on the frame's thread; it ends by closing the frame, which ends the
// message loop.
void StartDemoTour(CDemoFrame& frame);

// After the loop: whether every step did what it should. Prints the pictures written.
bool FinishDemoTour();
