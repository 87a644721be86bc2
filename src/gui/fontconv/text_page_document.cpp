#include "gui/fontconv/text_page_document.h"

#include "gui/fontconv/glyph_strip_document.h"

namespace glyphmill::gui {

TextPageDocument::TextPageDocument(QObject* parent)
    : QObject(parent), m_strip(new GlyphStripDocument(this)) {}

bool TextPageDocument::stripDrawnWith(const RenderKey& key) const {
    return m_strip->count() > 0 && renderedWith && *renderedWith == key;
}

void TextPageDocument::setOutputSettings(const fontconv::OutputSettings& settings) {
    m_settings = settings;
    emit outputSettingsChanged();
}

void TextPageDocument::changeOutputSettings(
    const std::function<void(fontconv::OutputSettings&)>& change) {
    change(m_settings);
    emit outputSettingsChanged();
}

} // namespace glyphmill::gui
