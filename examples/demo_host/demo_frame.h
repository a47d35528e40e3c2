// The demo host's main frame: a menu and a tool bar for its demonstrations, and a view that
// shows the composited image.
#pragma once

#include "demo_colours.h"

#include <framework/frame_wnd.h>
#include <framework/tool_bar.h>
#include <rudira/cbuf.h>

#include <vector>

class CDemoFrame;

// One demonstration: its command, where it appears, and what it does.
struct DemoCommand {
    UINT nID;
    const char* pszMenuText;   // in the Demo menu
    const char* pszButtonText; // on the tool bar
    void (*pfnRun)(CDemoFrame& frame);
};

// The client area: the last demonstration's picture on a grey ground, the composited image
// at twice its size or the table of legalised colours as swatches; and a window kept in
// its bottom right corner.
class CCompositingView : public CWnd {
public:
    BOOL Create(CWnd* pParent);
    void SetImage(const CBuf& image);
    void SetColourTable(std::vector<LegalisedColour> rows);
    // hWnd, a child of the view, stays in the corner, kMargin from its edges, as the view's
    // size changes.
    void KeepInCorner(HWND hWnd);
    const CBuf& Image() const { return m_image; }
    // Where image pixel (x, y) appears in the view's client area.
    POINT ImageToClient(int x, int y) const;

    void OnPaint();
    LRESULT OnSizeMsg(WPARAM wParam, LPARAM lParam);

    static constexpr int kMargin = 8;

private:
    void PaintColourTable(HDC hDC) const;
    void PlaceCorner() const;

    CBuf m_image; // the host's reference to the composited buffer; none until composited
    std::vector<LegalisedColour> m_colours; // shown instead of the image while not empty
    HWND m_hCorner = nullptr;               // the window kept in the corner

    DECLARE_MESSAGE_MAP()
};

class CDemoFrame : public CFrameWnd {
public:
    // bAnswerBoxes: the demonstrations answer their own boxes (the scripted tour).
    explicit CDemoFrame(bool bAnswerBoxes);

    // The window at a fixed place and size, its menu, tool bar and view.
    BOOL CreateMain();

    // The demonstrations in menu and tool-bar order.
    static const std::vector<DemoCommand>& Commands();
    // Runs a demonstration as its command does; false for an unknown id.
    bool Run(UINT nID);
    // A demonstration (and any box it shows) is running.
    bool IsBusy() const { return m_bBusy; }
    bool AnswersBoxes() const { return m_bAnswerBoxes; }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnDestroyMsg(WPARAM wParam, LPARAM lParam);
    // A dock bar's context menu, sent as WM_BARCONTEXTMENU.
    LRESULT OnBarContextMenu(WPARAM wParam, LPARAM lParam);

    static constexpr RECT kPlace = {20, 20, 20 + 720, 20 + 480};

    CToolBar m_wndToolBar;
    CCompositingView m_wndView;

private:
    bool m_bAnswerBoxes;
    bool m_bBusy = false;

    DECLARE_MESSAGE_MAP()
};
