/*
 * Exercises the editing commands by sending a sentence window simulated keys, mouse drags and
 * WM_COMMAND messages, then comparing its sentences, selection, caret and both clipboards with
 * what is expected. The fixture opens one window before each test; a test that needs a second
 * window opens it itself. The sentence clipboard hangs on SentenceClass and not on a window, which
 * is how sentences travel between two windows. Message boxes are recorded in `boxes`, and `onBox`
 * lets a test act while one is up. Many tests end by checking the display line table and comparing
 * the screen with a fresh paint, because an edit can leave the text right and either of those
 * stale.
 */
#include "sentences/window/sentencecommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

#include "resources/ids.h"
#include "sentences/window/sentenceedit.h"
#include "sentences/window/sentencelines.h"
#include "sentences/window/sentenceselect.h"
#include "sentences/window/sentencewindowtesting.h"
#include "shell/app.h"
#include "shell/docwindows.h"

namespace {

class SentenceCommands : public SentenceWindowTest {
protected:
    void SetUp() override
    {
        SentenceWindowTest::SetUp();
        w = NewSentenceWindow("NEW0.SEN", 420, 300);
    }
    SentenceView* V() { return View(w); }
    int First(HWND hwnd, int sentence) { return FirstLineOfSentence(View(hwnd), sentence); }
    void SelectSentences(HWND hwnd, int first, int last)
    {
        // The drag runs just left of the number column's right edge, since a drag there selects
        // whole sentences and not text. Rows are taken from the first display line of a sentence,
        // so wrapped sentences ahead of it do not shift the target.
        const int x = SentenceClass->numberRight - 2;
        TestKitMousePress(hwnd, 1, x, RowMiddle(hwnd, First(hwnd, first)));
        TestKitMouseMove(hwnd, x, RowMiddle(hwnd, First(hwnd, last)), MK_LBUTTON);
        TestKitMouseRelease(hwnd, 1, x, RowMiddle(hwnd, First(hwnd, last)));
        TestKitRunUntilIdle();
    }
    // Selects characters from..to of the caret's line by Shift+Right.
    void SelectText(int from, int to)
    {
        Key(VK_HOME);
        // Plain steps reach the start, shifted ones select, so `to` is exclusive: SelectText(3, 5)
        // goes right three times, then twice with Shift, and selects characters 3 and 4.
        for (int i = 0; i < from; ++i)
            Key(VK_RIGHT);
        for (int i = from; i < to; ++i)
            Key(VK_RIGHT, TESTKIT_SHIFT);
    }
    std::string ClipboardText()
    {
        // This value tells a clipboard that holds no text from one that holds an empty text.
        std::string text = "<none>";
        if (OpenClipboard(0)) {
            if (HANDLE data = GetClipboardData(CF_TEXT)) {
                // The characters are copied into the string before the unlock and the close,
                // because the block belongs to the clipboard and must not be read afterwards.
                text = static_cast<const char*>(GlobalLock(data));
                GlobalUnlock(data);
            }
            CloseClipboard();
        }
        return text;
    }
    void PutOnClipboard(const char* text)
    {
        // CF_TEXT is zero-terminated, so the block has room for the terminator and the copy
        // includes it.
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(std::strlen(text) + 1));
        std::memcpy(GlobalLock(block), text, std::strlen(text) + 1);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(0));
        EmptyClipboard();
        // A successful call hands the block over to the system, so it is not freed here.
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    }
    // The result is MF_GRAYED or 0, with the other state bits masked off. An id absent from the
    // menu also reads as greyed, because GetMenuState then returns all bits set.
    UINT MenuState(UINT id) { return GetMenuState(MainMenu, id, MF_BYCOMMAND) & MF_GRAYED; }
    HWND w = 0;
};

