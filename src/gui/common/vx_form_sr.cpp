#include "gui/common/vx_form_sr.h"

#include "common/vx_tools.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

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
            if (bWasReadPos)
                record();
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
    } else {
        FMasterForm->resize(p.width, p.height);
        FMasterForm->move(p.left, p.top);
    }
    bWasReadPos = true;
    record();
}

void TVxFormSR::record() {
    Qt::WindowStates s = FMasterForm->windowState();
    m_state = s.testFlag(Qt::WindowMaximized)   ? WindowState::Maximized
              : s.testFlag(Qt::WindowMinimized) ? WindowState::Minimized
                                                : WindowState::Normal;
    m_pos = FMasterForm->pos();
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
