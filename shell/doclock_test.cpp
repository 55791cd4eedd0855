// The document lock of every document window: the document kept for a handler that is
// still working on it when its window is destroyed (inside a message box), and the locked
// stage of a window procedure.
#include "shell/doclock.h"

#include "foundation/win/msgbox.h"
#include "shell/docwindows.h"
#include "shell/shelltesting.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a small window kind, whose document is one number, through the document lock. NoteProc
// creates the block and gives it up, and DocDispatch hands the other messages to NoteOnMessage
// with the document locked. DestroyInBox can destroy the window while a message box is up, which
// is how a document comes to be doomed under a lock. Releases then tells when, and how often, the
// document was let go.
struct Note {
    int value;
};

int Releases = 0;
void NoteRelease(void* document)
{
    EXPECT_EQ(static_cast<Note*>(document)->value, 7) << "released with its contents whole";
    ++Releases;
}

constexpr UINT kAskValue = WM_USER + 1;
constexpr UINT kBoxThenValue = WM_USER + 2;  // a message box, then the value again

// The note is fetched once, before the box: the block cannot go while this lock is held, so the
// pointer stays good even when the window is destroyed meanwhile.
std::optional<LRESULT> NoteOnMessage(HWND hwnd, DocLockOf<Note>& lock, UINT message, WPARAM,
                                     LPARAM)
{
    Note* note = lock.get();
    switch (message) {
    case kAskValue: return note != nullptr ? note->value : -1;
    case kBoxThenValue:
        MessageBox(hwnd, "Box", "Note", MB_OK);
        if (DocDoomed(note))
            return 100 + note->value;  // still readable: the block waits for this lock
        return note->value;
    default: return std::nullopt;
    }
}

LRESULT NoteProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const HGLOBAL block = DocBlockCreate(sizeof(Note), NoteRelease);
        static_cast<Note*>(DocBlockLock(block))->value = 7;
        DocBlockUnlock(block);
        SetWindowLong(hwnd, DOC_BLOCK, LONG(block));
        return 0;
    }
    // The word is cleared before the block is given up, so a later DocLock on this window finds no
    // document. A second destroy would get block 0, which DocBlockDestroy ignores.
    case WM_DESTROY: {
        const HGLOBAL block = DocBlockOf(hwnd);
        SetWindowLong(hwnd, DOC_BLOCK, 0);
        DocBlockDestroy(block);
        return 0;
    }
    default: return DocDispatch(hwnd, message, wParam, lParam, NoteOnMessage);
    }
}

HWND Doomed = 0;
// Answers a message box in the user's place. With Doomed at 0 it only returns IDOK, so the same
// hook serves tests that keep the window.
int DestroyInBox(int kind, HWND, LPCSTR, LPCSTR, UINT)
{
    if (kind == TESTKIT_MESSAGEBOX && Doomed != 0)
        SendMessage(TestKitMdiClient(), WM_MDIDESTROY, Doomed, 0);
    return IDOK;
}

class DocLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Releases = 0;
        Doomed = 0;
        TestKitReset();
        TestKitStartFrame();
        // The extra bytes must be asked for here, since NoteProc stores the block handle in them
        // at WM_CREATE.
        TestKitRegisterClass("Note Test", NoteProc, 0, DOC_EXTRA_BYTES);
        note = TestKitCreateChild("Note Test", "note", 0, 0, 200, 100);
        ASSERT_NE(note, 0);
    }
    void TearDown() override
    {
        TestKitSetModalHook(nullptr);
        TestKitReset();
    }
    HWND note = 0;
};

TEST_F(DocLockTest, TheHandlerSeesTheDocumentAndTheRestGoesToTheDefaultProcedure)
{
    EXPECT_EQ(SendMessage(note, kAskValue, 0, 0), 7);
    // The handler gives std::nullopt for this message, so DefMDIChildProc must set the title.
    SendMessage(note, WM_SETTEXT, 0, LPARAM("renamed"));
    char title[16] = {};
    GetWindowText(note, title, sizeof title);
    EXPECT_STREQ(title, "renamed");
}

TEST_F(DocLockTest, AWindowDestroyedInsideAMessageBoxKeepsItsDocumentUntilTheHandlerEnds)
{
    Doomed = note;
    TestKitSetModalHook(DestroyInBox);
    // The box destroys the window at lock depth 1, so the block is only marked doomed. The handler
    // returns 100 + 7, and its lock then drops to 0 and releases the note.
    EXPECT_EQ(SendMessage(note, kBoxThenValue, 0, 0), 107);
    EXPECT_FALSE(IsWindow(note));
    EXPECT_EQ(Releases, 1);
}

TEST_F(DocLockTest, AWindowDestroyedUnlockedReleasesAtOnceAndOnce)
{
    TestKitSetModalHook(DestroyInBox);
    // SetUp left Doomed at 0, so the window outlives the box. The lock is gone before the destroy
    // message, and the release is immediate.
    EXPECT_EQ(SendMessage(note, kBoxThenValue, 0, 0), 7);
    EXPECT_EQ(Releases, 0);
    SendMessage(TestKitMdiClient(), WM_MDIDESTROY, note, 0);
    EXPECT_EQ(Releases, 1);
}

TEST_F(DocLockTest, NestedLocksFreeTheBlockOnlyWithTheOutermost)
{
    // The handle is kept apart because the window's word is cleared below.
    const HGLOBAL block = DocBlockOf(note);
    {
        DocLockOf<Note> outer(note);
        ASSERT_NE(outer.get(), nullptr);
        {
            DocLockOf<Note> inner(note);
            SetWindowLong(note, DOC_BLOCK, 0);
            // Two locks are open, so this only marks the block. The inner lock's end takes the
            // depth to 1, and outer.Release to 0, which frees it.
            DocBlockDestroy(block);
            EXPECT_TRUE(DocDoomed(inner.get()));
            DocLockOf<Note> later(note);
            EXPECT_EQ(later.get(), nullptr) << "the window has no document any more";
        }
        EXPECT_EQ(Releases, 0);
        EXPECT_EQ(outer.get()->value, 7);
        outer.Release();
        EXPECT_EQ(outer.get(), nullptr);
        EXPECT_EQ(Releases, 1);
    }
    EXPECT_EQ(Releases, 1) << "a released lock lets go once";
    EXPECT_EQ(DocBlockLock(block), nullptr) << "the block is freed";
    SetWindowLong(note, DOC_BLOCK, 0);
}

}  // namespace
