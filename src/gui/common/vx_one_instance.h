#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
class QWidget;

namespace glyphmill::gui {

// Keeps the program to one running copy per user. The copy that holds the instance name
// (a per-user lock file named after it) listens on a per-user local socket. A starting
// copy that finds the name taken asks there whether a copy is running ("question"), the
// running copy answers with its instance name, and when the names agree the starting copy
// sends "stop" and ends; the running copy then comes to the front.
//
// Wire format on the socket: one type byte ('Q' question, 'A' answer, 'F' file to open,
// 'T' activation token, 'S' stop); a file and a token carry a 32-bit little-endian byte
// count and their bytes (UTF-8, printable ASCII), before the stop; an
// answer carries a 32-bit little-endian byte count and the instance name in UTF-16LE
// with its terminating zero, (length + 1) * 2 bytes.
class TVxOneInstance : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(TVxOneInstance*)>;

    explicit TVxOneInstance(QWidget* owner);
    ~TVxOneInstance() override;

    QString InstanceName() const { return FInstanceName; }
    // Takes the name (blank names are replaced by a fresh GUID after telling the user)
    // and, at run time, claims it or asks the copy that holds it.
    void setInstanceName(const QString& name);

    // Called in the running copy when it is to come to the front; replaces the default
    // (show, restore from minimized, raise).
    Event OnCanShow;
    // Called in a starting copy when a running copy answered.
    Event OnExist;
    // How this copy ends when it hands over; defaults to quitting the application.
    std::function<void()> OnTerminate;
    // The running copy is asked to open a file (a second start with a file argument).
    std::function<void(const QString& path)> OnOpenFile;
    // The activation token the last starting copy passed on (its XDG_ACTIVATION_TOKEN, which a
    // Wayland launcher sets), until the window comes to the front; empty without one.
    QString activationToken() const { return m_activationToken; }
    // Restores, shows and raises the window and activates it: on Wayland with the token when
    // there is one, else by asking for attention.
    static void comeToFront(QWidget* window, const QString& activationToken);
    // A second start hands this file to the running copy before bringing it to the front.
    void setFileToHandOver(const QString& path) { m_fileToHandOver = path; }

    // Waits (at most `ms`) for the running copy's answer, so a second start can end
    // before it shows any window. True when this copy has handed over and must end.
    bool waitForHandOver(int ms = 3000);
    bool handedOver() const { return m_handedOver; }
    bool anotherCopyHoldsName() const { return m_anotherHoldsName; }
    bool isListening() const;

    static QString CreateGuid();

    // Folder for the lock and socket: $XDG_RUNTIME_DIR, else a private folder in /tmp
    // that must belong to this user and be closed to others.
    static QString runtimeFolder();
    // Where the lock and the socket of an instance name live (empty without a folder).
    // What tells graphical sessions apart: the X display, the Wayland display and the login
    // session; a name's lock and socket are per session.
    static QString graphicalSession();
    static QString lockPathFor(const QString& instanceName);
    // A guard answers on the instance's socket (the lock's holder is alive and ours).
    bool holderAnswers() const;
    static QString socketPathFor(const QString& instanceName);

private:
    void claimName();
    void askRunningCopy();
    void onClientData();
    void onNewConnection();
    void onServerData(QLocalSocket* socket);
    void bringToFront();
    void endThisCopy();
    static QString pathFor(const QString& instanceName, const char* suffix);

    QPointer<QWidget> m_owner;
    QString FInstanceName;
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    QLocalSocket* m_client = nullptr;
    QByteArray m_clientBuffer;
    bool m_anotherHoldsName = false;
    int m_connections = 0; // connections the server holds now
    bool m_handedOver = false;
    bool m_answered = false;
    QString m_fileToHandOver;
    QString m_activationToken;
};

} // namespace glyphmill::gui
