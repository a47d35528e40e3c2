#pragma once

// A host's time code dialog: four fields (hours first), a spin, two companions, and a
// control outside the time code.
#define IDD_TIMECODE_DIALOG 300
#define IDC_TC_FIRST_EDIT 3001 // 3001-3004: hours, minutes, seconds, frames
#define IDC_TC_SPIN 3010
#define IDC_TC_FIRST_COMPANION 3020 // 3020-3021
#define IDC_TC_OTHER 3030
