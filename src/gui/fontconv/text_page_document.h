#pragma once

#include "fontconv/font_module.h"

#include "fontconv/glyph_rasterizer.h"
#include "fontconv/output_settings.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace glyphmill::gui {

class GlyphStripDocument;

// What the Tekst page holds for the run: the glyph strip with its touch-ups and their
// history, and the output settings "Generuj" uses. The main window owns it; the settings
// dialog, the quick settings and the profiles change the settings only through it, and every
// control that shows them is told when they change.
class TextPageDocument : public QObject {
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

signals:
    void outputSettingsChanged();

private:
    GlyphStripDocument* m_strip;
    fontconv::OutputSettings m_settings;
};

} // namespace glyphmill::gui
