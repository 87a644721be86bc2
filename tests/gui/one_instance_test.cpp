#include "gui/common/vx_gui_tools.h"
#include "gui/common/vx_one_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

using glyphmill::gui::TVxOneInstance;

namespace {

const QString kName = QStringLiteral("{2CCA57B4-4CC9-479B-A757-FAAEF2633CF0}");

std::unique_ptr<QProcess> startHelper(const QString& name, const QString& file = {},
                                      const QString& activationToken = {},
                                      const QString& sessionId = {}) {
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    if (!sessionId.isEmpty())
        env.insert(QStringLiteral("XDG_SESSION_ID"), sessionId);
    if (!activationToken.isEmpty())
        env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), activationToken);
    p->setProcessEnvironment(env);
    QStringList args{name};
    if (!file.isEmpty())
        args << file;
    p->start(QStringLiteral(ONE_INSTANCE_HELPER), args);
    return p;
}

bool waitForLine(QProcess& p, const QByteArray& line, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    QByteArray seen;
    while (!deadline.hasExpired()) {
        seen += p.readAllStandardOutput();
        if (seen.contains(line + "\n"))
            return true;
        if (p.state() == QProcess::NotRunning) {
            seen += p.readAllStandardOutput();
            return seen.contains(line + "\n");
        }
        p.waitForReadyRead(100);
    }
    return false;
}

void stop(QProcess& p) {
    p.kill();
    p.waitForFinished(5000);
}

} // namespace

class OneInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // A private runtime folder, so the tests meet neither a real session nor each other.
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen"); // under openbox the helpers run on xcb
    }

    void secondStartHandsOverAndTheFirstComesToFront() {
        auto first = startHelper(kName);
        QVERIFY(waitForLine(*first, "RUNNING"));

        auto second = startHelper(kName);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 3);
        QVERIFY(second->readAllStandardOutput().contains("HANDED OVER"));

        QVERIFY(waitForLine(*first, "SHOWN"));
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void aSecondStartHandsItsFileToTheRunningCopy() {
        auto first = startHelper(kName);
        QVERIFY(waitForLine(*first, "RUNNING"));
        auto second = startHelper(kName, QStringLiteral("/home/user/fonts/my font.vxf"));
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 3);
        // The window comes to the front, then the file is opened (a question it raises is
        // seen on the window).
        QByteArray seen;
        QDeadlineTimer deadline(10000);
        while (!seen.contains("OPEN") && !deadline.hasExpired()) {
            first->waitForReadyRead(100);
            seen += first->readAllStandardOutput();
        }
        QVERIFY2(seen.contains("SHOWN\nOPEN /home/user/fonts/my font.vxf\n"), seen.constData());
        stop(*first);
    }

    // A Wayland launcher's activation token goes with the hand-over, so the running copy can
    // be raised with it; a token that is not one (spaces, too long) drops the peer.
    void theActivationTokenIsHandedOver() {
        auto first = startHelper(kName);
        QVERIFY(waitForLine(*first, "RUNNING"));
        auto second = startHelper(kName, {}, QStringLiteral("launcher-token_42"));
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 3);
        QVERIFY(waitForLine(*first, "TOKEN launcher-token_42"));
        // The next start without a token brings no stale one along.
        auto third = startHelper(kName);
        QVERIFY(third->waitForFinished(10000));
        QByteArray seen;
        QDeadlineTimer deadline(5000);
        while (!seen.contains("SHOWN") && !deadline.hasExpired()) {
            first->waitForReadyRead(100);
            seen += first->readAllStandardOutput();
        }
        QVERIFY2(seen == "SHOWN\n", seen.constData());
        // A hostile peer: a token with a space is refused, and the connection dropped.
        QLocalSocket socket;
        socket.connectToServer(TVxOneInstance::socketPathFor(kName));
        QVERIFY(socket.waitForConnected(3000));
        socket.write(QByteArray("T\x03\x00\x00\x00a bS", 9));
        socket.flush();
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
        QVERIFY(!first->waitForReadyRead(300) || !first->readAllStandardOutput().contains("SHOWN"));
        stop(*first);
    }

    void aQuestionRaisedByTheHandedFileDoesNotKillTheRunningCopy() {
        // The question's event loop runs while the second copy hangs up; the running copy
        // must neither touch the socket afterwards nor lose the hand-overs that follow.
        qputenv("ONE_INSTANCE_ASK", "1");
        auto first = startHelper(kName);
        qunsetenv("ONE_INSTANCE_ASK");
        QVERIFY(waitForLine(*first, "RUNNING"));
        for (int round = 0; round < 3; ++round) {
            auto second = startHelper(kName, QStringLiteral("/tmp/other %1.vxf").arg(round));
            QVERIFY(second->waitForFinished(10000));
            QCOMPARE(second->exitCode(), 3);
            QVERIFY(waitForLine(*first, "ANSWERED"));
            QCOMPARE(first->state(), QProcess::Running);
        }
        QTest::qWait(300);
        QCOMPARE(first->state(), QProcess::Running);
        stop(*first);
    }

    void differentNamesNeverStopEachOther() {
        auto a = startHelper(QStringLiteral("{A-program}"));
        QVERIFY(waitForLine(*a, "RUNNING"));
        auto b = startHelper(QStringLiteral("{B-program}"));
        QVERIFY(waitForLine(*b, "RUNNING"));
        QTest::qWait(300);
        QCOMPARE(a->state(), QProcess::Running);
        QCOMPARE(b->state(), QProcess::Running);
        stop(*a);
        stop(*b);
    }

    // A copy in another graphical session (another X display, Wayland display or login
    // session) is not handed over to: the user could not see it. It starts on its own.
    void aCopyInAnotherSessionIsNotHandedOver() {
        auto first = startHelper(kName, {}, {}, QStringLiteral("gm-session-one"));
        QVERIFY(waitForLine(*first, "RUNNING"));
        auto other = startHelper(kName, {}, {}, QStringLiteral("gm-session-two"));
        QVERIFY(waitForLine(*other, "RUNNING"));
        QTest::qWait(300);
        QCOMPARE(first->state(), QProcess::Running);
        QCOMPARE(other->state(), QProcess::Running);
        // In the first one's session the hand-over still happens.
        auto same = startHelper(kName, {}, {}, QStringLiteral("gm-session-one"));
        QVERIFY(waitForLine(*same, "HANDED OVER"));
        stop(*first);
        stop(*other);
    }

    void aCrashedCopyLeavesNothingInTheWay() {
        const QString name = QStringLiteral("{crash-test}");
        auto crashed = startHelper(name);
        QVERIFY(waitForLine(*crashed, "RUNNING"));
        stop(*crashed); // SIGKILL: lock file and socket stay behind
        QVERIFY(QFile::exists(TVxOneInstance::lockPathFor(name)));

        auto next = startHelper(name);
        QVERIFY(waitForLine(*next, "RUNNING"));
        stop(*next);
    }

    void answerCarriesTheNameWithItsZero() {
        auto running = startHelper(kName);
        QVERIFY(waitForLine(*running, "RUNNING"));
        QLocalSocket socket;
        socket.connectToServer(TVxOneInstance::socketPathFor(kName));
        QVERIFY(socket.waitForConnected(3000));
        socket.write("Q");
        QByteArray reply;
        const qsizetype expected = 1 + 4 + (kName.size() + 1) * 2;
        while (reply.size() < expected && socket.waitForReadyRead(3000))
            reply += socket.readAll();
        QCOMPARE(reply.size(), expected);
        QCOMPARE(reply[0], 'A');
        quint32 n = quint8(reply[1]) | quint8(reply[2]) << 8 | quint8(reply[3]) << 16 |
                    quint32(quint8(reply[4])) << 24;
        QCOMPARE(n, quint32((kName.size() + 1) * 2));
        QCOMPARE(reply.right(2), QByteArray(2, '\0'));
        QCOMPARE(QString::fromUtf16(reinterpret_cast<const char16_t*>(reply.constData() + 5),
                                    kName.size()),
                 kName);
        stop(*running);
    }

    void aPeerThatSendsWithoutEndIsDropped() {
        auto running = startHelper(kName);
        QVERIFY(waitForLine(*running, "RUNNING"));
        QLocalSocket socket;
        socket.connectToServer(TVxOneInstance::socketPathFor(kName));
        QVERIFY(socket.waitForConnected(3000));
        // Questions without end, never reading an answer.
        const QByteArray chunk(64 * 1024, 'Q');
        for (int i = 0; i < 64 && socket.state() == QLocalSocket::ConnectedState; ++i) {
            socket.write(chunk);
            socket.waitForBytesWritten(100);
        }
        QVERIFY(socket.state() == QLocalSocket::UnconnectedState ||
                socket.waitForDisconnected(5000));
        QCOMPARE(running->state(), QProcess::Running);
        stop(*running);
    }

    void idleConnectionsAreCappedAndDropped() {
        auto running = startHelper(kName);
        QVERIFY(waitForLine(*running, "RUNNING"));
        auto openFds = [&] {
            return QDir(QStringLiteral("/proc/%1/fd").arg(running->processId()))
                .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                .size();
        };
        const int before = openFds();
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < 200; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(TVxOneInstance::socketPathFor(kName));
            idle.back()->waitForConnected(1000);
        }
        QTest::qWait(500);
        QVERIFY2(openFds() <= before + 10, qPrintable(QString::number(openFds() - before)));
        // Past the deadline none is kept, and a second start is still answered.
        QTRY_VERIFY_WITH_TIMEOUT(openFds() <= before + 1, 10000);
        idle.clear();
        auto second = startHelper(kName);
        QVERIFY(second->waitForFinished(10000));
        QCOMPARE(second->exitCode(), 3);
        QCOMPARE(running->state(), QProcess::Running);
        stop(*running);
    }

    void aLockHeldByALiveProcessWithoutAGuardIsTakenOver() {
        // A lock file left by a copy that died, whose process number now belongs to a live
        // process of the name the file records: the lock does not look stale, but no guard
        // answers on the socket.
        QProcess sleeper;
        sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(sleeper.waitForStarted());
        const QString name = QStringLiteral("{reused-pid}");
        const QString path = TVxOneInstance::lockPathFor(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile lock(path);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(sleeper.processId()) + "\nsleep\n" +
                   QSysInfo::machineHostName().toUtf8() + "\n" + QSysInfo::machineUniqueId() +
                   "\n" + QSysInfo::bootUniqueId() + "\n");
        lock.close();
        QLockFile check(path);
        QVERIFY(!check.tryLock(0)); // the lock looks held

        auto next = startHelper(name);
        QVERIFY(waitForLine(*next, "RUNNING"));
        stop(*next);
        sleeper.kill();
        sleeper.waitForFinished();
    }

    void blankNameIsReplacedByAGuid() {
        QWidget owner;
        TVxOneInstance guard(&owner);
        QString seen;
        glyphmill::gui::setMsgBoxInterceptor([&](const QString& t, const QString&, unsigned) {
            seen = t;
            return glyphmill::gui::IDOK;
        });
        guard.setInstanceName(QStringLiteral("  \t"));
        glyphmill::gui::setMsgBoxInterceptor({});
        QCOMPARE(seen, QStringLiteral("Instance unique NAME must be set!"));
        QVERIFY(guard.InstanceName().startsWith('{') && guard.InstanceName().size() == 38);
        QVERIFY(guard.isListening());
    }

private:
    QTemporaryDir m_runtime;
};

QTEST_MAIN(OneInstanceTest)
#include "one_instance_test.moc"
