// The demo host's walk through error information, message boxes and the memory check.
#pragma once

// Records an error and shows it, shows a range message, then checks memory: silently, with
// the retry prompt switched on for a size that cannot be had, and under tight limits of the
// buffer services. With bAnswerBoxes every box is printed, pictured (message_box_<n>.png)
// and answered as a user would click it, so the walk runs without anyone at the screen;
// without it the user answers them.
void ShowMessagesAndMemoryCheck(bool bAnswerBoxes);
