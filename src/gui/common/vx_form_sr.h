#pragma once

#include "common/window_placement.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QWidget;

namespace glyphmill::gui {

// Keeps a window's size, position and maximized state in the per-user settings under
// "\Software\<program>\<window name>": restored each time the window is shown, stored when
// the window is destroyed (and whenever the window asks). A window that was never shown
// never overwrites what is stored. Also keeps named yes/no settings under the program key.
class TVxFormSR : public QObject {
    Q_OBJECT
public:
    // `windowName` is the name used in the key (Form1, frmFontEdit, ...). The program name
    // defaults to the running executable's base name.
    TVxFormSR(QWidget* owner, const QString& windowName, const QString& programName = {});
    ~TVxFormSR() override;

    void RestorePos();
    void SavePos();

    bool ReadRegINI(const QString& key, bool defaultValue) const;
    bool SaveRegINI(const QString& key, bool value) const;

    bool restoreOnlyPosition() const { return FRestoreOnlyPosition; }
    void setRestoreOnlyPosition(bool on) { FRestoreOnlyPosition = on; }
    bool wasRestored() const { return bWasReadPos; }
    QString appRegKey() const { return FAppRegKey; }
    QString mainAppRegKey() const { return FMainAppRegKey; }
    // Wayland: the compositor places top-level windows (sizes are restored, positions not).
    static bool compositorPlacesWindows();
    // A window that keeps no placement of its own, opened the first time: beside its owner,
    // whole on the owner's screen (under X11; a compositor places it itself).
    // Where it must cover the owner, it leaves `keepClear` (a widget of the owner) uncovered
    // if it can.
    static void placeBesideOwner(QWidget* window, const QWidget* owner, const QWidget* keepClear = nullptr);
    // Where nothing is stored yet (the first show), the window opens beside `owner` instead of
    // where the window manager would put it (often over the owner), clear of `keepClear`.
    void setFirstPlaceBeside(const QWidget* owner, const QWidget* keepClear = nullptr) {
        m_firstOwner = owner;
        m_firstKeepClear = keepClear;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void formKeys();
    void record();
    void saveRecorded();
    // Moves the window so that its title bar lies within its screen's available area.
    void keepTitleBarOnScreen();

    QWidget* FMasterForm;
    const QWidget* m_firstOwner = nullptr;
    const QWidget* m_firstKeepClear = nullptr;
    QString m_windowName;
    QString m_programName;
    QString FMainAppRegKey;
    QString FAppRegKey;
    bool FRestoreOnlyPosition = false;
    bool bWasReadPos = false;
    bool bPosCanSave = false;
    bool m_checkTitleBar = false;

    // The last placement seen, so it can be stored while the window is being torn down.
    WindowState m_state = WindowState::Normal;
    QPoint m_pos;
    QSize m_size;
    std::optional<QPoint> m_keptPos; // the stored position, kept while the compositor places
};

} // namespace glyphmill::gui
