// Where the demo's PNG pictures go: the folder demo\ beside the folder of the demo's
// programs (build\win32\demo for build\win32\bin\demo_host.exe).
#pragma once

#include <string>
#include <vector>

// The full path of a picture in that folder; the folder is created when missing.
std::string DemoPicturePath(const char* pszName);

// Removes the pictures of an earlier run.
void ClearDemoPictures();

// The pictures in the folder, by name.
std::vector<std::string> ListDemoPictures();
