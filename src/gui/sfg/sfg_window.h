#pragma once

#include "fontconv/sfg_handover.h"
#include "gui/sfg/sfg_document.h"
#include "sfg/sfg_export.h"
#include "sfg/sfg_font.h"

#include <QColor>
#include <QMainWindow>
#include <QPixmap>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTableWidget;
class QUndoStack;

namespace glyphmill::gui {

class GlyphView;
class SampleTextView;
class TCharImport;
class TFontExport;
class TVxFormSR;
class WallpaperArea;

// What the Vered Azez Izevazure needs from the rest of the program.
struct SfgHost {
    QWidget* mainWindow = nullptr;      // hidden by "Hide Glyphmill on start", shown at close
    std::function<void()> hideFontEdit; // the Pixel Font Edit window goes away
    std::function<void()> showFontEdit; // and comes back at close, if it was open
    std::function<void()> showAbout;    // Help > About
};

// The Vered Azez Izevazure ("SFG"): the hand-drawn pixel font editor. Every change of the
// font or of the glyph in the editor is one step on its undo stack; the unsaved-data
// questions are asked exactly when the font differs from what was last created, opened or
// saved.
class TUserSmallFontGen : public QMainWindow {
    Q_OBJECT
public:
    explicit TUserSmallFontGen(SfgHost host);
    ~TUserSmallFontGen() override;

    // LaunchSfg step 3: the text handed over by the main window (first code not 0).
    void setHandOver(const fontconv::SfgHandOver& handOver);

    // Actions, as the menus, tool bar and buttons run them.
    void newFont(); // "&New font", with its question
    void StartNewFont();
    void openFont(); // "Open Font", with its question and the dialog
    bool openFontFile(const QString& path);
    // The same after the unsaved-data question (a file handed over from outside).
    bool openFontFileAsking(const QString& path);
    // "Import BDF font…": a BDF file as a new font, or into the current font's range (one
    // undo step); Ask puts the question when a font is open. False when nothing came in.
    enum class BdfTarget { Ask, NewFont, IntoRange };
    void importBdf();
    bool importBdfFile(const QString& path, BdfTarget target = BdfTarget::Ask);
    // What the last BDF import brought in and left out.
    const QString& lastImportSummary() const { return m_lastImportSummary; }
    void saveFont(); // "Save font", with the dialog
    bool saveFontFile(const QString& path);
    void SaveCharToFont(); // "write"
    void EraseChar();
    void copyGlyph();
    void cutGlyph();
    void pasteGlyph();
    void selectCharacter(int row);                   // a mouse press on a row of the list
    void exportC(sfg::RFontOrientation orientation); // "T2B", "B2T", "L2R", "R2L"
    void FontImport();                               // "import"
    void addChar();
    void delChar();
    // A tool of the " Tools " panel (shift, snap, flip, columns, rows, ...) as one step.
    void runTool(const QString& name, const std::function<void(sfg::SfgEditor&)>& tool);

    // The C export settings as they stand (orientation, spacing, options, export window).
    sfg::SfgExportSettings exportSettings() const;
    // Generates the texts for the export window's range and shows them (Refresh).
    void refreshExport();
    // "pokaz_rozmiar" of an open export window.
    void refreshExportBoxes();

    const sfg::SfgEditor& editor() const { return m_ed; }
    // The document the window, its import tool and its export window work on.
    SfgDocument* document() const { return m_doc; }
    QUndoStack* undoStack() const { return m_doc->undoStack(); }
    bool fontDiffers() const;
    GlyphView* editorView() const { return imgEdit; }
    QTableWidget* characterList() const { return m_list; }
    TFontExport* exportWindow() const;
    TCharImport* importTool() const;
    TVxFormSR* formSR() const { return VxFormSR1; }
    // The .vxf file the font was last opened from or saved to (empty for a new font).
    const QString& fontPath() const { return m_doc->fileName(); }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    // A font opened or made from a file: into the editor, the history cleared.
    void showOpenedFont(sfg::SfgFont font, const QString& path);
    QString m_lastImportSummary;
    QWidget* buildLeftPanel();
    QWidget* buildCentre();
    QWidget* buildRightPanel();
    void buildStatusBar();