TEST_F(SentenceCommands, CutSentencesPasteIntoAnotherWindowAfterItsCurrentSentence)
{
    AddWorld();
    SetTexts(w, {"Cube(a)", "Tet(a)", "Cube(b)", "Tet(b)"});
    // Verifying first gives the sentences answers, so that the check for kStatusUnknown below
    // shows that a paste does not bring them along.
    Command(w, CMD_VERIFY_ALL);
    SelectSentences(w, 1, 2);
    Command(w, CMD_CUT);
    EXPECT_EQ(Count(w), 2);
    EXPECT_EQ(Text(w, 1), "Tet(b)");
    ASSERT_NE(SentenceClass->sentenceClipboard, nullptr);
    EXPECT_EQ(SentenceListCount(SentenceClass->sentenceClipboard), 2);
    // Cut sentences go to the sentence clipboard alone; the desktop's gets no text from them.
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    HWND other = NewSentenceWindow("NEW1.SEN", 300, 300, 30, 30);
    SetTexts(other, {"P", "Q"});
    // The current sentence is P, so the two go in at 1 and 2 and Q moves from 1 to 3. The first
    // pasted sentence becomes the current one.
    SendMessage(other, WM_COMMAND, CMD_PASTE, 0);
    TestKitRunUntilIdle();
    ASSERT_EQ(Count(other), 4);
    EXPECT_EQ(Text(other, 0), "P");
    EXPECT_EQ(Text(other, 1), "Tet(a)");
    EXPECT_EQ(Text(other, 2), "Cube(b)");
    EXPECT_EQ(Text(other, 3), "Q");
    // Fresh answers: the pasted sentences carry no marks.
    EXPECT_EQ(SentenceAnswers(SentenceListGet(SentenceWindowList(other), 1)), kStatusUnknown);
    EXPECT_EQ(View(other)->currentSentence, 1);
    EXPECT_LINES(other);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(other);
}

TEST_F(SentenceCommands, TextCopiedAfterSentencesIsWhatPasteInserts)
{
    SetTexts(w, {"Cube(a)", "Tet(b)"});
    SelectSentences(w, 0, 1);
    Command(w, CMD_COPY);
    ASSERT_NE(SentenceClass->sentenceClipboard, nullptr);
    // Copying sentences drops the selection, so the next Down simply moves the caret to the second
    // sentence.
    EXPECT_FALSE(V()->sentencesSelected);
    Key(VK_DOWN);
    SelectText(0, 3);
    Command(w, CMD_COPY);
    // Copying text empties the sentence clipboard. This is how Paste knows that the text came
    // last; were the list still there, the two sentences could be inserted instead.
    EXPECT_EQ(SentenceClass->sentenceClipboard, nullptr);
    EXPECT_EQ(ClipboardText(), "Tet");
    Key(VK_END);
    Command(w, CMD_PASTE);
    EXPECT_EQ(Count(w), 2);
    EXPECT_EQ(Text(w, 1), "Tet(b)Tet");
    EXPECT_LINES(w);
}

TEST_F(SentenceCommands, CopiedLettersBeyondAsciiReachTheDesktopAsUtf8)
{
    // The window holds one byte per character, so the accented letter is the single byte E9 and
    // the text has 8 characters. On the desktop it becomes the two bytes C3 A9, and pasting has to
    // turn them back into one.
    SetTexts(w, {"Tet(a) \xe9"});
    SelectText(0, 8);
    Command(w, CMD_COPY);
    EXPECT_EQ(ClipboardText(), "Tet(a) \xC3\xA9");
    Key(VK_END);
    Command(w, CMD_PASTE);
    EXPECT_EQ(Text(w, 0), "Tet(a) \xe9Tet(a) \xe9");
}

