// What the X server shows under Wine, which is what a person sees: read by x_screen_grab,
// a program of the machine that the build puts beside this program. What a window has
// drawn of itself (its device context, PrintWindow, a BitBlt of the screen inside Wine) is
// no proof that the screen shows it, and neither is `xwd -root`, which showed dialogs black
// that the screen showed painted (tests/win32/dialog_black_in_xwd).
#pragma once

#include "demo_screenshot.h"

#include <windows.h>

#include <string>
#include <vector>

// Reads rc (screen coordinates) as the X server shows it. False when x_screen_grab is
// missing or fails (on Windows itself there is no X server), when no picture arrives
// within 5 s, or when rc is not wholly on the screen.
bool ReadScreen(const RECT& rc, PngImage* pImage);

// The words that the screen shows inside each rectangle (screen coordinates), read by
// x_screen_grab --words (tesseract, German): one text for each rectangle, in code page 1252,
// its words in reading order with single spaces, empty where none were read. False when
// the reader is missing or fails, when its answer does not come within 20 s, or when a
// rectangle is not wholly on the screen.
bool ReadScreenWords(const std::vector<RECT>& rects, std::vector<std::string>* pTexts);

// The share, 0 to 1, of the window's own pixels that the screen shows at their places;
// 0 when either cannot be read.
double ShareOnScreen(HWND hWnd);

// Waits until the screen shows at least share of the window's own pixels, or nTimeoutMs
// have passed, dispatching only this thread's paint and sent messages meanwhile, so that
// the window can paint while the caller's own step is not re-entered. Returns the share
// seen last.
double WaitUntilOnScreen(HWND hWnd, double share, DWORD nTimeoutMs);

// Writes the window's rectangle as the screen shows it to a PNG file, once the screen shows
// nearly all of the window (5 s at most). False, and no file, when it never does.
bool SaveScreenPng(HWND hWnd, const char* pszPath);
