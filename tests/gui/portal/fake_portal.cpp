// A stand-in for the desktop portal's screenshot service on a private session bus: it owns
// org.freedesktop.portal.Desktop, serves org.freedesktop.portal.Screenshot at
// /org/freedesktop/portal/desktop, and answers each request through the Response signal of
// the Request object the caller's handle_token names: 0 with the uri of the picture given on
// the command line, or 1 (cancelled).
// Usage: fake_portal PICTURE RESPONSE
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <QUrl>

#include <cstdio>

class ScreenshotService : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    ScreenshotService(QString picture, uint response) : m_picture(std::move(picture)), m_response(response) {}

public slots:
    QDBusObjectPath Screenshot(const QString& parentWindow, const QVariantMap& options) {
        Q_UNUSED(parentWindow);
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = options.value(QStringLiteral("handle_token")).toString();
        const QString path = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
        std::fprintf(stderr, "fake_portal: request %s interactive=%d\n", qPrintable(path),
                     options.value(QStringLiteral("interactive")).toBool());
        // The answer comes after the reply, as the user's choice would.
        QTimer::singleShot(50, this, [this, path] {
            QDBusMessage signal = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                             QStringLiteral("Response"));
            QVariantMap results;
            if (m_response == 0)
                results.insert(QStringLiteral("uri"), QUrl::fromLocalFile(m_picture).toString());
            signal << m_response << results;
            QDBusConnection::sessionBus().send(signal);
        });
        return QDBusObjectPath(path);
    }

private:
    QString m_picture;
    uint m_response;
};

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: fake_portal PICTURE RESPONSE\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    ScreenshotService service(QString::fromLocal8Bit(argv[1]), static_cast<uint>(QByteArray(argv[2]).toUInt()));
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "fake_portal: cannot own the portal's name: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}

#include "fake_portal.moc"
