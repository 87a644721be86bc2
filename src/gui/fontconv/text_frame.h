#pragma once

#include "fontconv/glyph_rasterizer.h"
#include "fontconv/sfg_handover.h"
#include "fontconv/touch_ups.h"
#include "gui/common/tab_frame.h"
#include "gui/fontconv/text_page_document.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace glyphmill::render {
class TextRenderer;
}

namespace glyphmill::gui {

class TfrmFontEdit;

// The "Tekst" page: the face, style and size boxes, the character memo with its ranges, the
// glyph strip's refresh into Pixel Font Edit and the hand-over to the Vered Azez
// Izevazure. Made once and kept for the run (unlike the picture pages, which are freed on
// leaving): it works on the main window's TextPageDocument, and "Generuj" in the output
// panel reads the font the page describes.
class TframeTekst : public TabFrame {
    Q_OBJECT
public:
    // What the page asks of the main window.
    struct Host {
        // Starts the Vered Azez Izevazure with the memo's characters.
        std::function<void(const fontconv::SfgHandOver&)> launchSfg;
        // Shows a note on the face (a stand-in for a face not installed, characters it
        // lacks) in the status line and the output panel; empty clears it.
        std::function<void(const QString&)> showNote;
    };

    TframeTekst(QWidget* page, TextPageDocument* doc, TfrmFontEdit* fontEdit, Host host);

    // Restores the boxes from the settings (the face box filled from the installed faces),
    // and the national characters (their file in the documents folder) in the range list
    // when that setting is on.
    void startUp(const QString& documentsFolder);
    // The boxes' values for the settings written at close.
    void writeSettings(settings::Batch& batch) const;

    // Actions (buttons), callable by tests as a click would.
    // "odśwież": true when the strip was drawn afresh (false when there was nothing to draw,
    // the drawing failed and said why, or the user kept touch-ups it would have lost).
    bool refreshPreview(bool askAboutUnsaved = true);
    void MeasureCharHeight();
    void addCharacters();   // the add button
    void clearCharacters(); // "clear"
    void sfgGo();           // "SFG Go !"
    void openFontFile();    // "…" beside the face box: a face read from a font file

    // The font the page describes, as "Generuj" needs it.
    QString faceName() const;
    QString fontFile() const { return m_fontFile; } // a face opened from a file ("…"), or empty
    QString sizeText() const; // as typed: "12" (points) or "16px"
    fontconv::TypedSize typedSize() const; // its number and unit
    // The em size the glyphs are drawn at; throws ConversionError for a size that is not a
    // whole number (of points, or of pixels with "px").
    int pixelSize() const;
    int styleIndex() const;
    // The font the boxes and the memo ask for into the document (TextPageDocument::font).
    void keepControls() override;
    // The character memo's text exactly as typed.
    QString memoText() const;
    // What the glyph strip would be drawn with now (the boxes and the memo).
    TextPageDocument::RenderKey renderKey() const;
    std::unique_ptr<render::TextRenderer> rendererFromBoxes() const;
    // Marks the memo as the thing to fill (nothing to convert), or gives it the focus.
    void markMemoEmpty();
    void focusMemo();

signals:
    // The face, style, size or characters changed (what the glyphs are drawn from).
    void fontRequestChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void fillFaceBox();
    void onShowBitmapClicked();
    void onImportToClicked();
    void setMemoFont();
    void measureCharHeightWith(render::TextRenderer& renderer, const std::u16string& raw);
    // The glyphs as a refresh draws them, before they replace the strip.
    struct FreshStrip {
        std::vector<fontconv::FreshGlyph> glyphs;
        QString header;
        QString heightLabel;
        int panelHeight = 0;
        std::optional<fontconv::CharRowRange> range; // 1-bit strips measure the set's rows
    };
    std::optional<FreshStrip> drawStrip(render::TextRenderer& renderer, const std::u16string& raw);
    // The strip of anti-aliased glyphs (the output settings ask for more than 1 bit a pixel).
    FreshStrip drawGreyStrip(render::TextRenderer& renderer, const std::u16string& raw);
    // Asks before touch-ups are lost; true to go on.
    bool keepTouchUps(const fontconv::CarriedTouchUps& carried);
    void showStandIn(const render::TextRenderer& renderer);
    // The face, style or size changed: what was said of the old one (the stand-in, the
    // height) no longer holds.
    void onFaceChanged();
    // The size list: the usual point sizes, or a bitmap font's strikes in pixels.
    void showSizeChoices(const std::vector<int>& strikes);

    TextPageDocument* m_doc;
    TfrmFontEdit* m_fontEdit;
    Host m_host;

    QComboBox* FontCombo = nullptr;
    QPushButton* btnFontFile = nullptr;
    // The font file the face comes from (empty: an installed face), and the family it gave
    // the face box; typing or choosing another face leaves the file.
    QString m_fontFile;
    QString m_fontFileFamily;
    QComboBox* cboxFontStyle = nullptr;
    QComboBox* cboxFontSize = nullptr;
    QComboBox* cboxRange = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnClear = nullptr;
    QPushButton* btnRefresh = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* lblHeight = nullptr;
    QCheckBox* cbShowBitmap = nullptr;
    QGroupBox* gbSfg = nullptr;
    QLabel* lblCharSize = nullptr;
    QLabel* lblX = nullptr;
    QLabel* lblY = nullptr;
    QLineEdit* edX = nullptr;
    QLineEdit* edY = nullptr;
    QCheckBox* cbImportTo = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QPushButton* btnSfgGo = nullptr;
};

} // namespace glyphmill::gui
