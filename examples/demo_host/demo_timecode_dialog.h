// The demo host's clip dialog: the time code entry control in a modal host dialog, typed
// into and spun by synthesised input as a user would, closed with OK.
#pragma once

// Runs the dialog at 29.97 frames per second with the start time 00:01:01:00 and bounds of
// ten minutes, prints the fields after each step and the index the host reads at the end,
// and saves a PNG picture of the dialog among the demo's pictures.
void ShowTimeCodeDialog();
