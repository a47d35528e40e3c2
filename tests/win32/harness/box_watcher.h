// Real message boxes, answered from a watcher: a WH_CBT hook on this thread sees each box of
// the thread as it is activated, records it and presses the button that the test chooses.
#pragma once

#include <handles/unique_handle.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

struct SeenBox {
    HWND hOwner;
    std::string text;
    std::string caption;
    std::vector<int> buttons; // ids of the visible buttons, in id order
    HICON hIcon;              // the icon shown, or null
};

// One at a time per thread.
class CBoxWatcher {
public:
    // choose returns the id of the button to press.
    explicit CBoxWatcher(std::function<int(const SeenBox&)> choose);
    ~CBoxWatcher();
    CBoxWatcher(const CBoxWatcher&) = delete;
    CBoxWatcher& operator=(const CBoxWatcher&) = delete;

    bool IsActive() const { return m_hook.is_valid(); }
    const std::vector<SeenBox>& Seen() const { return m_seen; }

private:
    static LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam);
    void OnActivate(HWND hWnd);

    handles::unique_hhook m_hook;
    std::function<int(const SeenBox&)> m_choose;
    std::vector<SeenBox> m_seen;
    std::vector<HWND> m_answered;
};
