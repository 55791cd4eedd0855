// The sentence side's invalidation routine: the truths of sentences about this world may
// have changed. The sentence lists define the real one; until they are linked in, the world
// library carries a do-nothing weak definition, so any program built from the core links.
#pragma once

struct World;

void WorldChanged(World* world);
