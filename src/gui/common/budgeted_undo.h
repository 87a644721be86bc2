#pragma once

#include <QUndoCommand>

#include <cstddef>

class QUndoStack;

namespace glyphmill::gui {

// An undo step that knows the memory it holds and can let go of it: the histories that keep
// whole pictures or fonts are bounded by bytes, not only by a count of steps.
class BudgetedStep : public QUndoCommand {
public:
    using QUndoCommand::QUndoCommand;
    virtual size_t bytes() const = 0;
    bool forgotten() const { return m_forgotten; }
    // Dropped for memory: the step lets go of its states, undoes and redoes nothing, and
    // leaves the stack when it is next reached.
    void forget() {
        releaseStates();
        m_forgotten = true;
        setObsolete(true);
    }

protected:
    virtual void releaseStates() = 0;

private:
    bool m_forgotten = false;
};

// The memory the steps of a stack hold (every step a BudgetedStep).
size_t undoBytes(const QUndoStack& stack);
// Forgets the oldest steps until the stack holds at most `budget` bytes; the newest step is
// always kept. Returns how many were forgotten.
int dropOldestSteps(QUndoStack& stack, size_t budget);

} // namespace glyphmill::gui
