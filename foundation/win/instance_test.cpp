// One copy per session, across two processes: the test is the later copy of a running demo.
#include "foundation/win/instance_qt.h"
#include "foundation/win/testkit.h"
#include "foundation/win/window_qt.h"
#include "foundation/win/win.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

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
    second.start(QStringLiteral(MDI_DEMO_PATH), {QString::fromStdString("--instance=" + name)});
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

// The platform's restore: an icon comes back as it was, maximised when it was maximised.
TEST_F(InstanceTest, ALaterCopyRestoresAMaximisedFrameMaximised)
{
    std::string name = UniqueName("zoomed");
    QProcess demo;
    ASSERT_TRUE(StartDemo(demo, name, {"--show=3"}));  // SW_SHOWMAXIMIZED
    ASSERT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
    HWND running = FindWindow("Vornix Demo Frame", nullptr);
    ASSERT_TRUE(running);
    ASSERT_TRUE(IsZoomed(running));
    ShowWindow(running, SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(running));
    QProcess second;
    second.start(QStringLiteral(MDI_DEMO_PATH), {QString::fromStdString("--instance=" + name)});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.readAllStandardOutput().trimmed(), "previous");
    EXPECT_FALSE(IsIconic(running));
    EXPECT_TRUE(IsZoomed(running)) << "restored to the state it had";
    // Restoring a maximised frame, or one that was normal before it was minimised, gives a
    // normal frame.
    ShowWindow(running, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(running));
    ShowWindow(running, SW_MINIMIZE);
    ShowWindow(running, SW_RESTORE);
    EXPECT_FALSE(IsIconic(running));
    EXPECT_FALSE(IsZoomed(running));
    EXPECT_TRUE(PostMessage(running, WM_CLOSE, 0, 0));
    ASSERT_TRUE(demo.waitForFinished(10000));
}

// What the demo printed within a second, a line at a time.
QByteArray DemoSays(QProcess& demo)
{
    if (!demo.canReadLine())
        demo.waitForReadyRead(1000);
    return demo.canReadLine() ? demo.readLine().trimmed() : QByteArray();
}

