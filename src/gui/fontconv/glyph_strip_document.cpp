#include "gui/fontconv/glyph_strip_document.h"

#include <QUndoStack>

#include <algorithm>

namespace glyphmill::gui {

GlyphStripDocument::GlyphStripDocument(QObject* parent)
    : QObject(parent), m_undo(new QUndoStack(this)) {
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
        out.push_back(e.image);
    return out;
}

void GlyphStripDocument::clear() {
    m_undo->clear();
    m_entries.clear();
    emit cleared();
}

void GlyphStripDocument::append(const MonoImage& image, char16_t code) {
    m_entries.push_back({image, code, image});
    emit appended(count() - 1);
}

void GlyphStripDocument::setImage(int index, const MonoImage& image) {
    if (index < 0 || index >= count())
        return;
    m_entries[static_cast<size_t>(index)].image = image;
    emit imageChanged(index);
}

bool GlyphStripDocument::touched(int index) const {
    const Entry& e = m_entries.at(static_cast<size_t>(index));
    return !(e.image == e.rendered);
}

bool GlyphStripDocument::hasTouchUps() const {
    for (int i = 0; i < count(); ++i)
        if (touched(i))
            return true;
    return false;
}

} // namespace glyphmill::gui
