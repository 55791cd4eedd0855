// The two application-wide registries that tie sentence lists to worlds: every sentence list
// in existence (the hidden clipboard list included), in creation order, and every open world,
// in the order their windows were created. Element k of each list's truthCaches belongs to
// openWorlds[k]. The registries hold pointers only; windows own the documents. They are
// created once and never freed; creating a list or registering a world creates them if the
// sentence window class has not done so yet.
#pragma once

#include "foundation/dynarray.h"

struct World;

extern DynArray* openSentenceLists;  // SentenceList*
extern DynArray* openWorlds;         // World*

void SentenceRegistriesInit();

// Opens a cache for the world in every list and makes WorldChanged its change callback.
// A world already registered is left as it is.
void RegisterWorld(World* world);
// Drops the world's cache from every list. A list linked to it moves to the first remaining
// world (or to none, clearing every True? claim, when it was the last); a list linked to
// another world stays linked to that same world.
void UnregisterWorld(World* world);

// The sentence side's invalidation routine, the change callback of every registered world:
// resets that world's truth caches and the truth answers of every list linked to it.
void WorldChanged(World* world);

// The index of world in openWorlds, or -1.
int OpenWorldIndex(const World* world);
World* OpenWorldAt(int index);
