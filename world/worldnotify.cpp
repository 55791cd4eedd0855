#include "world/worldnotify.h"

// Weak, so that the sentence lists' definition takes its place when they are linked in.
__attribute__((weak)) void WorldChanged(World*) {}
