// Grammar of the sentence language. Its shape is the precedence: ~ and the quantifiers take
// one unit, $ and % join exactly two units, & and | chain units but never mix on one level,
// so the grammar needs no precedence declarations and has no conflicts.

%require "3.8"
%define api.pure full
%define api.prefix {formula}
%define api.token.prefix {TOK_}
%define parse.error simple
%expect 0

%param {ParseContext* context}

%code requires {
#include "logic/formula.h"

struct ParseContext {
    Lexer* lexer;
    FormulaNode* result;
};
}

%code {
// The state stack holds 150 states. The generated driver reports exhaustion as soon as its
// last slot fills, so it gets one slot more than the states it may hold.
#define YYINITDEPTH 151
#define YYMAXDEPTH 151

static int formulalex(FORMULASTYPE* value, ParseContext* context) {
    return LexerNextToken(context->lexer, &value->entry);
}

// Diagnostics are for nobody: the caller learns of a failure from the result alone.
static void formulaerror(ParseContext*, const char*) {
}

static FormulaNode* NodeWithOperands(SymbolEntry* symbol, FormulaNode* first,
                                     FormulaNode* second = nullptr,
                                     FormulaNode* third = nullptr) {
    FormulaNode* node = NodeCreate(symbol);
    node->child = first;
    // A lone operand may be the head of a junction chain: its next is kept.
    if (second != nullptr) {
        first->next = second;
        second->next = third;
    }
    return node;
}
}

%union {
    SymbolEntry* entry;
    FormulaNode* node;
}

// A failed parse frees what it built; the start symbol carries no value, so a successful
// parse keeps its tree.
%destructor { TreeFree($$); } <node>

%token UNKNOWN 257 "unknown"
%token <entry> ADJOINS 258 "Adjoins"
%token <entry> AND 259 "&"
%token <entry> BACKOF 260 "BackOf"
%token <entry> BETWEEN 261 "Between"
%token COMMA 263 ","
%token <entry> NAME 264 "name"
%token <entry> CUBE 265 "Cube"
%token <entry> DODEC 266 "Dodec"
%token <entry> EQUAL 267 "="
%token <entry> EXISTS 268 "?"
%token <entry> EXISTSUNIQUE 269 "?!"
%token <entry> FALSE 270 "FALSE"
%token <entry> FORALL 271 "@"
%token <entry> FRONTOF 272 "FrontOf"
%token <entry> IFF 273 "%"
%token <entry> IF 274 "$"
%token <entry> LARGE 275 "Large"
%token <entry> LARGER 276 "Larger"
%token <entry> LEFTOF 277 "LeftOf"
%token OPEN 278 "("
%token <entry> MEDIUM 279 "Medium"
%token <entry> NOT 280 "~"
%token <entry> NOTEQUAL 281 "#"
%token <entry> OR 282 "|"
%token <entry> RIGHTOF 283 "RightOf"
%token CLOSE 284 ")"
%token <entry> SMALL 285 "Small"
%token <entry> SMALLER 286 "Smaller"
%token <entry> TET 287 "Tet"
%token <entry> TRUE 288 "TRUE"
%token <entry> VARIABLE 289 "variable"

%type <node> formula conjunction disjunction unit quantified
%type <entry> term connective relation quantifier unary_predicate binary_predicate

%start sentence

%%

sentence
    : formula                   { context->result = $1; }
    ;

formula
    : unit
    | unit connective unit      { $$ = NodeWithOperands($2, $1, $3); }
    | conjunction               { $$ = NodeWithOperands(SymbolLookup("&"), $1); }
    | disjunction               { $$ = NodeWithOperands(SymbolLookup("|"), $1); }
    ;

// Right recursion keeps the chain in written order: each unit points at the rest.
conjunction
    : unit "&" unit             { $1->next = $3; $$ = $1; }
    | unit "&" conjunction      { $1->next = $3; $$ = $1; }
    ;

disjunction
    : unit "|" unit             { $1->next = $3; $$ = $1; }
    | unit "|" disjunction      { $1->next = $3; $$ = $1; }
    ;

