/*
 * Gives CScrollBar its runtime class and its default construction and destruction.
 */
#include <framework/scroll_bar.h>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

CScrollBar::CScrollBar() = default;

CScrollBar::~CScrollBar() = default;
