// One copy per user session: a lock file and a local socket in the user's runtime directory.
// The first copy serves requests about its top-level windows; a later copy sends them.
#include "foundation/win/instance.h"

#include "foundation/instancerequest.h"

#include "foundation/win/instance_qt.h"
#include "foundation/win/msgloop_qt.h"
#include "foundation/win/window_qt.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A request or an answer is one line, escaped (a byte may take three); a thousand paths of
// a few hundred bytes fit. A longer line is cut off with its connection, so a peer cannot
// make the running copy hold more.
constexpr qint64 kLineLimit = 1024 * 1024;
// A later copy gives up on an answer that has not come whole in this time.
constexpr int kAnswerWaitMs = 5000;
// Answers waiting for a peer that does not read them; beyond this its requests wait in the
// system's buffer, so a peer that only sends cannot make the running copy hold more.
constexpr qint64 kAnswerBacklogLimit = 64 * 1024;
// Connections held at once; more are closed as they come, so peers that connect and hold
// on cannot use up the program's files or memory. A later copy needs only one at a time.
constexpr int kConnectionLimit = 64;
// A server that stopped (the system refused it a file) is started again this often.
constexpr int kListenRetryMs = 500;

int lockFd = -1;
std::unique_ptr<QLocalServer> server;
QString socketPath;
bool previousRunning = false;
bool serving = false;  // this copy is the first: it keeps a server listening
int connectionsHeld = 0;
QElapsedTimer lastListen;

// A directory only this user can enter: no link, the user's own, closed to everyone else.
bool RuntimeDirIsPrivate(const QString& dir)
{
    struct stat info = {};
    return lstat(QFile::encodeName(dir).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
           info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

// The session's runtime directory, or a private directory of the user's under /tmp. One
// made or taken by someone else there is not used: whoever holds it could answer for the
// running copy or keep it from starting; the user's home then holds the directory.
QString RuntimeDir()
{
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!dir.isEmpty() && RuntimeDirIsPrivate(dir))
        return dir;
    const QString name = "/vornix-runtime-" + QString::number(getuid());
    for (const QString& base : {QDir::tempPath(), QDir::homePath() + "/.cache"}) {
        dir = base + name;
        QDir().mkpath(dir);
        struct stat info = {};
        if (lstat(QFile::encodeName(dir).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
            info.st_uid == getuid())
            chmod(QFile::encodeName(dir).constData(), 0700);
        if (RuntimeDirIsPrivate(dir))
            return dir;
    }
    return dir;
}

QByteArray Encode(LPCSTR text)
{
    if (!text)
        return "N";
    return "S" + QByteArray::fromStdString(InstancePercentEncode(text));
}

// ---- The lock --------------------------------------------------------------------------

// Whatever stands where the lock file (a regular file, kept) or the socket belongs and is
// not that goes: a link (never followed), a FIFO, a file; an empty folder is removed, one
// with files in it is moved aside whole.
bool ClearPlace(const std::string& path, mode_t kept)
{
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if ((st.st_mode & S_IFMT) == kept)
        return false;
    if (!S_ISDIR(st.st_mode))
        return unlink(path.c_str()) == 0 || errno == ENOENT;
    if (rmdir(path.c_str()) == 0)
        return true;
    const std::string aside = path + ".folder-" + std::to_string(getpid());
    return std::rename(path.c_str(), aside.c_str()) == 0;
}

// The lock file, opened without following a link and without waiting on a FIFO.
int LockOpen(const std::string& path)
{
    constexpr int kFlags = O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 3; attempt++) {
        const int fd = open(path.c_str(), kFlags, 0600);
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
            return fd;
        if (fd >= 0)
            close(fd);
        if (!ClearPlace(path, S_IFREG))
            return -1;
    }
    return -1;
}

enum class LockState { Taken, Held, Unavailable };

// Whether another copy runs is the system's to say: it holds the lock on the file until that
// copy ends, however it ends. What the file holds, or that it is there, says nothing.
LockState LockTake(const std::string& path)
{
    for (int attempt = 0; attempt < 3; attempt++) {
        const int fd = LockOpen(path);
        if (fd < 0)
            return LockState::Unavailable;
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const bool held = errno == EWOULDBLOCK;
            close(fd);
            return held ? LockState::Held : LockState::Unavailable;
        }
        // Another copy starting may have replaced what stood there meanwhile: the lock counts
        // only on the file that the path names now.
        struct stat mine, there;
        if (fstat(fd, &mine) == 0 && lstat(path.c_str(), &there) == 0 &&
            mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) {
            lockFd = fd;
            return LockState::Taken;
        }
        close(fd);
    }
    return LockState::Unavailable;
}

