/*
 * Live screen capture through a frameless, always-on-top window. Its mask cuts out the middle, so
 * the screen below shows through. Every move or resize schedules one grab of the screen rectangle
 * under that hole, and the grab is passed to the grabbed hook. grabScreenArea copies the pixels,
 * padding with black any part the screen does not cover. desktopCaptureUnavailable reports up
 * front when the platform cannot do this. announce temporarily keeps the middle in the mask so it
 * can flash colours, then cuts it out again and grabs once.
 */
#include "gui/mono/desktop_capture.h"

#include "gui/common/vx_gui_tools.h"
#include "imageio/picture_io.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstring>

namespace glyphmill::gui {
namespace {

const QColor kGreen(0x80, 0xFF, 0x00);
const QColor kKey(0xFF, 0x80, 0xFF);
constexpr int kMargin = 60; // window size less grab size, both ways
// The smallest grab width and height, applied both at construction and when resizing with a
// modifier key.
constexpr int kMinGrab = 8;

} // namespace

std::optional<QString> desktopCaptureUnavailable() {
    const QString platform = QGuiApplication::platformName();
    // A Qt reporting xcb while WAYLAND_DISPLAY is set is treated the same as a Wayland session.
    if (platform.startsWith(QLatin1String("wayland")) ||
        (platform == QLatin1String("xcb") && qEnvironmentVariableIsSet("WAYLAND_DISPLAY")))
        return TfrmGetDesktop::tr("The live capture frame needs an X11 session: a Wayland desktop "
                              "does not let programs read the screen. Save a screenshot with "
                              "your desktop's screenshot tool and open it with \"Open file\".");
    if (platform != QLatin1String("xcb"))
        return TfrmGetDesktop::tr("The live capture frame needs an X11 session; this one (%1) has "
                              "no screen to read.")
            .arg(platform);
    return std::nullopt;
}

std::optional<Raster> grabScreenArea(const QRect& area) {
    // The screen under the area's centre is used; any part of the area beyond that screen is
    // handled as off-screen below.
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen || area.isEmpty())
        return std::nullopt;
    const QPoint origin = screen->geometry().topLeft();
    // grabWindow takes coordinates relative to the chosen screen, so the screen's global origin is
    // subtracted.
    const QPixmap shot = screen->grabWindow(0, area.x() - origin.x(), area.y() - origin.y(),
                                            area.width(), area.height());
    if (shot.isNull())
        return std::nullopt;
    const Raster grabbed = imageio::rasterFromImage(shot.toImage());
    if (grabbed.width() == area.width() && grabbed.height() == area.height())
        return grabbed;
    // Part of the area lies off the screen: that part stays black.
    Raster whole(area.width(), area.height(), kBlack);
    const int w = std::min(grabbed.width(), whole.width());
    for (int y = 0; y < std::min(grabbed.height(), whole.height()); ++y)
        std::memcpy(whole.row(y), grabbed.row(y), static_cast<size_t>(w) * 3);
    return whole;
}

TfrmGetDesktop::TfrmGetDesktop(QWidget* parent, int width, int height, Hooks hooks)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool),
      m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("frmGetDesktop"));
    setMouseTracking(true);
    // close() in finish then only hides the frame, and the object stays with its owner.
    setAttribute(Qt::WA_DeleteOnClose, false);
    move(10, 10);
    // Window size is the grab size plus kMargin. A 128 x 64 request gives a 188 x 124 window; a
    // width of 4 is raised to 8, giving 68.
    resize(std::max(width, kMinGrab) + kMargin, std::max(height, kMinGrab) + kMargin);
    layoutParts();
}

QRect TfrmGetDesktop::grabArea() const {
    // One pixel in from the middle's corner skips its drawn border. For a 188-wide window: frame
    // 0..137, middle 4..133, grab from 5 and 128 wide.
    return QRect(mapToGlobal(m_middle.topLeft() + QPoint(1, 1)),
                 QSize(width() - kMargin, height() - kMargin));
}

QString TfrmGetDesktop::shotText() const {
    return m_shotText;
}

void TfrmGetDesktop::layoutParts() {
    // The frame is 10 pixels wider than the grab. The handle sits just past its bottom-right
    // corner, and the close and shot panels sit below it on the left.
    m_frame = QRect(0, 0, width() - kMargin + 10, height() - kMargin + 10);
    m_middle = m_frame.adjusted(4, 4, -4, -4);
    m_handle = QRect(m_frame.right() + 1, m_frame.bottom() + 1, 22, 19);
    m_close = QRect(0, m_frame.bottom() + 2, 17, 16);
    m_shot = QRect(0, m_close.bottom() + 2, 93, 16);
    m_shotText = QStringLiteral("%1 x %2").arg(width() - kMargin).arg(height() - kMargin);
    // Only the frame, the handle and the two small panels belong to the window; the middle
    // shows the screen below (and is no part of the grab's way).
    QRegion visible = QRegion(m_frame) + QRegion(m_handle) + QRegion(m_close) + QRegion(m_shot);
    // While flashing, the middle stays in the mask so its colour shows. Otherwise only its 1-pixel
    // outline is kept.
    if (!m_flash)
        visible -= QRegion(m_middle.adjusted(1, 1, -1, -1));
    setMask(visible);
    update();
}

