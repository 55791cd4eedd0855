/*
 * Keeps the truth caches of the sentence lists in step with the open worlds and forgets cached
 * answers when a world changes. Registering a world appends it to openWorlds and a fresh cache to
 * each list, so one index serves both; unregistering removes both at that index and repairs the
 * links. In between, the world's change callback runs WorldChanged, which resets caches and sets
 * the notice flags that SentenceListTakeNotice reads.
 */
#include "sentences/registries.h"

#include "eval/sentence.h"
#include "sentences/sentencelist.h"
#include "world/world.h"

DynArray* openSentenceLists = nullptr;
DynArray* openWorlds = nullptr;

namespace {

SentenceList* ListAt(int index)
{
    return DynPtrArray<SentenceList>{openSentenceLists}.Get(uint16_t(index));
}

int ListCount() { return openSentenceLists ? DynArrayCount(openSentenceLists) : 0; }

void SentencesSetTruthUnknown(SentenceList* list)
{
    for (int i = SentenceListCount(list) - 1; i >= 0; i--)
        SentenceSetTruth(SentenceListGet(list, i), TruthUnknown);
}

void SentencesDropTruthClaims(SentenceList* list)
{
    for (int i = SentenceListCount(list) - 1; i >= 0; i--) {
        Sentence* s = SentenceListGet(list, i);
        SentenceSetClaims(s, StatusSet(SentenceClaims(s), StatusTrue, TruthUnknown));
    }
}

}  // namespace

void SentenceRegistriesInit()
{
    if (!openSentenceLists)
        openSentenceLists = DynArrayCreate(sizeof(void*), false);
    if (!openWorlds)
        openWorlds = DynArrayCreate(sizeof(void*), false);
}

int OpenWorldIndex(const World* world)
{
    return openWorlds ? DynArrayFind(openWorlds, world) : -1;
}

World* OpenWorldAt(int index)
{
    // The range check must come before the cast: 65536 cut to 16 bits is 0 and would return the
    // first world.
    if (!openWorlds || index < 0 || index >= DynArrayCount(openWorlds))
        return nullptr;
    return DynPtrArray<World>{openWorlds}.Get(uint16_t(index));
}

void RegisterWorld(World* world)
{
    SentenceRegistriesInit();
    if (OpenWorldIndex(world) >= 0)
        return;
    DynArrayAppend(openWorlds, world);
    WorldSetChangeCallback(world, WorldChanged);
    TruthCache fresh;
    TruthCacheReset(&fresh);
    for (int i = ListCount() - 1; i >= 0; i--)
        DynArrayAppend(ListAt(i)->truthCaches, &fresh);
}

void UnregisterWorld(World* world)
{
    int k = OpenWorldIndex(world);
    if (k < 0)
        return;
    DynArrayRemoveAt(openWorlds, uint16_t(k));
    WorldSetChangeCallback(world, nullptr);
    bool worldsRemain = DynArrayCount(openWorlds) > 0;
    for (int i = ListCount() - 1; i >= 0; i--) {
        SentenceList* list = ListAt(i);
        // Read before linkedCache is rewritten below. An unlinked list holds -1, which neither
        // equals nor exceeds k, so its link stays as it is.
        bool wasLinked = list->linkedCache == k;
        if (wasLinked && !list->noticeFlags.noticed)
            list->noticeFlags.linkedWorldChanged = true;
        DynArrayRemoveAt(list->truthCaches, uint16_t(k));
        if (!worldsRemain) {
            list->linkedCache = kNoLinkedCache;
            // Reaches unlinked lists too. Claims of 0x15 become 0x25: only the True? field
            // changes.
            SentencesDropTruthClaims(list);
        } else if (wasLinked) {
            // With three worlds and k = 1, links 0, 1 and 2 become 0, 0 and 1. Only the index
            // moves; SentenceListLink is what reloads the sentences' True? answers.
            list->linkedCache = 0;
        } else if (list->linkedCache > k) {
            // The caches after k moved down one place; follow the same world.
            list->linkedCache--;
        }
    }
}

void WorldChanged(World* world)
{
    if (!openWorlds)
        return;
    int k = OpenWorldIndex(world);
    if (k < 0)
        return;
    for (int i = ListCount() - 1; i >= 0; i--) {
        SentenceList* list = ListAt(i);
        TruthCache* cache = SentenceListCache(list, k);
        if (cache)
            TruthCacheReset(cache);
        list->noticeFlags.linkedWorldChanged = list->linkedCache == k;
        if (list->noticeFlags.linkedWorldChanged)
            SentencesSetTruthUnknown(list);
        list->noticeFlags.noticed = !list->noticeFlags.linkedWorldChanged;
    }
}
