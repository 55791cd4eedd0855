/*
 * Takes the main symbol off a sentence's formula tree, or replaces it with an equivalent form, by
 * relinking nodes in place. A node's operands hang from child and are chained through next, so a
 * part that is kept must be cut out of its chain before the rest is freed or reused. Rewrites that
 * leave the sentence with a new tree also drop its text, which would no longer match. For a
 * quantifier, read the variable first, then strip the quantifier, then instantiate. A sentence
 * whose root does not fit the operation is left unchanged.
 */
#include "game/gamesentence.h"

#include "eval/checks.h"
#include "eval/sentence.h"
#include "game/gamerandom.h"
#include "logic/formula.h"
#include "logic/symbols.h"
#include "world/block.h"
#include "world/world.h"

namespace {

constexpr char kVariableCycle[] = "uvwxyz";
constexpr int kVariableCycleLength = 6;

bool IsQuantifier(const FormulaNode* node)
{
    return node != nullptr && SymbolKind(node->symbol) == KindQuantifier;
}

bool IsVariableTerm(const FormulaNode* node)
{
    char kind = SymbolKind(node->symbol);
    return kind == KindVariable || kind == KindExtraVariable;
}

// The quantifier's bound variable is its first operand.
bool BindsVariable(const FormulaNode* node, char variable)
{
    return IsQuantifier(node) && node->child != nullptr &&
           char(SymbolCode(node->child->symbol)) == variable;
}

}  // namespace

int SentenceRootCode(const Sentence* sentence)
{
    if (sentence->tree == nullptr)
        return 0;
    return SymbolCode(sentence->tree->symbol);
}

char SentenceRootVariable(const Sentence* sentence)
{
    const FormulaNode* root = sentence->tree;
    if (!IsQuantifier(root) || root->child == nullptr)
        return 0;
    return char(SymbolCode(root->child->symbol));
}

// Prefers the witness recorded on the quantifier and otherwise draws from the world the sentence
// was evaluated in. Null means no quantifier at the root, no such world or no blocks. Each draw
// advances the shared generator and so shifts later picks: from the start state, 12 blocks give
// index 2.
Block* SentencePickObject(const Sentence* sentence)
{
    const FormulaNode* root = sentence->tree;
    if (!IsQuantifier(root))
        return nullptr;
    if (root->quant != nullptr && root->quant->witness != nullptr)
        return root->quant->witness;
    if (sentence->evaluatedIn == nullptr)
        return nullptr;
    DynArray* blocks = WorldBlocks(sentence->evaluatedIn);
    int count = DynArrayCount(blocks);
    if (count == 0)
        return nullptr;
    int pick = GameRandomPick(GameRandomShared(), count);
    return DynPtrArray<Block>{blocks}.Get(uint16_t(pick));
}

void SentenceStripQuantifier(Sentence* sentence)
{
    FormulaNode* root = sentence->tree;
    if (!IsQuantifier(root) || root->child == nullptr)
        return;
    FormulaNode* variable = root->child;
    FormulaNode* body = variable->next;
    // Without this cut, TreeFree would free the body along with the variable.
    variable->next = nullptr;
    TreeFree(root);  // with its variable node, the body detached
    sentence->tree = body;
    SentenceDropText(sentence);
}

// Expects the quantifier to be stripped already: while it still binds the variable at the root,
// the substitution skips the whole tree. The truth is reset because it belonged to the formula
// before the block was put in.
int SentenceInstantiate(Sentence* sentence, char variable, Block* block)
{
    char term = 0;
    int labelled = BlockTermChar(block, &term);
    SubstituteVariable(sentence->tree, variable, term);
    SentenceDropText(sentence);
    SentenceSetTruth(sentence, TruthUnknown);
    return labelled;
}

// Replaces free occurrences only, in the node, its later siblings and everything below them. With
// a for x, Cube(x) & @x Tet(x) becomes Cube(a) & @x Tet(x).
void SubstituteVariable(FormulaNode* tree, char variable, char term)
{
    for (FormulaNode* node = tree; node != nullptr; node = node->next) {
        // An inner quantifier on the same variable starts its own scope, so its subtree is passed
        // over, but its siblings are still visited.
        if (BindsVariable(node, variable))
            continue;
        if (IsVariableTerm(node) && char(SymbolCode(node->symbol)) == variable) {
            char spelling[2] = {term, '\0'};
            node->symbol = SymbolLookup(spelling);
        }
        SubstituteVariable(node->child, variable, term);
    }
}

// Tries the letters after the given one, wrapping round: x tries y, z, u, v, w, and z starts at u.
// The extra variable is the answer only when no letter is free.
char SentenceFreshVariable(char variable, const Sentence* sentence)
{
    DynArray* used = VariableListCreate();
    CollectVariables(sentence->tree, used);
    int start = 0;
    for (int i = 0; i < kVariableCycleLength; i++)
        if (kVariableCycle[i] == variable)
            start = i + 1;
    char fresh = char(CodeExtraVariable);
    for (int step = 0; step < kVariableCycleLength; step++) {
        char candidate = kVariableCycle[(start + step) % kVariableCycleLength];
        if (candidate != variable && DynArrayFind(used, &candidate) < 0) {
            fresh = candidate;
            break;
        }
    }
    VariableListDestroy(used);
    return fresh;
}

