// Message boxes that never appear: USER32!MessageBoxA of the named modules is patched, every
// call is recorded (owner, text, caption, style) and answered from a script.
#pragma once

#include "import_patch.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <utility>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

struct MessageBoxCall {
    HWND hOwner;
    std::string text;
    std::string caption; // "<null>" when the caption pointer was null
    UINT uType;
};

// One at a time per process.
class CMessageBoxIntercept {
public:
    explicit CMessageBoxIntercept(std::initializer_list<const char*> modules = {"ZEVURAZ.dll"});
    ~CMessageBoxIntercept();
    CMessageBoxIntercept(const CMessageBoxIntercept&) = delete;
    CMessageBoxIntercept& operator=(const CMessageBoxIntercept&) = delete;

    // True when every module's import was patched.
    bool IsActive() const;
    // Answers for the next boxes, in order. Once they are used up a box gets its cautious
    // answer: IDOK for OK alone, IDNO for Yes/No, IDIGNORE for Abort/Retry/Ignore, IDCANCEL
    // for the others, so that a retry loop cannot run on forever.
    void Answer(std::initializer_list<int> answers);
    // Runs while each box is "open", before it is answered: a test can look at the state
    // the box sees (focus, selection) there.
    void OnCall(std::function<void(const MessageBoxCall&)> onCall) { m_onCall = std::move(onCall); }
    const std::vector<MessageBoxCall>& Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    static int WINAPI OnMessageBox(HWND hOwner, LPCSTR pszText, LPCSTR pszCaption, UINT uType);

    std::vector<std::unique_ptr<CImportPatch>> m_patches;
    std::deque<int> m_answers;
    std::vector<MessageBoxCall> m_calls;
    std::function<void(const MessageBoxCall&)> m_onCall;
};
