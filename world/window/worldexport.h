// "Export Picture...": the world window's world saved as a picture through the Save As
// dialog, as the core's picture writer draws it for the window's size, view and labels: an
// SVG document, or a PNG image of it for a name ending in ".png" (any letter case). A name
// without an ending gets ".svg".
#pragma once

#include "foundation/win/win.h"
#include "world/worldpicture.h"
#include "world/worldview.h"

#include <string>

// The texts the export shows when its file cannot be written. "%s" is the path.
struct WorldExportMessages {
    const char* saveFailed;
    const char* writeError;
};
inline constexpr WorldExportMessages kWorldExportMessages = {
    "Export as %s failed.",
    "Error writing the picture -- nothing exported",
};

// The picture of the window's world as the window shows it now.
WorldPicture WorldExportPictureOf(HWND hwnd, const WorldView* view);
// Writes the picture to path, as PNG when its ending is ".png", else as SVG; false after
// telling the user why.
bool WorldExportWrite(const WorldPicture& picture, const std::string& path);
// Asks for the file, then writes it.
void WorldExportPicture(HWND hwnd, const WorldView* view);
