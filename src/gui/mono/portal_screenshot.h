#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

class QWidget;

namespace glyphmill::gui {

// A screenshot through the desktop portal (org.freedesktop.portal.Screenshot), the way a
// Wayland desktop lets a program have the screen: interactive, so the user picks the area
// with the desktop's own tool. The answer comes back through the portal's Request object as a
// Response signal; its uri names the picture the portal saved.
class PortalScreenshot : public QObject {
    Q_OBJECT
public:
    explicit PortalScreenshot(QObject* parent = nullptr);
    ~PortalScreenshot() override;

    // True when the session has a message bus to reach a portal over.
    static bool sessionBusAvailable();
    // Asks for a screenshot; one of the three signals follows. `parent` is the window the
    // portal's dialog belongs to (its X11 id under X11; nothing on Wayland).
    void request(QWidget* parent);
    bool pending() const { return !m_requestPath.isEmpty(); }

signals:
    void taken(const QString& file); // the picture file the portal saved
    void cancelled();                // the user closed the desktop's tool
    void failed(const QString& message);

private slots:
    void onResponse(uint response, const QVariantMap& results);

private:
    void listen(const QString& path);
    void stopListening();
    QString m_requestPath;
};

} // namespace glyphmill::gui
