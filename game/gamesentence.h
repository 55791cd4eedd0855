// The game's operations on sentences: each works on the sentence's tree, which the game
// takes apart and rewrites step by step. A rewritten sentence has no text of its own until
// the game window renders one.
#pragma once

#include "foundation/dynarray.h"

struct Block;
struct FormulaNode;
struct Sentence;

// Code of the root symbol; 0 for a sentence without a tree.
int SentenceRootCode(const Sentence* sentence);
// Code of the variable the root quantifier binds; 0 when the root is no quantifier.
char SentenceRootVariable(const Sentence* sentence);
// For a quantifier root: its witness, or when there is none a block picked at random from
// the world the sentence was evaluated in. Null for other roots and for a world without
// blocks.
Block* SentencePickObject(const Sentence* sentence);
// Frees the root quantifier and its variable node; the body becomes the root.
void SentenceStripQuantifier(Sentence* sentence);
// Every free occurrence of variable becomes the term of block (its first name, or its
// temporary label, given now if it has none); True? becomes unknown. 1 when the block was
// given a new label.
int SentenceInstantiate(Sentence* sentence, char variable, Block* block);
// Every term node of the variable in tree becomes the term spelled by the one character
// term; quantifiers that bind the same variable are not entered.
void SubstituteVariable(FormulaNode* tree, char variable, char term);
// The first of the variables after variable in the cycle u, v, w, x, y, z that does not
// occur in the sentence; the extra variable '1' when all of them do.
char SentenceFreshVariable(char variable, const Sentence* sentence);

// ?!v A(v) becomes ?v @w (A(w) % v = w) with w fresh; the root keeps its node and witness.
// Answers stay: the value is the same.
void SentenceExpandUnique(Sentence* sentence);
// A $ B becomes ~A | B.
void SentenceExpandConditional(Sentence* sentence);
// A % B becomes (B $ A) & (A $ B).
void SentenceExpandBiconditional(Sentence* sentence);
// ~A becomes A; True? becomes unknown.
void SentenceDropNegation(Sentence* sentence);
// The operands of a conjunction or disjunction root as new sentences, in order, each
// answering WFF? and Sentence? yes and True? unknown, evaluated in the parent's world; the
// parent keeps its root alone. An empty array for other roots. The caller owns the array
// and the sentences.
DynArray* SentenceSplitJunction(Sentence* sentence);
