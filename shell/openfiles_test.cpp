// Files named on the command line or handed over by a later copy: opened by extension as the
// Open commands would, refused with their messages, held to the window limit.
#include "shell/openfile.h"

#include "foundation/win/msgbox.h"
#include "shell/app.h"
#include "shell/children.h"
#include "shell/docwindows.h"
#include "shell/frame.h"
#include "shell/shelltesting.h"
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace shelltest;

// A reader that refuses the files named "bad..." with a message, as the real ones do.
BOOL RefusingRead(HWND window, LPCSTR path)
{
    // Recorded before the verdict, so Reads also counts the files this reader turns down.
    Reads.emplace_back(window, path);
    const std::string name = std::filesystem::path(path).filename().string();
    // rfind from position 0 matches only at the start of the name: bad.wld is refused though it
    // exists, missing.wld because it does not.
    if (name.rfind("bad", 0) != 0 && std::filesystem::exists(path))
        return TRUE;
    MessageBox(0, (std::string("Cannot open ") + path + ".").c_str(), "Vornix",
               MB_TASKMODAL | MB_ICONSTOP);
    return FALSE;
}

// Starts the program with files given as if on the command line, or queues them later, and
// compares the windows, message boxes and reader calls that result. SetUp makes the files but
// leaves the start to each test, because files handed to StartWith open during it. Names without a
// folder rely on temporaryDirectory being the current directory.
class OpenFilesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        for (const char* name : {"a.wld", "b.SEN", "c.WLD", "bad.wld", "notes.txt"})
            Touch(name);
    }
    void TearDown() override
    {
        // The list set by StartWith lives outside the fixture, so it is emptied to keep a later
        // test from starting with these files.
        StartupSetFiles({});
        ShellTest::TearDown();
    }
    void Touch(const std::string& name)
    {
        std::FILE* f = std::fopen((temporaryDirectory + "/" + name).c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    BOOL StartWith(const std::vector<std::string>& files)
    {
        std::vector<WindowKind> refusing = TestKinds();
        for (WindowKind& kind : refusing)
            if (kind.files.read)
                kind.files.read = RefusingRead;
        // Has to come before Start, which opens the files: the tests look at the windows with no
        // Pump in between.
        StartupSetFiles(files);
        return Start(refusing);
    }
    std::string At(const char* name) { return temporaryDirectory + "/" + name; }
    // Titles of the document windows from the top of the MDI client down.
    std::vector<std::string> Titles()
    {
        std::vector<std::string> titles;
        for (HWND w = GetWindow(MdiClientWnd, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
            if (w != KeyboardWnd && w != InspectorWnd)
                titles.push_back(WindowTitle(w));
        // Ordered by text, so a comparison does not depend on which window is on top.
        std::sort(titles.begin(), titles.end());
        return titles;
    }
    std::vector<std::string> BoxTexts()
    {
        std::vector<std::string> texts;
        for (const ModalSeen& seen : Modals)
            if (seen.kind == TESTKIT_MESSAGEBOX)
                texts.push_back(seen.text);
        return texts;
    }
};

// What a later copy sends, as the frame receives it.
LRESULT Receive(const std::string& data, DWORD tag = kOpenFilesData)
{
    // Built by hand instead of through OpenFilesHandOver, so that a test can send broken data or
    // another tag.
    const COPYDATASTRUCT copy = {tag, DWORD(data.size()), data.data()};
    return SendMessage(FrameWnd, WM_COPYDATA, 0, LPARAM(&copy));
}

TEST_F(OpenFilesTest, WorldsAndSentenceFilesOpenAtStartInPlaceOfTheUntitledOnes)
{
    ASSERT_TRUE(StartWith({"a.wld", "b.SEN", At("c.WLD")}));
    // a.wld replaces NEW0.WLD and b.SEN replaces NEW0.SEN; c.WLD finds the batch's one replacement
    // of a world used up and opens beside a.wld, which makes three.
    EXPECT_EQ(Titles(), (std::vector<std::string>{At("a.wld"), At("b.SEN"), At("c.WLD")}));
    EXPECT_EQ(DocWindowCount, 3);
    EXPECT_EQ(WindowTitle(WorldWindows), At("c.WLD")) << "the last one opened is current";
    EXPECT_EQ(WindowTitle(SentenceWindows), At("b.SEN"));
    EXPECT_TRUE(BoxTexts().empty());
}

// The files of one request that cannot be opened at all are named in one message at its end;
// a file its reader refuses says so itself, as it opens.
TEST_F(OpenFilesTest, RefusedFilesAreNamedInOneMessageWhileTheOthersOpen)
{
    ASSERT_TRUE(StartWith({"missing.wld", "a.wld", "bad.wld", "notes.txt", "README", "b.SEN"}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Cannot open " + At("bad.wld") + ".",
                              "Cannot open 3 files:\n\n" + At("missing.wld") +
                                  ": no such file.\n"
                                  "notes.txt: not a world (.wld) or a sentence list (.sen).\n"
                                  "README: not a world (.wld) or a sentence list (.sen)."}));
    for (const ModalSeen& seen : Modals) {
        if (seen.kind == TESTKIT_MESSAGEBOX) {
            EXPECT_EQ(seen.caption, "Vornix");
        }
    }
    // The missing world left NEW0.WLD for a.wld to replace.
    EXPECT_EQ(Titles(), (std::vector<std::string>{At("a.wld"), At("b.SEN")}));
    EXPECT_EQ(Reads.size(), 3u) << "a missing file and other extensions never reach a reader";
}

// Alone, a refused file gets its own message, whatever the reason.
TEST_F(OpenFilesTest, ASingleRefusedFileHasItsOwnMessage)
{
    ASSERT_TRUE(StartWith({}));
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"missing.wld", "Cannot open " + At("missing.wld") + "."},
        {"notes.txt",
         "Cannot open notes.txt.\n\nVornix opens worlds (.wld) and sentence lists "
         "(.sen), not files ending in .txt."},
        {"README",
         "Cannot open README.\n\nVornix opens worlds (.wld) and sentence lists "
         "(.sen), not files without an extension."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Modals.clear();
        OpenDocumentFiles({c.file});
        Pump();
        EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.text});
    }
}

