// The demo host's clip dialog: the time code entry control in a modal host dialog, in the
// tour typed into and spun by synthesised input as a user would, and closed with OK.
#pragma once

// Runs the dialog at 29.97 frames per second with the start time 00:01:01:00 and bounds of
// ten minutes and prints the index the host reads at the end. Scripted, it also prints the
// fields after each step and saves a PNG picture of the dialog among the demo's pictures;
// otherwise it waits for the person at the screen.
void ShowTimeCodeDialog(bool bScripted);
