// SPDX-License-Identifier: Apache-2.0
// Thread and application objects: the main window a thread works for, and the idle-time
// clean-up of temporary window objects.
#pragma once

#include <framework/wnd.h>

class CException;

class FW_API CWinThread : public CObject {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd;

    virtual CWnd* GetMainWnd();
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Idle work; returns whether more idle work is wanted.
    virtual BOOL OnIdle(LONG lCount);
    // The thread's message loop, until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    BOOL PumpMessage();
    // A handler of msg threw e (null when it was not a framework exception); e is deleted
    // by the caller afterwards. Tells the user and gives the message's answer: -1 for
    // WM_CREATE, so that the creation fails; WM_PAINT validates the window, so that it is
    // not asked to paint for ever; 0 otherwise.
    virtual LRESULT ProcessWndProcException(CException* e, const MSG* pMsg);

    // Makes this object the calling thread's framework thread (AfxGetThread).
    void AttachToCurrentThread();
};

class FW_API CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // The application object of the process; it becomes the constructing thread's thread
    // object. Without a name the executable's base name is the application's name.
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName;
    HINSTANCE m_hInstance;
    // The application's help file: the executable's path with the extension .HLP unless the
    // host points it elsewhere (or at null for none).
    LPCSTR m_pszHelpFilePath;

private:
    char m_szDefaultHelpFile[MAX_PATH];
};

// The calling thread's framework thread object, or null when it has none.
FW_API CWinThread* AfxGetThread();

// What the framework's window and dialog procedures do with an exception from a handler:
// the calling thread's object handles it (CWinThread's answer when there is none). No
// exception leaves a window procedure.
FW_API LRESULT AfxProcessWndProcException(CException* e, const MSG* pMsg);
