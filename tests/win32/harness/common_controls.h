// The system's common controls (up-down) for dialogs of the test host.
#pragma once

// Registers the up-down class; false when comctl32 is missing.
bool LoadUpDownControl();
