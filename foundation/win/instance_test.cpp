// One copy per session, across two processes: the test is the later copy of a running demo.
#include "foundation/win/testkit.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <string>

namespace {

std::string UniqueName(const char* what)
{
    return std::string("vornix-test-") + what + "-" +
           std::to_string(QCoreApplication::applicationPid());
}

// Starts the demo and waits until its child window has painted.
bool StartDemo(QProcess& demo, const std::string& name, const QStringList& extra = {})
{
    QStringList args{QString::fromStdString("--instance=" + name), "--stay"};
    args += extra;
    demo.setProcessChannelMode(QProcess::SeparateChannels);
    demo.start(QStringLiteral(MDI_DEMO_PATH), args);
    if (!demo.waitForStarted(5000))
        return false;
    while (!demo.canReadLine())
        if (!demo.waitForReadyRead(10000))
            return false;
    return demo.readLine().trimmed() == "ready";
}

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override { TestKitReset(); }
    void TearDown() override
    {
        InstanceStop();
        TestKitReset();
    }
};

TEST_F(InstanceTest, ALaterCopyFindsTheRunningOneAndRestoresIt)
{
    std::string name = UniqueName("restore");
    QProcess demo;
    ASSERT_TRUE(StartDemo(demo, name, {"--show=7"}));
    EXPECT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
    HWND running = FindWindow("Vornix Demo Frame", nullptr);
    ASSERT_TRUE(running);
    EXPECT_TRUE(IsWindow(running));
    char title[32];
    GetWindowText(running, title, sizeof title);
    EXPECT_STREQ(title, "Vornix Demo");
    EXPECT_TRUE(IsIconic(running)) << "started minimised without activation";
    EXPECT_TRUE(BringWindowToTop(running));
    ShowWindow(running, SW_RESTORE);
    EXPECT_FALSE(IsIconic(running));
    EXPECT_TRUE(IsWindowVisible(running));
    EXPECT_EQ(FindWindow("No Such Frame Class", nullptr), 0);

    // A second demo does the same by itself and ends at once.
    QProcess second;
    second.start(QStringLiteral(MDI_DEMO_PATH),
                 {QString::fromStdString("--instance=" + name)});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), "previous");

    // Messages reach it too: closing it ends the process cleanly.
    EXPECT_TRUE(PostMessage(running, WM_CLOSE, 0, 0));
    ASSERT_TRUE(demo.waitForFinished(10000));
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0);
    EXPECT_FALSE(IsWindow(running)) << "the other copy is gone";
}

TEST_F(InstanceTest, TheLockOfACopyThatDiedIsTakenOver)
{
    std::string name = UniqueName("takeover");
    QProcess demo;
    ASSERT_TRUE(StartDemo(demo, name));
    EXPECT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
    InstanceStop();
    demo.kill();
    ASSERT_TRUE(demo.waitForFinished(5000));
    EXPECT_EQ(InstanceStart(name.c_str()), 0) << "first copy now";
    EXPECT_EQ(FindWindow("Vornix Demo Frame", nullptr), 0);
}

}  // namespace