// However many files a request names that cannot be opened, one message names them: the
// first ten, and how many more.
TEST_F(OpenFilesTest, ARequestOfManyMissingFilesGetsOneMessage)
{
    ASSERT_TRUE(StartWith({}));
    std::vector<std::string> files;
    for (int i = 0; i < 9999; ++i)
        files.push_back(At(("none" + std::to_string(i) + ".wld").c_str()));
    EXPECT_EQ(Receive(OpenFilesEncode(files)), 1);
    Pump();
    const std::vector<std::string> texts = BoxTexts();
    ASSERT_EQ(texts.size(), 1u);
    std::string expected = "Cannot open 9999 files:\n";
    for (int i = 0; i < 10; ++i)
        expected += "\n" + files[size_t(i)] + ": no such file.";
    expected += "\n... and 9989 more.";
    EXPECT_EQ(texts[0], expected);
    EXPECT_TRUE(Reads.empty());
}

TEST_F(OpenFilesTest, NineFilesMeetTheWindowLimit)
{
    std::vector<std::string> files;
    for (int i = 1; i <= 9; ++i) {
        files.push_back("w" + std::to_string(i) + ".wld");
        Touch(files.back());
    }
    ASSERT_TRUE(StartWith(files));
    EXPECT_EQ(DocWindowCount, 8) << "NEW0.SEN and seven worlds";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Cannot open 2 files:\n\n" + At("w8.wld") +
                              ": the maximum number of windows is already open.\n" + At("w9.wld") +
                              ": the maximum number of windows is already open."}));
    const std::vector<std::string> titles = Titles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), At("w7.wld")), titles.end());
    EXPECT_EQ(std::find(titles.begin(), titles.end(), At("w8.wld")), titles.end());
}

