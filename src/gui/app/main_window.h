#pragma once

#include "fontconv/font_codegen.h"
#include "fontconv/glyph_rasterizer.h"
#include "fontconv/output_settings.h"
#include "fontconv/sfg_handover.h"
#include "libfonts/font_format.h"
#include "gui/fontconv/font_settings.h"
#include "gui/fontconv/text_page_document.h"
#include "gui/mono/graphics_page_view.h"
#include "gui/rgb/rgb_page_view.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QWidget;
class QFrame;

namespace glyphmill::fontconv {
struct FontModule;
struct FontModuleRequest;
struct FontNames;
}

namespace glyphmill::gui {

class CEditor;
class GlyphStripDocument;
class GraphicsDocument;
class Panel;
class RgbDocument;
class TabFrame;
class TabFrameHost;
class TfrmAbout;
class TfrmFirmwarePreview;
class TfrmFontEdit;
class TForm2;
class TfrmCview;
class TfrmRgbHeader;
class TframeTekst;
class TVxFormSR;
class TVxOneInstance;
class UpdateCheck;
class TUserSmallFontGen;

// The main window: the input tabs on the left ("Tekst", "Grafika", "Konwersja RGB"), the
// generation options and the three C editors on the right.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* kInstanceName = "{2CCA57B4-4CC9-479B-A757-FAAEF2633CF0}";

    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TVxOneInstance* oneInstance() const { return VxOneInstance1; }
    TVxFormSR* formSR() const { return VxFormSR1; }
    TfrmFontEdit* fontEditWindow() const { return m_fontEdit; }
    // The Tekst page's glyph strip (with the touch-ups made in Pixel Font Edit) and output
    // settings, and the page itself (kept for the run).
    TextPageDocument* textPage() const { return m_text; }
    TframeTekst* textFrame() const { return m_textFrame; }
    TfrmAbout* aboutWindow() const { return m_about; }
    TForm2* settingsDialog() const { return m_settings; }
    TfrmRgbHeader* rgbHeaderWindow() const { return m_rgbHeader; }
    TfrmCview* cSourceView() const { return m_cview; }

    static QString captionText();
    QString documentsFolder() const { return DocumentsFolder; }
    QString profileFolder() const { return ProfileFolder; }
    const fontconv::CharRowRange& charRowRange() const;

    // Entry of the Vered Azez Izevazure, set by the window that provides it.
    std::function<void(const fontconv::SfgHandOver&)> LaunchSfg;
    // Opens a file given on the command line or handed over by a second start: a .vxf font
    // in the Vered Azez Izevazure, a picture or raw RGB file on the "Konwersja RGB" page.
    void openFile(const QString& path);
    // The Vered Azez Izevazure window while it is open.
    TUserSmallFontGen* sfgWindow() const;

    // The pages; each one's content is a frame.
    static constexpr int kPageText = 0;
    static constexpr int kPageGrafika = 1;
    static constexpr int kPageRgb = 2;
    TabFrameHost* tabFrames() const { return m_frames; }
    // What the "Grafika" and "Konwersja RGB" pages hold for the run, frame or no frame.
    GraphicsDocument* grafikaDocument() const { return m_grafikaDoc; }
    RgbDocument* rgbDocument() const { return m_rgbDoc; }
    // The work quitting would lose (pictures changed since opened, made or saved; output
    // texts edited by hand), one line each; empty when nothing would be lost.
    QStringList unsavedWork() const;

    // Actions (buttons and menus), callable by tests as a click would. The Tekst page's own
    // (refresh, add, clear, SFG Go) are its frame's; these hand them on.
    void refreshPreview(); // "odśwież"
    void Generuj();        // "Generuj"
    void GenerujKodC();
    void addCharacters();   // the add button
    void clearCharacters(); // "clear"
    void saveSourceFile();  // "Zapisz plik źródłowy *.c"
    void saveHeaderFile();  // "Zapisz plik nagłówkowy *.h"
    // "Add to project…": the Tekst page's font and settings as an asset of a build project
    // (glyphmill-cli build), in a new or an existing project file.
    void addToProject(); // the current page's: the font, the Grafika picture, the RGB display picture
    void sfgGo();           // "SFG Go !"
    void openSettings();    // "Ustawienia"
    void showAbout();
    void addLanguageMenu(QMenu* help);
    void MeasureCharHeight();
    void OdczytajUstawieniaZPliku(QComboBox* profileBox);
    // The format list of the output panel (an entry of libfonts::formatChoices()).
    void chooseFormat(int index);
    // The output panel's display list (an entry of it): a page controller's preset chooses
    // T2B, the others horizontal.
    void chooseFontPreset(int index);
    // "Preview…": the last written font, decoded from its bytes and drawn.
    void showFirmwarePreview();
    TfrmFirmwarePreview* firmwarePreview() const { return m_preview; }
    // The character memo's text exactly as typed.
    QString memoText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ProjectTarget {
        QString path;     // the project file
        std::string name; // the asset's name, checked
    };
    // The project file and the asset's name, asked for; nothing when the user cancels.
    std::optional<ProjectTarget> askProjectTarget(const QString& proposedName);
    void addFontToProject();
    // The module's bit orientation the radio buttons choose.
    fontconv::Orientation chosenOrientation() const;
    void addPictureToProject();
    void addRgbToProject();
    void buildLayout();
    QWidget* buildOptionsPanel();
    void startUp();
    void onTabChanged(int index);
    void onQuickSettingsClicked();
    void onWidthModeChanged(int index);
    void showQuickSettings();
    void onUpdateChecked();
    void startUpdateCheck(); // or says it is off
    void saveEditor(CEditor* editor, int filterIndex);
    void launchSfg(const fontconv::SfgHandOver& handOver);
    void writeSettingsAtClose();
    void VxOneInstance1CanShow();
    // The Tekst page's note on the face (a stand-in for a face not installed, characters it
    // lacks) in the status line and the output panel; empty clears it.
    void showFaceNote(const QString& text);
    void showFlash(const fontconv::FontModule& module);
    // The controls only the module format has, enabled for it alone.
    void showFormatControls();
    // The note names the orientation when it no longer is the chosen display's.
    void showFontPresetNote();
    // "Generuj" in a display library's format.
    void generateLibraryFormat(const fontconv::FontModuleRequest& request,
                               const fontconv::FontNames& names);

