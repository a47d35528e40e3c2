// SPDX-License-Identifier: Apache-2.0
// Everything of the framework layer in one include.
#pragma once

#include <framework/object.h>
#include <framework/string.h>
#include <framework/string_array.h>
#include <framework/exception.h>
#include <framework/module_state.h>
#include <framework/resource_chain.h>
#include <framework/wnd.h>
#include <framework/dialog.h>
#include <framework/edit.h>
#include <framework/scroll_bar.h>
#include <framework/thread.h>
#include <framework/paint_dc.h>
#include <framework/message_box.h>
#include <framework/control_bar.h>
#include <framework/dock_bar.h>
#include <framework/tool_bar.h>
#include <framework/frame_wnd.h>