TEST_F(SentenceCommands, CutTextGoesToTheDesktopClipboardAndComesBack)
{
    SetTexts(w, {"Cube(a) & Tet(b)"});
    // The first 8 characters are "Cube(a) " with its trailing space, which must survive the trip
    // through the clipboard.
    SelectText(0, 8);
    Command(w, CMD_CUT);
    EXPECT_EQ(ClipboardText(), "Cube(a) ");
    EXPECT_EQ(Text(w, 0), "& Tet(b)");
    EXPECT_FALSE(HasSelection(V()));
    Key(VK_END);
    Command(w, CMD_PASTE);
    EXPECT_EQ(Text(w, 0), "& Tet(b)Cube(a) ");
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceCommands, PastedDesktopTextLosesFormFeedsAndFoldsLineEnds)
{
    // CR LF becomes one line feed, while the form feed and the control character 1 vanish without
    // leaving a space.
    PutOnClipboard("Cube(a)\r\n&\fTet(b)\x01");
    Command(w, CMD_PASTE);
    EXPECT_EQ(Text(w, 0), "Cube(a)\n&Tet(b)");
    EXPECT_EQ(Count(w), 1);
    // A separator, the two text lines and a closing separator make four lines. The line break
    // stays inside the sentence and does not start a new one.
    EXPECT_EQ(V()->lineCount, 4);
    EXPECT_LINES(w);
}

TEST_F(SentenceCommands, LogicSignsFromAnotherProgramPasteAsTheirSpellings)
{
    // The three bytes are one character and are replaced by the single letter @, the spelling
    // sentences use for that sign.
    PutOnClipboard("\xE2\x88\x80x Cube(x)");  // as the desktop holds it: UTF-8
    Command(w, CMD_PASTE);
    EXPECT_EQ(Text(w, 0), "@x Cube(x)");
    EXPECT_LINES(w);
}

TEST_F(SentenceCommands, PasteIsRefusedAtTheLengthLimitAndAcceptedJustBelow)
{
    // The longest text accepted is 1023 characters: 1020 + 4 = 1024 is refused, 1020 + 3 = 1023
    // goes in. The caret is still at the start, so the pasted letters come first.
    SetTexts(w, {std::string(1020, 'a')});
    PutOnClipboard("bcde");
    Command(w, CMD_PASTE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "A single sentence cannot exceed 1024 characters in length.");
    EXPECT_EQ(Text(w, 0).size(), 1020u);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);  // a refused paste changed nothing
    PutOnClipboard("bcd");
    Command(w, CMD_PASTE);
    EXPECT_EQ(Text(w, 0).size(), 1023u);
    EXPECT_EQ(Text(w, 0).substr(0, 3), "bcd");
    EXPECT_LINES(w);
}

TEST_F(SentenceCommands, AnInsertRefusedAtTheLengthLimitKeepsTheSelectedText)
{
    const std::string text(1020, 'a');
    // Over two selected characters: six pasted would make 1024, the Between key's
    // template too; five pasted make 1023.
    const struct {
        const char* name;
        std::function<void()> insert;
    } cases[] = {
        {"paste",
         [&] {
             PutOnClipboard("bcdefg");
             Command(w, CMD_PASTE);
         }},
        {"keyboard key",
         [&] {
             SendMessage(w, 5538, 0, 0);
             TestKitRunUntilIdle();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetTexts(w, {text});
        // The flag is cleared in each round, so finding it still 0 afterwards means that the
        // refused insert did not mark the document as modified.
        SetWindowWord(w, DOC_MODIFIED, 0);
        SelectText(3, 5);
        ASSERT_TRUE(V()->textSelected);
        boxes.clear();
        c.insert();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], "A single sentence cannot exceed 1024 characters in length.");
        EXPECT_EQ(Text(w, 0), text);
        EXPECT_TRUE(V()->textSelected);
        EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 0);
        EXPECT_LINES(w);
        ExpectScreenIsFreshPaint(w);
    }
    // The selection left by the last refused round is still there and is replaced now: 3 + 5 +
    // 1015 = 1023 characters, exactly the limit.
    PutOnClipboard("bcdef");
    Command(w, CMD_PASTE);
    EXPECT_EQ(Text(w, 0), "aaabcdef" + std::string(1015, 'a'));
    EXPECT_LINES(w);
    // Over a selected sentence the text would go into the full one after it.
    SetTexts(w, {"P", std::string(1023, 'a')});
    // Deleting P would leave the caret in the sentence of 1023 characters, where even one more is
    // too many. The refusal therefore has to come before P is deleted.
    SelectSentences(w, 0, 0);
    boxes.clear();
    for (const char* key : {"x", "\r"}) {
        SCOPED_TRACE(key[0] == 'x' ? "typed" : "Enter");
        if (key[0] == 'x')
            Type(key);
        else
            Key(VK_RETURN);
        EXPECT_EQ(Count(w), 2);
        EXPECT_EQ(Text(w, 0), "P");
        EXPECT_TRUE(V()->sentencesSelected);
    }
    // The boxes are not cleared between the two keys, so this counts one refusal for each.
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_LINES(w);
}

