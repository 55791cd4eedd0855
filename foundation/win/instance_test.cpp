// One copy per session, across two processes: the test is the later copy of a running demo.
#include "foundation/win/instance_qt.h"
#include "foundation/win/testkit.h"
#include "foundation/win/window_qt.h"
#include "foundation/win/win.h"
#include "foundation/win/msgbox.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocalSocket>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QElapsedTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include <string>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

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

// ---- The running copy is this test: a window whose WM_CLOSE asks, as the save prompt does --

namespace dialogcase {

QLocalSocket* peer = nullptr;     // the connection whose request opened the box
std::function<void()> duringBox;  // what the case does while the box is up
int boxDepth = 0;
bool boxEnded = false;
std::vector<std::string> commandsSeen;  // "inside" or "outside" the box, per WM_COMMAND

LRESULT DIALOGPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE) {
        ++boxDepth;
        const int answer = MessageBox(0, "Save changes?", "Test", MB_YESNO | MB_TASKMODAL);
        --boxDepth;
        boxEnded = true;
        return answer;
    }
    if (message == WM_COMMAND) {
        commandsSeen.push_back(boxDepth > 0 ? "inside" : "outside");
        return 1;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int Hook(int kind, HWND, LPCSTR, LPCSTR, UINT)
{
    if (kind != TESTKIT_MESSAGEBOX)
        return IDCANCEL;
    QTimer::singleShot(0, [] { duringBox(); });
    QTimer::singleShot(300, [] { MessageBoxPressButton(IDNO); });
    return 0;  // the box's loop runs, as the user's would
}

// A request over a new connection, answered within two seconds, or "".
QByteArray AskOnce(const QByteArray& request)
{
    QLocalSocket socket;
    socket.connectToServer(InstanceSocketPath());
    if (!socket.waitForConnected(2000))
        return "not connected";
    socket.write(request + "\n");
    socket.flush();
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    return socket.canReadLine() ? socket.readLine().trimmed() : QByteArray();
}

}  // namespace dialogcase

