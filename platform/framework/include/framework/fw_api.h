// SPDX-License-Identifier: Apache-2.0
// Import/export of the framework layer's classes and functions.
#pragma once

// Every framework header sees the system's declarations (and its A/W name macros) first.
#include <windows.h>

#ifdef WINFRAME_BUILD
#define FW_API __declspec(dllexport)
#else
#define FW_API __declspec(dllimport)
#endif
