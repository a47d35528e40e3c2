/*
 * Gives CEdit run-time type information under CWnd, with a defaulted constructor and destructor.
 */
#include <framework/edit.h>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

CEdit::CEdit() = default;

CEdit::~CEdit() = default;
