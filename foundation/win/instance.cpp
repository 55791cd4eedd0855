// One copy per user session: a lock file and a local socket in the user's runtime directory.
// The first copy serves requests about its top-level windows; a later copy sends them.
#include "foundation/win/instance.h"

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
#include <QLockFile>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A request or an answer is one line, escaped (a byte may take three); a thousand paths of
// a few hundred bytes fit. A longer line is cut off with its connection, so a peer cannot
// make the running copy hold more.
constexpr qint64 kLineLimit = 1024 * 1024;
// A later copy gives up on an answer that has not come whole in this time.
constexpr int kAnswerWaitMs = 5000;

std::unique_ptr<QLockFile> lock;
std::unique_ptr<QLocalServer> server;
QString socketPath;
bool previousRunning = false;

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
    return "S" + QByteArray(text).toPercentEncoding();
}

QByteArray EncodeText(const std::string& text)
{
    return QByteArray::fromStdString(text).toPercentEncoding();
}

const char* Decode(const QByteArray& field, std::string& storage)
{
    if (field.startsWith('N'))
        return nullptr;
    storage = QByteArray::fromPercentEncoding(field.mid(1)).toStdString();
    return storage.c_str();
}

// ---- The first copy: answering -----------------------------------------------------------

// "Q <window> COPYDATA <wParam> <dwData> D<bytes>": the whole request or nothing.
LRESULT AnswerCopyData(HWND h, const QList<QByteArray>& f)
{
    if (f.size() != 6 || !f[5].startsWith('D'))
        return 0;
    bool wOk = false;
    bool dOk = false;
    const auto wParam = WPARAM(f[3].toUShort(&wOk));
    const DWORD dwData = f[4].toUInt(&dOk);
    if (!wOk || !dOk)
        return 0;
    const QByteArray bytes = QByteArray::fromPercentEncoding(f[5].mid(1));
    const COPYDATASTRUCT data = {dwData, DWORD(bytes.size()), bytes.constData()};
    return SendMessage(h, WM_COPYDATA, wParam, LPARAM(&data));
}

QByteArray Answer(const QByteArray& line)
{
    QueueHandlerScope scope;
    QList<QByteArray> f = line.split(' ');
    if (f.size() >= 3 && f[0] == "FIND") {
        std::string a, b;
        const char* cls = Decode(f[1], a);
        const char* title = Decode(f[2], b);
        HWND found = 0;
        for (HWND h : WindowAllHandles()) {
            WindowRecord* w = WindowGet(h);
            if (WindowIsChild(w) || w->destroying || (cls && !ClassNameIs(w, cls)) ||
                (title && w->title != title))
                continue;
            found = h;
            break;
        }
        return "R " + QByteArray::number(found);
    }
    if (f.size() < 3 || f[0] != "Q")
        return "R 0";
    HWND h = HWND(f[1].toUInt());
    WindowRecord* w = WindowGet(h);
    if (!w || WindowIsChild(w))
        return "R 0";
    const QByteArray& op = f[2];
    auto number = [](LRESULT v) { return "R " + QByteArray::number(qlonglong(v)); };
    if (op == "ISWINDOW")
        return "R 1";
    if (op == "ISVISIBLE")
        return number(IsWindowVisible(h));
    if (op == "ISICONIC")
        return number(IsIconic(h));
    if (op == "ISZOOMED")
        return number(IsZoomed(h));
    if (op == "SHOW" && f.size() >= 4)
        return number(ShowWindow(h, f[3].toInt()));
    if (op == "TOTOP") {
        BOOL ok = BringWindowToTop(h);
        if (WindowRecord* again = WindowGet(h); again && again->outer)
            again->outer->activateWindow();
        return number(ok);
    }
    if (op == "ACTIVATE")
        return number(SetActiveWindow(h));
    if (op == "GETTEXT") {
        char buffer[512];
        GetWindowText(h, buffer, sizeof buffer);
        return "T " + EncodeText(buffer);
    }
    if (op == "COPYDATA")
        return number(AnswerCopyData(h, f));
    if ((op == "POST" || op == "SEND") && f.size() >= 6) {
        UINT message = f[3].toUInt();
        // Parameters that are pointers mean nothing in another process: only messages whose
        // parameters are numbers come over.
        if (message != WM_CLOSE && message != WM_COMMAND && message != WM_SYSCOMMAND)
            return "R 0";
        auto wParam = WPARAM(f[4].toUInt());
        auto lParam = LPARAM(f[5].toLongLong());
        if (op == "POST")
            return number(PostMessage(h, message, wParam, lParam));
        return number(SendMessage(h, message, wParam, lParam));
    }
    return "R 0";
}