    using OutputKey = TextPageDocument::OutputKey;
    OutputKey currentOutputKey() const;
    // Marks the output out of date, or current again, as the window's settings now stand.
    void showOutputState();
    void scheduleOutputState();
    // Asks before a text made with other settings than the ones shown is saved.
    bool mayWriteOutput();
    // The output just generated becomes the current one (the editors hold it already).
    void keepWritten(TextPageDocument::Output written);
    // The editors' texts, where the user edited them, become the output's.
    void takeEditedTexts();
    // Where a save of the output goes, asked in the save dialog: the source (a library font's
    // own file, or the module's .c) or the header; empty when the dialog was cancelled.
    QString outputPath(const QString& folder, bool header, int filterIndex);
    bool m_sourceEdited = false;
    bool m_headerEdited = false;
    bool m_outputStale = false;
    bool m_outputCheckPending = false;
    TfrmFirmwarePreview* m_preview = nullptr;

    TVxOneInstance* VxOneInstance1 = nullptr;
    TVxFormSR* VxFormSR1 = nullptr;
    std::unique_ptr<UpdateCheck> m_updateCheck;
    bool m_updateShown = false;

    TfrmAbout* m_about = nullptr;
    QPointer<TUserSmallFontGen> m_sfg;
    TForm2* m_settings = nullptr;
    TfrmFontEdit* m_fontEdit = nullptr;
    TextPageDocument* m_text = nullptr;
    TframeTekst* m_textFrame = nullptr;
    TfrmRgbHeader* m_rgbHeader = nullptr;
    TfrmCview* m_cview = nullptr;
    TabFrameHost* m_frames = nullptr;
    GraphicsDocument* m_grafikaDoc = nullptr;
    RgbDocument* m_rgbDoc = nullptr;
    RgbPageView m_rgbView;
    GraphicsPageView m_grafikaView;

    QString DocumentsFolder;
    QString ProfileFolder;
    int m_storedLowerHeight = 272;
    int m_lastPage = kPageText;
    int m_textPageLeftWidth = 514; // the "Tekst" page's divider, kept while other pages show
    bool m_editorSplitterMoved = false;

    // Layout.
    QSplitter* m_mainSplitter = nullptr;
    QWidget* m_leftPanel = nullptr;
    QWidget* m_rightPanel = nullptr;
    QLabel* m_inputHeader = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QSplitter* m_editorSplitter = nullptr;
    QWidget* m_lowerPanel = nullptr;
    QFrame* m_companionPanel = nullptr;
    QStatusBar* m_updateBar = nullptr;
    QLabel* m_updatePanel = nullptr;
    QStatusBar* m_bottomBar = nullptr;

    // Output options.
    QComboBox* cboxProfile = nullptr;
    QCheckBox* cbQuickSettings = nullptr;
    Panel* pnlQuick = nullptr;
    QLineEdit* edDownSpace = nullptr;
    QLineEdit* edInterspace = nullptr;
    QLineEdit* edSpace = nullptr;
    QComboBox* cboxWidth = nullptr;
    QCheckBox* cbBinary = nullptr;
    QPushButton* btnGeneruj = nullptr;
    QRadioButton* rbHorizontal = nullptr;
    QRadioButton* rbVertical = nullptr;
    QRadioButton* rbPages = nullptr; // columns, the top row in bit 0 (page controllers)
    QCheckBox* cbSdPointer = nullptr;
    QComboBox* cboxFormat = nullptr;
    QComboBox* cboxFontPreset = nullptr;
    QLabel* lblFontPresetNote = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnClearAll = nullptr;
    QLabel* lblSourceFile = nullptr;
    QLabel* lblOutputStandIn = nullptr; // the stand-in face, beside the module's name
    QLabel* lblFlash = nullptr;         // the generated module's flash
    QLabel* lblStandIn = nullptr;       // the same in the status line
    CEditor* SynEditSource = nullptr;
    CEditor* SynEditHeader = nullptr;
    CEditor* SynEditCompanion = nullptr;
};

} // namespace glyphmill::gui
