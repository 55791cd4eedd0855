/*
 * Keeps one copy of the inspector's callbacks and forwards calls through it, skipping a null one,
 * as all are until links are set.
 */
#include "shell/companionlinks.h"

namespace {
InspectorLinks inspector;
}  // namespace

void InspectorLinksSet(const InspectorLinks& links) { inspector = links; }

void InspectorShowSentence(SentenceList* list, int index)
{
    if (inspector.showSentence)
        inspector.showSentence(list, index);
}

void InspectorRepaintMarks()
{
    if (inspector.repaintMarks)
        inspector.repaintMarks();
}

void InspectorShowAllYes()
{
    if (inspector.showAllYes)
        inspector.showAllYes();
}
