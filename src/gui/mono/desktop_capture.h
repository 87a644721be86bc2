#pragma once

#include "common/raster.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace glyphmill::gui {

// Why live capture cannot work in this session (a Wayland desktop lets no ordinary program
// read the screen), or nothing when it can.
std::optional<QString> desktopCaptureUnavailable();

// Copies a rectangle of the screen (global coordinates) as it is shown now. Nothing when the
// desktop refuses.
std::optional<Raster> grabScreenArea(const QRect& area);

// The capture frame: a borderless, always-on-top window whose middle is see-through (cut
// out of the window by its mask). What lies below the middle is grabbed, live, whenever the
// frame moves or changes size. The green frame and the handle move it (Shift or Ctrl over
// them resizes it); "Take SHOT" hands back to the import window, "X" or a double-click on
// the handle closes it.
class TfrmGetDesktop : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(const Raster&)> grabbed; // each grab
        std::function<void()> hideOthers;           // the main window goes out of the way
        std::function<void()> showOthers;           // "Take SHOT", "X": windows back
    };
    // Opens at (10, 10) for a grab of width x height.
    TfrmGetDesktop(QWidget* parent, int width, int height, Hooks hooks);

    // The area grabbed, in global coordinates.
    QRect grabArea() const;
    QString shotText() const;
    void grab();
    void takeShot(); // "Take SHOT"
    void finish();   // "X"
    // Announces itself: the middle flashes yellow and red, then turns see-through.
    void announce();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Part { None, Frame, Handle, Close, Shot };
    Part partAt(QPoint pos) const;
    void layoutParts();
    void scheduleGrab();

    Hooks m_hooks;
    QRect m_frame;  // the green frame (Panel3)
    QRect m_middle; // the see-through area with its border (Panel1)
    QRect m_handle, m_close, m_shot;
    QString m_shotText;
    std::optional<QColor> m_flash; // the middle's colour while announcing
    bool m_grabPending = false;
    std::optional<QPoint> m_dragOffset;
};

} // namespace glyphmill::gui
