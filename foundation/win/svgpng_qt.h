// Inside the window layer and its test kit only: an SVG document drawn into a white image.
#pragma once

#include <QImage>

#include <string>

// The document's view box scaled to fill width x height pixels; a null image when the
// document cannot be read or the size is empty.
QImage SvgRenderImage(const std::string& svg, int width, int height);
