#include "gui/common/vx_one_instance.h"

#include "gui/common/vx_gui_tools.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QApplication>
#include <QGuiApplication>
#include <QLocalServer>

#include <algorithm>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace glyphmill::gui {
namespace {

constexpr char kQuestion = 'Q';
constexpr char kAnswer = 'A';
constexpr char kStop = 'S';
constexpr char kOpenFile = 'F'; // then a 32-bit length, low byte first, and a UTF-8 path
// The starting copy's XDG_ACTIVATION_TOKEN (set by the launcher on Wayland), sent before the
// stop: the same length and bytes as a file's path. Printable ASCII, at most this long.
constexpr char kActivationToken = 'T';
constexpr quint32 kMaxTokenBytes = 512;

bool plausibleToken(const QByteArray& token) {
    return !token.isEmpty() && static_cast<quint32>(token.size()) <= kMaxTokenBytes &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}
constexpr quint32 kMaxPathBytes = 4096;
constexpr int kMaxConnections = 8;              // at once
constexpr int kConnectionDeadlineMs = 5000;     // a connection's whole life

QByteArray answerFor(const QString& name) {
    QByteArray payload;
    for (QChar c : name) {
        payload.append(static_cast<char>(c.unicode() & 0xFF));
        payload.append(static_cast<char>(c.unicode() >> 8));
    }
    payload.append('\0').append('\0');
    QByteArray msg(1, kAnswer);
    auto n = static_cast<quint32>(payload.size());
    for (int i = 0; i < 4; ++i)
        msg.append(static_cast<char>((n >> (8 * i)) & 0xFF));
    return msg + payload;
}

// The name in an answer's data, read up to its zero character.
QString nameFromPayload(const QByteArray& payload) {
    QString name;
    for (qsizetype i = 0; i + 1 < payload.size(); i += 2) {
        char16_t c = static_cast<char16_t>(static_cast<uchar>(payload[i]) |
                                           (static_cast<uchar>(payload[i + 1]) << 8));
        if (c == 0)
            break;
        name.append(QChar(c));
    }
    return name;
}

// Only a peer running as this user may talk to the guard.
bool peerIsSameUser(QLocalSocket* socket) {
    struct ucred cred {};
    socklen_t len = sizeof cred;
    int fd = static_cast<int>(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == ::getuid();
}

bool isPrivateFolder(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

} // namespace

TVxOneInstance::TVxOneInstance(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("VxOneInstance1"));
    OnTerminate = [] { QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); }); };
}

TVxOneInstance::~TVxOneInstance() {
    if (m_server)
        m_server->close();
    if (m_lock)
        m_lock->unlock();
}

QString TVxOneInstance::CreateGuid() {
    QUuid id = QUuid::createUuid();
    return id.isNull() ? QString() : id.toString(QUuid::WithBraces).toUpper();
}

QString TVxOneInstance::runtimeFolder() {
    QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivateFolder(xdg))
        return QString::fromLocal8Bit(xdg);
    QString folder = QDir::tempPath() + QStringLiteral("/glyphmill-%1").arg(::getuid());
    QByteArray native = QFile::encodeName(folder);
    ::mkdir(native.constData(), 0700);
    return isPrivateFolder(native) ? folder : QString();
}

QString TVxOneInstance::lockPathFor(const QString& instanceName) {
    return pathFor(instanceName, ".lock");
}

QString TVxOneInstance::socketPathFor(const QString& instanceName) {
    return pathFor(instanceName, ".sock");
}

QString TVxOneInstance::graphicalSession() {
    // The X display without its screen number (":0" and ":0.0" are one display).
    QString display = qEnvironmentVariable("DISPLAY");
    if (const int colon = display.lastIndexOf(QLatin1Char(':')); colon >= 0)
        if (const int dot = display.indexOf(QLatin1Char('.'), colon); dot >= 0)
            display.truncate(dot);
    return QStringLiteral("x11=%1;wayland=%2;session=%3")
        .arg(display, qEnvironmentVariable("WAYLAND_DISPLAY"), qEnvironmentVariable("XDG_SESSION_ID"));
}

QString TVxOneInstance::pathFor(const QString& instanceName, const char* suffix) {
    QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    // One running copy per graphical session: a copy on another display or in another login
    // session is one the user cannot see, so it is never handed a file.
    QByteArray hash = QCryptographicHash::hash((instanceName + QLatin1Char('\n') + graphicalSession()).toUtf8(),
                                               QCryptographicHash::Sha1)
                          .toHex();
    return folder + QStringLiteral("/vxoneinstance-") + QString::fromLatin1(hash.left(20)) +
           QString::fromLatin1(suffix);
}

