#include "gui/common/vx_form_sr.h"

#include "common/vx_tools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace glyphmill::gui {

TVxFormSR::TVxFormSR(QWidget* owner, const QString& windowName, const QString& programName)
    : QObject(owner), FMasterForm(owner), m_windowName(windowName), m_programName(programName) {
    setObjectName(QStringLiteral("VxFormSR1"));
    if (m_programName.isEmpty())
        m_programName = QString::fromStdString(
            programBaseName(QCoreApplication::applicationFilePath().toStdString()));
    formKeys();
    owner->installEventFilter(this);
}

TVxFormSR::~TVxFormSR() {
    // Runs while the owner window is being destroyed: store what was last seen.
    if (bPosCanSave)
        saveRecorded();
}

void TVxFormSR::formKeys() {
    FMainAppRegKey = QString::fromStdString(glyphmill::mainAppRegKey(m_programName.toStdString()));
    FAppRegKey = QString::fromStdString(
        windowPlacementKey(m_programName.toStdString(), m_windowName.toStdString()));
}

bool TVxFormSR::eventFilter(QObject* watched, QEvent* event) {
    if (watched == FMasterForm) {
        switch (event->type()) {
        case QEvent::Show:
            RestorePos();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            if (m_checkTitleBar && event->type() == QEvent::Move)
                keepTitleBarOnScreen(); // the frame has arrived: is its title bar visible?
            if (bWasReadPos)
                record();
            break;
        case QEvent::Expose:
            if (m_checkTitleBar)
                keepTitleBarOnScreen();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TVxFormSR::RestorePos() {
    bPosCanSave = true;
    formKeys();
    StoredPlacement stored = readStoredPlacement(FAppRegKey.toStdString());
    QSize screen(800, 600);
    if (QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry().size();
    Placement p = restoredPlacement(stored, {FMasterForm->width(), FMasterForm->height()},
                                    {screen.width(), screen.height()}, FRestoreOnlyPosition);
    if (p.maximized) {
        FMasterForm->setWindowState(FMasterForm->windowState() | Qt::WindowMaximized);
    } else if (compositorPlacesWindows()) {
        // Wayland: the compositor places top-level windows and tells none its position. The
        // size comes back; the position stored (under X11) is kept as it was, not replaced by
        // coordinates the window never had. A tool window stays with its main window as its
        // transient child.
        m_keptPos = QPoint(stored.left.value_or(p.left), stored.top.value_or(p.top));
        if (!FRestoreOnlyPosition)
            FMasterForm->resize(p.width, p.height);
        if (QWidget* parent = FMasterForm->parentWidget())
            if (QWindow* own = FMasterForm->windowHandle(); own && parent->window()->windowHandle())
                own->setTransientParent(parent->window()->windowHandle());
    } else {
        // The client area's place, exactly as it was stored: the frame the window manager
        // adds is not known before the window is mapped.
        FMasterForm->setGeometry(p.left, p.top, p.width, p.height);
        if (!stored.left && !stored.top && m_firstOwner)
            placeBesideOwner(FMasterForm, m_firstOwner, m_firstKeepClear);
        m_checkTitleBar = true;
        // The window manager may report its frame only after the last move and exposure
        // of the window: look again a few times while the window settles.
        for (int ms : {50, 200, 500, 1000, 2000})
            QTimer::singleShot(ms, this, [this] {
                if (m_checkTitleBar)
                    keepTitleBarOnScreen();
            });
    }
    bWasReadPos = true;
    record();
}

bool TVxFormSR::compositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TVxFormSR::keepTitleBarOnScreen() {
    if (FMasterForm->isMaximized() || !FMasterForm->isVisible() || compositorPlacesWindows())
        return;
    // The frame as the window reports it: QWidget::frameGeometry() keeps a frame size it
    // computed before the window manager's frame arrived (seen under openbox as a 1 x 1
    // frame), while the window itself follows the frame extents.
    const QWindow* window = FMasterForm->windowHandle();
    const QRect frame = window ? window->frameGeometry() : FMasterForm->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = FMasterForm->screen() ? FMasterForm->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The title bar within the screen's available area, and enough of the window to grab.
    const QRect available = screen->availableGeometry();
    constexpr int kGrab = 64;
    int x = std::clamp(frame.left(), available.left() - frame.width() + kGrab,
                       available.right() - kGrab);
    int y = std::clamp(frame.top(), available.top(),
                       std::max(available.top(), available.bottom() - kGrab));
    if (x != frame.left() || y != frame.top())
        FMasterForm->move(x, y);
}

void TVxFormSR::record() {
    Qt::WindowStates s = FMasterForm->windowState();
    m_state = s.testFlag(Qt::WindowMaximized)   ? WindowState::Maximized
              : s.testFlag(Qt::WindowMinimized) ? WindowState::Minimized
                                                : WindowState::Normal;
    // The client area's position, which RestorePos puts back as it is (under Wayland the
    // stored one, which the window cannot know).
    m_pos = m_keptPos ? *m_keptPos : FMasterForm->geometry().topLeft();
    m_size = FMasterForm->size();
}

void TVxFormSR::SavePos() {
    if (!bWasReadPos)
        return;
    record();
    saveRecorded();
}

void TVxFormSR::saveRecorded() {
    if (!bWasReadPos)
        return;
    formKeys();
    writePlacement(FAppRegKey.toStdString(), m_state, m_size.width(), m_size.height(), m_pos.y(),
                   m_pos.x());
}

bool TVxFormSR::ReadRegINI(const QString& key, bool defaultValue) const {
    return RegReadBool(key.toStdString(), defaultValue, FMainAppRegKey.toStdString());
}

bool TVxFormSR::SaveRegINI(const QString& key, bool value) const {
    return RegWriteBool(key.toStdString(), value, FMainAppRegKey.toStdString());
}

} // namespace glyphmill::gui

namespace glyphmill::gui {

void TVxFormSR::placeBesideOwner(QWidget* window, const QWidget* owner, const QWidget* keepClear) {
    if (!window || !owner || compositorPlacesWindows() || !owner->isVisible())
        return;
    const QScreen* screen = owner->screen();
    if (!screen)
        return;
    // The new window's frame is not known before it is mapped: the owner's frame margins stand
    // in for it (one window manager frames both alike).
    const QRect ownerFrame = owner->frameGeometry();
    const QRect ownerInside = owner->geometry();
    const QSize margins(ownerFrame.width() - ownerInside.width(), ownerFrame.height() - ownerInside.height());
    const QSize frame = window->size() + margins;
    const QRect area = screen->availableGeometry();
    ScreenRect clear;
    if (keepClear && keepClear->isVisible()) {
        const QPoint at = keepClear->mapToGlobal(QPoint(0, 0));
        clear = {at.x(), at.y(), keepClear->width(), keepClear->height()};
    }
    const ScreenRect at = placeBeside({ownerFrame.x(), ownerFrame.y(), ownerFrame.width(), ownerFrame.height()},
                                      {frame.width(), frame.height()},
                                      {area.x(), area.y(), area.width(), area.height()}, clear);
    window->move(at.left, at.top); // a top-level window's position is its frame's
}

} // namespace glyphmill::gui
