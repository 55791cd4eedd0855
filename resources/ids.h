// The program's numbers for commands, controls, window messages and resources, as named
// constants, and the table of all of them (kIdTable) for the test that no two share a number
// unless their rows say so. The rows are in ids.def; add numbers there.
#pragma once

enum class IdKind { Command, Control, Message, Resource };

#define VORNIX_ID(name, number, kind, shared) constexpr unsigned name = number;
#define VORNIX_ID_RANGE(firstName, lastName, first, last, kind, shared) \
    constexpr unsigned firstName = first;                               \
    constexpr unsigned lastName = last;
// A key's number lies in the keyboard's range, which the table below holds.
#define VORNIX_KEY(name, number, types, what) \
    constexpr unsigned name = number;         \
    static_assert(name >= KEYBOARD_FIRST_BUTTON && name <= KEYBOARD_LAST_BUTTON);
#include "resources/ids.def"

struct IdRow {
    const char* name;
    unsigned first;
    unsigned last;  // first, for one number
    IdKind kind;
    const char* sharedWith;  // the row that holds the same numbers on purpose, or ""
};

inline constexpr IdRow kIdTable[] = {
#define VORNIX_ID(name, number, kind, shared) {#name, number, number, IdKind::kind, #shared},
#define VORNIX_ID_RANGE(firstName, lastName, first, last, kind, shared) \
    {#firstName, first, last, IdKind::kind, #shared},
#include "resources/ids.def"
};