void TVxOneInstance::setInstanceName(const QString& name) {
    if (name == FInstanceName)
        return;
    if (name.trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Instance unique NAME must be set!"),
               QCoreApplication::applicationName(), MB_OK);
        FInstanceName = CreateGuid();
    } else {
        FInstanceName = name;
    }
    claimName();
}

void TVxOneInstance::claimName() {
    if (m_server) {
        m_server->close();
        delete m_server;
        m_server = nullptr;
    }
    m_lock.reset();
    m_anotherHoldsName = false;
    // The private folder is checked (and made) once per name, not at every connection try.
    const QString lockPath = lockPathFor(FInstanceName);
    m_socketPath = socketPathFor(FInstanceName);
    if (lockPath.isEmpty())
        return; // no private place for the guard: run unguarded rather than not at all
    m_lock = std::make_unique<QLockFile>(lockPath);
    // A lock is stale only when its process is gone, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0) && !holderAnswers()) {
        // The lock names a live process, but no guard answers on the socket: the process
        // that held the lock is gone and another took its number. The lock is ours.
        m_lock->removeStaleLockFile();
        m_lock->tryLock(0);
    }
    if (m_lock->isLocked()) {
        QLocalServer::removeServer(m_socketPath); // left over by a copy that crashed
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &TVxOneInstance::onNewConnection);
        m_server->listen(m_socketPath);
        return;
    }
    m_anotherHoldsName = true;
    askRunningCopy();
}

