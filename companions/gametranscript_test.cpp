// The transcript's tables and word wrap on a document of its own, with every character ten
// pixels wide: settled steps, the break rules, the narrowest column, Back's operations.
#include "companions/gametranscript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "companions/gamedoc.h"

namespace {

constexpr int kWidth = 10;

// Runs the transcript with window handle 0 throughout, so the tables can be checked without a
// screen. GameMetrics is a record shared with the rest of the program, hence the saved copy that
// TearDown puts back.
class TranscriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = GameMetrics;
        for (int16_t& w : GameMetrics.charWidth)
            w = kWidth;
        GameMetrics.lineHeight = 16;
        doc_ = GameDocument{};
        doc_.clientWidth = 400;
        doc_.clientHeight = 300;
        doc_.viewHeight = 100;
        doc_.textRight = 300;
    }
    void TearDown() override
    {
        TranscriptFree(&doc_);
        GameMetrics = saved_;
    }

    // Formulas of the current step start at 18; a line stops at textRight - 3. With
    // room for `chars` characters of a formula line.
    void RoomFor(int chars) { doc_.textRight = int16_t(18 + kWidth * chars + 3 + 1); }

    // Cuts each matching line's characters out of its step's text, in table order and across
    // steps. Head 'b' reads the prompts and any other head the formulas, so it serves 'b' with 'c'
    // and 'd' with 'e' but not the verdict's lines. A settled formula's blank second line comes
    // out as an empty string.
    std::vector<std::string> Pieces(char head, char continuation)
    {
        std::vector<std::string> out;
        for (const TranscriptLine& l : doc_.transcript->lines) {
            if (l.kind != head && l.kind != continuation)
                continue;
            const std::string& text = head == 'b'
                                          ? doc_.transcript->steps[l.step].prompt
                                          : doc_.transcript->steps[l.step].formulas[l.formula];
            // substr accepts a start equal to the length, which a blank continuation has, and
            // throws for one beyond it.
            out.push_back(text.substr(size_t(l.first), size_t(l.count)));
        }
        return out;
    }

    std::string Kinds()
    {
        std::string kinds;
        for (const TranscriptLine& l : doc_.transcript->lines)
            kinds += l.kind;
        return kinds;
    }

    GameDocument doc_{};

private:
    GameMetricsRecord saved_{};
};

TEST_F(TranscriptTest, StartsWithOneStepInFourLines)
{
    TranscriptStart(0, &doc_, "So you are committed to the truth of:", "Cube(a)");
    EXPECT_EQ(Kinds(), "abda");
    EXPECT_EQ(doc_.lineCount, 4);
    EXPECT_EQ(doc_.stepCount, 1);
    EXPECT_EQ(doc_.topLine, 0);
    EXPECT_EQ(TranscriptFirstLine(&doc_, 0), 1);
}

// A settled formula that fits still takes two lines: the second carries True or False.
TEST_F(TranscriptTest, ASettledStepShowsItsFormulaOnTwoLines)
{
    // Room for 57 characters a line, (600 - 3 - 18) / 10, so the 18-character formula gets its
    // second line from being settled and not from the wrap.
    doc_.textRight = 600;
    TranscriptStart(0, &doc_, "p", "Cube(a) & Small(a)");
    TranscriptSettleStep(0, &doc_, 0, 1, "Cube(a) & Small(a)");
    TranscriptAddStep(0, &doc_, "Pick a conjunct you think is false:", {"Cube(a)", "Small(a)"},
                      false);
    TranscriptWrap(0, &doc_, TranscriptFirstLine(&doc_, 0));
    EXPECT_EQ(Kinds(), "adeabdda");
    const TranscriptLine& empty = doc_.transcript->lines[2];
    EXPECT_EQ(empty.first, 18);
    EXPECT_EQ(empty.count, 0);
    EXPECT_EQ(doc_.transcript->steps[0].commitment, 1);
    EXPECT_EQ(TranscriptFirstLine(&doc_, 1), 4);
    // Wrapping again changes nothing.
    TranscriptWrap(0, &doc_, 1);
    EXPECT_EQ(Kinds(), "adeabdda");
}

