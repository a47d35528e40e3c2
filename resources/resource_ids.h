// Resource ids of the library; hosts see the same numbers through the framework's search.
#pragma once

#define IDS_ZEV_PROGRAM 32041
#define IDS_ZEV_INVALID_NUMBER 32042
#define IDS_ZEV_INT_RANGE 32043
#define IDS_ZEV_FLOAT_RANGE 32044
#define IDS_ZEV_COLOR_CHANGED 32045
#define IDS_ZEV_MEMORY_SHORT 32047

#define IDD_ZEV_COLOR_FILTER 3041
#define IDC_ZEV_FILTER_TEXT 3051
#define IDC_ZEV_SHOW_NEXT 3052
