/*
 * A tool window that shows C text in an editor and is only ever hidden, never closed. Its position
 * is saved through TVxFormSR on every hide. Esc is caught in two places: by an event filter on the
 * editor, which has the focus and would otherwise take the key, and by the window's own key
 * handler.
 */
#include "gui/mono/c_source_view.h"

#include "gui/common/c_editor.h"
#include "gui/common/vx_form_sr.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace glyphmill::gui {

TfrmCview::TfrmCview(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmCview"));
    setWindowTitle(tr("C source view"));
    resize(614, 436);
    VxFormSR1 = new TVxFormSR(this, QStringLiteral("frmCview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CEditor(this);
    m_editor->setObjectName(QStringLiteral("SynEdit1"));
    m_editor->setAutoIndent(true);
    m_editor->setIndentationsUseTabs(false);
    m_editor->installEventFilter(this); // the window sees keys before the editor
    layout->addWidget(m_editor);
}

void TfrmCview::showText(const std::string& text) {
    m_editor->setText(QString::fromStdString(text));
    show();
    raise();
}

bool TfrmCview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        hide();
        // Returning true keeps the editor from handling the Esc itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TfrmCview::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        hide();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfrmCview::hideEvent(QHideEvent* event) {
    // Esc and the close button both end in hide(), so the position is saved either way.
    VxFormSR1->SavePos();
    QWidget::hideEvent(event);
}

void TfrmCview::closeEvent(QCloseEvent* event) {
    // Closing only hides: the window lives as long as the program.
    event->ignore();
    hide();
}

} // namespace glyphmill::gui
