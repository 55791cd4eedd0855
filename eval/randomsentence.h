// Test support: random sentences over the whole language and random legal worlds for them,
// so that two ways of deciding truth can be compared. Free of any test framework, so the
// benchmark can draw from it too.
#pragma once

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>

#include "foundation/dynarray.h"
#include "world/block.h"
#include "world/world.h"

// What a drawn sentence may hold.
struct RandomSentenceLimits {
    int depth;        // connectives and quantifiers on the way to an atom, at most
    int quantifiers;  // quantifiers nested inside each other, at most
    int prefix;       // quantifiers the sentence starts with, at least (at most quantifiers)
    bool names;       // whether names a to f may occur
};

// The constructs a drawn sentence holds, a bit each, so a test can see they all came up.
enum RandomConstruct : uint32_t {
    DrewNot = 1u << 0,
    DrewAnd = 1u << 1,
    DrewOr = 1u << 2,
    DrewIf = 1u << 3,
    DrewIff = 1u << 4,
    DrewForAll = 1u << 5,
    DrewExists = 1u << 6,
    DrewExistsUnique = 1u << 7,
    DrewRebinding = 1u << 8,  // a quantifier over a variable already bound around it
    DrewName = 1u << 9,
    DrewIdentity = 1u << 10,  // = or #
    DrewConstant = 1u << 11,  // TRUE or FALSE
    DrewVacuous = 1u << 12,   // a quantifier whose variable its body never uses
};

struct RandomSentence {
    std::string text;
    std::string names;    // the names it uses, each once
    uint32_t constructs;  // RandomConstruct bits
    uint32_t predicates;  // a bit per predicate code 13 to 26
};

class SentenceDrawer {
public:
    explicit SentenceDrawer(uint32_t seed) : random(seed) {}

    RandomSentence Draw(const RandomSentenceLimits& limits)
    {
        // Drawn again until it fits the 1023 characters a sentence holds.
        for (;;) {
            RandomSentence drawn = {"", "", 0, 0};
            sentence = &drawn;
            this->limits = limits;
            nodes = 0;
            prefixLeft = std::min(limits.prefix, limits.quantifiers);
            drawn.text = Formula(0, 0, 0);
            if (drawn.text.size() <= kMaxText)
                return drawn;
        }
    }

    // A world of count blocks on legal squares (no two on a square, none beside a Large
    // one), shapes and sizes at random, and every name of names borne by some block.
    World* DrawWorld(int count, const std::string& names)
    {
        World* world = WorldCreate();
        for (int i = 0; i < count; i++) {
            Block* block = BlockCreate();
            BlockSetShape(block, int16_t(Below(3) + 1));
            int16_t size = int16_t(Below(3) + 1);
            Square square = {};
            for (int tries = 0;; tries++) {
                square = {int8_t(Below(kBoardSide)), int8_t(Below(kBoardSide))};
                if (tries > 200)
                    size = kSizeSmall;
                if (WorldCanPlace(world, size, square))
                    break;
            }
            BlockSetSize(block, size);
            BlockSetPosition(block, square);
            WorldAddBlock(world, block);
        }
        if (count == 0)
            return world;
        std::string borne[kTableBlocks];
        for (char name : names)
            borne[Below(count)] += name;
        // A few more names on blocks, where no other block bears them.
        for (char name = 'a'; name <= 'f'; name++) {
            if (names.find(name) == std::string::npos && Below(4) == 0)
                borne[Below(count)] += name;
        }
        for (int i = 0; i < count; i++) {
            std::string sorted = borne[i];
            std::sort(sorted.begin(), sorted.end());
            Block* block = DynPtrArray<Block>{WorldBlocks(world)}.Get(uint16_t(i));
            BlockSetNames(block, sorted.empty() ? nullptr : sorted.c_str());
        }
        return world;
    }

    int Below(int count) { return int(random() % uint32_t(count)); }

private:
    static constexpr int kTableBlocks = 12;
    static constexpr size_t kMaxText = 1023;
    static constexpr const char* kVariables = "uvwxyz";

