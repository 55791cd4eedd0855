// SVG documents rendered into PNG images, for pictures the core writes as SVG: the
// document's view box scaled to fill width x height pixels on white.
#pragma once

#include <string>

// False (and png untouched) when the document cannot be read or the size is empty.
bool SvgToPng(const std::string& svg, int width, int height, std::string* png);
