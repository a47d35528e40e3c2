/*
 * Patches MessageBoxA in the import tables of the listed modules and funnels their calls into one
 * static hook, which finds the current object through s_pActive. The hook logs the call, runs the
 * observer, then takes the next scripted answer or falls back on CautiousAnswer.
 */
#include "message_box_intercept.h"

namespace {
CMessageBoxIntercept* s_pActive = nullptr;

int CautiousAnswer(UINT uType) {
    // Icon and default-button bits are masked off: MB_YESNO | MB_ICONQUESTION is 0x24, leaves 4
    // and gives IDNO.
    switch (uType & MB_TYPEMASK) {
    case MB_OK:
        return IDOK;
    case MB_YESNO:
        return IDNO;
    case MB_ABORTRETRYIGNORE:
        return IDIGNORE;
    default:
        return IDCANCEL;
    }
}
} // namespace

CMessageBoxIntercept::CMessageBoxIntercept(std::initializer_list<const char*> modules) {
    for (const char* pszModule : modules) {
        m_patches.push_back(std::make_unique<CImportPatch>(
            GetModuleHandleA(pszModule), "USER32.dll", "MessageBoxA",
            reinterpret_cast<void*>(&CMessageBoxIntercept::OnMessageBox)));
    }
    s_pActive = this;
}

CMessageBoxIntercept::~CMessageBoxIntercept() {
    // Unpatched first, so that the hook is out of the import tables before s_pActive goes null.
    m_patches.clear();
    s_pActive = nullptr;
}

bool CMessageBoxIntercept::IsActive() const {
    for (const auto& patch : m_patches) {
        if (!patch->IsActive()) {
            return false;
        }
    }
    return !m_patches.empty();
}

void CMessageBoxIntercept::Answer(std::initializer_list<int> answers) {
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

int WINAPI CMessageBoxIntercept::OnMessageBox(HWND hOwner, LPCSTR pszText, LPCSTR pszCaption,
                                              UINT uType) {
    CMessageBoxIntercept* self = s_pActive;
    if (!self) {
        return IDCANCEL;
    }
    self->m_calls.push_back(
        {hOwner, pszText ? pszText : "<null>", pszCaption ? pszCaption : "<null>", uType});
    if (self->m_onCall) {
        // The reference points into m_calls, so the observer must not use it after a nested box or
        // Clear().
        self->m_onCall(self->m_calls.back());
    }
    if (self->m_answers.empty()) {
        return CautiousAnswer(uType);
    }
    const int answer = self->m_answers.front();
    self->m_answers.pop_front();
    return answer;
}
