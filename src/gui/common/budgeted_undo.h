#pragma once

#include <QUndoCommand>

#include <cstddef>
#include <functional>
#include <utility>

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

// A step that keeps a document's whole state before and after a change, and puts one back
// through `restore`. The change is made when the step is pushed, so the first redo does
// nothing. `sizeOf` gives what a state holds. Steps of the same non-negative `mergeId` pushed
// one after the other are one step (the first's state before, the last's after).
template <class State> class StateStep : public BudgetedStep {
public:
    using Restore = std::function<void(const State&)>;
    using SizeOf = size_t (*)(const State&);
    StateStep(Restore restore, const QString& name, State before, State after, SizeOf sizeOf, int mergeId = -1)
        : BudgetedStep(name), m_restore(std::move(restore)), m_before(std::move(before)), m_after(std::move(after)),
          m_sizeOf(sizeOf), m_mergeId(mergeId) {
        countBytes();
    }
    void undo() override {
        if (!forgotten())
            m_restore(m_before);
    }
    void redo() override {
        if (m_done && !forgotten())
            m_restore(m_after);
        m_done = true;
    }
    int id() const override { return m_mergeId; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const StateStep*>(other);
        if (forgotten() || next->forgotten())
            return false;
        m_after = next->m_after;
        countBytes();
        return true;
    }
    size_t bytes() const override { return m_bytes; }

protected:
    void releaseStates() override {
        m_before = {};
        m_after = {};
        m_bytes = sizeof(*this);
    }

private:
    void countBytes() { m_bytes = sizeof(*this) + m_sizeOf(m_before) + m_sizeOf(m_after); }

    Restore m_restore;
    State m_before, m_after;
    SizeOf m_sizeOf;
    int m_mergeId;
    bool m_done = false;
    size_t m_bytes = 0;
};

// The memory the steps of a stack hold (every step a BudgetedStep).
size_t undoBytes(const QUndoStack& stack);
// Forgets the oldest steps until the stack holds at most `budget` bytes; the newest step is
// always kept. Returns how many were forgotten.
int dropOldestSteps(QUndoStack& stack, size_t budget);

} // namespace glyphmill::gui