TEST_F(SentenceCommands, PastingSentencesStopsShortOfTheLimit)
{
    HWND source = NewSentenceWindow("NEW1.SEN", 300, 200, 30, 30);
    SetTexts(source, {"A", "B"});
    SelectSentences(source, 0, 1);
    SendMessage(source, WM_COMMAND, CMD_COPY, 0);
    // A window takes 99 sentences. Two more on 98 would make 100, so neither is inserted; a single
    // one makes 99 and is accepted.
    SetTexts(w, std::vector<std::string>(98, "X"));
    const int lines = V()->lineCount;
    Command(w, CMD_PASTE);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], kTooMany);
    EXPECT_EQ(boxFlags[0], MB_ICONSTOP | MB_TASKMODAL);
    EXPECT_EQ(Count(w), 98);
    EXPECT_EQ(V()->lineCount, lines);
    SelectSentences(source, 0, 0);
    SendMessage(source, WM_COMMAND, CMD_COPY, 0);
    Command(w, CMD_PASTE);
    EXPECT_EQ(Count(w), 99);
    EXPECT_EQ(Text(w, 1), "A");
    EXPECT_LINES(w);
}

TEST_F(SentenceCommands, TheEditMenuGreysWhatDoesNotApply)
{
    SetTexts(w, {"Cube(a)", "Tet(b)"});
    EXPECT_EQ(MenuState(CMD_CUT), MF_GRAYED);
    EXPECT_EQ(MenuState(CMD_DELETE), MF_GRAYED);
    EXPECT_EQ(MenuState(CMD_ADD_AFTER), 0u);
    // A text selection enables Cut and leaves Delete Sent available, since the caret still stands
    // in one sentence.
    SelectText(0, 2);
    EXPECT_EQ(MenuState(CMD_CUT), 0u);
    EXPECT_EQ(MenuState(CMD_DELETE_SENTENCE), 0u);
    // Select All makes a sentence selection. That keeps Copy enabled but greys the commands that
    // work on the single current sentence.
    Command(w, CMD_SELECT_ALL);
    EXPECT_EQ(MenuState(CMD_COPY), 0u);
    EXPECT_EQ(MenuState(CMD_ADD_BEFORE), MF_GRAYED);
    EXPECT_EQ(MenuState(CMD_DELETE_SENTENCE), MF_GRAYED);
    Command(w, CMD_COPY);
    EXPECT_EQ(MenuState(CMD_PASTE), 0u);
    EXPECT_FALSE(HasSelection(V()));  // Copy cleared it
    Command(w, CMD_SELECT_ALL);
    // The commands are sent although their menu items are grey, so the handlers must refuse them
    // on their own: one beep each and an unchanged list.
    const int beeps = MessageBeepCount();
    for (WPARAM command : {CMD_ADD_AFTER, CMD_ADD_BEFORE, CMD_DELETE_SENTENCE})
        Command(w, command);  // with a sentence selection: a beep only
    EXPECT_EQ(MessageBeepCount(), beeps + 3);
    EXPECT_EQ(Count(w), 2);
}

