/*
 * Each Document owns a QUndoStack held to 200 steps and to a byte budget. pushStep trims the
 * history after every push and reports any trimming through stepsDropped. addUndoShortcuts wires a
 * page's undo and redo actions to a document's stack and shows that report in a status bar.
 */
#include "gui/common/document.h"

#include "gui/common/budgeted_undo.h"

#include <QAction>
#include <QMainWindow>
#include <QStatusBar>
#include <QUndoStack>
#include <QWidget>

namespace glyphmill::gui {

Document::Document(size_t undoBudget, QObject* parent)
    : QObject(parent), m_undo(new QUndoStack(this)), m_budget(undoBudget) {
    m_undo->setUndoLimit(200);
}

size_t Document::undoBytes() const {
    return gui::undoBytes(*m_undo);
}

void Document::setFileName(const QString& fileName) {
    // Setting the same name again emits nothing.
    if (fileName == m_fileName)
        return;
    m_fileName = fileName;
    emit fileNameChanged(fileName);
}

void Document::pushStep(BudgetedStep* step) {
    m_undo->push(step);
    // The budget is shown in whole MiB, rounded down: a budget of 100 000 000 bytes shows as 95,
    // and one below 1 MiB shows as 0.
    if (const int dropped = dropOldestSteps(*m_undo, m_budget); dropped > 0)
        emit stepsDropped(tr("The %n oldest undo step(s) were dropped to keep the history under "
                             "%1 MB.", nullptr, dropped)
                              .arg(m_budget / (1024 * 1024)));
}

void addUndoShortcuts(QWidget* page, Document* document, const std::function<void()>& settle) {
    auto* undo = new QAction(Document::tr("Undo"), page);
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(undo, &QAction::triggered, page, [document, settle] {
        if (settle)
            settle();
        document->undoStack()->undo();
    });
    auto* redo = new QAction(Document::tr("Redo"), page);
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(redo, &QAction::triggered, page, [document, settle] {
        if (settle)
            settle();
        document->undoStack()->redo();
    });
    page->addAction(undo);
    page->addAction(redo);
    // page is the receiver, so the connection ends with the page. When neither status bar is
    // found, the message is not shown.
    QObject::connect(document, &Document::stepsDropped, page, [page](const QString& message) {
        // The main window's own status line at its bottom.
        if (auto* bar = page->window()->findChild<QStatusBar*>(QStringLiteral("StatusBarBottom")))
            bar->showMessage(message, 10000);
        else if (auto* main = qobject_cast<QMainWindow*>(page->window()))
            main->statusBar()->showMessage(message, 10000);
    });
}

} // namespace glyphmill::gui
