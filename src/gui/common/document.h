#pragma once

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>

class QUndoStack;
class QWidget;

namespace glyphmill::gui {

class BudgetedStep;

// What every page and editor window works on: its data, the undo history of that data, the
// file it was last opened from or saved to, and whether it changed since. The window holds
// only how it shows the data (zoom, splitters, scroll); it changes the data through its
// document, and redraws when the document says it changed.
class Document : public QObject {
    Q_OBJECT
public:
    // `undoBudget`: the bytes the history may hold before its oldest steps are dropped.
    Document(size_t undoBudget, QObject* parent);

    QUndoStack* undoStack() const { return m_undo; }
    size_t undoBytes() const;
    size_t undoBudget() const { return m_budget; }
    void setUndoBudget(size_t bytes) { m_budget = bytes; }

    const QString& fileName() const { return m_fileName; }
    void setFileName(const QString& fileName);

    // The data differs from what was last opened, made or saved: quitting asks first.
    virtual bool modified() const = 0;
    // Writes the document's output to `path` (whole or not at all), which becomes its file.
    // Throws with the message for the user.
    virtual void save(const QString& path) = 0;

signals:
    // The data changed: an edit, an undo or redo, a new picture or font.
    void changed();
    void fileNameChanged(const QString& fileName);
    // The history was trimmed to its budget.
    void stepsDropped(const QString& message);

protected:
    // Pushes a step already made (its first redo does nothing) and keeps the history within
    // the budget.
    void pushStep(BudgetedStep* step);

private:
    QUndoStack* m_undo;
    size_t m_budget;
    QString m_fileName;
};

// Ctrl+Z, Ctrl+Shift+Z and Ctrl+Y anywhere on `page` (a text field keeps its own) undo and
// redo `document`'s history; `settle` runs first (a stroke in progress ends). The history's
// trimming is said in the status bar of the page's main window.
void addUndoShortcuts(QWidget* page, Document* document, const std::function<void()>& settle = {});

} // namespace glyphmill::gui
