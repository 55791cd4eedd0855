#include "eval/evaluate.h"

#include "eval/predicates.h"
#include "foundation/dynarray.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

struct EvaluationContext {
    Block* bindings[kBindingSlotCount];
    DynArray* blocks;
    uint16_t blockCount;
    bool keepWitnesses;
};

EvaluationContext context = {};

constexpr int kFirstTempSlot = 12;

// The symbol table's temporary names stand for the labels the world gives unnamed blocks.
static_assert(kSymbolTempNameCount == kWorldMaxLabels);

Block* BlockAtIndex(uint16_t index)
{
    if (!context.blocks || index >= context.blockCount)
        return nullptr;
    return DynPtrArray<Block>{context.blocks}.Get(index);
}

// A witness is used only while it is a block of the world being evaluated: a tree copied
// from another world, or kept past a change of its own, may point at blocks that are gone.
bool WitnessUsable(const Block* witness)
{
    return witness && context.blocks && DynArrayFind(context.blocks, witness) >= 0;
}

Block* TermBlock(const FormulaNode* term)
{
    if (!term)
        return nullptr;
    int slot = BindingSlot(term->symbol->code);
    return slot == kNoBindingSlot ? nullptr : context.bindings[slot];
}

// Gathers the blocks of count terms; false when a term is missing or denotes nothing.
bool TermBlocks(const FormulaNode* first, int count, const Block* out[kPredicateMaxArity])
{
    const FormulaNode* term = first;
    for (int i = 0; i < count; i++) {
        out[i] = TermBlock(term);
        if (!out[i])
            return false;
        term = term->next;
    }
    return true;
}

int EvaluateIdentity(const FormulaNode* node, bool equal)
{
    const Block* terms[kPredicateMaxArity] = {};
    if (!TermBlocks(node->child, 2, terms))
        return 0;
    return (terms[0] == terms[1]) == equal ? 1 : 0;
}

int EvaluatePredicate(const FormulaNode* node, int code)
{
    const Block* terms[kPredicateMaxArity] = {};
    if (!TermBlocks(node->child, PredicateArity(code), terms))
        return 0;
    return PredicateTest(code, terms);
}

int EvaluateConjunction(FormulaNode* node)
{
    for (FormulaNode* operand = node->child; operand; operand = operand->next) {
        if (!Evaluate(operand))
            return 0;
    }
    return 1;
}

int EvaluateDisjunction(FormulaNode* node)
{
    for (FormulaNode* operand = node->child; operand; operand = operand->next) {
        if (Evaluate(operand))
            return 1;
    }
    return 0;
}

int EvaluateConditional(FormulaNode* node)
{
    FormulaNode* antecedent = node->child;
    if (!antecedent || !Evaluate(antecedent))
        return 1;
    return Evaluate(antecedent->next);
}

int EvaluateBiconditional(FormulaNode* node)
{
    FormulaNode* left = node->child;
    if (!left)
        return 0;
    int first = Evaluate(left);
    int second = Evaluate(left->next);
    return first == second ? 1 : 0;
}

void WitnessSet(FormulaNode* node, Block* block)
{
    if (node->quant)
        node->quant->witness = block;
}

// The searches of the three quantifiers; the caller binds and restores around them.
int SearchForAll(FormulaNode* node, Block** slot, FormulaNode* body)
{
    for (uint16_t i = 0;; i++) {
        Block* block = BlockAtIndex(i);
        if (!block) {
            WitnessSet(node, nullptr);
            return 1;
        }
        *slot = block;
        if (!Evaluate(body)) {
            WitnessSet(node, block);
            return 0;
        }
    }
}

int SearchExists(FormulaNode* node, Block** slot, FormulaNode* body)
{
    for (uint16_t i = 0;; i++) {
        Block* block = BlockAtIndex(i);
        if (!block) {
            WitnessSet(node, nullptr);
            return 0;
        }
        *slot = block;
        if (Evaluate(body)) {
            WitnessSet(node, block);
            return 1;
        }
    }
}

int SearchExistsUnique(FormulaNode* node, Block** slot, FormulaNode* body)
{
    Block* found = nullptr;
    for (uint16_t i = 0; Block* block = BlockAtIndex(i); i++) {
        *slot = block;
        if (!Evaluate(body))
            continue;
        if (found) {
            found = nullptr;
            break;
        }
        found = block;
    }
    WitnessSet(node, found);
    return found ? 1 : 0;
}

int EvaluateQuantifier(FormulaNode* node, int code)
{
    FormulaNode* variable = node->child;
    if (!variable)
        return 0;
    int slotIndex = BindingSlot(variable->symbol->code);
    if (slotIndex == kNoBindingSlot)
        return 0;
    FormulaNode* body = variable->next;
    Block** slot = &context.bindings[slotIndex];
    Block* saved = *slot;

    int value;
    Block* witness = node->quant ? node->quant->witness : nullptr;
    if (context.keepWitnesses && WitnessUsable(witness)) {
        *slot = witness;
        value = Evaluate(body);
    } else if (code == CodeForAll) {
        value = SearchForAll(node, slot, body);
    } else if (code == CodeExists) {
        value = SearchExists(node, slot, body);
    } else {
        value = SearchExistsUnique(node, slot, body);
    }
    *slot = saved;
    return value;
}

}  // namespace

int BindingSlot(int code)
{
    if (code >= 'a' && code <= 'f')
        return code - 'a';
    if (code >= 'u' && code <= 'z')
        return code - 'u' + 6;
    if (code == CodeExtraVariable)
        return kBindingSlotCount - 1;
    if (code >= 1 && code <= kWorldMaxLabels)
        return code - 1 + kFirstTempSlot;
    return kNoBindingSlot;
}

void EvaluationBegin(const Sentence*, World* world)
{
    for (Block*& binding : context.bindings)
        binding = nullptr;
    context.blocks = world ? WorldBlocks(world) : nullptr;
    context.blockCount = context.blocks ? DynArrayCount(context.blocks) : 0;
    for (uint16_t i = 0; i < context.blockCount; i++) {
        auto* block = DynPtrArray<Block>{context.blocks}.Get(i);
        for (const char* ch = BlockNameString(block); *ch; ch++) {
            int slot = BindingSlot(static_cast<unsigned char>(*ch));
            if (slot != kNoBindingSlot)
                context.bindings[slot] = block;
        }
    }
}

void EvaluationSetKeepWitnesses(bool keep)
{
    context.keepWitnesses = keep;
}

Block* EvaluationBinding(int slot)
{
    if (slot < 0 || slot >= kBindingSlotCount)
        return nullptr;
    return context.bindings[slot];
}

int Evaluate(FormulaNode* node)
{
    if (!node)
        return 0;
    int code = node->symbol->code;
    switch (code) {
    case CodeForAll:
    case CodeExists:
    case CodeExistsUnique: return EvaluateQuantifier(node, code);
    case CodeAnd: return EvaluateConjunction(node);
    case CodeOr: return EvaluateDisjunction(node);
    case CodeIf: return EvaluateConditional(node);
    case CodeIff: return EvaluateBiconditional(node);
    case CodeNot: return 1 - Evaluate(node->child);
    case CodeNotEqual: return EvaluateIdentity(node, false);
    case CodeEqual: return EvaluateIdentity(node, true);
    case CodeFalse: return 0;
    case CodeTrue: return 1;
    default:
        if (PredicateArity(code) > 0)
            return EvaluatePredicate(node, code);
        return 0;
    }
}
