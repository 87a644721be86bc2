/*
 * Measures and trims undo histories made only of BudgetedStep commands. undoBytes adds up each
 * step's bytes; dropOldestSteps walks from the oldest step, forgetting steps not yet forgotten
 * until the total fits, but never the newest.
 */
#include "gui/common/budgeted_undo.h"

#include <QUndoStack>

namespace glyphmill::gui {

size_t undoBytes(const QUndoStack& stack) {
    size_t total = 0;
    for (int i = 0; i < stack.count(); ++i)
        total += static_cast<const BudgetedStep*>(stack.command(i))->bytes();
    return total;
}

int dropOldestSteps(QUndoStack& stack, size_t budget) {
    size_t total = undoBytes(stack);
    int dropped = 0;
    for (int i = 0; i + 1 < stack.count() && total > budget; ++i) {
        auto* step = static_cast<BudgetedStep*>(const_cast<QUndoCommand*>(stack.command(i)));
        if (step->forgotten())
            continue;
        total -= step->bytes();
        step->forget();
        total += step->bytes();
        ++dropped;
    }
    return dropped;
}

} // namespace glyphmill::gui
