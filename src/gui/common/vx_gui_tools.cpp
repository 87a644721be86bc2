#include "gui/common/vx_gui_tools.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>

namespace glyphmill::gui {
namespace {

MsgBoxInterceptor& interceptor() {
    static MsgBoxInterceptor instance;
    return instance;
}

} // namespace

void setMsgBoxInterceptor(MsgBoxInterceptor fn) { interceptor() = std::move(fn); }

int MsgBox(const QString& text, const QString& caption, unsigned flags) {
    if (interceptor())
        return interceptor()(text, caption, flags);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (flags & 0xF0) {
    case MB_ICONERROR: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONWARNING: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    switch (flags & 0x0F) {
    case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default: return IDOK;
    }
}

void showError(const QString& text) { MsgBox(text, kErrorCaption, MB_ICONERROR); }

void showWarning(const QString& text) { MsgBox(text, kWarningCaption, MB_ICONWARNING); }

bool askQuestion(const QString& text) {
    return MsgBox(text, kQuestionCaption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void DelayProcessMessages(int ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms <= 0)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(ms - elapsed.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void EnableChildControls(QWidget* container, bool enabled) {
    if (!container)
        return;
    const char* cls = container->metaObject()->className();
    bool isContainer = qobject_cast<Panel*>(container) || qobject_cast<QGroupBox*>(container) ||
                       qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
    if (!isContainer)
        return;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void SetCheckedNoClick(QAbstractButton* box, bool checked) {
    if (!box)
        return;
    QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace glyphmill::gui