// A peer asks the running copy to close a window whose WM_CLOSE runs a box's loop (as the
// save prompt does) and then, while the box is up, waits, hangs up, aborts, or sends more and
// hangs up; another peer asks meanwhile. The program lives on, the reply goes only to a peer
// still there, once the box has ended, and the peer's next request is not answered from
// inside the box's loop.
TEST_F(InstanceTest, APeerThatLeavesWhileItsRequestRunsADialogCannotCrashTheProgram)
{
    using namespace dialogcase;
    const std::string name = UniqueName("dialog");
    ASSERT_EQ(InstanceStart(name.c_str()), 0) << "this test is the running copy";
    TestKitRegisterClass("Instance Dialog Test", DIALOGPROC);
    const HWND window = CreateWindow("Instance Dialog Test", "Changed", WS_POPUP | WS_VISIBLE, 0,
                                     0, 40, 40, 0, 0, INSTANCE_THIS, nullptr);
    ASSERT_TRUE(window);
    const QByteArray handle = QByteArray::number(qulonglong(window));
    TestKitSetModalHook(Hook);
    QByteArray otherAnswer;
    struct Case {
        const char* what;
        std::function<void()> during;
        QByteArray reply;  // what the first peer reads, "" when it is gone
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        {"the peer waits", [] {}, "R 7", {}},
        {"the peer hangs up", [] { peer->disconnectFromServer(); }, "", {}},
        {"the peer aborts", [] { peer->abort(); }, "", {}},
        {"the peer sends more, then hangs up",
         [&] {
             peer->write("Q " + handle + " SEND " + QByteArray::number(WM_COMMAND) + " 5 0\n");
             peer->flush();
             QElapsedTimer t;
             t.start();
             while (t.elapsed() < 100)
                 QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
             peer->disconnectFromServer();
         },
         "",
         {"outside"}},
        {"another peer asks meanwhile",
         [&] { otherAnswer = AskOnce("Q " + handle + " ISWINDOW"); },
         "R 7",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxEnded = false;
        commandsSeen.clear();
        otherAnswer.clear();
        duringBox = c.during;
        auto socket = std::make_unique<QLocalSocket>();
        peer = socket.get();
        socket->connectToServer(InstanceSocketPath());
        ASSERT_TRUE(socket->waitForConnected(2000));
        socket->write("Q " + handle + " SEND " + QByteArray::number(WM_CLOSE) + " 0 0\n");
        socket->flush();
        QElapsedTimer waited;
        waited.start();
        while (!(boxEnded && (c.reply.isEmpty() || socket->canReadLine())) &&
               waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        ASSERT_TRUE(boxEnded);
        // Whatever is still to come for this case has its moment.
        for (QElapsedTimer t =
                 [] {
                     QElapsedTimer e;
                     e.start();
                     return e;
                 }();
             t.elapsed() < 200;)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!c.reply.isEmpty()) {
            ASSERT_TRUE(socket->canReadLine());
            EXPECT_EQ(socket->readLine().trimmed(), c.reply);
        }
        EXPECT_EQ(commandsSeen, c.commands);
        if (std::string(c.what) == "another peer asks meanwhile") {
            EXPECT_EQ(otherAnswer, "R 1") << "answered while the box was up";
        }
        socket.reset();
        peer = nullptr;
        EXPECT_EQ(AskOnce("Q " + handle + " ISWINDOW"), "R 1") << "still serving";
    }
    TestKitSetModalHook(nullptr);
    DestroyWindow(window);
}

// ---- A peer that never reads --------------------------------------------------------------------

// A peer that sends requests and never reads the answers: the running copy stops reading its
// requests once a bounded amount of answers waits for it, instead of keeping them all, and
// takes them again once the peer reads.
TEST_F(InstanceTest, APeerThatNeverReadsItsAnswersIsNotAnsweredWithoutBound)
{
    const std::string name = UniqueName("unread");
    ASSERT_EQ(InstanceStart(name.c_str()), 0) << "this test is the running copy";
    TestKitRegisterClass("Instance Unread Test", DefWindowProc);
    const HWND window = CreateWindow("Instance Unread Test", "Unread", WS_POPUP, 0, 0, 40, 40, 0,
                                     0, INSTANCE_THIS, nullptr);
    ASSERT_TRUE(window);
    const int peer = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(InstanceSocketPath());
    std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    constexpr int kRequests = 400000;
    const std::string request = "Q " + std::to_string(qulonglong(window)) + " ISWINDOW\n";
    std::string requests;
    for (int i = 0; i < kRequests; ++i)
        requests += request;
    size_t sent = 0;
    const auto send = [&] {
        const ssize_t done = write(peer, requests.data() + sent, requests.size() - sent);
        if (done > 0)
            sent += size_t(done);
    };
    // Sent until the running copy takes no more, the answers left unread.
    for (int still = 0; still < 20 && sent < requests.size();) {
        const size_t before = sent;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        send();
        still = sent == before ? still + 1 : 0;
    }
    EXPECT_LT(sent, requests.size())
        << "every request was taken, its answer kept for a peer that never reads";
    // The peer reads: the rest is taken and answered.
    size_t answered = 0;
    char buffer[65536];
    QElapsedTimer waited;
    waited.start();
    while (answered < size_t(kRequests) * 4 && waited.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        send();
        ssize_t got;
        while ((got = read(peer, buffer, sizeof buffer)) > 0)
            answered += size_t(got);
    }
    EXPECT_EQ(answered, size_t(kRequests) * 4) << "\"R 1\\n\" for each request";
    close(peer);
    DestroyWindow(window);
}

// ---- Many peers ----------------------------------------------------------------------------

// The files the process holds open.
int OpenFiles(qint64 pid)
{
    const QDir fds(QString("/proc/%1/fd").arg(pid));
    return int(fds.entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System).size());
}

// As many peers at once as the system lets a process hold files: the running copy holds a
// bounded number of them, closes the rest, and once they have gone answers as before.
TEST_F(InstanceTest, ManyPeersAtOnceLeaveTheRunningCopyServing)
{
    struct rlimit files;
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
    const rlim_t saved = files.rlim_cur;
    files.rlim_cur = std::min<rlim_t>(files.rlim_max, 4096);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &files), 0);
    const std::string name = UniqueName("many");
    QProcess demo;
    ASSERT_TRUE(StartDemo(demo, name));
    ASSERT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
    const int before = OpenFiles(demo.processId());
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < 1100; ++i) {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(InstanceSocketPath());
        peers.back()->waitForConnected(1000);
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const int held = OpenFiles(demo.processId()) - before;
    EXPECT_LE(held, 64) << "the running copy holds a bounded number of connections";
    int closed = 0;
    for (const auto& p : peers)
        closed += p->state() != QLocalSocket::ConnectedState;
    EXPECT_GE(closed, 1100 - 64) << "the rest were closed";
    peers.clear();
    HWND running = 0;
    for (QElapsedTimer waited =
             [] {
                 QElapsedTimer e;
                 e.start();
                 return e;
             }();
         !running && waited.elapsed() < 5000;)
        running = FindWindow("Vornix Demo Frame", nullptr);
    EXPECT_TRUE(running) << "answers once the peers have gone";
    COPYDATASTRUCT data = {9, 5, "whole"};
    EXPECT_EQ(SendMessage(running, WM_COPYDATA, 0, LPARAM(&data)), 1);
    EXPECT_EQ(DemoSays(demo), QByteArray("copydata 9 whole"));
    EXPECT_LE(OpenFiles(demo.processId()), before + 2) << "nothing kept of them";
    EXPECT_TRUE(PostMessage(running, WM_CLOSE, 0, 0));
    ASSERT_TRUE(demo.waitForFinished(10000));
    files.rlim_cur = saved;
    setrlimit(RLIMIT_NOFILE, &files);
}

