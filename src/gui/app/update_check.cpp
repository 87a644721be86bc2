/*
 * Fetches a small key=value update manifest on a worker thread and turns it into an UpdateAnswer
 * that the main thread reads later. The constructor moves a QNetworkAccessManager onto its own
 * QThread. When the thread starts, a GET is sent and the body is collected up to 64 KiB. A
 * one-shot callback then parses the body, stores the result under a mutex, posts
 * kUpdateCheckedEvent and quits the thread. answer() copies the stored result under the same
 * mutex.
 */
#include "gui/app/update_check.h"

#include "common/app_settings.h"
#include "common/vx_tools.h"

#include <glyphmill/build_version.h>

#include <QCoreApplication>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QThread>
#include <memory>

namespace glyphmill::gui {
namespace {

// The lock and the stored answer are function-local statics, so every UpdateCheck shares one slot
// and a later check overwrites an earlier answer.
QMutex& answerLock() {
    static QMutex lock;
    return lock;
}

UpdateAnswer& storedAnswer() {
    static UpdateAnswer answer;
    return answer;
}

} // namespace

QUrl UpdateCheck::manifestUrl() {
    return QUrl(QString::fromStdString(
        settings::read(settings::kUpdateManifestUrl, "https://glyphmill.org/update/manifest.txt")));
}

bool UpdateCheck::enabled() {
    return settings::read(settings::kUpdateCheck, GLYPHMILL_UPDATE_CHECK_DEFAULT != 0);
}

void UpdateCheck::setEnabled(bool on) {
    settings::write(settings::kUpdateCheck, on);
}

QUrl UpdateCheck::defaultReleasePage() {
    return QUrl(
        QString::fromStdString(settings::read(settings::kUpdateReleasePage, "https://glyphmill.org/download")));
}

bool UpdateCheck::isNewer(const QString& manifestVersion) {
    const QStringList parts = manifestVersion.trimmed().split(QLatin1Char('.'));
    const int mine[4] = {build::kVersionMajor, build::kVersionMinor, build::kVersionRelease,
                         build::kVersionBuild};
    for (int i = 0; i < 4; ++i) {
        bool ok = true;
        const int theirs = i < parts.size() ? parts[i].toInt(&ok) : 0;
        if (!ok)
            return false;
        if (theirs != mine[i])
            return theirs > mine[i];
    }
    return false;
}

UpdateAnswer UpdateCheck::parseManifest(const QByteArray& manifest) {
    UpdateAnswer a;
    QString version;
    // Lines are trimmed, so CR LF endings work. A line without '=', or starting with it, is
    // skipped; keys match in any case, and a repeated key keeps its last value.
    for (const QByteArray& raw : manifest.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("version"))
            version = value;
        else if (key == QLatin1String("description"))
            a.description = value;
        else if (key == QLatin1String("page"))
            a.releasePage = QUrl(value);
    }
    if (version.isEmpty()) {
        a.description.clear(); // not a manifest: the check failed
        a.failure = UpdateCheck::tr("the answer is not an update manifest (it has no version)");
        return a;
    }
    // Example: "version=2.1" with no description line gives the description "2.1".
    if (a.description.isEmpty())
        a.description = version;
    a.newerVersion = isNewer(version);
    const QString scheme = a.releasePage.scheme();
    // A missing page gives an empty, invalid QUrl, and a page with a scheme other than http or
    // https is refused; both fall back to the release page from the settings.
    if (!a.releasePage.isValid() ||
        (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        a.releasePage = defaultReleasePage();
    return a;
}

UpdateAnswer UpdateCheck::answer() {
    QMutexLocker locker(&answerLock());
    return storedAnswer();
}

UpdateCheck::UpdateCheck(QObject* notify, const QUrl& manifest, QObject* parent)
    : QObject(parent), m_thread(new QThread) {
    auto* manager = new QNetworkAccessManager;
    manager->moveToThread(m_thread);
    QObject* target = notify; // outlives the thread: the destructor waits for it
    // manager is the connection's context object and lives in m_thread, so this lambda and the
    // reply handlers below run on that thread, not on the caller's.
    connect(m_thread, &QThread::started, manager, [manager, manifest, target] {
        QNetworkRequest request(manifest);
        request.setTransferTimeout(10000);
        // Nothing about the user: the program's name and version, and no language (Qt would
        // send the system's; "*" is what any client may say).
        request.setHeader(QNetworkRequest::UserAgentHeader,
                          QStringLiteral("Glyphmill/%1.%2.%3.%4")
                              .arg(build::kVersionMajor)
                              .arg(build::kVersionMinor)
                              .arg(build::kVersionRelease)
                              .arg(build::kVersionBuild));
        request.setRawHeader("Accept-Language", "*");
        QNetworkReply* reply = manager->get(request);
        // Only the manifest's first 64 KiB are read: past that the request is aborted, so a
        // server that sends without end costs no more memory than that.
        constexpr qint64 kLimit = 64 * 1024;
        reply->setReadBufferSize(kLimit);
        auto body = std::make_shared<QByteArray>();
        // answered lets the callback run at most once. Reaching the limit answers and aborts, and
        // the abort later brings finished with an error that must not overwrite the answer.
        auto answered = std::make_shared<bool>(false);
        auto answer = [target, body, answered](bool ok, const QString& failure) {
            if (*answered)
                return;
            *answered = true;
            UpdateAnswer a;
            if (ok)
                a = parseManifest(*body);
            else
                a.failure = failure;
            {
                QMutexLocker locker(&answerLock());
                storedAnswer() = a;
            }
            // With a null notify object the answer is still stored; only the event is skipped.
            if (target)
                QCoreApplication::postEvent(target, new QEvent(kUpdateCheckedEvent));
            QThread::currentThread()->quit();
        };
        QObject::connect(reply, &QNetworkReply::readyRead, manager, [reply, body, answer] {
            *body += reply->read(kLimit - body->size());
            if (body->size() >= kLimit) {
                answer(true, {});
                reply->abort();
            }
        });
        QObject::connect(reply, &QNetworkReply::finished, manager, [reply, body, answer] {
            const bool ok = reply->error() == QNetworkReply::NoError;
            if (ok)
                *body += reply->read(kLimit - body->size());
            answer(ok, reply->errorString());
            reply->deleteLater();
        });
    });
    connect(m_thread, &QThread::finished, manager, &QObject::deleteLater);
    m_thread->start();
}

UpdateCheck::~UpdateCheck() {
    // quit only asks the event loop to stop. A request still running keeps the thread for up to
    // 3000 ms, after which it is terminated.
    m_thread->quit();
    m_thread->wait(3000);
    if (m_thread->isRunning()) {
        m_thread->terminate(); // a lookup that will not end must not hold the program open
        m_thread->wait();
    }
    delete m_thread;
}

} // namespace glyphmill::gui
