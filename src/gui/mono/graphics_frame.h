#pragma once

#include "gui/common/tab_frame.h"
#include "gui/mono/graphics_document.h"
#include "gui/mono/graphics_page_view.h"
#include "mono/mono_export.h"
#include "mono/picture_editor.h"

#include <QPoint>
#include <QString>

#include <memory>
#include <optional>
#include <tuple>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSlider;
class QSplitter;
class QTimer;
class QUndoStack;

namespace glyphmill::gui {

class PictureView;
class TfrmCview;
class TfrmHexfromC;
class TfrmPanelPreview;
class TfrmMonoPreview;
class ZoomView;

// The "Grafika" page: a small 1-bit picture held in the colours of the target panel, shown
// magnified with a grid, drawn with the mouse, stamped with text, recoloured by the scheme
// switches, and exported as a C table, a binary file or a BMP. Every change of the picture
// is one step on the document's undo stack; the picture, its history and the controls'
// settings live in the document, so leaving the page loses none of them.
class TframeGrafika : public TabFrame {
    Q_OBJECT
public:
    // `cview` shows the " C Source Preview " text.
    // `view` keeps how the page showed its document while it is left.
    TframeGrafika(QWidget* parent, TfrmCview* cview, GraphicsDocument* document, GraphicsPageView* view);
    ~TframeGrafika() override;

    void Init() override;
    std::vector<std::pair<settings::IntKey, int>> storedPanelSizes() const override;

    using Snapshot = GraphicsDocument::Snapshot;
    GraphicsDocument* document() const { return m_doc; }

    const mono::PictureModel& model() const { return m_model; }
    void keepControls() override; // the controls' settings into the document
    const Raster& picture() const { return m_model.picture; }
    const Raster& workingCopy() const { return m_working; }
    QUndoStack* undoStack() const { return m_undo; }
    ZoomView* zoomView() const { return img1; }
    TfrmHexfromC* hexWindow() const { return m_hex.get(); }
    TfrmPanelPreview* panelPreview() const { return m_panel.get(); }

    // "DrawChar1": the zoomed view drawn from the raster (usually the working copy). Not the
    // glyph enlarger of the same name in the hand-drawn font windows.
    void DrawChar1(const Raster& bmp);
    // Re-applies the colour scheme to the whole picture and redraws.
    void OdrysujKolory();

    // Actions, callable as a click would run them.
    void clearPicture();
    void setPicture();
    void invertPicture();
    void movePicture(mono::MoveDirection direction);
    void copyPicture();
    void pastePicture();
    void stampText(); // "Wstaw"
    void openHex();   // "HEX"
    // "Open": the picture import window, modal; with a file, that file is opened in it.
    void openImport(const QString& file = QString());
    // The import window while it is open (for tests).
    TfrmMonoPreview* importWindow() const { return m_import; }
    void previewSource(); // " C Source Preview "
    void saveToFile();    // " Save to file "
    // "Panel…": the output decoded from the bytes it writes, in a window of its own that
    // follows every change while it is shown.
    void showPanelPreview();
    void refreshPanelPreview();
    void restore(const Snapshot& snapshot);
    mono::ExportSettings exportSettings() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QWidget* buildTopBar();
    QWidget* buildStampRow();
    QWidget* buildRightPanel();
    QGroupBox* buildExportGroup(QWidget* parent);

    Snapshot snapshot() const;
    void onRestored(); // the document was put back to an earlier state
    GraphicsDocument::Controls controlsNow() const;
    GraphicsDocument::Controls exportControls() const; // the export group's, the rest as kept
    // Runs an action on the picture as one undo step (none when nothing changed).
    template <typename Action> void edit(const QString& name, Action action);
    void pushStep(const QString& name, const Snapshot& before);
    void showModel(); // working copy := picture, views and controls follow the model
    void syncSchemeControls();
    void finishStroke();

    void onSizeEdited();
public:
    // "display": the preset's size, orientation and inversion into the fields (0: none).
    void choosePreset(int index);
    void showPresetNote();
private:
    void onScaleMoved(int position);
    void onScaleTimer();
    void onViewPressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void onViewMoved(QPoint pos, Qt::MouseButtons buttons);
    void onViewReleased();
    void paintAt(QPoint pos, bool erase);
    void onReapplyTimer();
    void stampPreview();
    void onFormatClicked();
    void updateDeclaration();
    void showStatistics(const mono::RleStatistics& stats);
    void fillStampFaces();

