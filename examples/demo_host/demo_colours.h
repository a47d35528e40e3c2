// The demo host's table of broadcast-legal colours.
#pragma once

// Prints a few saturated and everyday colours as they are and as ConvertToNTSC and
// ConvertToPAL make them legal.
void ShowLegalisation();
