#include "gui/mono/graphics_document.h"

#include "mono/picture_change.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace glyphmill::gui {
namespace {

// One change of the page: the colours and size texts before and after it, and the picture's
// change kept small. The change has already been made when the step is pushed, so the first
// redo does nothing. A step dropped for memory forgets its change and undoes nothing.
class PictureStep : public QUndoCommand {
public:
    struct State {
        mono::SchemeControls controls;
        mono::ColourScheme scheme;
        QString widthText, heightText;
    };
    PictureStep(GraphicsDocument* document, const QString& name, State before, State after,
                mono::PictureChange change)
        : QUndoCommand(name), m_document(document), m_before(std::move(before)),
          m_after(std::move(after)), m_change(std::move(change)) {}
    void undo() override { apply(m_before, false); }
    void redo() override {
        if (m_done)
            apply(m_after, true);
        m_done = true;
    }
    size_t bytes() const { return m_change.bytes() + sizeof(*this); }
    bool forgotten() const { return m_forgotten; }
    void forget() {
        m_change = {};
        m_forgotten = true;
        setObsolete(true); // taken off the stack when it is next undone or redone
    }

private:
    void apply(const State& state, bool forward) {
        if (m_forgotten)
            return;
        auto& model = m_document->model;
        if (forward)
            m_change.redo(model.picture);
        else
            m_change.undo(model.picture);
        model.controls = state.controls;
        model.scheme = state.scheme;
        m_document->acceptedWidth = state.widthText;
        m_document->acceptedHeight = state.heightText;
        m_document->notifyRestored();
    }

    GraphicsDocument* m_document;
    State m_before, m_after;
    mono::PictureChange m_change;
    bool m_done = false;
    bool m_forgotten = false;
};

} // namespace

GraphicsDocument::GraphicsDocument(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this)) {
    m_undo->setUndoLimit(200);
}

void GraphicsDocument::restore(const Snapshot& s) {
    model = s.model;
    acceptedWidth = s.widthText;
    acceptedHeight = s.heightText;
    emit restored();
}

void GraphicsDocument::pushStep(const QString& name, const Snapshot& before) {
    const Snapshot after = snapshot();
    if (after == before)
        return;
    m_undo->push(new PictureStep(
        this, name,
        {before.model.controls, before.model.scheme, before.widthText, before.heightText},
        {model.controls, model.scheme, acceptedWidth, acceptedHeight},
        mono::PictureChange::between(before.model.picture, model.picture)));
    if (undoBytes() <= m_budget)
        return;
    // The oldest steps go first; the newest is always kept.
    int dropped = 0;
    for (int i = 0; i + 1 < m_undo->count() && undoBytes() > m_budget; ++i) {
        auto* step = static_cast<PictureStep*>(const_cast<QUndoCommand*>(m_undo->command(i)));
        if (!step->forgotten()) {
            step->forget();
            ++dropped;
        }
    }
    if (dropped > 0)
        emit stepsDropped(tr("The %n oldest undo step(s) were dropped to keep the history under "
                             "%1 MB.", nullptr, dropped)
                              .arg(m_budget / (1024 * 1024)));
}

size_t GraphicsDocument::undoBytes() const {
    size_t total = 0;
    for (int i = 0; i < m_undo->count(); ++i)
        total += static_cast<const PictureStep*>(m_undo->command(i))->bytes();
    return total;
}

} // namespace glyphmill::gui
