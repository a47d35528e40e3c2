// SPDX-License-Identifier: Apache-2.0
// Resource ids the framework gives a meaning to; plain definitions, so that .rc files can use
// them too.
#pragma once

// The application's title string, in the application's own resources.
#define AFX_IDS_APP_TITLE 57344
