/*
 * Keeps the glyph strip as entries that each hold the current picture, the character code and the
 * picture as rendered. Every change bumps a revision counter and is reported by a signal. The undo
 * stack is either the one passed in or one of its own.
 */
#include "gui/fontconv/glyph_strip_document.h"

#include <QUndoStack>

#include <algorithm>

namespace glyphmill::gui {

GlyphStripDocument::GlyphStripDocument(QObject* parent, QUndoStack* history)
    : QObject(parent), m_undo(history ? history : new QUndoStack(this)) {
    if (!history)
        m_undo->setUndoLimit(200); // glyph-sized steps: a few hundred kilobytes at most
}

int GlyphStripDocument::indexOf(char16_t code) const {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [code](const Entry& e) { return e.code == code; });
    return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
}

std::vector<MonoImage> GlyphStripDocument::images() const {
    std::vector<MonoImage> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.push_back(e.picture.ink());
    return out;
}

std::vector<LevelImage> GlyphStripDocument::pictures() const {
    std::vector<LevelImage> out;
    out.reserve(m_entries.size());
    for (const Entry& e : m_entries)
        out.push_back(e.picture);
    return out;
}

void GlyphStripDocument::clear() {
    // The history is emptied together with the entries, so a new rendering starts with no undo
    // steps.
    m_undo->clear();
    m_entries.clear();
    ++m_revision;
    emit cleared();
}

void GlyphStripDocument::append(const LevelImage& picture, char16_t code) {
    append(picture, picture, code);
}

void GlyphStripDocument::append(const LevelImage& rendered, const LevelImage& picture, char16_t code) {
    // Entry fields are picture, code, rendered, so the touch-up becomes the picture; the one-image
    // append passes the same image twice, leaving the glyph untouched.
    m_entries.push_back({picture, code, rendered});
    ++m_revision;
    emit appended(count() - 1);
}

void GlyphStripDocument::setPicture(int index, const LevelImage& picture) {
    // An index out of range is ignored: no change, no revision, no signal.
    if (index < 0 || index >= count())
        return;
    m_entries[static_cast<size_t>(index)].picture = picture;
    ++m_revision;
    emit imageChanged(index);
}

bool GlyphStripDocument::touched(int index) const {
    const Entry& e = m_entries.at(static_cast<size_t>(index));
    return !(e.picture == e.rendered);
}

bool GlyphStripDocument::hasTouchUps() const {
    for (int i = 0; i < count(); ++i)
        if (touched(i))
            return true;
    return false;
}

} // namespace glyphmill::gui
