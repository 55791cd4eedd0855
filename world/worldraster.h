// A world picture (worldpicture.h) drawn into pixels as the window layer draws regions and
// lines, and written as a PNG file: polygons filled by the pixels whose centres they hold,
// 2-D outlines framed one pixel inside, one-pixel lines that leave out their last pixel, and
// the labels in a small font of the letters a to f, black on white.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/docfile.h"

struct WorldPicture;

struct PictureRaster {
    int width;
    int height;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, row by row, from the picture area's top left
};

PictureRaster WorldPictureRaster(const WorldPicture& picture);
std::string WorldPicturePng(const WorldPicture& picture);
// Saves the PNG under path with the document save: the old file stays whole on failure.
DocSaveResult WorldPictureSavePng(const WorldPicture& picture, const char* path);
