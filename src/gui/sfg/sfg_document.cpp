#include "gui/sfg/sfg_document.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace glyphmill::gui {

SfgRunState& sfgRunState() {
    static SfgRunState state;
    return state;
}

namespace {

// One step of the font's history: the editor before and after. The change is made when the
// step is pushed, so the first redo does nothing.
class SfgStep : public QUndoCommand {
public:
    SfgStep(std::function<void(const sfg::SfgEditor&)> restore, const QString& name,
            sfg::SfgEditor before, sfg::SfgEditor after)
        : QUndoCommand(name), m_restore(std::move(restore)), m_before(std::move(before)),
          m_after(std::move(after)) {}
    void undo() override {
        if (!m_forgotten)
            m_restore(m_before);
    }
    void redo() override {
        if (m_done && !m_forgotten)
            m_restore(m_after);
        m_done = true;
    }
    size_t bytes() const { return m_bytes; }
    bool forgotten() const { return m_forgotten; }
    // Dropped for memory: the states go, and the step leaves the stack when next reached.
    void forget() {
        m_before = {};
        m_after = {};
        m_bytes = sizeof(*this);
        m_forgotten = true;
        setObsolete(true);
    }

private:
    std::function<void(const sfg::SfgEditor&)> m_restore;
    sfg::SfgEditor m_before;
    sfg::SfgEditor m_after;
    bool m_done = false;
    bool m_forgotten = false;
    size_t m_bytes = sizeof(*this) + editorBytes(m_before) + editorBytes(m_after);

    static size_t imageBytes(const MonoImage& image) {
        return static_cast<size_t>(image.stride()) * static_cast<size_t>(image.height());
    }
    static size_t editorBytes(const sfg::SfgEditor& e) {
        size_t total = imageBytes(e.editGlyph) + imageBytes(e.tbmp_cp) +
                       e.font.unsortedString.size() * 2 + e.font.sortedString.size() * 2;
        for (const auto& g : e.font.tbmp_buf)
            total += imageBytes(g.pixels) + sizeof(g);
        return total;
    }
};

bool sameState(const sfg::SfgEditor& a, const sfg::SfgEditor& b) {
    return a.hasFont == b.hasFont && a.char_idx == b.char_idx && a.editGlyph == b.editGlyph &&
           a.font == b.font;
}

} // namespace

SfgDocument::SfgDocument(QObject* parent) : QObject(parent), m_undo(new QUndoStack(this)) {
    m_undo->setUndoLimit(200);
}

void SfgDocument::change(const QString& name, const std::function<void()>& body) {
    beginStep();
    body();
    endStep(name);
}

void SfgDocument::beginStep() {
    if (!m_stepBefore)
        m_stepBefore = editor;
}

void SfgDocument::endStep(const QString& name) {
    if (!m_stepBefore)
        return;
    sfg::SfgEditor before = std::move(*m_stepBefore);
    m_stepBefore.reset();
    editor.fontDirty = fontDiffers();
    if (sameState(before, editor))
        return;
    m_undo->push(new SfgStep([this](const sfg::SfgEditor& s) { restore(s); }, name,
                             std::move(before), editor));
    // The oldest steps go first; the newest is always kept.
    for (int i = 0; i + 1 < m_undo->count() && undoBytes() > m_budget; ++i) {
        auto* step = static_cast<SfgStep*>(const_cast<QUndoCommand*>(m_undo->command(i)));
        if (!step->forgotten())
            step->forget();
    }
}

size_t SfgDocument::undoBytes() const {
    size_t total = 0;
    for (int i = 0; i < m_undo->count(); ++i)
        total += static_cast<const SfgStep*>(m_undo->command(i))->bytes();
    return total;
}

void SfgDocument::restore(const sfg::SfgEditor& state) {
    const bool shapeChanged = state.font.charCount != editor.font.charCount ||
                              state.font.charHeight != editor.font.charHeight;
    const MonoImage copyBuffer = editor.tbmp_cp;
    const std::string name = editor.font.fontName; // the name box is not part of the history
    editor = state;
    editor.tbmp_cp = copyBuffer;
    editor.font.fontName = name;
    editor.fontDirty = fontDiffers();
    emit restored(shapeChanged);
}

void SfgDocument::markClean() {
    m_cleanFont = editor.font;
    m_hasCleanFont = true;
    editor.fontDirty = false;
}

bool SfgDocument::fontDiffers() const {
    return editor.hasFont && (!m_hasCleanFont || !(editor.font == m_cleanFont));
}

void SfgDocument::glyphEdited() {
    editor.charDirty = true;
    emit glyphChanged();
}

void SfgDocument::fontEdited() {
    emit fontChanged();
}

} // namespace glyphmill::gui
