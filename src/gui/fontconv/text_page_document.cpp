/*
 * Holds the Tekst page's document state. The glyph strip shares the document's undo stack, and its
 * clears and image changes are passed on as the document's own change signal. A save writes the
 * last generated output, using the user's edited text where there is one. The font choice and
 * output settings are turned into a module request. modified() compares the strip's current
 * revision with the one the last saved output was generated from, so touch-ups made after
 * "Generuj" still count as unsaved after a save.
 */
#include "gui/fontconv/text_page_document.h"

#include "common/atomic_file.h"
#include "fontconv/font_codegen.h"
#include "gui/fontconv/glyph_strip_document.h"

namespace glyphmill::gui {

TextPageDocument::TextPageDocument(QObject* parent)
    // Glyph-sized steps: a few hundred kilobytes at most, bounded by their count.
    : Document(0, parent), m_strip(new GlyphStripDocument(this, undoStack())) {
    // Anything listening to Document::changed hears about strip edits without knowing about the
    // strip.
    connect(m_strip, &GlyphStripDocument::cleared, this, &Document::changed);
    connect(m_strip, &GlyphStripDocument::imageChanged, this, &Document::changed);
}

std::string TextPageDocument::Output::sourceText() const {
    // An edited text wins; otherwise a library font's text is kept whole, while a module's lines
    // are joined here.
    if (editedSource)
        return *editedSource;
    return library() ? text : fontconv::joinLines(sourceLines);
}

std::string TextPageDocument::Output::headerText() const {
    return editedHeader ? *editedHeader : fontconv::joinLines(headerLines);
}

bool TextPageDocument::modified() const {
    // Only touch-ups count. With no save yet, the empty optional compares unequal to any revision,
    // so any touch-ups make the document modified.
    return m_strip->hasTouchUps() && savedStripRevision != m_strip->revision();
}

void TextPageDocument::save(const QString& path) {
    if (!written)
        throw std::runtime_error("Nothing was generated yet: press \"Generuj\" first.");
    writeFileAtomically(path.toStdString(), written->sourceText());
    // The revision recorded is the one the output was generated from, not the strip's current one.
    savedStripRevision = written->key.stripRevision;
    setFileName(path);
}

void TextPageDocument::saveHeader(const QString& path) {
    if (!written)
        throw std::runtime_error("Nothing was generated yet: press \"Generuj\" first.");
    // No revision or file name is recorded, so saving the header alone leaves modified()
    // unchanged.
    writeFileAtomically(path.toStdString(), written->headerText());
}

bool TextPageDocument::stripDrawnWith(const RenderKey& key) const {
    // An empty strip never matches, even if the stored key equals this one.
    return m_strip->count() > 0 && renderedWith && *renderedWith == key;
}

void TextPageDocument::setOutputSettings(const fontconv::OutputSettings& settings) {
    m_settings = settings;
    emit outputSettingsChanged();
}

void TextPageDocument::changeOutputSettings(
    const std::function<void(fontconv::OutputSettings&)>& change) {
    // All of the caller's field changes are applied in place before the one signal is emitted.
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
    // The QString's UTF-16 code units are copied as they are, so surrogate pairs stay pairs.
    in.text = std::u16string(reinterpret_cast<const char16_t*>(font.characters.utf16()),
                             static_cast<size_t>(font.characters.size()));
    in.settings = m_settings;
    in.fontFile = font.fontFile.toStdString();
    in.pixelSize = fontconv::typedPixelSize(typed);
    return in;
}

} // namespace glyphmill::gui
