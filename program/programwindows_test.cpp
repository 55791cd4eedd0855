// The program's own window kinds through the shell's ways of opening files: what the frame
// and the MDI client do with the real world and sentence windows.
#include "resources/resources.h"
#include "shell/app.h"
#include "shell/docwindows.h"
#include "shell/openfile.h"
#include "shell/shelltesting.h"
#include "shell/windowkinds.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace shelltest;

class ProgramWindowsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ForgetClasses();
        namespace fs = std::filesystem;
        fs::copy_file(fs::path(VORNIX_SOURCE_DIR) / "sentences/testdata/good/blocks.sen",
                      At("b.sen"));
        fs::copy_file(fs::path(VORNIX_SOURCE_DIR) / "world/testdata/good" / WorldSample(),
                      At("a.wld"));
    }
    void TearDown() override
    {
        ShellTest::TearDown();
        ForgetClasses();
    }
    // Each start-up registers the program's classes again.
    static void ForgetClasses()
    {
        for (const WindowKind& kind : VornixWindowKinds)
            UnregisterClass(kind.className, INSTANCE_THIS);
    }
    static std::string WorldSample()
    {
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(VORNIX_SOURCE_DIR) / "world/testdata/good"))
            if (entry.path().extension() == ".wld")
                return entry.path().filename().string();
        return std::string();
    }
    std::string At(const char* name) { return temporaryDirectory + "/" + name; }
};

LRESULT HandOver(const std::string& path)
{
    const std::string data = OpenFilesEncode({path});
    const COPYDATASTRUCT copy = {kOpenFilesData, DWORD(data.size()), data.data()};
    return SendMessage(FrameWnd, WM_COPYDATA, 0, LPARAM(&copy));
}

// With the current window maximised, the window opened next is maximised in its place and
// the one before is restored behind it, whichever kind each is and however it was opened.
class MaximisedTest : public ProgramWindowsTest {
protected:
    void OpenAfterMaximisedWorld(const std::function<void()>& open, const char* title)
    {
        ASSERT_TRUE(Start(VornixWindowKinds));
        const HWND world = WorldWindows;
        Activate(world);
        SendMessage(MdiClientWnd, WM_MDIMAXIMIZE, WPARAM(world), 0);
        Pump();
        ASSERT_TRUE(IsZoomed(world));
        open();
        Pump();
        const HWND active = ActiveChild();
        ASSERT_NE(active, world);
        const std::string shown = WindowTitle(active);
        EXPECT_EQ(shown.substr(shown.rfind('/') + 1), title);
        EXPECT_TRUE(IsZoomed(active));
        EXPECT_FALSE(IsWindow(world) && IsZoomed(world));
    }
    // The Open command's key, the path typed into its dialog.
    void OpenWithDialog(UINT key, const std::string& path)
    {
        DialogScripts.push_back([path](HWND dialog) {
            DialogSetEdit(dialog, FILEBOX_EDIT, path.c_str());
            DialogPress(dialog, IDOK);
            return 0;
        });
        Key(key);
    }
};

TEST_F(MaximisedTest, ASentenceFileHandedOver)
{
    OpenAfterMaximisedWorld([this] { HandOver(At("b.sen")); }, "b.sen");
}

TEST_F(MaximisedTest, AWorldHandedOverInPlaceOfTheMaximisedOne)
{
    OpenAfterMaximisedWorld([this] { HandOver(At("a.wld")); }, "a.wld");
}

TEST_F(MaximisedTest, NewSentences)
{
    OpenAfterMaximisedWorld([this] { Key(VK_F2); }, "NEW1.SEN");
}

TEST_F(MaximisedTest, NewWorld)
{
    OpenAfterMaximisedWorld([this] { Key(VK_F1); }, "NEW1.WLD");
}

TEST_F(MaximisedTest, ASentenceFileOpenedWithF4)
{
    OpenAfterMaximisedWorld([this] { OpenWithDialog(VK_F4, At("b.sen")); }, "b.sen");
}

TEST_F(MaximisedTest, AWorldOpenedWithF3InPlaceOfTheMaximisedOne)
{
    OpenAfterMaximisedWorld([this] { OpenWithDialog(VK_F3, At("a.wld")); }, "a.wld");
}

}  // namespace
