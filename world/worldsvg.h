// A world picture (worldpicture.h) as an SVG document: one black board area with its white
// grid, the blocks' polygons in the face colours and the labels in black on white, in the
// window's pixels. The document stands alone or inside a page (it has no ids, no scripts
// and no references to other files).
#pragma once

#include <string>

#include "foundation/docfile.h"

struct WorldPicture;

std::string WorldPictureSvg(const WorldPicture& picture);
// Saves the SVG under path with the document save: the old file stays whole on failure.
DocSaveResult WorldPictureSaveSvg(const WorldPicture& picture, const char* path);
