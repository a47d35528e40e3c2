// Dialogs of the test host for the numeric fields and the base dialog.
#pragma once

#define IDD_TEST_FIELDS_DIALOG 110
#define IDC_TEST_SPIN_EDIT 1001
#define IDC_TEST_SPIN 1002
#define IDC_TEST_PLAIN_EDIT 1003
#define IDC_TEST_HIDDEN_EDIT 1004
#define IDC_TEST_BUTTON 1005

#define IDD_TEST_HELP_DIALOG 120
// The same dialog under a name, for dialogs built from a template name.
#define TEST_HELP_DIALOG_NAME "TESTHELPDIALOG"
#define IDC_TEST_HELP 1038
#define IDC_TEST_OTHER 1039

// A host's settings dialog: a field with a spin, a plain field, OK, Cancel and Help.
#define IDD_TEST_SETTINGS_DIALOG 130
