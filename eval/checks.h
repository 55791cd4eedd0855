// The tree walks behind the sentencehood and names checks, and the walk that gathers every
// variable of a tree for the game. Letters go into a 7-character buffer, distinct and in
// order of first occurrence; the buffer must be all zeros when a walk starts.
#pragma once

#include "foundation/dynarray.h"

struct FormulaNode;

// Scope stacks and variable lists: by-value DynArrays of 1-byte variable codes.
DynArray* VariableListCreate();
void VariableListDestroy(DynArray* list);

// 1 when no variable occurs free in node and its operands (node's next chain is not
// visited); free ones are added to letters. scope holds the codes bound around node,
// innermost last, and is as it was when the walk returns.
int FreeVariableCheck(const FormulaNode* node, DynArray* scope, char* letters);
// 1 when the formula (node, its operands and the nodes after it) uses none of the names in
// freeNames; those it uses are added to letters. Temporary names are not checked.
int NamesNotInUse(const FormulaNode* node, const char* freeNames, char* letters);
// Appends the code of every variable node (kinds V and X) not yet in list.
void CollectVariables(const FormulaNode* node, DynArray* list);