// Without a lock to take, a copy that answers on the socket is the running one.
bool SocketAnswers()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    return socket.waitForConnected(500);
}

// ---- The first copy: answering -----------------------------------------------------------

QByteArray Number(LRESULT value) { return "R " + QByteArray::number(qlonglong(value)); }

HWND AnswerFind(const InstanceRequest& r)
{
    for (HWND h : WindowAllHandles()) {
        WindowRecord* w = WindowGet(h);
        if (WindowIsChild(w) || w->destroying ||
            (r.hasClass && !ClassNameIs(w, r.className.c_str())) ||
            (r.hasTitle && w->title != r.title))
            continue;
        return h;
    }
    return 0;
}

// Parameters that are pointers mean nothing in another process: only messages whose
// parameters are numbers come over.
bool MessageTravels(UINT message)
{
    return message == WM_CLOSE || message == WM_COMMAND || message == WM_SYSCOMMAND;
}

QByteArray AnswerQuery(const InstanceRequest& r)
{
    const HWND h = HWND(r.window);
    WindowRecord* w = WindowGet(h);
    if (!w || WindowIsChild(w))
        return "R 0";
    switch (r.op) {
    case InstanceOp::IsWindow: return "R 1";
    case InstanceOp::IsVisible: return Number(IsWindowVisible(h));
    case InstanceOp::IsIconic: return Number(IsIconic(h));
    case InstanceOp::IsZoomed: return Number(IsZoomed(h));
    case InstanceOp::Show: return Number(ShowWindow(h, r.show));
    case InstanceOp::ToTop: {
        const BOOL ok = BringWindowToTop(h);
        if (WindowRecord* again = WindowGet(h); again && again->outer)
            again->outer->activateWindow();
        return Number(ok);
    }
    case InstanceOp::Activate: return Number(SetActiveWindow(h));
    case InstanceOp::GetText: {
        char buffer[512];
        GetWindowText(h, buffer, sizeof buffer);
        return "T " + QByteArray::fromStdString(InstancePercentEncode(buffer));
    }
    case InstanceOp::CopyData: {
        const COPYDATASTRUCT data = {r.dwData, DWORD(r.data.size()), r.data.data()};
        return Number(SendMessage(h, WM_COPYDATA, WPARAM(r.wParam), LPARAM(&data)));
    }
    case InstanceOp::Post:
    case InstanceOp::Send:
        if (!MessageTravels(r.message))
            return "R 0";
        if (r.op == InstanceOp::Post)
            return Number(PostMessage(h, r.message, WPARAM(r.wParam), LPARAM(r.lParam)));
        return Number(SendMessage(h, r.message, WPARAM(r.wParam), LPARAM(r.lParam)));
    case InstanceOp::Find: break;
    }
    return "R 0";
}

QByteArray Answer(const QByteArray& line)
{
    QueueHandlerScope scope;
    InstanceRequest request;
    if (!InstanceRequestParse(std::string_view(line.constData(), size_t(line.size())), &request))
        return "R 0";
    if (request.op == InstanceOp::Find)
        return "R " + QByteArray::number(AnswerFind(request));
    return AnswerQuery(request);
}

// One peer's connection. Its socket lives until no request of it is being answered, so a
// peer that goes away while its request runs a dialog's loop costs nothing but the reply;
// and the next request of that peer waits for the one before it, outside that loop.
struct Connection {
    QPointer<QLocalSocket> socket;
    bool answering = false;
    bool closed = false;
};

// Qt stops reading a socket whose read buffer is full and starts again only after a
// readyRead of it; requests held back for a peer that did not read are taken after one, so
// reading starts again here when there is room (setting the buffer's size anew does that).
void SocketReadAgain(QLocalSocket* socket)
{
    socket->setReadBufferSize(0);
    socket->setReadBufferSize(kLineLimit);
}

