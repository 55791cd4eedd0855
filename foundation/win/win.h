// The window layer, all of it: the one header window code outside foundation/win/ includes.
// None of these headers includes Qt.
#pragma once

#include "foundation/win/wintypes.h"

#include "foundation/win/clipboard.h"
#include "foundation/win/controls.h"
#include "foundation/win/dialog.h"
#include "foundation/win/dlgdir.h"
#include "foundation/win/gdi.h"
#include "foundation/win/gdiexttext.h"
#include "foundation/win/gdifont.h"
#include "foundation/win/gdiregion.h"
#include "foundation/win/input.h"
#include "foundation/win/instance.h"
#include "foundation/win/mdi.h"
#include "foundation/win/memory.h"
#include "foundation/win/menu.h"
#include "foundation/win/modal.h"
#include "foundation/win/msgbox.h"
#include "foundation/win/msgloop.h"
#include "foundation/win/print.h"
#include "foundation/win/printprofile.h"
#include "foundation/win/sysinfo.h"
#include "foundation/win/window.h"