bool TVxOneInstance::holderAnswers() const {
    // The holder opens its socket right after taking the lock: give it a moment.
    QDeadlineTimer deadline(1000);
    while (!deadline.hasExpired()) {
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        if (probe.waitForConnected(200)) {
            probe.disconnectFromServer();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

bool TVxOneInstance::isListening() const {
    return m_server && m_server->isListening();
}

void TVxOneInstance::askRunningCopy() {
    m_client = new QLocalSocket(this);
    connect(m_client, &QLocalSocket::readyRead, this, &TVxOneInstance::onClientData);
    m_client->connectToServer(m_socketPath);
    if (m_client->waitForConnected(500)) {
        m_client->write(QByteArray(1, kQuestion));
        m_client->flush();
    }
}

bool TVxOneInstance::waitForHandOver(int ms) {
    if (!m_anotherHoldsName || !m_client)
        return m_handedOver;
    QDeadlineTimer deadline(ms);
    // The running copy may still be starting its server: try again until the deadline.
    while (m_client->state() != QLocalSocket::ConnectedState && !deadline.hasExpired()) {
        m_client->abort();
        m_client->connectToServer(m_socketPath);
        if (m_client->waitForConnected(
                static_cast<int>(qMin<qint64>(200, deadline.remainingTime())))) {
            m_client->write(QByteArray(1, kQuestion));
            m_client->flush();
        } else {
            QThread::msleep(50);
        }
    }
    while (!m_answered && m_client->state() == QLocalSocket::ConnectedState &&
           !deadline.hasExpired()) {
        if (m_client->waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            onClientData();
    }
    return m_handedOver;
}

void TVxOneInstance::onClientData() {
    m_clientBuffer += m_client->readAll();
    while (!m_answered && m_clientBuffer.size() >= 5 && m_clientBuffer[0] == kAnswer) {
        quint32 n = 0;
        for (int i = 0; i < 4; ++i)
            n |= static_cast<quint32>(static_cast<uchar>(m_clientBuffer[1 + i])) << (8 * i);
        if (n > 64 * 1024) {
            m_client->abort();
            return;
        }
        if (static_cast<quint32>(m_clientBuffer.size()) < 5 + n)
            return;
        QString answeredName = nameFromPayload(m_clientBuffer.mid(5, n));
        m_clientBuffer.remove(0, 5 + n);
        m_answered = true;
        if (OnExist)
            OnExist(this);
        if (answeredName == FInstanceName) {
            if (!m_fileToHandOver.isEmpty()) {
                const QByteArray path = m_fileToHandOver.toUtf8().left(kMaxPathBytes);
                QByteArray msg(1, kOpenFile);
                for (int i = 0; i < 4; ++i)
                    msg += static_cast<char>((path.size() >> (8 * i)) & 0xFF);
                m_client->write(msg + path);
            }
            if (const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN"); plausibleToken(token)) {
                QByteArray msg(1, kActivationToken);
                for (int i = 0; i < 4; ++i)
                    msg += static_cast<char>((token.size() >> (8 * i)) & 0xFF);
                m_client->write(msg + token);
            }
            m_client->write(QByteArray(1, kStop));
            m_client->waitForBytesWritten(1000);
            m_client->disconnectFromServer();
            endThisCopy();
        } else if (m_anotherHoldsName) {
            endThisCopy();
        }
    }
}

void TVxOneInstance::endThisCopy() {
    m_handedOver = true;
    if (OnTerminate)
        OnTerminate();
}

void TVxOneInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // A copy of the program says what it has to say at once: a peer of another user,
        // one past the few a second start ever needs, or one that stays idle is dropped.
        if (!peerIsSameUser(socket) || m_connections >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
        QTimer::singleShot(kConnectionDeadlineMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onServerData(socket); });
        if (socket->bytesAvailable() > 0)
            onServerData(socket);
    }
}

void TVxOneInstance::onServerData(QLocalSocket* socket) {
    // A copy of the program sends one question, perhaps a file to open, and one stop: a peer
    // that sends more, or asks twice, is dropped before it can make answers pile up unread.
    constexpr int kMaxBytesPerConnection =
        1 + 5 + static_cast<int>(kMaxPathBytes) + 5 + static_cast<int>(kMaxTokenBytes) + 1;
    QByteArray buffer = socket->property("buffer").toByteArray();
    const int received = socket->property("received").toInt();
    const QByteArray data = socket->read(kMaxBytesPerConnection - received + 1);
    socket->setProperty("received", received + static_cast<int>(data.size()));
    if (received + data.size() > kMaxBytesPerConnection) {
        socket->abort();
        return;
    }
    buffer += data;
    // Opening a file may ask the user (unsaved font, byte order, a file that cannot be read)
    // and a dialog runs an event loop of its own, in which the peer's disconnect deletes this
    // socket. So the message is taken off the socket completely first, and what it asks for
    // runs from the event loop afterwards, never from inside this handler.
    QStringList filesToOpen;
    bool stopReceived = false;
    while (!buffer.isEmpty()) {
        const char c = buffer.front();
        if (c == kQuestion) {
            if (socket->property("answered").toBool()) {
                socket->abort();
                return;
            }
            socket->setProperty("answered", true);
            socket->write(answerFor(FInstanceName));
            socket->flush();
            buffer.remove(0, 1);
        } else if (c == kStop) {
            buffer.remove(0, 1);
            stopReceived = true;
        } else if (c == kOpenFile || c == kActivationToken) {
            // A 32-bit length, low byte first, and that many bytes; the rest may still be on
            // its way. Longer than either may be, the peer is dropped.
            if (buffer.size() < 5)
                break;
            quint32 n = 0;
            for (int i = 0; i < 4; ++i)
                n |= static_cast<quint32>(static_cast<uchar>(buffer[1 + i])) << (8 * i);
            if (n > (c == kOpenFile ? kMaxPathBytes : kMaxTokenBytes)) {
                socket->abort();
                return;
            }
            if (static_cast<quint32>(buffer.size()) < 5 + n)
                break;
            const QByteArray payload = buffer.mid(5, static_cast<qsizetype>(n));
            if (c == kOpenFile) {
                filesToOpen << QString::fromUtf8(payload);
            } else {
                if (!plausibleToken(payload)) {
                    socket->abort();
                    return;
                }
                m_activationToken = QString::fromLatin1(payload);
            }
            buffer.remove(0, static_cast<qsizetype>(5 + n));
        } else {
            socket->abort(); // not one of ours
            return;
        }
    }
    socket->setProperty("buffer", buffer);
    // The window comes to the front first, so that a question the file raises is seen on it.
    if (filesToOpen.isEmpty() && !stopReceived)
        return;
    QMetaObject::invokeMethod(
        this,
        [this, filesToOpen, stopReceived] {
            if (stopReceived)
                bringToFront();
            for (const QString& path : filesToOpen)
                if (OnOpenFile)
                    OnOpenFile(path);
        },
        Qt::QueuedConnection);
}

void TVxOneInstance::bringToFront() {
    if (OnCanShow)
        OnCanShow(this);
    else if (QWidget* w = m_owner.data() ? m_owner->window() : nullptr)
        comeToFront(w, m_activationToken);
    m_activationToken.clear(); // a token activates once
}

void TVxOneInstance::comeToFront(QWidget* w, const QString& activationToken) {
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        // A compositor raises a window only for an activation token. Qt's Wayland plugin takes
        // the one in XDG_ACTIVATION_TOKEN at the next activation (and clears it); without
        // one the window asks for the user's attention instead.
        if (!activationToken.isEmpty())
            qputenv("XDG_ACTIVATION_TOKEN", activationToken.toLatin1());
        else
            QApplication::alert(w);
    }
    w->activateWindow();
}

} // namespace glyphmill::gui
