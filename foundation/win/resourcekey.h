// Inside the window layer only: the key under which a named or numbered resource is kept.
// Cursors, icons, menus and accelerator tables all look their resources up by this key.
#pragma once

#include "foundation/win/window.h"

#include <cctype>
#include <string>

// "#" and the number for a numbered resource, the name in lower case otherwise.
inline std::string ResourceKey(LPCSTR name)
{
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(uintptr_t(name));
    std::string key = name;
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}