void TfrmGetDesktop::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(Qt::black);
    p.fillRect(m_frame, kGreen);
    p.drawRect(m_frame.adjusted(0, 0, -1, -1));
    // Outside announce, the filled interior is masked away, so only the black outline drawn next
    // is visible.
    p.fillRect(m_middle, m_flash.value_or(kKey));
    p.drawRect(m_middle.adjusted(0, 0, -1, -1));
    p.fillRect(m_handle, kGreen);
    p.drawRect(m_handle.adjusted(0, 0, -1, -1));
    p.fillRect(m_close, Qt::white);
    p.drawRect(m_close.adjusted(0, 0, -1, -1));
    QFont bold = font();
    bold.setBold(true);
    bold.setPixelSize(12);
    p.setFont(bold);
    p.setPen(Qt::red);
    p.drawText(m_close, Qt::AlignCenter, QStringLiteral("X"));
    p.fillRect(m_shot, Qt::black);
    QFont small = font();
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(m_shot.adjusted(3, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_shotText);
    if (m_flash) {
        p.setPen(Qt::black);
        p.drawText(m_middle, Qt::AlignCenter, tr("CELOWNIK"));
    }
}

TfrmGetDesktop::Part TfrmGetDesktop::partAt(QPoint pos) const {
    if (m_close.contains(pos))
        return Part::Close;
    if (m_shot.contains(pos))
        return Part::Shot;
    if (m_handle.contains(pos))
        return Part::Handle;
    if (m_frame.contains(pos))
        return Part::Frame;
    return Part::None;
}

void TfrmGetDesktop::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    switch (partAt(event->position().toPoint())) {
    case Part::Close:
        finish();
        return;
    case Part::Shot:
        takeShot();
        return;
    case Part::Frame:
    case Part::Handle:
        // The window manager's move where there is one; a move of our own otherwise.
        if (!windowHandle() || !windowHandle()->startSystemMove())
            m_dragOffset = event->globalPosition().toPoint() - pos();
        return;
    case Part::None:
        return;
    }
}

void TfrmGetDesktop::mouseMoveEvent(QMouseEvent* event) {
    if (m_dragOffset && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        return;
    }
    const Part part = partAt(event->position().toPoint());
    if (part != Part::Frame && part != Part::Handle) {
        unsetCursor();
        return;
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const QPoint cursor = event->globalPosition().toPoint();
    // Resizing needs no button: the window's right edge follows the cursor plus 40 pixels, and
    // Shift makes it square. A cursor 200 pixels right of the window's left edge gives a width of
    // 240, which is a 180-pixel grab.
    if (mods & (Qt::ShiftModifier | Qt::ControlModifier)) {
        const int w = std::max(cursor.x() - x() + 40, kMinGrab + kMargin);
        const int h =
            (mods & Qt::ShiftModifier) ? w : std::max(cursor.y() - y() + 40, kMinGrab + kMargin);
        resize(w, h);
        setCursor(Qt::SizeAllCursor);
    } else {
        setCursor(part == Part::Handle ? Qt::PointingHandCursor : Qt::SizeAllCursor);
    }
}

void TfrmGetDesktop::mouseReleaseEvent(QMouseEvent*) {
    m_dragOffset.reset();
}

void TfrmGetDesktop::mouseDoubleClickEvent(QMouseEvent* event) {
    if (partAt(event->position().toPoint()) == Part::Handle)
        finish();
}

void TfrmGetDesktop::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    setWindowTitle(QStringLiteral("x: %1, y:%2").arg(x()).arg(y()));
    scheduleGrab();
}

void TfrmGetDesktop::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
    scheduleGrab();
}

void TfrmGetDesktop::scheduleGrab() {
    // After the move or resize is done and the screen below has been repainted.
    if (m_grabPending || !isVisible() || m_flash)
        return;
    m_grabPending = true;
    // A zero-delay timer runs the grab only after the events already queued have been handled.
    QTimer::singleShot(0, this, [this] {
        m_grabPending = false;
        grab();
    });
}

void TfrmGetDesktop::grab() {
    // The other windows are moved out of the way first, so they do not appear in the grab.
    if (m_hooks.hideOthers)
        m_hooks.hideOthers();
    const QRect area = grabArea();
    const std::optional<Raster> shot = grabScreenArea(area);
    // The label keeps "CAPTURE" until the next layoutParts writes the plain size back.
    m_shotText = tr("%1 x %2  CAPTURE").arg(area.width()).arg(area.height());
    update(m_shot);
    if (shot && m_hooks.grabbed)
        m_hooks.grabbed(*shot);
    DelayProcessMessages(0);
}

void TfrmGetDesktop::announce() {
    for (int i = 0; i < 11 && isVisible(); ++i) {
        for (const QColor& c : {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00)}) {
            m_flash = c;
            // layoutParts runs on each colour change so the mask and the painting follow m_flash.
            // The loop stops early once the frame is hidden.
            layoutParts();
            DelayProcessMessages(45);
        }
    }
    // The middle is cut out again before the grab, so the grab sees the screen and not the flash
    // colour.
    m_flash.reset();
    layoutParts();
    grab();
}

void TfrmGetDesktop::takeShot() {
    // Only brings the other windows back; the frame stays open and grabs nothing more here.
    if (m_hooks.showOthers)
        m_hooks.showOthers();
}

void TfrmGetDesktop::finish() {
    if (m_hooks.showOthers)
        m_hooks.showOthers();
    close();
}

} // namespace glyphmill::gui
