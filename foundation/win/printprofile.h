// The system profile of the window layer: sections of keys with text values. Rules:
// - The profile lives for the run only: WriteProfileString changes what GetProfileString
//   answers, and nothing is written to disk (the program has no settings file).
// - Sections and keys are found without regard to letter case; values are 8-bit Latin-1.
// - Section "windows", key "device" names the default printer as "name,driver,port" (see
//   print.h for the drivers). Until the program writes that entry it comes from the print
//   system each time it is read: its default printer as "name,CUPS,name" (the queue's name
//   serves as the port), and no entry at all when there is no default printer.
#pragma once

#include "foundation/win/window.h"
#include "foundation/win/wintypes.h"

#include <string>

// Copies the value (or defaultValue when there is no entry) into out, at most size - 1
// characters and a zero; returns the number of characters copied.
int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR out, int size);
// value null removes the entry; key null removes the whole section.
BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

// The print system's default printer as a "device" entry, "" when there is none.
std::string ProfileSystemPrinterEntry();
// Tests put their own print system in its place (null: the real one again), since a test
// machine's printers are whatever it happens to have.
using SystemPrinterLookup = std::string (*)();
void ProfileSetSystemPrinterLookup(SystemPrinterLookup lookup);
