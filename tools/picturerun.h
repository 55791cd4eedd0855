// The checker's picture mode: a world file drawn as the world window draws it (the 3-D view,
// or the 2-D view on request, labels shown, the palette's colours) and written as SVG, or as
// PNG when the picture's name ends in ".png".
#pragma once

#include <cstdio>
#include <string>

struct PictureOptions {
    std::string worldPath;
    std::string outPath;
    bool view2D = false;
};

// The arguments after "--picture": WORLD.wld OUT.svg (or OUT.png), and "--2d" anywhere before "--", which
// ends the options. False, with what is wrong in error, when they make no command.
bool PictureParseArguments(int argc, char** argv, PictureOptions* options, std::string* error);
// The usage line of the picture mode, starting with lead ("       vornix-check").
std::string PictureUsage(const std::string& lead);
// A line for each of its options and what it does.
std::string PictureHelp();

// CheckExitOk when the picture was written; CheckExitRefused, told on err, when the world
// file was refused or the picture could not be saved (an older file of that name stays whole).
int PictureRun(const PictureOptions& options, FILE* err);