    // Variables bound around the current point, a bit per letter u to z.
    std::string Formula(int depth, int quantifiers, unsigned bound)
    {
        if (prefixLeft > 0) {
            prefixLeft--;
            return Quantified(depth - 1, quantifiers, bound);
        }
        // Atoms grow likelier with depth and with the size drawn so far.
        nodes++;
        bool atom = depth >= limits.depth || Below(16) < depth + nodes / 4;
        if (atom)
            return Atom(bound);
        int choice = Below(quantifiers < limits.quantifiers ? 10 : 5);
        switch (choice) {
        case 0:
            sentence->constructs |= DrewNot;
            return "~" + Formula(depth + 1, quantifiers, bound);
        case 1: return Junction(" & ", DrewAnd, depth, quantifiers, bound);
        case 2: return Junction(" | ", DrewOr, depth, quantifiers, bound);
        case 3: return Connective(" $ ", DrewIf, depth, quantifiers, bound);
        case 4: return Connective(" % ", DrewIff, depth, quantifiers, bound);
        default: return Quantified(depth, quantifiers, bound);
        }
    }

    std::string Junction(const char* sign, uint32_t construct, int depth, int quantifiers,
                         unsigned bound)
    {
        sentence->constructs |= construct;
        int count = 2 + Below(3);
        std::string text = "(";
        for (int i = 0; i < count; i++) {
            if (i > 0)
                text += sign;
            text += Formula(depth + 1, quantifiers, bound);
        }
        return text + ")";
    }

    std::string Connective(const char* sign, uint32_t construct, int depth, int quantifiers,
                           unsigned bound)
    {
        sentence->constructs |= construct;
        std::string left = Formula(depth + 1, quantifiers, bound);
        return "(" + left + sign + Formula(depth + 1, quantifiers, bound) + ")";
    }

    std::string Quantified(int depth, int quantifiers, unsigned bound)
    {
        static const char* const kSigns[] = {"@", "?", "?!"};
        static const uint32_t kConstructs[] = {DrewForAll, DrewExists, DrewExistsUnique};
        int kind = Below(3);
        int letter = Below(6);
        sentence->constructs |= kConstructs[kind];
        if (bound & (1u << letter))
            sentence->constructs |= DrewRebinding;
        std::string variable = std::string(1, kVariables[letter]);
        std::string head = std::string(kSigns[kind]) + variable;
        if (Below(4) == 0)
            head = "(" + head + ")";
        int usesBefore = uses[letter];
        std::string body = Formula(depth + 1, quantifiers + 1, bound | (1u << letter));
        if (uses[letter] == usesBefore)
            sentence->constructs |= DrewVacuous;
        return head + " " + body;
    }

    // A term: mostly a bound variable, else a name (when names are allowed).
    std::string Term(unsigned bound)
    {
        std::string letters;
        for (int i = 0; i < 6; i++) {
            if (bound & (1u << i))
                letters += kVariables[i];
        }
        if (limits.names && (letters.empty() || Below(4) == 0)) {
            char name = char('a' + Below(6));
            if (sentence->names.find(name) == std::string::npos)
                sentence->names += name;
            sentence->constructs |= DrewName;
            return std::string(1, name);
        }
        char letter = letters[size_t(Below(int(letters.size())))];
        uses[letter - 'u']++;
        return std::string(1, letter);
    }

    std::string Atom(unsigned bound)
    {
        static const char* const kPredicates[] = {
            "Cube",   "Dodec",  "Tet",     "Small",   "Medium", "Large",   "Smaller",
            "Larger", "LeftOf", "RightOf", "FrontOf", "BackOf", "Adjoins", "Between",
        };
        static const int kArity[] = {1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 3};
        int choice = Below(17);
        if ((bound == 0 && !limits.names) || choice == 16) {
            sentence->constructs |= DrewConstant;
            return Below(2) ? "TRUE" : "FALSE";
        }
        if (choice >= 14) {
            sentence->constructs |= DrewIdentity;
            std::string left = Term(bound);
            return left + (choice == 14 ? " = " : " # ") + Term(bound);
        }
        sentence->predicates |= 1u << (13 + choice);
        std::string text = std::string(kPredicates[choice]) + "(";
        for (int i = 0; i < kArity[choice]; i++)
            text += (i > 0 ? ", " : "") + Term(bound);
        return text + ")";
    }

    std::mt19937 random;
    RandomSentenceLimits limits = {};
    RandomSentence* sentence = nullptr;
    int uses[6] = {};    // terms drawn for each variable so far
    int nodes = 0;       // connectives, quantifiers and atoms drawn for this sentence
    int prefixLeft = 0;  // quantifiers still to draw at the head of the sentence
};