TEST_F(SentenceCommands, AddingToAFullListChangesNothingTheSelectionIncluded)
{
    SetTexts(w, std::vector<std::string>(99, "Cube(a)"));
    // The selection is there to show the order of steps: the full list has to be noticed before
    // the selected text is deleted.
    SelectText(1, 3);
    const int lines = V()->lineCount;
    for (WPARAM command : {CMD_ADD_AFTER, CMD_ADD_BEFORE}) {
        SCOPED_TRACE(command);
        boxes.clear();
        Command(w, command);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], kTooMany);
        EXPECT_EQ(captions[0], "Vornix");
        EXPECT_EQ(boxFlags[0], MB_ICONSTOP | MB_TASKMODAL);
        EXPECT_EQ(Count(w), 99);
        EXPECT_EQ(V()->lineCount, lines);
        EXPECT_TRUE(V()->textSelected);
        EXPECT_EQ(V()->selStartX, XOfOffset(V(), 1, 1));
        EXPECT_EQ(V()->selEndX, XOfOffset(V(), 1, 3));
        EXPECT_LINES(w);
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceCommands, AddBeforeTheFirstAndAddAfterAWrappedSentence)
{
    TestKitSizeForClient(w, 0, 0, 200, 300);
    TestKitRunUntilIdle();
    SetTexts(w, {"Cube(a) & Tet(b) & Small(c) & Large(d) & Dodec(e)", "B"});
    ASSERT_GE(SentenceLastLineOf(V(), 1), 3);
    Command(w, CMD_ADD_BEFORE);
    ASSERT_EQ(Count(w), 3);
    EXPECT_EQ(Text(w, 0), "");
    EXPECT_EQ(V()->currentSentence, 0);
    EXPECT_EQ(V()->caretLine, 1);
    EXPECT_LINES(w);
    Key(VK_DOWN);  // onto the first line of the wrapped sentence
    ASSERT_EQ(V()->currentSentence, 1);
    Command(w, CMD_ADD_AFTER);
    ASSERT_EQ(Count(w), 4);
    EXPECT_EQ(Text(w, 2), "");
    EXPECT_EQ(Text(w, 3), "B");
    EXPECT_EQ(V()->caretLine, First(w, 2));
    // The line just above the caret is the separator and the one above that is the last line of
    // the wrapped sentence. The new sentence thus follows all of its lines, although the caret
    // stood on the first.
    EXPECT_EQ(V()->lines[V()->caretLine - 2].kind, ContinuationLine);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceCommands, DeleteSentEmptiesTheOnlySentenceAndRemovesOthers)
{
    SetTexts(w, {"Cube(a)\nTet(b)"});
    // A list keeps at least one sentence, so the only one is emptied, line break included, and
    // three lines remain: separator, empty line, separator.
    Command(w, CMD_DELETE_SENTENCE);
    EXPECT_EQ(Count(w), 1);
    EXPECT_EQ(Text(w, 0), "");
    EXPECT_EQ(V()->lineCount, 3);
    EXPECT_LINES(w);
    SetTexts(w, {"A", "B", "C"});
    Key(VK_DOWN);
    Key(VK_DOWN);
    Command(w, CMD_DELETE_SENTENCE);  // the last: the caret goes to the one before
    ASSERT_EQ(Count(w), 2);
    EXPECT_EQ(V()->currentSentence, 1);
    EXPECT_EQ(Text(w, 1), "B");
    // The caret goes up to A. Deleting that makes B sentence 0, and it becomes the current one.
    Key(VK_UP);
    Command(w, CMD_DELETE_SENTENCE);
    ASSERT_EQ(Count(w), 1);
    EXPECT_EQ(Text(w, 0), "B");
    EXPECT_EQ(V()->currentSentence, 0);
    EXPECT_EQ(GetWindowWord(w, DOC_MODIFIED), 1);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceCommands, DeletingAtTheEndOfAScrolledListKeepsTheTopLineInRange)
{
    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "Delete of selected sentences" : "Delete Sent");
        SetTexts(w, std::vector<std::string>(30, "Tet(a)"));
        for (int k = 0; k < 10; ++k)
            Key(VK_NEXT);
        // The list must really be scrolled to its end first. Only then does removing lines push
        // the old top line out of range, which is the case tested here.
        ASSERT_EQ(V()->topLine, V()->lineCount - V()->visibleLines);
        if (selection) {
            SelectSentences(w, 28, 29);
            Command(w, CMD_DELETE);
        } else {
            Command(w, CMD_DELETE_SENTENCE);
        }
        const SentenceView* view = V();
        // Fewer lines lower the largest allowed top line, and the scroll bar and the caret's y
        // have to follow it. The lower bound of 0 covers a list that fits the window.
        EXPECT_EQ(view->topLine, std::max(0, view->lineCount - view->visibleLines));
        EXPECT_EQ(GetScrollPos(view->scrollBar, SB_CTL), view->topLine);
        EXPECT_EQ(view->caretY, (view->caretLine - view->topLine) * SentenceClass->lineHeight);
        EXPECT_LINES(w);
        ExpectScreenIsFreshPaint(w);
    }
}

