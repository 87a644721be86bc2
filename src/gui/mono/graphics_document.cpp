/*
 * Turns the page's control settings into export settings, records each edit of the picture as a
 * compact undo step, and saves the picture in the chosen export format. pushStep compares the
 * given before state with the document's current model and size texts. When they differ, it hands
 * Document::pushStep a PictureStep that holds both states' controls, colours and size texts, plus
 * only the difference between the two pictures. Undo, and any redo after the first, write that
 * state back into the document and emit restored, which the constructor forwards as changed. save
 * writes the bytes atomically, keeps the clipboard text, marks the model as saved and sets the
 * file name.
 */
#include "gui/mono/graphics_document.h"

#include "gui/common/budgeted_undo.h"
#include "mono/picture_change.h"

#include "common/atomic_file.h"

#include <QUndoStack>

namespace glyphmill::gui {

// Out-of-range indices fall back to the first entry of each table, so orientation 7 gives T2B and
// format -1 gives AvrGcc. The decoder flag survives only with rle on. bmpBits keeps 1, 4 or 8 only
// when format is 2 (BMP); any other case, such as format 0 with bmpBits 8, gives 24.
mono::ExportSettings GraphicsDocument::exportSettingsOf(const Controls& c, const QString& widthText,
                                                        const QString& heightText) {
    // The table order is Controls::orientation's index order: 0 T2B, 1 B2T, 2 L2R, 3 R2L.
    static constexpr mono::ByteOrientation kOrientations[] = {mono::ByteOrientation::T2B, mono::ByteOrientation::B2T,
                                                              mono::ByteOrientation::L2R, mono::ByteOrientation::R2L};
    // The table order is Controls::format's index order: 0 AVR GCC, 1 binary, 2 BMP.
    static constexpr mono::OutputFormat kFormats[] = {mono::OutputFormat::AvrGcc, mono::OutputFormat::Binary,
                                                      mono::OutputFormat::Bmp};
    mono::ExportSettings s;
    s.tableName = c.tableName.toStdString();
    s.orientation = kOrientations[c.orientation >= 0 && c.orientation < 4 ? c.orientation : 0];
    s.inverted = c.inverted;
    s.rle = c.rle;
    s.includeHeader = c.includeHeader;
    s.rleDecoder = c.rle && c.rleDecoder;
    s.bmpBits = c.format == 2 && (c.bmpBits == 1 || c.bmpBits == 4 || c.bmpBits == 8)
                    ? c.bmpBits
                    : 24;
    s.widthText = widthText.toStdString();
    s.heightText = heightText.toStdString();
    s.format = kFormats[c.format >= 0 && c.format < 3 ? c.format : 0];
    return s;
}

namespace {

// One change of the page: the colours and size texts before and after it, and the picture's
// change kept small. The change has already been made when the step is pushed, so the first
// redo does nothing. A step dropped for memory forgets its change and undoes nothing.
class PictureStep : public BudgetedStep {
public:
    struct State {
        mono::SchemeControls controls;
        mono::ColourScheme scheme;
        QString widthText, heightText;
    };
    PictureStep(GraphicsDocument* document, const QString& name, State before, State after,
                mono::PictureChange change)
        : BudgetedStep(name), m_document(document), m_before(std::move(before)),
          m_after(std::move(after)), m_change(std::move(change)) {}
    void undo() override { apply(m_before, false); }
    // The first call comes from the push, when the document already holds the after state, so it
    // only sets m_done and the change is not applied twice.
    void redo() override {
        if (m_done)
            apply(m_after, true);
        m_done = true;
    }
    // This is the size counted against the undo budget: the change's own bytes plus the step
    // object.
    size_t bytes() const override { return m_change.bytes() + sizeof(*this); }

protected:
    // Emptying m_change gives its memory back; the two State copies stay.
    void releaseStates() override { m_change = {}; }

private:
    // The picture is moved by the stored difference, not replaced, so it must already be in the
    // matching state: the before picture for a redo, the after picture for an undo. The controls,
    // scheme and size texts are overwritten whole, and notifyRestored lets an open frame redraw.
    void apply(const State& state, bool forward) {
        if (forgotten())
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
};

} // namespace

// Forwarding restored as changed means undo and redo reach the same listeners as a newly pushed
// step.
GraphicsDocument::GraphicsDocument(QObject* parent) : Document(kUndoBudget, parent) {
    connect(this, &GraphicsDocument::restored, this, &Document::changed);
}

// Replaces the whole model and both size texts at once, then tells listeners through restored.
void GraphicsDocument::restore(const Snapshot& s) {
    model = s.model;
    acceptedWidth = s.widthText;
    acceptedHeight = s.heightText;
    emit restored();
}

void GraphicsDocument::pushStep(const QString& name, const Snapshot& before) {
    // Compared in place: a snapshot would copy the picture.
    if (before.model == model && before.widthText == acceptedWidth &&
        before.heightText == acceptedHeight)
        return;
    // Controls and scheme are copied whole into the step, but the picture is kept only as
    // PictureChange::between the old and new pictures.
    Document::pushStep(new PictureStep(
        this, name,
        {before.model.controls, before.model.scheme, before.widthText, before.heightText},
        {model.controls, model.scheme, acceptedWidth, acceptedHeight},
        mono::PictureChange::between(before.model.picture, model.picture)));
    // Emitted here because the step's first redo does nothing and so emits no restored.
    emit changed();
}

// If saveContent or the write throws, the exception leaves before savedClipboard, the saved mark
// and the file name are touched, so the document still counts as modified.
void GraphicsDocument::save(const QString& path, const mono::ExportSettings& settings) {
    const mono::SavedFile file = mono::saveContent(model.picture, settings);
    writeFileAtomically(path.toStdString(),
                        std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()));
    // Overwritten on every save, so after a format with no clipboard text it holds whatever that
    // format gave, not an older save's text.
    savedClipboard = file.clipboard;
    markSaved();
    setFileName(path);
}

} // namespace glyphmill::gui