void ConnectionServe(const std::shared_ptr<Connection>& c)
{
    if (c->answering)
        return;
    c->answering = true;
    while (c->socket && c->socket->canReadLine() &&
           c->socket->bytesToWrite() < kAnswerBacklogLimit) {
        // The whole line is in the read buffer, so no longer than it; read without a size
        // given, so no room for the longest is made for each.
        const QByteArray reply = Answer(c->socket->readLine().trimmed());
        if (c->socket && !c->closed) {
            c->socket->write(reply + "\n");
            c->socket->flush();
        }
    }
    c->answering = false;
    if (!c->socket)
        return;
    if (c->closed)
        c->socket->deleteLater();
    else if (!c->socket->canReadLine() && c->socket->bytesAvailable() >= kLineLimit)
        c->socket->abort();  // a line longer than any request: nothing of it is answered
    else
        SocketReadAgain(c->socket);
}

void Serve(QLocalSocket* socket)
{
    ++connectionsHeld;
    QObject::connect(socket, &QObject::destroyed, [] { --connectionsHeld; });
    socket->setReadBufferSize(kLineLimit);
    auto c = std::make_shared<Connection>();
    c->socket = socket;
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [c] { ConnectionServe(c); });
    // Requests held back while the peer did not read are taken once it has read.
    QObject::connect(socket, &QLocalSocket::bytesWritten, socket, [c] { ConnectionServe(c); });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, [c] {
        c->closed = true;
        if (!c->answering && c->socket)
            c->socket->deleteLater();
    });
}

void ServerTakeConnections()
{
    while (QLocalSocket* s = server->nextPendingConnection()) {
        if (connectionsHeld >= kConnectionLimit)
            delete s;  // refused: closed at once, nothing of it read
        else
            Serve(s);
    }
}

// Listens on the socket, in place of what a copy that died left there.
void ServerListen()
{
    lastListen.start();
    if (!server) {
        server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::UserAccessOption);
        QObject::connect(server.get(), &QLocalServer::newConnection, server.get(),
                         ServerTakeConnections);
    }
    // A socket a copy that died left is removed as well; a folder would keep out any socket.
    ClearPlace(QFile::encodeName(socketPath).toStdString(), S_IFSOCK);
    QLocalServer::removeServer(socketPath);
    if (!server->listen(socketPath))
        server->close();  // tried again from the queue's pump
}

// ---- A later copy: asking ----------------------------------------------------------------

QByteArray Ask(const QByteArray& request)
{
    if (!previousRunning || socketPath.isEmpty())
        return QByteArray();
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(2000))
        return QByteArray();
    socket.write(request + "\n");
    socket.flush();
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine()) {
        const qint64 left = kAnswerWaitMs - waited.elapsed();
        if (left <= 0 || socket.bytesAvailable() > kLineLimit ||
            !socket.waitForReadyRead(int(left)))
            return QByteArray();
    }
    QByteArray reply = socket.readLine(kLineLimit + 1).trimmed();
    socket.disconnectFromServer();
    return reply;
}

HWND ProxyFor(HWND remote)
{
    for (HWND h = 2; h != 0; h = HWND(h + 1))
        if (WindowRecord* w = WindowGetRemote(h); w && w->remoteHandle == remote)
            return h;
    WindowRecord* w = WindowAllocate();
    if (!w)
        return 0;
    w->remoteHandle = remote;
    return w->handle;
}

}  // namespace

void InstanceServeRequests()
{
    // The system may have refused the server a file (too many open at once), and the server
    // then stops: it listens again, as soon as it can, for the next copy's files.
    if (!serving || (server && server->isListening()) || lastListen.elapsed() < kListenRetryMs)
        return;
    ServerListen();
}

QString InstanceSocketPath() { return socketPath; }

bool InstanceNameIsValid(LPCSTR name)
{
    const size_t length = name ? std::strlen(name) : 0;
    if (length == 0 || length > kInstanceNameMax)
        return false;
    for (size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c) && c != '-' && c != '_')
            return false;
    }
    return true;
}

HWND RemoteFindWindow(LPCSTR className, LPCSTR title)
{
    QByteArray reply = Ask("FIND " + Encode(className) + " " + Encode(title));
    if (!reply.startsWith("R "))
        return 0;
    auto remote = HWND(reply.mid(2).toUInt());
    return remote ? ProxyFor(remote) : 0;
}