// Turns "exactly one x is a cube" into ?x @y (Cube(y) % x = y), reusing the root and its variable
// node. The new variable must be unused in the sentence, or a quantifier in the body could capture
// it.
void SentenceExpandUnique(Sentence* sentence)
{
    FormulaNode* root = sentence->tree;
    if (!IsQuantifier(root) || root->child == nullptr || root->child->next == nullptr)
        return;
    FormulaNode* variable = root->child;
    FormulaNode* body = variable->next;
    char v = char(SymbolCode(variable->symbol));
    char w = SentenceFreshVariable(v, sentence);
    char wSpelling[2] = {w, '\0'};
    SymbolEntry* wEntry = SymbolLookup(wSpelling);

    // Must run before the identity is chained behind the body: substitution follows siblings and
    // would turn x = y into y = y.
    SubstituteVariable(body, v, w);

    FormulaNode* identity = NodeCreate(SymbolLookup("="));
    identity->child = NodeCreate(variable->symbol);
    identity->child->next = NodeCreate(wEntry);
    FormulaNode* iff = NodeCreate(SymbolLookup("%"));
    iff->child = body;
    body->next = identity;
    FormulaNode* forAll = NodeCreate(SymbolLookup("@"));
    forAll->child = NodeCreate(wEntry);
    forAll->child->next = iff;

    variable->next = forAll;
    root->symbol = SymbolLookup("?");
    // The record's text would name the unique quantifier the tree no longer has.
    SentenceDropText(sentence);
}

// A $ B becomes ~A | B. The two are equivalent, so the truth is left as it stands.
void SentenceExpandConditional(Sentence* sentence)
{
    FormulaNode* root = sentence->tree;
    if (root == nullptr || SymbolCode(root->symbol) != CodeIf || root->child == nullptr)
        return;
    FormulaNode* antecedent = root->child;
    FormulaNode* consequent = antecedent->next;
    FormulaNode* negation = NodeCreate(SymbolLookup("~"));
    // Otherwise the consequent would hang under the negation as a second operand.
    antecedent->next = nullptr;
    negation->child = antecedent;
    negation->next = consequent;
    root->child = negation;
    root->symbol = SymbolLookup("|");
    SentenceDropText(sentence);
}

// A % B becomes (B $ A) & (A $ B). Both halves need their own nodes, since a node has a single
// next link and is freed with its tree; hence the copy.
void SentenceExpandBiconditional(Sentence* sentence)
{
    FormulaNode* root = sentence->tree;
    if (root == nullptr || SymbolCode(root->symbol) != CodeIff || root->child == nullptr ||
        root->child->next == nullptr)
        return;
    SymbolEntry* conditional = SymbolLookup("$");
    FormulaNode* swapped = TreeCopy(root);
    FormulaNode* left = swapped->child;
    FormulaNode* right = left->next;
    right->next = left;
    // Ends the swapped chain; left still points to right, which would make a cycle.
    left->next = nullptr;
    swapped->child = right;
    swapped->symbol = conditional;
    root->symbol = conditional;

    FormulaNode* conjunction = NodeCreate(SymbolLookup("&"));
    conjunction->child = swapped;
    swapped->next = root;
    sentence->tree = conjunction;
    SentenceDropText(sentence);
}

void SentenceDropNegation(Sentence* sentence)
{
    FormulaNode* root = sentence->tree;
    if (root == nullptr || SymbolCode(root->symbol) != CodeNot || root->child == nullptr)
        return;
    sentence->tree = root->child;
    // Detaches the operand, now the sentence's tree, so that freeing the negation spares it.
    root->child = nullptr;
    TreeFree(root);
    SentenceDropText(sentence);
    SentenceSetTruth(sentence, TruthUnknown);
}

// Moves each operand into a sentence of its own, leaving the original with a bare root. A root
// that is no junction gives an empty list.
DynArray* SentenceSplitJunction(Sentence* sentence)
{
    DynArray* parts = DynArrayCreate(sizeof(Sentence*), false);
    FormulaNode* root = sentence->tree;
    if (root == nullptr || SymbolKind(root->symbol) != KindJunction)
        return parts;
    // Operands of a closed, well-formed junction are closed and well-formed too, so this much is
    // known without a new check; their truth is not.
    StatusWord answers = kStatusUnknown;
    answers = StatusSet(answers, StatusWff, TruthYes);
    answers = StatusSet(answers, StatusSentence, TruthYes);
    FormulaNode* operand = root->child;
    root->child = nullptr;
    while (operand != nullptr) {
        FormulaNode* following = operand->next;
        operand->next = nullptr;
        Sentence* part = SentenceCreate();
        part->tree = operand;
        part->answers = answers;
        part->claims = kStatusUnknown;
        // Lets SentencePickObject find blocks for a part that has no witness.
        part->evaluatedIn = sentence->evaluatedIn;
        DynArrayAppend(parts, part);
        operand = following;
    }
    return parts;
}