// The system refuses the running copy a file for a connection (it may hold few): its server
// stops, and it listens again as soon as it can, so the next copy still reaches it.
TEST_F(InstanceTest, AServerThatStoppedListensAgain)
{
    const std::string name = UniqueName("relisten");
    QProcess demo;
    demo.setChildProcessModifier([] {
        struct rlimit few = {0, 0};
        getrlimit(RLIMIT_NOFILE, &few);
        few.rlim_cur = 40;  // a few more than the demo holds itself
        setrlimit(RLIMIT_NOFILE, &few);
    });
    ASSERT_TRUE(StartDemo(demo, name));
    ASSERT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    for (int i = 0; i < 60; ++i) {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(InstanceSocketPath());
        peers.back()->waitForConnected(1000);
    }
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    peers.clear();
    HWND running = 0;
    for (QElapsedTimer waited =
             [] {
                 QElapsedTimer e;
                 e.start();
                 return e;
             }();
         !running && waited.elapsed() < 5000;)
        running = FindWindow("Vornix Demo Frame", nullptr);
    ASSERT_TRUE(running) << "the server listens again";
    EXPECT_TRUE(PostMessage(running, WM_CLOSE, 0, 0));
    ASSERT_TRUE(demo.waitForFinished(10000));
}

// ---- The lock -----------------------------------------------------------------------------

// Where InstanceStart keeps the lock of `name`.
std::string LockPathOf(const std::string& name)
{
    InstanceStart(name.c_str());
    std::string path = QFile::encodeName(InstanceSocketPath()).toStdString();
    InstanceStop();
    path.replace(path.size() - std::strlen(".socket"), std::string::npos, ".lock");
    return path;
}

