/*
 * Keeps the RGB page's undoable state. Changes happen between beginStep and endStep, which nest:
 * the outermost begin snapshots the state, and the outermost end pushes a single StateStep holding
 * the before and after states, but only when they differ. Undo and redo call restore(), which
 * replaces the state and emits restored; the constructor forwards that signal to changed. The file
 * also turns the page's index-based Layout into an rgb::PixelLayout, builds the project's choices,
 * and remembers the saved display and comment for modified(). save() writes the raw file in one
 * atomic write.
 */
#include "gui/rgb/rgb_document.h"

#include <iterator>

#include "common/atomic_file.h"
#include "common/vx_tools.h"
#include "gui/common/budgeted_undo.h"
#include "rgb/rgb_format.h"

#include <QUndoStack>

#include <algorithm>
#include <stdexcept>

namespace glyphmill::gui {
namespace {

// This is the undo budget's estimate of one state: the pictures' byte buffers, plus two bytes per
// UTF-16 unit of the comment and the opened path.
size_t stateBytes(const RgbDocument::State& s) {
    return s.display.bytes().size() + (s.original ? s.original->bytes().size() : 0) +
           static_cast<size_t>(s.comment.size() + s.opened.size()) * 2;
}

// A run of comment edits is one step.
constexpr int kCommentStep = 1;

// The first argument is taken by value so its comment can be overwritten with b's. If the two are
// then equal, the comment was the only difference.
bool onlyCommentDiffers(RgbDocument::State a, const RgbDocument::State& b) {
    a.comment = b.comment;
    return a == b;
}

} // namespace

RgbDocument::RgbDocument(QObject* parent) : Document(kUndoBudget, parent) {
    connect(this, &RgbDocument::restored, this, &Document::changed);
}

void RgbDocument::beginStep() {
    // Only the outermost begin takes the snapshot; nested begins just count. For example, depth
    // going 0→1 copies the state, while 1→2 does nothing.
    if (m_depth++ == 0)
        m_before = m_state;
}

void RgbDocument::endStep(const QString& name) {
    // An end without a matching begin, at depth 0, is ignored. Inner ends only count down, so only
    // the last one pushes a step.
    if (m_depth == 0 || --m_depth > 0)
        return;
    State before = std::move(*m_before);
    m_before.reset();
    // An unchanged state pushes no step and emits no changed signal.
    if (before == m_state)
        return;
    const bool commentOnly = onlyCommentDiffers(before, m_state);
    // A comment-only step is pushed with kCommentStep and every other step with -1. The restore
    // callback captures this, so the document must outlive its history.
    pushStep(new StateStep<State>([this](const State& s) { restore(s); }, name, std::move(before), m_state,
                                  stateBytes, commentOnly ? kCommentStep : -1));
    emit changed();
}

RgbDocument::State& RgbDocument::edit() {
    // Throwing here forces every change through a step, so none escapes the history.
    if (m_depth == 0)
        throw std::logic_error("The RGB page's picture changed outside an undo step.");
    return m_state;
}

void RgbDocument::restore(const State& state) {
    // Restoring pushes no new step; restored lets the page redraw its controls from the state.
    m_state = state;
    emit restored();
}

rgb::PixelLayout RgbDocument::layoutOf(const Layout& c) {
    const int last = static_cast<int>(rgb::pixelFormats().size()) - 1;
    rgb::PixelLayout l;
    // An out-of-range format index is clamped into the list, so -1 picks the first format and 99
    // picks the last.
    l.format = rgb::pixelFormats()[static_cast<size_t>(std::clamp(c.format, 0, last))].format;
    l.bigEndian = c.bigEndian;
    // The page's dither list in its order: none, the error diffusions, the ordered dithers.
    static constexpr rgb::Diffusion kDithers[] = {rgb::Diffusion::None,   rgb::Diffusion::FloydSteinberg,
                                                  rgb::Diffusion::Atkinson, rgb::Diffusion::Bayer2,
                                                  rgb::Diffusion::Bayer4, rgb::Diffusion::Bayer8};
    // A dither index outside 0..5 falls back to no dithering instead of indexing past the table.
    l.diffusion = c.dither >= 0 && c.dither < static_cast<int>(std::size(kDithers)) ? kDithers[c.dither]
                                                                                     : rgb::Diffusion::None;
    l.invertBlackWhite = c.invertBlackWhite;
    l.invertRed = c.invertRed;
    return l;
}

project::RgbChoices RgbDocument::projectChoicesOf(const Layout& layout, const Choices& c, const QString& comment) {
    project::RgbChoices choices;
    choices.layout = layoutOf(layout);
    choices.comment = comment.toStdU16String();
    choices.headerOnly = c.headerOnly;
    choices.withoutHeader = c.withoutHeader;
    choices.tableName = c.tableName.toStdString();
    // A word array is only recorded for header-only RGB565 output; any other case leaves it at its
    // default.
    if (c.headerOnly && choices.layout.format == rgb::PixelFormat::Rgb565)
        choices.wordArray = c.wordArray.toStdString();
    return choices;
}

void RgbDocument::markSaved() {
    m_savedDisplay = m_state.display;
    m_savedComment = m_state.comment;
}

bool RgbDocument::modified() const {
    // An empty display never counts as modified. Otherwise, either a different display picture or
    // a changed comment does.
    return !m_state.display.isEmpty() && (!(m_state.display == m_savedDisplay) || m_state.comment != m_savedComment);
}

std::filesystem::path RgbDocument::rawTarget(const QString& path) const {
    return rgb::rawFileName(path.toStdString(), rgb::formatInfo(layout().format).extension);
}

void RgbDocument::save(const QString& path) {
    const std::filesystem::path target = rawTarget(path);
    // The check only applies when the picture came from a file.
    if (!m_state.opened.isEmpty() && isSameFile(target, m_state.opened.toStdString()))
        throw std::runtime_error(target.string() +
                                 " is the file the picture was opened from: choose another name for the output.");
    // Written whole or not at all.
    const auto bytes = rgb::colourRawFile(m_state.display, layout(), m_state.comment.toStdU16String());
    // The bytes are built from the display picture, the chosen layout and the comment.
    writeFileAtomically(target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // The picture is marked saved only after the write returned. A throw from either step above
    // leaves modified() as it was.
    markSaved();
    setFileName(QString::fromStdString(target.string()));
}

} // namespace glyphmill::gui
