// A list of globals, each X(type, name, value before start-up), written once: the globals
// are defined from it (GLOBAL_LIST_DEFINE at namespace scope) and set back to those values
// from it (GLOBAL_LIST_RESET inside the reset function).
#pragma once

#define GLOBAL_LIST_DEFINE_ONE(type, name, initial) type name = initial;
#define GLOBAL_LIST_RESET_ONE(type, name, initial) name = initial;
#define GLOBAL_LIST_DEFINE(list) list(GLOBAL_LIST_DEFINE_ONE)
#define GLOBAL_LIST_RESET(list) list(GLOBAL_LIST_RESET_ONE)
