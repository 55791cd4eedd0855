#include "companions/inspectorkind.h"

#include "companions/inspector.h"
#include "resources/ids.h"

// A tool window: start-up opens it, the shell makes no others.
constinit const WindowKind InspectorWindowKind = {
    .className = INSPECTOR_CLASS,
    .registerClass = RegisterInspectorClass,
    .openOrder = kOpenInspector,
    .open = CreateInspectorWindow,
    .iconId = ICON_VORNIX,
};
