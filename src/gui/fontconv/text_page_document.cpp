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

fontconv::FontModuleRequest TextPageDocument::request() const {
    fontconv::FontModuleRequest in;
    const fontconv::TypedSize typed = fontconv::splitTypedSize(font.sizeText.toStdString());
    in.faceName = font.face.toStdString();
    in.sizeText = typed.number; // "16px" names the font and titles it by "16" and "px"
    in.sizeUnit = typed.unit();
    in.style = font.style;
    in.text = std::u16string(reinterpret_cast<const char16_t*>(font.characters.utf16()),
                             static_cast<size_t>(font.characters.size()));
    in.settings = m_settings;
    in.fontFile = font.fontFile.toStdString();
    in.pixelSize = fontconv::typedPixelSize(typed);
    return in;
}

} // namespace glyphmill::gui
