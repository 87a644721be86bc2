#pragma once

#include "fontconv/font_module.h"

#include "fontconv/glyph_rasterizer.h"
#include "fontconv/output_settings.h"
#include "gui/common/document.h"
#include "libfonts/font_format.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace glyphmill::gui {

class GlyphStripDocument;

// What the Tekst page holds for the run: the font asked for, the glyph strip with its
// touch-ups (whose history is the document's, shown in Pixel Font Edit), the output settings
// "Generuj" uses, and the output it wrote last. The main window owns it; the settings dialog,
// the quick settings and the profiles change the settings only through it, and every control
// that shows them is told when they change.
class TextPageDocument : public Document {
    Q_OBJECT
public:
    explicit TextPageDocument(QObject* parent = nullptr);

    GlyphStripDocument* strip() const { return m_strip; }

    // What the strip was drawn with at a refresh: a module never mixes two renderings.
    struct RenderKey {
        QString face;
        QString size;
        int style = 0;
        int widthMode = 0;
        QString memo;
        int bits = 1; // anti-aliased glyphs (2, 4) are a strip of their own
        bool operator==(const RenderKey&) const = default;
    };
    std::optional<RenderKey> renderedWith;
    // The character height of the set, as last measured.
    fontconv::CharRowRange charRowRange;
    // True when the strip holds glyphs drawn with exactly these choices.
    bool stripDrawnWith(const RenderKey& key) const;

    // The font the page asks for, as its frame last kept it (TabFrame::keepControls): the face
    // (installed, or the family of `fontFile`), the size as typed ("12" points, "16px"), the
    // style and the characters of the memo.
    struct FontChoice {
        QString face;
        QString sizeText;
        int style = 0;
        QString fontFile;
        QString characters;
    };
    FontChoice font;
    // What "Generuj" makes of it with the output settings: the names' size and unit, the
    // renderer's pixel size. Throws ConversionError for a size that is not a whole number.
    fontconv::FontModuleRequest request() const;

    const fontconv::OutputSettings& outputSettings() const { return m_settings; }
    void setOutputSettings(const fontconv::OutputSettings& settings);
    // Changes some fields of the settings.
    void changeOutputSettings(const std::function<void(fontconv::OutputSettings&)>& change);

    // Everything an output is made from: the boxes, the characters, the strip with its
    // touch-ups and the settings. An output made from another key than the window shows is
    // out of date.
    struct OutputKey {
        RenderKey render;
        fontconv::OutputSettings settings;
        int orientation = 0;
        bool binary = false;
        bool sdPointer = false;
        QString downSpace;
        bool quickSettings = false;
        QString interspace;
        QString space;
        unsigned stripRevision = 0;
        bool operator==(const OutputKey&) const = default;
    };
    // What "Generuj" wrote last: a module (its source and header lines, and for the card the
    // font file written beside it) or a display library's font (its text as the writer made
    // it). Saved and previewed as written, unless the user edits an editor's text: then that
    // text is the output.
    struct Output {
        OutputKey key;
        // The flash label as generated (it says "out of date" while the output is).
        QString flashText;
        QString flashTip;
        QString flashStyle;
        libfonts::FontFormat format = libfonts::FontFormat::Module;
        libfonts::LibraryWriteOptions options;
        std::string extension;
        QString title;
        std::uint64_t flashBytes = 0; // the module's, as its generator counted it
        std::vector<std::uint8_t> binaryFile;
        std::string text; // a library font's
        std::vector<std::string> sourceLines, headerLines; // a module's
        std::optional<std::string> editedSource, editedHeader;
        bool library() const { return format != libfonts::FontFormat::Module; }
        // The bytes a save writes: LF lines for a library font, the module's CR LF lines.
        std::string sourceText() const;
        std::string headerText() const;
    };
    std::optional<Output> written;
    // The strip as the last saved output held it (its touch-ups are not lost with the run).
    std::optional<unsigned> savedStripRevision;

    // Touch-ups that no saved output holds.
    bool modified() const override;
    // The output's source (a library font's file, or the module's .c) and the module's header,
    // each whole or not at all.
    void save(const QString& path) override;
    void saveHeader(const QString& path);

signals:
    void outputSettingsChanged();

private:
    GlyphStripDocument* m_strip;
    fontconv::OutputSettings m_settings;
};

} // namespace glyphmill::gui
