// The frame's command table: a few commands it carries out itself, the rest it hands on to
// the current window of the kind they concern.
#include "shell/framecommands.h"
#include "shell/about.h"
#include "shell/frameclose.h"
#include "shell/help.h"
#include "shell/printpdf.h"

#include "foundation/win/dialog.h"
#include "resources/ids.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"
#include "shell/undomenu.h"

namespace {

// What the frame does with a command. Commands that share a target share a route, so a new menu
// command often needs just a row in FrameCommands, while a new route also needs its case in
// FrameOnCommand.
enum class Route {
    NewSentence,
    NewWorld,
    OpenSentence,
    OpenWorld,
    ToSentence,  // the head of SentenceWindows, whatever kind of window is active
    ToUndoTarget,  // the active world or sentence window, else the head of SentenceWindows
    ToWorld,     // the head of WorldWindows
    ViewToggle,  // the active game window, else the head of WorldWindows
    ToKeyboard,
    ToInspector,
    Close,
    Exit,
    ArrangeIcons,
    CloseAll,
    About,
    PrintPdf,  // the active world or sentence window, into a PDF file
    HelpAlphabet,
    HelpKeys,
};

struct FrameCommand {
    unsigned command;
    Route route;
};

// Searched from the top, so the first row with a given id wins. An id without a row is no error:
// FrameOnCommand offers it to the active child and then to DefFrameProc.
const FrameCommand FrameCommands[] = {
    {CMD_NEW_SENTENCE, Route::NewSentence},
    {CMD_NEW_WORLD, Route::NewWorld},
    {CMD_OPEN_SENTENCE, Route::OpenSentence},
    {CMD_OPEN_WORLD, Route::OpenWorld},
    {CMD_SAVE_SENTENCE, Route::ToSentence},
    {CMD_SAVE_SENTENCE_AS, Route::ToSentence},
    {CMD_PRINT_SENTENCE, Route::ToSentence},
    {CMD_UNDO, Route::ToUndoTarget},
    {CMD_REDO, Route::ToUndoTarget},
    {CMD_CUT, Route::ToSentence},
    {CMD_COPY, Route::ToSentence},
    {CMD_PASTE, Route::ToSentence},
    {CMD_DELETE, Route::ToSentence},
    {CMD_SELECT_ALL, Route::ToSentence},
    {CMD_ADD_AFTER, Route::ToSentence},
    {CMD_ADD_BEFORE, Route::ToSentence},
    {CMD_DELETE_SENTENCE, Route::ToSentence},
    {CMD_VERIFY_ALL, Route::ToSentence},
    {CMD_SAVE_WORLD, Route::ToWorld},
    {CMD_SAVE_WORLD_AS, Route::ToWorld},
    {CMD_PRINT_WORLD, Route::ToWorld},
    {CMD_SHOW_LABELS, Route::ToWorld},
    {CMD_HIDE_LABELS, Route::ToWorld},
    {CMD_ROTATE_LEFT, Route::ToWorld},
    {CMD_ROTATE_RIGHT, Route::ToWorld},
    {CMD_VIEW_2D, Route::ViewToggle},
    {CMD_VIEW_3D, Route::ViewToggle},
    {CMD_KEYBOARD_TOGGLE, Route::ToKeyboard},
    {CMD_INSPECTOR_TOGGLE, Route::ToInspector},
    {CMD_CLOSE, Route::Close},
    {CMD_EXIT, Route::Exit},
    {CMD_ARRANGE_ICONS, Route::ArrangeIcons},
    {CMD_CLOSE_ALL, Route::CloseAll},
    {CMD_ABOUT, Route::About},
    {CMD_EXPORT_PICTURE, Route::ToWorld},
    {CMD_PRINT_PDF, Route::PrintPdf},
    {CMD_HELP_ALPHABET, Route::HelpAlphabet},
    {CMD_HELP_KEYS, Route::HelpKeys},
    {CMD_HELP_ABOUT, Route::About},
};

// The pointer is into the constant table and stays valid; null means the command has no row.
const FrameCommand* FrameCommandFind(unsigned command)
{
    for (const FrameCommand& row : FrameCommands)
        if (row.command == command)
            return &row;
    return nullptr;
}

// Null when no child is open. The keyboard or the inspector can be the answer too, as they are MDI
// children like the documents.
HWND ActiveChild() { return HWND(SendMessage(MdiClientWnd, WM_MDIGETACTIVE, 0, 0)); }

// With an empty window list or a window already destroyed the command is dropped silently.
// Visibility is not asked, so a hidden keyboard still receives the toggle that shows it.
void CommandPass(HWND target, WPARAM wParam, LPARAM lParam)
{
    if (target && IsWindow(target))
        SendMessage(target, WM_COMMAND, wParam, lParam);
}

// A game window counts only when it is both active and the head of GameWindows. With a sentence
// window active, for example, the view command goes to the head of WorldWindows, which may be
// null; CommandPass then does nothing.
HWND ViewToggleTarget()
{
    const HWND active = ActiveChild();
    if (active && active == GameWindows)
        return GameWindows;
    return WorldWindows;
}

void FrameShowAbout(HWND frame) { DialogBox(AppInstance, ABOUT_BOX, frame, ABOUTDLGPROC); }

}  // namespace

