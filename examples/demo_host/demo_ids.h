// Command ids of the demo host's menus and tool bar.
#pragma once

#define ID_DEMO_COLOURS 0x8001
#define ID_DEMO_TIMECODES 0x8002
#define ID_DEMO_COMPOSITING 0x8003
#define ID_DEMO_MESSAGES 0x8004
#define ID_DEMO_DIALOGS 0x8005
#define ID_DEMO_ABOUT 0x8010
#define ID_DEMO_EXIT 0x8011
#define ID_DEMO_APPHELPERS 0x8006

// Resources of the demo host.
#define IDB_DEMO_BADGE 300
