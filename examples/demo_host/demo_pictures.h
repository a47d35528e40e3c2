// Where the demo's PNG pictures go: the folder demo\ beside the folder of the demo's
// programs (build\win32\demo for build\win32\bin\demo_host.exe). Only the scripted tour
// takes pictures: until it calls StartDemoPictures nothing is written and no folder is made,
// so the person at the screen of --interactive gets none.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Makes the folder, removes the pictures of an earlier run, and takes pictures from here on.
void StartDemoPictures();

// The full path of a picture in that folder; empty while pictures are not taken.
std::string DemoPicturePath(const char* pszName);

// The window as the screen shows it, saved as the picture pszName. False, and nothing
// written, while pictures are not taken or when the screen never shows the window.
bool SaveDemoPicture(HWND hWnd, const char* pszName);

// The pictures in the folder, by name.
std::vector<std::string> ListDemoPictures();