LRESULT FrameOnCommand(HWND frame, WPARAM wParam, LPARAM lParam)
{
    const FrameCommand* row = FrameCommandFind(wParam);
    if (!row) {
        // The child sees the command first, then DefFrameProc, which needs it to activate a window
        // picked from the Windows menu by its CMD_FIRST_CHILD id.
        CommandPass(ActiveChild(), wParam, lParam);
        return DefFrameProc(frame, MdiClientWnd, WM_COMMAND, wParam, lParam);
    }
    switch (row->route) {
    case Route::NewSentence: CreateSentenceWindow(nullptr); break;
    case Route::NewWorld: CreateWorldWindow(nullptr); break;
    case Route::OpenSentence:
        // The two Open routes hand the command on to DefFrameProc afterwards and return its
        // result, where the New routes return 0.
        OpenSentenceFile();
        return DefFrameProc(frame, MdiClientWnd, WM_COMMAND, wParam, lParam);
    case Route::OpenWorld:
        OpenWorldFile();
        return DefFrameProc(frame, MdiClientWnd, WM_COMMAND, wParam, lParam);
    case Route::ToSentence: CommandPass(SentenceWindows, wParam, lParam); break;
    case Route::ToUndoTarget: CommandPass(UndoTarget(), wParam, lParam); break;
    case Route::ToWorld: CommandPass(WorldWindows, wParam, lParam); break;
    case Route::ViewToggle: CommandPass(ViewToggleTarget(), wParam, lParam); break;
    case Route::ToKeyboard: CommandPass(KeyboardWnd, wParam, lParam); break;
    case Route::ToInspector: CommandPass(InspectorWnd, wParam, lParam); break;
    case Route::Close: FrameCloseActive(); break;
    // Exit takes the path of the frame's close box: WM_CLOSE reaches FrameOnClose, which sends
    // CMD_CLOSE_ALL back into this function before the outer call has returned. A refusing
    // document therefore stops Exit as well.
    case Route::Exit: SendMessage(frame, WM_CLOSE, 0, 0); break;
    case Route::ArrangeIcons: SendMessage(MdiClientWnd, WM_MDIICONARRANGE, 0, 0); break;
    // The result is not looked at: a refusal shows in the document windows that remain, which is
    // what FrameOnClose checks.
    case Route::CloseAll: EnumChildWindows(MdiClientWnd, CLOSEENUMPROC, 0); break;
    case Route::About: FrameShowAbout(frame); break;
    case Route::PrintPdf: PrintActiveToPdfFile(); break;
    case Route::HelpAlphabet: HelpShow(HelpPage::Alphabet); break;
    case Route::HelpKeys: HelpShow(HelpPage::Keys); break;
    }
    return 0;
}