struct WrapCase {
    const char* text;
    int room;  // characters that fit on a formula line
    std::vector<std::string> lines;
};

TEST_F(TranscriptTest, LongFormulasBreakAtBlanksButNotBesideParentheses)
{
    // RoomFor(9) puts textRight at 112 and the limit at 109: nine characters from 18 end at 108, a
    // tenth would end at 118. In the first case the tenth character is the blank, which stays at
    // the end of the line it breaks.
    const WrapCase cases[] = {
        {"aaaa bbbb cccc", 9, {"aaaa bbbb ", "cccc"}},
        // the blank is three characters after "(": no break there
        {"(ab cdefghijkl", 9, {"(ab cdefg", "hijkl"}},
        {"xab cdefghijkl", 9, {"xab ", "cdefghijk", "l"}},
        // the blank is two characters before ")": no break there
        {"abcde f)ghijkl", 9, {"abcde f)g", "hijkl"}},
        {"abcde fxghijkl", 9, {"abcde ", "fxghijkl"}},
        // the character that reaches the column goes on with its word, though a blank
        // follows it
        {"abcd efghi jk", 9, {"abcd ", "efghi jk"}},
        // no blank at all: the line ends before the character that overflowed
        {"abcdefghijklmnop", 9, {"abcdefghi", "jklmnop"}},
        {"short", 9, {"short"}},
    };
    for (const WrapCase& c : cases) {
        SCOPED_TRACE(c.text);
        RoomFor(c.room);
        TranscriptStart(0, &doc_, "p", c.text);
        TranscriptWrap(0, &doc_, 1);
        EXPECT_EQ(Pieces('d', 'e'), c.lines);
    }
}

// With no room for even one character after the margin, every line still takes one, so
// the wrap ends.
TEST_F(TranscriptTest, TheNarrowestColumnStillTakesACharacterPerLine)
{
    // The first character would end at 28, while even textRight 22 puts the limit at 19, so no
    // value here has room for one.
    for (int textRight : {0, 5, 18, 21, 22}) {
        SCOPED_TRACE(textRight);
        doc_.textRight = int16_t(textRight);
        TranscriptStart(0, &doc_, "Pick a disjunct you think is true:", "Cube(a) | Tet(a)");
        TranscriptWrap(0, &doc_, 1);
        for (char head : {'b', 'd'}) {
            const std::vector<std::string> pieces = Pieces(head, char(head + 1));
            std::string joined;
            for (const std::string& piece : pieces) {
                // An empty piece would mean a line that took nothing, from which the wrap could
                // not move on.
                EXPECT_FALSE(piece.empty());
                joined += piece;
            }
            EXPECT_EQ(joined,
                      head == 'b' ? "Pick a disjunct you think is true:" : "Cube(a) | Tet(a)");
        }
        const std::vector<std::string> formula = Pieces('d', 'e');
        TranscriptLayout(0, &doc_);
        EXPECT_EQ(Pieces('d', 'e').size(), formula.size()) << "a relayout is stable";
    }
}

TEST_F(TranscriptTest, AWiderColumnJoinsTheLinesAgain)
{
    // Four characters a line: textRight is 62, and the text splits into "aaaa ", "bbbb " and
    // "cccc".
    RoomFor(4);
    TranscriptStart(0, &doc_, "p", "aaaa bbbb cccc");
    TranscriptWrap(0, &doc_, 1);
    ASSERT_EQ(Pieces('d', 'e').size(), 3u);
    RoomFor(40);
    TranscriptLayout(0, &doc_);
    EXPECT_EQ(Pieces('d', 'e'), (std::vector<std::string>{"aaaa bbbb cccc"}));
    EXPECT_EQ(Kinds(), "abda");
}