void Serve(QLocalSocket* socket)
{
    socket->setReadBufferSize(kLineLimit);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        while (socket->canReadLine()) {
            QByteArray line = socket->readLine(kLineLimit + 1).trimmed();
            socket->write(Answer(line) + "\n");
            socket->flush();
        }
        if (socket->bytesAvailable() >= kLineLimit)
            socket->abort();  // a line longer than any request: nothing of it is answered
    });
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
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

void InstanceServeRequests() {}

QString InstanceSocketPath() { return socketPath; }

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
    if (!reply.startsWith("T "))
        return std::string();
    return QByteArray::fromPercentEncoding(reply.mid(2)).toStdString();
}

LRESULT RemoteSend(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool wait)
{
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        if (!wait || !data || (data->cbData && !data->lpData))
            return 0;
        const QByteArray bytes(static_cast<const char*>(data->lpData), qsizetype(data->cbData));
        return RemoteQuery(hwnd, "COPYDATA " + std::to_string(wParam) + " " +
                                     std::to_string(data->dwData) + " D" +
                                     bytes.toPercentEncoding().toStdString());
    }
    std::string op = std::string(wait ? "SEND " : "POST ") + std::to_string(message) + " " +
                     std::to_string(wParam) + " " + std::to_string(lParam);
    return RemoteQuery(hwnd, op);
}

HINSTANCE InstanceStart(LPCSTR programName)
{
    InstanceStop();
    QString name = QString::fromLatin1(programName ? programName : "program");
    QString base = RuntimeDir() + "/" + name;
    socketPath = base + ".socket";
    lock = std::make_unique<QLockFile>(base + ".lock");
    // A running copy's lock never goes stale by age; a dead copy's is taken over.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        lock.reset();
        previousRunning = true;
        return INSTANCE_PREVIOUS;
    }
    previousRunning = false;
    QLocalServer::removeServer(socketPath);
    server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    QObject::connect(server.get(), &QLocalServer::newConnection, server.get(), [] {
        while (QLocalSocket* s = server->nextPendingConnection())
            Serve(s);
    });
    server->listen(socketPath);
    return 0;
}

void InstanceStop()
{
    if (server) {
        server->close();
        server.reset();
    }
    if (lock) {
        lock->unlock();
        lock.reset();
    }
    previousRunning = false;
}

bool WinIsLayerOption(const char* argument)
{
    return std::strncmp(argument, "--show=", 7) == 0 ||
           std::strncmp(argument, "--instance=", 11) == 0;
}

int WinRunProgram(int argc, char** argv, LPCSTR programName, WINMAINPROC winMain)
{
    std::unique_ptr<QApplication> app;
    if (!QApplication::instance())
        app = std::make_unique<QApplication>(argc, argv);
    int show = SW_SHOWNORMAL;
    std::string name = programName ? programName : "program";
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--show=", 7) == 0) {
            show = std::atoi(argv[i] + 7);
        } else if (std::strncmp(argv[i], "--instance=", 11) == 0) {
            name = argv[i] + 11;
        } else {
            if (!commandLine.empty())
                commandLine += ' ';
            commandLine += argv[i];
        }
    }
    HINSTANCE previous = InstanceStart(name.c_str());
    int result = winMain(INSTANCE_THIS, previous, commandLine.c_str(), show);
    InstanceStop();
    return result;
}