TEST_F(OpenFilesTest, AFileAlreadyOpenOnlyComesToTheTop)
{
    ASSERT_TRUE(StartWith({"a.wld", "c.WLD"}));
    Modals.clear();
    std::filesystem::create_directory(At("sub"));
    // From sub, both spellings below come out as the absolute path of a.wld. The directory must
    // stay until Pump has run, since paths are made absolute on opening and not on queuing.
    std::filesystem::current_path(At("sub"));
    OpenDocumentFiles({"../a.wld", "./../sub/../a.wld"});
    Pump();
    EXPECT_EQ(DocWindowCount, 3);
    EXPECT_TRUE(BoxTexts().empty());
    // c.WLD was opened last, so a.wld on top shows that it was moved there.
    EXPECT_EQ(WindowTitle(GetWindow(MdiClientWnd, GW_CHILD)), At("a.wld"));
}

// A FIFO named as a document would make a reader wait for ever: it is refused at once, as
// the Open dialog refuses it, and so are a folder and a missing file.
TEST_F(OpenFilesTest, AFifoOrAFolderIsRefusedBeforeAnyReader)
{
    ASSERT_TRUE(StartWith({}));
    ASSERT_EQ(mkfifo(At("pipe.sen").c_str(), 0644), 0);
    std::filesystem::create_directory(At("folder.wld"));
    alarm(20);  // a wait in an open ends the test here instead of hanging it
    OpenDocumentFiles({"pipe.sen", "folder.wld", "/dev/null.wld"});
    Pump();
    alarm(0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"Cannot open 3 files:\n\n" + At("pipe.sen") +
                                        ": not a file it can read.\n" + At("folder.wld") +
                                        ": not a file it can read.\n"
                                        "/dev/null.wld: no such file."}));
    EXPECT_TRUE(Reads.empty()) << "no reader meets any of them";
    Modals.clear();
    OpenDocumentFiles({"pipe.sen"});
    Pump();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                              "Cannot open " + At("pipe.sen") +
                              ".\n\nCheck to ensure that the path and file name are correct."}))
        << "alone, as the Open dialog says it";
    EXPECT_EQ(Titles(), (std::vector<std::string>{"NEW0.SEN", "NEW0.WLD"}));
}

TEST_F(OpenFilesTest, APathTooLongForATitleIsRefused)
{
    ASSERT_TRUE(StartWith({}));
    std::string path;
    while (path.size() + 6 < size_t(kDocPathSize))
        path += "/" + std::string(200, 'd');
    path += "/a.wld";
    OpenDocumentFiles({path});
    Pump();
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Cannot open " + path +
                                                    ".\n\nIts path is longer than 4095 bytes."}));
    EXPECT_TRUE(Reads.empty());
}

TEST_F(OpenFilesTest, FilesHandedOverOpenOnceTheRequestIsAnswered)
{
    ASSERT_TRUE(StartWith({"a.wld"}));
    std::filesystem::create_directory(At("sub"));
    Touch("sub/d.wld");
    std::filesystem::current_path(At("sub"));
    // Relative paths are made absolute where the later copy was started.
    const std::string data = OpenFilesEncode({"d.wld", "../b.SEN"});
    EXPECT_EQ(data, std::string("2\0", 2) + At("sub/d.wld") + '\0' + At("b.SEN") + '\0');
    // Away from sub again, d.wld can be found only if it travelled as an absolute path.
    std::filesystem::current_path(temporaryDirectory);
    EXPECT_EQ(Receive(data), 1);
    EXPECT_EQ(DocWindowCount, 2) << "nothing yet: the other copy waits for its answer";
    Pump();
    EXPECT_EQ(Titles(), (std::vector<std::string>{At("a.wld"), At("b.SEN"), At("sub/d.wld")}))
        << "a.wld has a file, so it stays though it is empty and unchanged";
}

