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
    void undo() override { m_restore(m_before); }
    void redo() override {
        if (m_done)
            m_restore(m_after);
        m_done = true;
    }

private:
    std::function<void(const sfg::SfgEditor&)> m_restore;
    sfg::SfgEditor m_before;
    sfg::SfgEditor m_after;
    bool m_done = false;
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
