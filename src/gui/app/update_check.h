#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <QUrl>

class QThread;

namespace glyphmill::gui {

// The private message that tells the main window the update check has finished.
inline constexpr QEvent::Type kUpdateCheckedEvent = static_cast<QEvent::Type>(QEvent::User + 100);

struct UpdateAnswer {
    bool newerVersion = false;
    QString description; // empty when the check failed
    QUrl releasePage;
    QString failure; // why the check failed (empty when it did not)
};

// Asks the update manifest (a small key=value text: version=, description=, page=) on a
// thread of its own whether a newer version exists. It touches no window: the answer is
// kept for the main window, which is told by a posted kUpdateCheckedEvent and reads it on
// its own thread. Nothing downloaded is ever run.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    UpdateCheck(QObject* notify, const QUrl& manifest, QObject* parent = nullptr);
    ~UpdateCheck() override;

    static UpdateAnswer answer();

    // Settings holding the manifest location and the fallback release page.
    static QUrl manifestUrl();
    // The "Check for updates" setting (registry "UpdateCheck"); off, no request is made at
    // all. Its default is fixed at build time (GLYPHMILL_UPDATE_CHECK).
    static bool enabled();
    static void setEnabled(bool on);
    static QUrl defaultReleasePage();

    // "version=2.0.0.10" against this build's version; true when the manifest's is newer.
    static bool isNewer(const QString& manifestVersion);
    static UpdateAnswer parseManifest(const QByteArray& manifest);

private:
    QThread* m_thread = nullptr;
};

} // namespace glyphmill::gui