LRESULT RemoteQuery(HWND hwnd, const std::string& operation)
{
    WindowRecord* w = WindowGetRemote(hwnd);
    if (!w)
        return 0;
    QByteArray reply = Ask("Q " + QByteArray::number(w->remoteHandle) + " " +
                           QByteArray::fromStdString(operation));
    return reply.startsWith("R ") ? LRESULT(reply.mid(2).toLongLong()) : 0;
}

std::string RemoteQueryText(HWND hwnd, const std::string& operation)
{
    WindowRecord* w = WindowGetRemote(hwnd);
    if (!w)
        return std::string();
    QByteArray reply = Ask("Q " + QByteArray::number(w->remoteHandle) + " " +
                           QByteArray::fromStdString(operation));
    std::string text;
    if (!reply.startsWith("T ") ||
        !InstancePercentDecode(std::string_view(reply.constData() + 2, size_t(reply.size() - 2)),
                               &text))
        return std::string();
    return text;
}

LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wait)
{
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!wait || !data || (data->cbData && !data->lpData))
            return 0;
        const std::string_view bytes(static_cast<const char*>(data->lpData), data->cbData);
        return RemoteQuery(hwnd, "COPYDATA " + std::to_string(wParam) + " " +
                                     std::to_string(data->dwData) + " D" +
                                     InstancePercentEncode(bytes));
    }
    std::string op = std::string(wait ? "SEND " : "POST ") + std::to_string(message) + " " +
                     std::to_string(wParam) + " " + std::to_string(lParam);
    return RemoteQuery(hwnd, op);
}

HINSTANCE InstanceStart(LPCSTR programName)
{
    InstanceStop();
    const QString name =
        QString::fromLatin1(InstanceNameIsValid(programName) ? programName : "program");
    const QString base = RuntimeDir() + "/" + name;
    socketPath = base + ".socket";
    const LockState lock = LockTake(QFile::encodeName(base + ".lock").toStdString());
    if (lock == LockState::Held || (lock == LockState::Unavailable && SocketAnswers())) {
        previousRunning = true;
        return INSTANCE_PREVIOUS;
    }
    previousRunning = false;
    serving = true;
    ServerListen();
    return 0;
}

void InstanceStop()
{
    serving = false;
    if (server) {
        server->close();
        server.reset();
    }
    if (lockFd >= 0) {
        close(lockFd);  // the system lets the lock go with the file
        lockFd = -1;
    }
    previousRunning = false;
}

bool WinIsLayerOption(const char* argument)
{
    return std::strncmp(argument, "--show=", 7) == 0 ||
           (std::strncmp(argument, "--instance=", 11) == 0 && InstanceNameIsValid(argument + 11));
}

int WinRunProgram(int argc, char** argv, LPCSTR programName, WINMAINPROC winMain)
{
    // The toolkit sees only the arguments before "--" (and takes its own out of them): a
    // file named "-platform" after it is no option of the toolkit's either.
    int end = 1;
    while (end < argc && std::strcmp(argv[end], "--") != 0)
        ++end;
    std::vector<char*> toolkitArgs(argv, argv + end);
    toolkitArgs.push_back(nullptr);
    int toolkitArgc = end;
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance())
        app = std::make_unique<QApplication>(toolkitArgc, toolkitArgs.data());
    int show = SW_SHOWNORMAL;
    std::string name = programName ? programName : "program";
    std::string commandLine;
    const auto take = [&commandLine](const char* argument) {
        if (!commandLine.empty())
            commandLine += ' ';
        commandLine += argument;
    };
    for (int i = 1; i < toolkitArgc; ++i) {
        if (std::strncmp(toolkitArgs[size_t(i)], "--show=", 7) == 0)
            show = std::atoi(toolkitArgs[size_t(i)] + 7);
        else if (WinIsLayerOption(toolkitArgs[size_t(i)]))
            name = toolkitArgs[size_t(i)] + 11;
        else
            take(toolkitArgs[size_t(i)]);
    }
    // Everything after "--" is the program's, none the layer's.
    for (int i = end + 1; i < argc; ++i)
        take(argv[i]);
    HINSTANCE previous = InstanceStart(name.c_str());
    int result = winMain(INSTANCE_THIS, previous, commandLine.c_str(), show);
    InstanceStop();
    return result;
}
