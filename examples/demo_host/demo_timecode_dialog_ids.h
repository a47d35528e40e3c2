#pragma once

// The demo host's clip dialog: a start time of four fields, a spin and two companions.
#define IDD_DEMO_TIMECODE 400
#define IDC_DEMO_TC_FIRST_EDIT 4001 // 4001-4004: hours, minutes, seconds, frames
#define IDC_DEMO_TC_SPIN 4010
#define IDC_DEMO_TC_FIRST_COMPANION 4020 // 4020-4021: the label and the "from clip" button
#define IDC_DEMO_TC_CLIP_START 4030      // greys the start time out while ticked