    void setActionsEnabled(bool fontExists, bool pasteEnabled);
    void afterFontReplaced(); // list, editor, status, boxes after New / Open / undo
    void rebuildList();
    void refreshThumbnail(int row);
    void refreshRowHeights();
    void redrawGlyph(); // editor and preview (and the sample text)
    void recomputePreviewMultiply();
    void updateStatus();
    void updateSampleText();
    void markClean();
    void beginStep();
    void endStep(const QString& name);
    // After an undo or redo: the boxes, the list, the editor and the status.
    void showRestored(bool shapeChanged);
    // After a tool changed the glyph in the editor, or every glyph of the font.
    void showGlyphEdited();
    void showFontEdited();
    void onBoxChanged(QSpinBox* box);
    void onEditorPressed(QPoint pos, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void onEditorMoved(QPoint pos, Qt::MouseButtons buttons);
    void onEditorReleased();
    void applyWallpaper();
    void loadWallpaper();
    QString characterName(int code) const;
    QString saveCharQuestion() const; // "Save char (  [ c ]  -  ascii: n  ) ?   "
    void writePendingChar();          // the glyph in the editor into the font, one step
    // An unwritten edit in the editor before Save, Open, New and closing: Yes writes it, No
    // leaves it out, Cancel stops the action (false).
    bool settlePendingChar();
    // Before New font and Open: the unwritten glyph, then the unsaved font; false to stop.
    bool mayReplaceFont();
    void showExport(const sfg::SfgExportTexts& texts, bool fromAction);

    SfgHost m_host;
    SfgDocument* m_doc;
    sfg::SfgEditor& m_ed; // the document's editor
    QUndoStack* m_undo;   // the document's history
    int m_previewMultiply = 4;
    bool m_closing = false;
    QPointer<TFontExport> m_export;
    QPointer<TCharImport> m_import;

    // Colours of the editor, the preview and the thumbnails.
    QColor cl_pixel_color = Qt::black;
    QColor cl_pixel_backroud = Qt::white;
    QColor cl_pixel_frame = QColor(192, 192, 192);
    QColor cl_prev_pixel = QColor(0, 255, 255);
    QColor cl_prev_back = QColor(0, 0, 128);

    // Mouse state of a stroke on the editor.
    int m_ix = 0;
    int m_iy = 0;
    QPoint m_lastCell; // the cell the stroke reached last
    bool m_stroke = false;

    TVxFormSR* VxFormSR1 = nullptr;
    QAction* actOpen = nullptr;
    QAction* actNew = nullptr;
    QAction* actSave = nullptr;
    QAction* actCopy = nullptr;
    QAction* actCut = nullptr;
    QAction* actPaste = nullptr;
    QAction* actDelete = nullptr;
    QAction* actImport = nullptr;
    QAction* actWrite = nullptr;
    QAction* actErase = nullptr;
    QAction* actT2B = nullptr;
    QAction* actB2T = nullptr;
    QAction* actL2R = nullptr;
    QAction* actR2L = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    QAction* actUseWallpaper = nullptr;
    QAction* actHideGlyphmill = nullptr;
    QAction* actMouseHelp = nullptr;

    QTableWidget* m_list = nullptr;
    QCheckBox* cbxHEX = nullptr;
    QSpinBox* spinFrom = nullptr;
    QSpinBox* spinTo = nullptr;
    QSpinBox* spinCharWidth = nullptr;
    QSpinBox* spinHarHeight = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* cbxAVR = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QLabel* m_mouseHelp = nullptr;
    WallpaperArea* m_wallpaper = nullptr;
    QScrollArea* m_editorScroll = nullptr;
    GlyphView* imgEdit = nullptr;
    QPlainTextEdit* m_textPanel = nullptr;
    QLineEdit* edSample = nullptr;
    SampleTextView* m_sample = nullptr;
    QWidget* m_previewPanel = nullptr;
    GlyphView* imgPreview = nullptr;
    QComboBox* ComboBox1 = nullptr; // preview scheme
    QWidget* m_tools = nullptr;
    QWidget* gbColors = nullptr;
    QWidget* gbColumns = nullptr;
    QWidget* gbRows = nullptr;
    QRadioButton* RadioButton1 = nullptr; // "One char"
    QRadioButton* RadioButton2 = nullptr; // "All chars"
    QComboBox* ComboBox2 = nullptr;       // pixel colour
    QComboBox* ComboBox3 = nullptr;       // background colour
    QComboBox* ComboBox4 = nullptr;       // frame colour
    QLabel* m_panels[11] = {};
};

} // namespace glyphmill::gui