TEST_F(InstanceTest, DataReachesTheRunningCopyWholeOrNotAtAll)
{
    std::string name = UniqueName("copydata");
    QProcess demo;
    ASSERT_TRUE(StartDemo(demo, name));
    ASSERT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
    HWND running = FindWindow("Vornix Demo Frame", nullptr);
    ASSERT_TRUE(running);

    // Bytes outside ASCII, blanks and a line feed arrive as they were.
    const char bytes[] =
        "/tmp/\xc3\xbc"
        "bung/a b.wld\nx";
    COPYDATASTRUCT data = {7, DWORD(sizeof bytes - 1), bytes};
    EXPECT_EQ(SendMessage(running, WM_COPYDATA, 0, LPARAM(&data)), 1);
    EXPECT_EQ(DemoSays(demo), QByteArray("copydata 7 /tmp/\xc3\xbc"
                                         "bung/a b.wld"));
    EXPECT_EQ(DemoSays(demo), QByteArray("x"));
    EXPECT_FALSE(PostMessage(running, WM_COPYDATA, 0, LPARAM(&data))) << "send only";

    // A request cut short, or one missing its data, reaches no window; the last, whole one
    // is the first to arrive.
    const QByteArray remote = QByteArray::number(WindowGetRemote(running)->remoteHandle);
    for (const char* request : {"Q %1 COPYDATA 0 7 Dabc", "Q %1 COPYDATA 0 7\n",
                                "Q %1 COPYDATA 0 x Dabc\n", "Q %1 COPYDATA 0 7 abc\n",
                                "Q %1 COPYDATA 0 7 Dabc extra\n", "Q %1 COPYDATA 0 9 Dwhole\n"}) {
        SCOPED_TRACE(request);
        QLocalSocket socket;
        socket.connectToServer(InstanceSocketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(QByteArray(request).replace("%1", remote));
        socket.flush();
        socket.waitForReadyRead(300);
        socket.disconnectFromServer();
    }
    EXPECT_EQ(DemoSays(demo), QByteArray("copydata 9 whole"));
    EXPECT_TRUE(PostMessage(running, WM_CLOSE, 0, 0));
    ASSERT_TRUE(demo.waitForFinished(10000));
}

// A peer that connects and says nothing, one that sends a line longer than any request and
// one that sends messages with pointers in them: the running copy answers the next whole
// request as before, and nothing of the others reaches a window.
TEST_F(InstanceTest, SilentOversizedAndPointerRequestsLeaveTheRunningCopyServing)
{
    std::string name = UniqueName("hostile");
    QProcess demo;
    ASSERT_TRUE(StartDemo(demo, name));
    ASSERT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
    HWND running = FindWindow("Vornix Demo Frame", nullptr);
    ASSERT_TRUE(running);
    const QByteArray remote = QByteArray::number(WindowGetRemote(running)->remoteHandle);

    QLocalSocket silent;
    silent.connectToServer(InstanceSocketPath());
    ASSERT_TRUE(silent.waitForConnected(2000));

    QLocalSocket flood;
    flood.connectToServer(InstanceSocketPath());
    ASSERT_TRUE(flood.waitForConnected(2000));
    const QByteArray chunk(64 * 1024, 'D');
    flood.write("Q " + remote + " COPYDATA 0 5 ");
    bool cutOff = false;
    for (int i = 0; i < 64 && !cutOff; ++i) {  // 4 MiB without a line feed
        flood.write(chunk);
        flood.waitForBytesWritten(1000);
        cutOff = flood.state() != QLocalSocket::ConnectedState;
    }
    if (!cutOff)
        cutOff = flood.waitForDisconnected(5000);
    EXPECT_TRUE(cutOff) << "the running copy drops a line longer than any request";

    // WM_SETTEXT (0x000C) and WM_COPYDATA by SEND carry pointers: refused, not followed.
    for (const char* request :
         {"Q %1 SEND 12 0 4096\n", "Q %1 SEND 74 0 4096\n", "Q %1 POST 12 0 4096\n"}) {
        SCOPED_TRACE(request);
        QLocalSocket socket;
        socket.connectToServer(InstanceSocketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(QByteArray(request).replace("%1", remote));
        socket.flush();
        while (!socket.canReadLine())
            ASSERT_TRUE(socket.waitForReadyRead(5000));
        EXPECT_EQ(socket.readLine().trimmed(), QByteArray("R 0"));
    }

    COPYDATASTRUCT data = {9, 5, "whole"};
    EXPECT_EQ(SendMessage(running, WM_COPYDATA, 0, LPARAM(&data)), 1);
    EXPECT_EQ(DemoSays(demo), QByteArray("copydata 9 whole")) << "and nothing before it";
    EXPECT_TRUE(IsWindow(running));
    EXPECT_TRUE(PostMessage(running, WM_CLOSE, 0, 0)) << "plain messages still come over";
    ASSERT_TRUE(demo.waitForFinished(10000));
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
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

// The socket and the lock go only where no one else can reach them: not into a runtime
// directory open to others, nor into a directory under /tmp that another user made first.
TEST_F(InstanceTest, TheSocketLiesOnlyInADirectoryOfTheUsersOwn)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString open = scratch.path() + "/open";
    const QString tmp = scratch.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_TRUE(QDir().mkpath(tmp));
    ASSERT_EQ(chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString taken = tmp + "/vornix-runtime-" + QString::number(getuid());
    ASSERT_TRUE(QDir().mkpath(taken));
    const bool otherUser = getuid() == 0;  // only root can give the folder away
    if (otherUser) {
        ASSERT_EQ(chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
    }
    ASSERT_EQ(chmod(QFile::encodeName(taken).constData(), 0777), 0);

    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(scratch.path() + "/home"));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(open));
    qputenv("TMPDIR", QFile::encodeName(tmp));
    const std::string name = UniqueName("private");
    EXPECT_EQ(InstanceStart(name.c_str()), 0);
    const QString socket = InstanceSocketPath();
    InstanceStop();
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
    qputenv("HOME", savedHome);

    EXPECT_FALSE(socket.startsWith(open + "/")) << socket.toStdString();
    if (otherUser) {
        EXPECT_FALSE(socket.startsWith(taken + "/")) << socket.toStdString();
    } else {
        EXPECT_TRUE(socket.startsWith(taken + "/")) << "the user's own folder, made private";
        EXPECT_EQ(QFileInfo(taken).permissions() & (QFile::ReadOther | QFile::WriteOther |
                                                    QFile::ReadGroup | QFile::WriteGroup),
                  QFile::Permissions());
    }
    const QString folder = QFileInfo(socket).path();
    struct stat info = {};
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, getuid());
    EXPECT_EQ(info.st_mode & 077, 0u);
}

}  // namespace