TEST_F(SentenceCommands, DeleteOfATextSelectionRewrapsItsSentence)
{
    SetTexts(w, {"Cube(a) & Tet(b)"});
    // Offsets 2 to 8 are "be(a) &", so "Cu" and " Tet(b)" join up and the caret stays at offset 2.
    SelectText(2, 9);
    Command(w, CMD_DELETE);
    EXPECT_EQ(Text(w, 0), "Cu Tet(b)");
    EXPECT_EQ(V()->caretOffset, 2u);
    EXPECT_EQ(V()->caretHidden, 0);
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceCommands, TypingReplacesTheSelection)
{
    SetTexts(w, {"Cube(a) & Tet(b)"});
    // The first letter typed takes the place of "Cube" and the other two follow it as ordinary
    // input.
    SelectText(0, 4);
    Type("Tet");
    EXPECT_EQ(Text(w, 0), "Tet(a) & Tet(b)");
    EXPECT_FALSE(HasSelection(V()));
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

// A message box's loop dispatches other messages to the window while a handler is inside
// it: here typing and new sentences while the length message is up grow the line table
// under the handler, and the handler must go on with nothing stale.
TEST_F(SentenceCommands, AHandlerReenteredFromItsMessageBoxFindsTheLinesItLeft)
{
    SetTexts(w, {std::string(1023, 'a'), "B"});
    onBox = [this] {
        // With the 20 below this makes 21 added sentences, each after the one before it. They take
        // places 1 to 21, B moves to 22, the count is 23, and the z lands in the last one added.
        // The q stays refused.
        SendMessage(w, WM_COMMAND, CMD_ADD_AFTER, 0);
        for (int k = 0; k < 20; ++k)
            SendMessage(w, WM_COMMAND, CMD_ADD_AFTER, 0);
        SendMessage(w, WM_CHAR, 'z', 0);
    };
    Type("q");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(Count(w), 23);
    EXPECT_EQ(Text(w, 21), "z");
    EXPECT_LINES(w);
    ExpectScreenIsFreshPaint(w);
}

TEST_F(SentenceCommands, AWindowClosedFromItsOwnMessageBoxIsFreedAfterTheHandler)
{
    AddWorld("NEW0.WLD", false);
    SetTexts(w, {"", "Cube(a)", "Tet(a)"});
    // The box's own loop destroys the window while Verify All is still running on it. The handler
    // must then stop, hence a single box, and its view may be freed only once it has returned.
    onBox = [this] { SendMessage(MdiClientWnd, WM_MDIDESTROY, w, 0); };
    answers = {IDOK};
    Command(w, CMD_VERIFY_ALL);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(SentenceWindows, 0);
    EXPECT_EQ(DocWindowCount, 0);
}

TEST_F(SentenceCommands, CutSendsDeleteToItselfWithTheSelectionStillThere)
{
    SetTexts(w, {"A", "B", "C"});
    // The clipboard must hold A and the window must have lost it, so the copy has to be taken
    // while the selection still exists, before the delete clears it.
    SelectSentences(w, 0, 0);
    Command(w, CMD_CUT);
    EXPECT_EQ(Count(w), 2);
    EXPECT_EQ(Text(w, 0), "B");
    EXPECT_EQ(SentenceListCount(SentenceClass->sentenceClipboard), 1);
    EXPECT_EQ(SentenceText(SentenceListGet(SentenceClass->sentenceClipboard, 0)),
              std::string("A"));
    EXPECT_LINES(w);
}

}  // namespace
