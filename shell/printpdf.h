// "Print to PDF File...": the active world or sentence window printed to a PDF file chosen
// in the Save As dialog, through the same print job as F11 and F12, with no printer needed.
#pragma once

#include "foundation/win/win.h"

// Asks for the file and prints the active MDI child into it when that is a world or
// sentence window; anything else does nothing.
void PrintActiveToPdfFile();
