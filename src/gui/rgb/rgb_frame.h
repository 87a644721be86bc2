#pragma once

#include "common/raster.h"
#include "gui/common/tab_frame.h"
#include "project/picture_assets.h"
#include "rgb/colour_formats.h"
#include "gui/rgb/rgb_document.h"
#include "gui/rgb/rgb_page_view.h"
#include "imageio/picture_io.h"
#include "rgb/rgb_format.h"
#include "rgb/word_arrays.h"

#include <QPoint>
#include <QString>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QWidget;

namespace glyphmill::gui {

class PictureLoader;
class PictureView;
class TfrmRgbHeader;

// The "Konwersja RGB" page: a colour picture opened, zoomed, and made into the display
// picture of exactly the display's size ("dopasuj", "jak oryginał", or a display-sized
// frame dragged over the view), then saved as RGB888/RGB565 (".rg8"/".rg5") or shown as
// C text in the RGB header window. The pictures, the comment and the controls' settings
// live in the document, so leaving the page loses none of them.
class TframeKonwersjaRGB : public TabFrame {
    Q_OBJECT
public:
    // `header` shows the C text of the header-only mode; `view` keeps how the page showed its
    // document while it is left.
    TframeKonwersjaRGB(QWidget* parent, TfrmRgbHeader* header, RgbDocument* document, RgbPageView* view);
    RgbDocument* document() const { return m_doc; }
    ~TframeKonwersjaRGB() override;

    void Init() override;
    std::vector<std::pair<settings::IntKey, int>> storedPanelSizes() const override;

    // Actions, callable as the controls run them.
    void btnOpenClick();
    // Opens a picture file (in the background; loaded() follows).
    void openFile(const QString& path);
    void TrackBar1Change();
    void BitBtn1Click();    // "org size"
    void btnCropClick();    // "dopasuj"
    void CheckBox1Click();  // "jak oryginał"
    void ComboBox1Change(); // display size
    void ComboBox3Change(); // format
    void btnSaveClick();    // "Save as RGB"
    // A drag of the display frame from `from` to `to`.
    void dragFrame(QPoint from, QPoint to);

    // "ConvertToRgb": the display picture as RGB data, into `target` (header-only mode: the
    // RGB header window). Throws with the message for the user.
    void ConvertToRgb(const QString& target);

    bool isLoading() const;
    const std::optional<Raster>& original() const { return m_bmporg; }
    const Raster& viewPicture() const { return m_view; }
    const Raster& displayPicture() const { return m_display; }
    void keepControls() override; // the choices into the document, the view into its keeper
    // The chosen pixel layout (888, 565, BGR, 444, 332, 666, grey, e-paper) with its byte order,
    // dithering and e-paper inversions.
    rgb::PixelLayout layout() const;
    // Where "Save as RGB" writes a raw file chosen as `path` (the format's extension added).
    std::filesystem::path rawTarget(const QString& path) const;
    // "display": the preset's size and layout into the fields (index 0: none).
    void choosePreset(int index);
    // The --format key the fields show ("888", "565", "bgr565", ...).
    std::string formatKey() const;
    void showPresetNote();
    // What "Save as RGB" (or the C text) is made with, for a build project's asset.
    project::RgbChoices projectChoices() const;

signals:
    void loaded();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* buildRightColumn();
    void showView(Raster view);
    void showDisplay(Raster display);
    void showLcdPreview();
    void showOutputSize(); // under the LCD preview: the bytes the output takes
    void enableCArray();   // the C text's words: with the C text of a 565 picture
    std::optional<rgb::WordArray> chosenWordArray() const; // the words the C text is, if any
    void onLoaded(const QString& path, const imageio::OpenedPicture& picture);
    int sizeFromText(const QString& text, int fallback) const;
    void copyFrameToPreview();
    RgbDocument::Choices choicesNow() const;
    RgbDocument::Layout layoutNow() const; // as the controls show it
    // A control of the layout changed: the document takes it as a step.
    void layoutChanged(const QString& stepName);
    // The document's state into the controls and views (after an undo or redo, or back on
    // the page).
    void showState();

    TfrmRgbHeader* m_header;
    RgbDocument* m_doc;
    RgbPageView* m_pageView;
    PictureLoader* m_loader = nullptr;
    // The document's state, read here; changed only through m_doc->edit() inside a step.
    const std::optional<Raster>& m_bmporg;
    const Raster& m_display;
    const int& kw;
    const int& kh;
    const QString& m_lastOpened; // for the default save name
    Raster m_view; // the picture at the zoom chosen
    Raster m_lcd; // the display picture as the panel shows it (565 toggle)
    QPoint PActually;
    bool MouseIsDown = false;
    QString m_refusedSize; // the size texts last refused, so one refusal is said once
    QString m_typedWidth, m_typedHeight; // the size typed, while "jak oryginał" shows the picture's
    void showAsOriginalSize();

    QSplitter* Splitter1 = nullptr;
    QSplitter* Splitter2 = nullptr;
    QWidget* m_rightColumn = nullptr;
    QPushButton* btnOpen = nullptr;
    QLineEdit* edKom = nullptr;
    QScrollArea* ScrollBox2 = nullptr;
    PictureView* img1 = nullptr;
    // The design's names; what each control is:
    QSlider* TrackBar1 = nullptr; // zoom of the picture
    QLabel* lbZoom = nullptr;
    QLabel* lbSize = nullptr;
    QLabel* Label10 = nullptr; // the "LCD preview" caption
    QLabel* lblOutputSize = nullptr; // the size of what "Save as RGB" writes
    QScrollArea* ScrollBox1 = nullptr;
    PictureView* img2 = nullptr;
    QCheckBox* cbLcdColours = nullptr;
    QLabel* lbWidth = nullptr;
    QLabel* lbHeight = nullptr;
    QComboBox* ComboBox1 = nullptr; // display width
    QComboBox* ComboBox2 = nullptr; // display height
    QCheckBox* CheckBox1 = nullptr; // "jak oryginał": the display at the picture's size
    QPushButton* btnCrop = nullptr;
    QCheckBox* cbKeepAspect = nullptr;
    QComboBox* cboxPreset = nullptr; // a display's layout as the start of the fields
    QLabel* lblPresetNote = nullptr; // which fields differ from the chosen preset
    QComboBox* ComboBox3 = nullptr; // pixel format: 888, 565, then the other layouts
    QWidget* Panel7 = nullptr;      // the 16-bit byte order
    QWidget* m_layoutPanel = nullptr; // grey and e-paper: diffusion, plane inversions
    QComboBox* cboxDither = nullptr;
    QCheckBox* cbInvertBw = nullptr;
    QCheckBox* cbInvertRed = nullptr;
    QRadioButton* RadioButton1 = nullptr; // little endian
    QRadioButton* RadioButton2 = nullptr; // big endian
    QPushButton* btnSave = nullptr;
    QComboBox* cboxCArray = nullptr; // the C text as bytes or as a library's 565 words
    QCheckBox* cbx1 = nullptr; // "generuj tylko plik nagłówkowy *.h": the C text only
    QCheckBox* cbx2 = nullptr;
    QLineEdit* edTableName = nullptr;
    QProgressBar* m_busy = nullptr;
};

} // namespace glyphmill::gui
