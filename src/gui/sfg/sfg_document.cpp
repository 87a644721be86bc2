/*
 * Holds the SFG editor state with its undo history and tracks whether the font differs from its
 * last clean copy. Each undo step stores whole SfgEditor snapshots from before and after a change;
 * the step's size, measured by editorBytes, counts against the byte budget. A step opens at the
 * first beginStep and closes at endStep, and a step that changed nothing is dropped. Undo and redo
 * go through restore, which keeps the copy buffer and the font name. The restored, glyphChanged
 * and fontChanged signals are each also passed on as the general changed signal.
 */
#include "gui/sfg/sfg_document.h"

#include "gui/common/budgeted_undo.h"

#include "sfg/sfg_file.h"

#include <QUndoStack>

namespace glyphmill::gui {

SfgRunState& sfgRunState() {
    // A function-local static, created on first use and kept for the rest of the run, so every
    // window shares one instance.
    static SfgRunState state;
    return state;
}

namespace {

size_t imageBytes(const MonoImage& image) {
    // Row padding is counted, because stride may be wider than the pixel data.
    return static_cast<size_t>(image.stride()) * static_cast<size_t>(image.height());
}

// What one state of the font's history holds.
size_t editorBytes(const sfg::SfgEditor& e) {
    // The two strings are counted at 2 bytes per character, since they hold 16-bit code units.
    size_t total = imageBytes(e.editGlyph) + imageBytes(e.tbmp_cp) + e.font.unsortedString.size() * 2 +
                   e.font.sortedString.size() * 2;
    for (const auto& g : e.font.tbmp_buf)
        total += imageBytes(g.pixels) + sizeof(g);
    return total;
}

bool sameState(const sfg::SfgEditor& a, const sfg::SfgEditor& b) {
    // The copy buffer and the dirty flags are left out of the comparison, so a change that touches
    // only them pushes no step.
    return a.hasFont == b.hasFont && a.char_idx == b.char_idx && a.editGlyph == b.editGlyph &&
           a.font == b.font;
}

} // namespace

SfgDocument::SfgDocument(QObject* parent) : Document(kUndoBudget, parent) {
    connect(this, &SfgDocument::restored, this, &Document::changed);
    connect(this, &SfgDocument::glyphChanged, this, &Document::changed);
    connect(this, &SfgDocument::fontChanged, this, &Document::changed);
}

void SfgDocument::change(const QString& name, const std::function<void()>& body) {
    beginStep();
    body();
    endStep(name);
}

void SfgDocument::beginStep() {
    // Only the first call takes a snapshot, so later calls during a mouse stroke keep the state
    // from before the stroke began.
    if (!m_stepBefore)
        m_stepBefore = editor;
}

void SfgDocument::endStep(const QString& name) {
    // An endStep without an open step does nothing.
    if (!m_stepBefore)
        return;
    sfg::SfgEditor before = std::move(*m_stepBefore);
    m_stepBefore.reset();
    editor.fontDirty = fontDiffers();
    // A stroke or tool that left everything equal adds no entry to the history.
    if (sameState(before, editor))
        return;
    // The step holds the snapshot from before and a copy of the current editor; undo and redo hand
    // one of them to restore.
    pushStep(new StateStep<sfg::SfgEditor>([this](const sfg::SfgEditor& s) { restore(s); }, name, std::move(before),
                                           editor, editorBytes));
    emit changed();
}

void SfgDocument::save(const QString& path) {
    sfg::SaveFontFile(editor.font, path.toStdString());
    setFileName(path);
    markClean();
}

void SfgDocument::restore(const sfg::SfgEditor& state) {
    // Computed before the state is replaced, so the views learn whether the character list must be
    // rebuilt or only redrawn.
    const bool shapeChanged = state.font.charCount != editor.font.charCount ||
                              state.font.charHeight != editor.font.charHeight;
    // Kept from the present state, so the last copy is still there for paste after an undo.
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
    // Without a font nothing counts as modified. Before any markClean, or after forgetCleanFont,
    // any font differs.
    return editor.hasFont && (!m_hasCleanFont || !(editor.font == m_cleanFont));
}

void SfgDocument::glyphEdited() {
    // Marks the editor glyph as changed, which later leads to the save-char question.
    editor.charDirty = true;
    emit glyphChanged();
}

void SfgDocument::fontEdited() {
    emit fontChanged();
}

} // namespace glyphmill::gui