// The running copy listens before its About box, but its frame comes after it: files handed
// over meanwhile, by a request or by a second copy started then, are taken at once and open
// once start-up has opened its own windows, after the command line's; the second copy ends
// without a word.
TEST_F(OpenFilesTest, FilesHandedOverDuringTheAboutBoxOpenOnceTheFrameExists)
{
    kinds = TestKinds();
    for (WindowKind& kind : kinds)
        if (kind.files.read)
            kind.files.read = RefusingRead;
    StartupSetFiles({"a.wld"});
    struct During {
        HWND frame = 1;
        HWND receiver = 0;
        BOOL handed = FALSE;
        int secondExit = -1;
        size_t boxes = 0;
    };
    static During during;
    during = During{};
    static std::vector<WindowKind>* kindsSeen;
    kindsSeen = &kinds;
    static std::string handedFile, secondFile;
    handedFile = At("c.WLD");
    secondFile = At("b.SEN");
    DialogScripts.push_back([](HWND) {
        during.frame = FrameWnd;
        during.receiver = FindWindow(RECEIVER_CLASS, nullptr);
        during.handed = OpenFilesHandOver(during.receiver, {handedFile});
        StartupSetFiles({secondFile});
        during.secondExit =
            StartupRun(INSTANCE_THIS, INSTANCE_PREVIOUS, SW_SHOWNORMAL, *kindsSeen);
        during.boxes = Modals.size();
        StartupSetFiles({"a.wld"});
        return 1;  // the About box ends
    });
    ASSERT_TRUE(StartupInit(INSTANCE_THIS, 0, SW_SHOWNORMAL, kinds, &accelerators));
    Pump();
    EXPECT_EQ(during.frame, HWND(0)) << "the About box comes before the frame";
    EXPECT_NE(during.receiver, HWND(0));
    EXPECT_TRUE(during.handed);
    EXPECT_EQ(during.secondExit, 0);
    EXPECT_EQ(during.boxes, 1u) << "only the About box: no \"Application is active\"";
    EXPECT_EQ(Titles(), (std::vector<std::string>{At("a.wld"), At("b.SEN"), At("c.WLD")}));
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(WindowTitle(WorldWindows), At("c.WLD")) << "the command line's file first";
}

TEST_F(OpenFilesTest, AMessageCutShortOrMalformedOpensNothing)
{
    ASSERT_TRUE(StartWith({}));
    const std::string whole = OpenFilesEncode({At("a.wld"), At("c.WLD")});
    struct Case {
        const char* why;
        std::string data;
        DWORD tag;
    };
    // Explicit lengths keep the null bytes inside the literals. The search from index 2 skips the
    // null after the count, so that case holds one whole path under a count of 2. The case with
    // another tag is turned down before its data is decoded.
    const Case cases[] = {
        {"cut inside the last path", whole.substr(0, whole.size() - 3), kOpenFilesData},
        {"cut after the first path", whole.substr(0, whole.find('\0', 2) + 1), kOpenFilesData},
        {"no terminator", whole.substr(0, whole.size() - 1), kOpenFilesData},
        {"empty", std::string(), kOpenFilesData},
        {"a relative path", std::string("1\0a.wld\0", 8), kOpenFilesData},
        {"an empty path", std::string("1\0\0", 3), kOpenFilesData},
        {"a count that is no number", std::string("x\0/a.wld\0", 9), kOpenFilesData},
        {"more paths than counted", std::string("1\0/a.wld\0/b.wld\0", 16), kOpenFilesData},
        {"another tag", whole, kOpenFilesData + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(Receive(c.data, c.tag), 0);
        Pump();
        // Pump would have opened anything queued, so empty Reads show that no part of the message
        // was taken.
        EXPECT_TRUE(Reads.empty());
        EXPECT_EQ(Titles(), (std::vector<std::string>{"NEW0.SEN", "NEW0.WLD"}));
    }
    // The data the cut cases were made from is accepted, so it was the cuts that got them refused.
    EXPECT_EQ(Receive(whole), 1) << "the whole message still opens";
    Pump();
    EXPECT_EQ(Reads.size(), 2u);
}

}  // namespace