    TfrmCview* m_cview;
    GraphicsDocument* m_doc;
    GraphicsPageView* m_view;
    mono::PictureModel& m_model;
    Raster m_working; // bmpBuf
    mono::ViewGeometry m_geometry;
    QUndoStack* m_undo;
    std::unique_ptr<TfrmHexfromC> m_hex;
    std::unique_ptr<TfrmPanelPreview> m_panel;
    TfrmMonoPreview* m_import = nullptr;
    QString& m_importedFile;

    // The size texts of the picture as it is (the fields may hold text being typed).
    QString& m_acceptedWidth;
    QString& m_acceptedHeight;
    QString m_refusedSize; // the size texts last refused, so one refusal is said once
    std::optional<std::tuple<int, int, int>> m_lastScale;

    // Mouse state.
    std::optional<Snapshot> m_strokeBefore;
    bool m_strokeReleased = true;
    QPoint m_lastMove{-1, -1};
    QPoint m_lastCell{-1, -1}; // the cell the stroke painted last
    QPoint m_clickPos;  // the Ctrl + left click, in view pixels
    QPoint m_stampCell; // the same in picture pixels

    QTimer* m_reapplyTimer = nullptr;
    QTimer* m_scaleTimer = nullptr;
    QTimer* m_stampTimer = nullptr;

    // Top bar.
    QPushButton* btnOpen = nullptr;
    QComboBox* cboxPicWidth = nullptr;
    QComboBox* cboxPicHeight = nullptr;
    QComboBox* cboxAnchor = nullptr;
    QSlider* tbScale = nullptr;
    QLabel* lblScale = nullptr;
    QComboBox* cboxBrush = nullptr;
    // Stamp row.
    QLineEdit* edStampText = nullptr;
    QComboBox* cboxStampFont = nullptr;
    QComboBox* cboxStampStyle = nullptr;
    QComboBox* cboxStampSize = nullptr;
    QCheckBox* cbInvertText = nullptr;
    QLabel* lblPosX = nullptr;
    QLabel* lblPosY = nullptr;
    // Views.
    QSplitter* m_splitter = nullptr;
    QScrollArea* m_viewScroll = nullptr;
    ZoomView* img1 = nullptr;
    QWidget* m_rightPanel = nullptr;
    QSplitter* m_rightSplitter = nullptr;
    QScrollArea* m_previewScroll = nullptr;
    PictureView* Image2 = nullptr;
    // Scheme.
    QCheckBox* cbTwoColor = nullptr;
    QRadioButton* rbBlue = nullptr;
    QRadioButton* rbWhite = nullptr;
    QCheckBox* cbWhiteBackground = nullptr;
    // Export.
    QLineEdit* edTableName = nullptr;
    QLabel* lblDeclaration = nullptr;
    QRadioButton* rbAvrGcc = nullptr;
    QRadioButton* rbBinaryFile = nullptr;
    QRadioButton* rbBmpFile = nullptr;
    QGroupBox* gbOrientation = nullptr;
    QComboBox* cboxPreset = nullptr; // a 1-bit display's size and layout
    QLabel* lblPresetNote = nullptr; // which fields differ from it
    QRadioButton* rbT2B = nullptr;
    QRadioButton* rbB2T = nullptr;
    QRadioButton* rbL2R = nullptr;
    QRadioButton* rbR2L = nullptr;
    QCheckBox* cbInverted = nullptr;
    QCheckBox* cbRle = nullptr;
    QComboBox* cboxBmpBits = nullptr; // the BMP file's bits a pixel (24, or a palette of 8, 4, 1)
    QCheckBox* cbRleDecoder = nullptr; // "with its decoder": NAME_unpack after a compressed C table
    QCheckBox* cbIncludeHeader = nullptr;
    QWidget* m_statistics = nullptr;
    QLabel* lblNormalSize = nullptr;
    QLabel* lblCompressedSize = nullptr;
    QLabel* lblSaveBytes = nullptr;
    QLabel* lblPercent = nullptr;
    QPushButton* btnPreview = nullptr;
};

} // namespace glyphmill::gui
