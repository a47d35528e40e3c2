// The demo's settings dialog.
#pragma once

#define IDD_DEMO_SETTINGS 200
#define IDC_DEMO_WIDTH 2001
#define IDC_DEMO_WIDTH_SPIN 2002
#define IDC_DEMO_RATE 2003
#define IDC_DEMO_OPACITY 2004
#define IDC_DEMO_HELP 1038
