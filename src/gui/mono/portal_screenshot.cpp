/*
 * Asks the desktop portal for an interactive screenshot over the session D-Bus and turns its
 * asynchronous answer into exactly one of the taken, cancelled or failed signals. request() works
 * out the Request object path from the bus's unique name and a token, subscribes to that path's
 * Response signal, then calls Screenshot. If the reply names a different handle, it subscribes to
 * that one instead. m_requestPath is the only state: it is non-empty while a Response is awaited.
 * The error reply, the response itself and the destructor each clear it through stopListening().
 * onResponse maps code 1 to cancelled, code 0 with a local file uri to taken, and anything else to
 * failed.
 */
#include "gui/mono/portal_screenshot.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QUrl>
#include <QWidget>

namespace glyphmill::gui {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kObject = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kScreenshot = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

} // namespace

PortalScreenshot::PortalScreenshot(QObject* parent) : QObject(parent) {}

PortalScreenshot::~PortalScreenshot() {
    stopListening();
}

bool PortalScreenshot::sessionBusAvailable() {
    return QDBusConnection::sessionBus().isConnected();
}

// Any earlier subscription is dropped first, so the object holds at most one Response connection
// at a time, and pending() reflects that one path.
void PortalScreenshot::listen(const QString& path) {
    stopListening();
    m_requestPath = path;
    QDBusConnection::sessionBus().connect(kService, path, kRequest, QStringLiteral("Response"), this,
                                          SLOT(onResponse(uint, QVariantMap)));
}

// An empty path means nothing is connected. The guard lets this run twice without harm, for
// example from onResponse and then from the destructor.
void PortalScreenshot::stopListening() {
    if (m_requestPath.isEmpty())
        return;
    QDBusConnection::sessionBus().disconnect(kService, m_requestPath, kRequest, QStringLiteral("Response"), this,
                                             SLOT(onResponse(uint, QVariantMap)));
    m_requestPath.clear();
}

void PortalScreenshot::request(QWidget* parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        emit failed(tr("There is no session message bus to reach the desktop portal over."));
        return;
    }
    // The request's object path is known before the call (the portal builds it from our bus
    // name and the token), so its Response cannot come before we listen for it.
    static int counter = 0;
    // The counter is a function-local static, so it is shared by every PortalScreenshot in the
    // process. Each request therefore gets a distinct token: glyphmill1, glyphmill2, and so on.
    const QString token = QStringLiteral("glyphmill%1").arg(++counter);
    // The unique bus name has a leading colon and dots, for example ":1.42". Dropping the colon
    // and turning dots into underscores gives "1_42", so the path becomes
    // .../request/1_42/glyphmill3.
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    listen(QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token));

    QString parentWindow;
    // Only under X11 is a parent sent, as "x11:" followed by the window id in hex. Otherwise the
    // parent string stays empty.
    if (parent && QGuiApplication::platformName() == QLatin1String("xcb"))
        parentWindow = QStringLiteral("x11:%1").arg(parent->window()->winId(), 0, 16);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kObject, kScreenshot, QStringLiteral("Screenshot"));
    call << parentWindow
         << QVariantMap{{QStringLiteral("handle_token"), token},
                        {QStringLiteral("interactive"), true},
                        {QStringLiteral("modal"), true}};
    // The watcher is parented to this object, so it goes away with it if no reply ever comes. The
    // handler's deleteLater frees it in the usual case.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            // The Response subscription made before the call is dropped here, so pending() turns
            // false and no late signal can arrive.
            stopListening();
            emit failed(tr("The desktop portal could not take a screenshot (%1). Install "
                                       "xdg-desktop-portal and your desktop's portal back end, or "
                                       "capture in an X11 session.")
                            .arg(reply.error().message()));
            return;
        }
        // An older portal may choose the path itself.
        const QString handle = reply.value().path();
        // An empty handle, or the same path as predicted, keeps the existing subscription
        // untouched.
        if (!handle.isEmpty() && handle != m_requestPath)
            listen(handle);
    });
}

void PortalScreenshot::onResponse(uint response, const QVariantMap& results) {
    stopListening();
    // Portal response codes: 0 is success, 1 means the user cancelled, and any other value is
    // treated as a failure.
    if (response == 1) {
        emit cancelled();
        return;
    }
    const QUrl uri(results.value(QStringLiteral("uri")).toString());
    // Success with a missing uri key yields an empty QUrl, which is not a local file. That case
    // and a non-file uri both end in failed, not taken.
    if (response != 0 || !uri.isLocalFile()) {
        emit failed(response != 0 ? tr("The desktop portal took no screenshot.")
                                  : tr("The desktop portal's screenshot is not a local file (%1).")
                                        .arg(uri.toString()));
        return;
    }
    emit taken(uri.toLocalFile());
}

} // namespace glyphmill::gui
