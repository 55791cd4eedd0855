#include "logic/formula.h"

FormulaNode* NodeCreate(SymbolEntry* symbol)
{
    FormulaNode* node = new FormulaNode{symbol, nullptr, nullptr, nullptr};
    if (symbol != nullptr && symbol->kind == KindQuantifier) {
        node->quant = new QuantifierInfo{nullptr};
    }
    return node;
}

// Chains are walked in a loop and only operands recurse, so a long conjunction built by
// the game costs no stack depth.
FormulaNode* TreeCopy(const FormulaNode* node)
{
    FormulaNode* head = nullptr;
    FormulaNode** link = &head;
    for (; node != nullptr; node = node->next) {
        FormulaNode* copy = new FormulaNode{node->symbol, TreeCopy(node->child), nullptr, nullptr};
        if (node->quant != nullptr) {
            copy->quant = new QuantifierInfo{*node->quant};
        }
        *link = copy;
        link = &copy->next;
    }
    return head;
}

void TreeFree(FormulaNode* node)
{
    while (node != nullptr) {
        FormulaNode* next = node->next;
        TreeFree(node->child);
        delete node->quant;
        delete node;
        node = next;
    }
}
