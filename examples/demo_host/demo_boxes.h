// The scripted user at the screen, shared by the demonstrations that raise boxes: while a
// CDemoBoxAnswerer is active, every dialog box activated on this thread is read once, then
// answered after it has painted, its picture taken first when one is asked for.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

struct DemoBoxAnswer {
    int nButton = 0;     // the button that answers the box; 0: not a box to answer
    std::string picture; // the PNG taken before the answer; empty: none
};

class CDemoBoxAnswerer {
public:
    // read is called when a box is first activated: it prints what the box shows and says
    // how to answer it. Inactive, nothing is hooked and the user answers.
    CDemoBoxAnswerer(bool bActive, std::function<DemoBoxAnswer(HWND hBox)> read);
    ~CDemoBoxAnswerer();
    CDemoBoxAnswerer(const CDemoBoxAnswerer&) = delete;
    CDemoBoxAnswerer& operator=(const CDemoBoxAnswerer&) = delete;

    struct State;

private:
    std::unique_ptr<State> m_pState; // null while inactive
};

// Prints text with each of its lines behind pszIndent.
void PrintIndented(const char* pszIndent, const char* pszText);
