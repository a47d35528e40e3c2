// Resource ids of the UNICODE host's dialogs.
#pragma once

#define IDD_UNICODE_BASE 300
#define IDD_UNICODE_CLIP 310
#define IDC_UNICODE_HOURS 311 // 311..314: hours, minutes, seconds, frames
#define IDC_UNICODE_SPIN 315
#define IDC_UNICODE_COMPANION 316