// What a power cut, a mistake or anyone's tool may leave where the lock belongs: none of it
// is a copy running, so the program starts (and quickly: a FIFO is not waited on); a link
// is not followed, a folder's files are kept; and the lock it takes holds against the next.
TEST_F(InstanceTest, WhatStandsInTheLocksPlaceNeverShutsTheProgramOut)
{
    const std::string name = UniqueName("lockcases");
    const std::string lock = LockPathOf(name);
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string elsewhere = QFile::encodeName(scratch.path()).toStdString() + "/kept";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"an empty file", [&] { std::ofstream(lock).flush(); }},
        {"garbage", [&] { std::ofstream(lock) << "\x01\xff not a lock\n99999999\n"; }},
        {"the number of a process that runs", [&] { std::ofstream(lock) << getpid() << "\n"; }},
        {"an empty folder", [&] { mkdir(lock.c_str(), 0700); }},
        {"a folder with a file",
         [&] {
             mkdir(lock.c_str(), 0700);
             std::ofstream(lock + "/inside") << "kept";
         }},
        {"a dangling link",
         [&] { ASSERT_EQ(symlink((elsewhere + "-none").c_str(), lock.c_str()), 0); }},
        {"a link to a file",
         [&] {
             std::ofstream(elsewhere) << "kept";
             ASSERT_EQ(symlink(elsewhere.c_str(), lock.c_str()), 0);
         }},
        {"a FIFO", [&] { mkfifo(lock.c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(lock);
        c.make();
        alarm(20);  // a wait on the FIFO ends the test here instead of hanging it
        EXPECT_EQ(InstanceStart(name.c_str()), 0) << "no copy runs";
        alarm(0);
        struct stat st;
        ASSERT_EQ(lstat(lock.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        // A second start in another process finds this one by its lock.
        const pid_t child = fork();
        if (child == 0)
            _exit(InstanceStart(name.c_str()) == INSTANCE_PREVIOUS ? 0 : 1);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock holds";
        InstanceStop();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(lock).parent_path(), error)) {
            const std::string moved = entry.path().string();
            if (moved.rfind(lock + ".folder-", 0) == 0) {
                EXPECT_EQ(FileBytes(moved + "/inside"), "kept") << "the folder moved whole";
                std::filesystem::remove_all(moved);
            }
        }
    }
    EXPECT_EQ(FileBytes(elsewhere), "kept") << "the link's file is untouched";
    std::filesystem::remove_all(lock);
}

// What may stand where the socket belongs (a folder with files in it, a file, a FIFO, a
// dangling link) never keeps the running copy from listening there, so a later copy still
// hands it its files; a folder's files are kept.
TEST_F(InstanceTest, WhatStandsInTheSocketsPlaceNeverKeepsALaterCopyOut)
{
    const std::string name = UniqueName("socketcases");
    InstanceStart(name.c_str());
    const std::string socketPath = QFile::encodeName(InstanceSocketPath()).toStdString();
    InstanceStop();
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder with a file",
         [&] {
             mkdir(socketPath.c_str(), 0700);
             std::ofstream(socketPath + "/inside") << "kept";
         }},
        {"a file", [&] { std::ofstream(socketPath) << "not a socket"; }},
        {"a FIFO", [&] { mkfifo(socketPath.c_str(), 0600); }},
        {"a dangling link",
         [&] { ASSERT_EQ(symlink((socketPath + "-none").c_str(), socketPath.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(socketPath);
        c.make();
        ASSERT_EQ(InstanceStart(name.c_str()), 0) << "no copy runs";
        struct stat st;
        ASSERT_EQ(lstat(socketPath.c_str(), &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode)) << "the running copy listens";
        const int peer = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(connect(peer, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        close(peer);
        InstanceStop();
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(
                 std::filesystem::path(socketPath).parent_path(), error)) {
            const std::string moved = entry.path().string();
            if (moved.rfind(socketPath + ".folder-", 0) == 0) {
                EXPECT_EQ(FileBytes(moved + "/inside"), "kept") << "the folder moved whole";
                std::filesystem::remove_all(moved);
            }
        }
    }
    std::filesystem::remove_all(socketPath);
}

// ---- Options -----------------------------------------------------------------------------

TEST_F(InstanceTest, OnlyAValidInstanceNameIsALayerOption)
{
    const struct {
        const char* argument;
        bool layer;
    } cases[] = {
        {"--instance=vornix", true},    {"--instance=a-b_9", true},
        {"--instance=../x", false},      // leaves the private folder
        {"--instance=a/b", false},       // a folder inside it
        {"--instance=", false},          // no name
        {"--instance=\xc3\xbc", false},  // a letter outside ASCII
        {"--instance=a.b", false},      {"--show=7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        EXPECT_EQ(WinIsLayerOption(c.argument), c.layer);
    }
    EXPECT_TRUE(InstanceNameIsValid(std::string(kInstanceNameMax, 'a').c_str()));
    EXPECT_FALSE(InstanceNameIsValid(std::string(kInstanceNameMax + 1, 'a').c_str()));
    // A name that is not valid never reaches the path.
    InstanceStart("../escape");
    EXPECT_EQ(InstanceSocketPath().indexOf(".."), -1) << InstanceSocketPath().toStdString();
    InstanceStop();
}

namespace runcase {
int show = -1;
std::string commandLine;
int Main(HINSTANCE, HINSTANCE, LPCSTR line, int shown)
{
    show = shown;
    commandLine = line;
    return 5;
}
}  // namespace runcase

// After "--" not even the toolkit takes an argument: a file named "-platform" or "-stylesheet"
// there, with the next file's name after it, is no platform or style sheet to load, and the
// program starts as ever.
TEST_F(InstanceTest, TheToolkitTakesNoOptionAfterTheEndOfTheOptions)
{
    for (const char* option : {"-platform", "-stylesheet"}) {
        SCOPED_TRACE(option);
        const std::string name = UniqueName("toolkit");
        QProcess demo;
        ASSERT_TRUE(StartDemo(demo, name, {"--", option, "nowhere.wld"}))
            << demo.readAllStandardError().toStdString();
        ASSERT_EQ(InstanceStart(name.c_str()), INSTANCE_PREVIOUS);
        const HWND running = FindWindow("Vornix Demo Frame", nullptr);
        ASSERT_TRUE(running);
        EXPECT_TRUE(PostMessage(running, WM_CLOSE, 0, 0));
        ASSERT_TRUE(demo.waitForFinished(10000));
        EXPECT_EQ(demo.readAllStandardError().indexOf("nowhere.wld"), -1);
        InstanceStop();
    }
}

// After "--" every argument is the program's: --show=7.wld there is a file's name, and does
// not start the program minimised.
TEST_F(InstanceTest, NoOptionIsTakenAfterTheEndOfTheOptions)
{
    const std::string instance = "--instance=" + UniqueName("dashes");
    const struct {
        std::vector<std::string> args;
        int show;
        const char* commandLine;
    } cases[] = {
        {{"--show=7", "a.wld"}, 7, "a.wld"},
        {{"--", "--show=7.wld"}, SW_SHOWNORMAL, "--show=7.wld"},
        {{"a.wld", "--", "--instance=x"}, SW_SHOWNORMAL, "a.wld --instance=x"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"vornix", instance};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        SCOPED_TRACE(args.back());
        EXPECT_EQ(WinRunProgram(int(argv.size()), argv.data(), "vornix", runcase::Main), 5);
        EXPECT_EQ(runcase::show, c.show);
        EXPECT_EQ(runcase::commandLine, c.commandLine);
    }
}
}  // namespace