unit
    : term relation term        { $$ = NodeWithOperands($2, NodeCreate($1), NodeCreate($3)); }
    | "(" formula ")"           { $$ = $2; }
    | TRUE                      { $$ = NodeCreate($1); }
    | FALSE                     { $$ = NodeCreate($1); }
    | unary_predicate "(" term ")"
                                { $$ = NodeWithOperands($1, NodeCreate($3)); }
    | binary_predicate "(" term "," term ")"
                                { $$ = NodeWithOperands($1, NodeCreate($3), NodeCreate($5)); }
    | "Between" "(" term "," term "," term ")"
                                {
                                    $$ = NodeWithOperands($1, NodeCreate($3), NodeCreate($5),
                                                          NodeCreate($7));
                                }
    | quantified
    | "~" unit                  { $$ = NodeWithOperands($1, $2); }
    ;

quantified
    : quantifier "variable" unit
                                { $$ = NodeWithOperands($1, NodeCreate($2), $3); }
    | "(" quantifier "variable" ")" unit
                                { $$ = NodeWithOperands($2, NodeCreate($3), $5); }
    ;

term
    : "variable"
    | "name"
    ;

connective
    : "$"
    | "%"
    ;

relation
    : "="
    | "#"
    ;

quantifier
    : "@"
    | "?"
    | "?!"
    ;

unary_predicate
    : "Cube"
    | "Dodec"
    | "Tet"
    | "Small"
    | "Medium"
    | "Large"
    ;

binary_predicate
    : "LeftOf"
    | "RightOf"
    | "FrontOf"
    | "BackOf"
    | "Larger"
    | "Smaller"
    | "Adjoins"
    ;

%%

// The lexer returns the table's token numbers; the grammar must agree with them.
#define TOKEN_AGREES(grammar, table) \
    static_assert(static_cast<int>(TOK_##grammar) == static_cast<int>(Token##table))
TOKEN_AGREES(UNKNOWN, Unknown);
TOKEN_AGREES(ADJOINS, Adjoins);
TOKEN_AGREES(AND, And);
TOKEN_AGREES(BACKOF, BackOf);
TOKEN_AGREES(BETWEEN, Between);
TOKEN_AGREES(COMMA, Comma);
TOKEN_AGREES(NAME, Name);
TOKEN_AGREES(CUBE, Cube);
TOKEN_AGREES(DODEC, Dodec);
TOKEN_AGREES(EQUAL, Equal);
TOKEN_AGREES(EXISTS, Exists);
TOKEN_AGREES(EXISTSUNIQUE, ExistsUnique);
TOKEN_AGREES(FALSE, False);
TOKEN_AGREES(FORALL, ForAll);
TOKEN_AGREES(FRONTOF, FrontOf);
TOKEN_AGREES(IFF, Iff);
TOKEN_AGREES(IF, If);
TOKEN_AGREES(LARGE, Large);
TOKEN_AGREES(LARGER, Larger);
TOKEN_AGREES(LEFTOF, LeftOf);
TOKEN_AGREES(OPEN, Open);
TOKEN_AGREES(MEDIUM, Medium);
TOKEN_AGREES(NOT, Not);
TOKEN_AGREES(NOTEQUAL, NotEqual);
TOKEN_AGREES(OR, Or);
TOKEN_AGREES(RIGHTOF, RightOf);
TOKEN_AGREES(CLOSE, Close);
TOKEN_AGREES(SMALL, Small);
TOKEN_AGREES(SMALLER, Smaller);
TOKEN_AGREES(TET, Tet);
TOKEN_AGREES(TRUE, True);
TOKEN_AGREES(VARIABLE, Variable);
#undef TOKEN_AGREES

ParseStatus FormulaParseFrom(Lexer* lexer, FormulaNode** tree) {
    ParseContext context = {lexer, nullptr};
    int outcome = formulaparse(&context);
    if (outcome != 0) {
        // The start rule may be reduced before a stray token after it is seen.
        TreeFree(context.result);
        context.result = nullptr;
    }
    *tree = context.result;
    if (outcome == 0) {
        return ParseOk;
    }
    return outcome == 2 ? ParseTooDeep : ParseSyntaxError;
}

ParseStatus FormulaParse(const char* text, FormulaNode** tree, int* sawNoToken) {
    Lexer* lexer = LexerCreate(text);
    ParseStatus status = FormulaParseFrom(lexer, tree);
    if (sawNoToken != nullptr) {
        *sawNoToken = LexerSawNoToken(lexer);
    }
    LexerDestroy(lexer);
    return status;
}