TEST_F(TranscriptTest, TheVerdictFollowsTheLastStepsFormula)
{
    TranscriptStart(0, &doc_, "p", "Tet(a)");
    TranscriptSettleStep(0, &doc_, 0, 0, "Tet(a)");
    doc_.transcript->verdict = "is TRUE.";
    TranscriptAddStep(0, &doc_, "You lose.  The expression:", {"Tet(a)"}, true);
    TranscriptWrap(0, &doc_, 1);
    EXPECT_EQ(Kinds(), "adeabdfa");
}

TEST_F(TranscriptTest, DropAndReopenRestoreTheStepBefore)
{
    TranscriptStart(0, &doc_, "p0", "A & B");
    TranscriptSettleStep(0, &doc_, 0, 0, "A & B");
    TranscriptAddStep(0, &doc_, "pick", {"A", "B"}, false);
    TranscriptSettleStep(0, &doc_, 1, 0, "B");
    TranscriptAddStep(0, &doc_, "p2", {"B"}, false);
    TranscriptWrap(0, &doc_, 1);
    EXPECT_EQ(Kinds(), "adeadeabda");
    EXPECT_EQ(doc_.stepCount, 3);
    TranscriptDropStep(0, &doc_, 2);
    EXPECT_EQ(doc_.stepCount, 2);
    // Dropping alone leaves step 1 in its settled form, with only the formula "B"; its prompt and
    // both choices return when it is reopened.
    EXPECT_EQ(Kinds(), "adeadea");
    TranscriptReopenStep(0, &doc_, 1, "pick", {"A", "B"});
    TranscriptWrap(0, &doc_, TranscriptFirstLine(&doc_, 1));
    EXPECT_EQ(Kinds(), "adeabdda");
    EXPECT_EQ(Pieces('d', 'e'), (std::vector<std::string>{"A & B", "", "A", "B"}));
}

TEST_F(TranscriptTest, SixFormulasGetSixLines)
{
    doc_.textRight = 600;
    TranscriptStart(0, &doc_, "p", "x");
    TranscriptSettleStep(0, &doc_, 0, 1, "x");
    TranscriptAddStep(0, &doc_,
                      "Pick a disjunct you think is true:", {"A", "B", "C", "D", "E", "F"}, false);
    TranscriptWrap(0, &doc_, 1);
    EXPECT_EQ(Kinds(), "adeabdddddda");
    for (int j = 0; j < 6; ++j)
        EXPECT_EQ(doc_.transcript->lines[5 + j].formula, j);
}

TEST_F(TranscriptTest, FormulaAtFindsOnlyTheCurrentStepsFormulas)
{
    RoomFor(5);
    TranscriptStart(0, &doc_, "p", "A & B");
    TranscriptSettleStep(0, &doc_, 0, 0, "A & B");
    TranscriptAddStep(0, &doc_, "pick", {"aaaa bbbb", "B"}, false);
    TranscriptWrap(0, &doc_, 1);
    ASSERT_EQ(Kinds(), "adeabdeda");
    auto lineY = [&](int line) { return TranscriptLineY(&doc_, line) + 3; };
    EXPECT_FALSE(TranscriptFormulaAt(&doc_, lineY(1)).found) << "an earlier step";
    EXPECT_FALSE(TranscriptFormulaAt(&doc_, lineY(4)).found) << "the prompt";
    EXPECT_FALSE(TranscriptFormulaAt(&doc_, 50).found) << "the picture";
    // Either line of a wrapped formula reports the whole span, 5 to 6.
    for (int line : {5, 6}) {
        const TranscriptHit hit = TranscriptFormulaAt(&doc_, lineY(line));
        ASSERT_TRUE(hit.found);
        EXPECT_EQ(hit.formula, 0);
        EXPECT_EQ(hit.firstLine, 5);
        EXPECT_EQ(hit.lastLine, 6);
    }
    const TranscriptHit second = TranscriptFormulaAt(&doc_, lineY(7));
    EXPECT_TRUE(second.found);
    EXPECT_EQ(second.formula, 1);
    EXPECT_EQ(second.firstLine, 7);
    EXPECT_FALSE(TranscriptFormulaAt(&doc_, lineY(40)).found) << "below the last line";
}

}  // namespace
