#pragma once

#include "common/app_settings.h"

#include "sfg/sfg_export.h"

#include <QWidget>

#include <utility>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace glyphmill::gui {

class CEditor;
class SfgDocument;
class TfrmFirmwarePreview;
class TVxFormSR;

// "Font Export ": the C texts of the SFG's font for a range of codes, with the spacing
// values and the two output options; copy and save. At most one, owned by the SFG window,
// which refreshes it when the font's name, size or range changes.
class TFontExport : public QWidget {
    Q_OBJECT
public:
    // A window of `parent` (the SFG window) working on its document.
    TFontExport(SfgDocument* document, QWidget* parent);
    ~TFontExport() override;

    void setRange(int first, int last);
    std::pair<int, int> range() const;
    void showTexts(const sfg::SfgExportTexts& texts);
    // The name with its size suffix; `fromAction` when an export action shows the window.
    void showName(bool fromAction);
    void pokaz_rozmiar();

    bool delphiSyntax() const;
    bool lookupRoutine() const; // "drawString (UTF-8)"
    std::string downSpaceText() const;
    const sfg::SfgExportTexts& texts() const { return m_texts; }

    void refresh();         // "Refresh"
    void copyToClipboard(); // "Copy Code To Clipboard"
    void save();            // "Save" at the bottom: the text of the active page
    void saveSource();      // "Save" next to the Larchleaf source

    // The "Library formats" page: the range in BDF or an Adafruit GFX font, with the descent
    // (rows below the baseline) the formats need.
    void chooseLibraryFormat(int index); // an entry of libfonts::formatChoices() but the module
    void setDescent(int rows);
    void writeLibraryFont();
    void saveLibraryFont(const QString& path); // the text as shown, LF line breaks
    void showFirmwarePreview();
    TfrmFirmwarePreview* firmwarePreview() const { return m_preview; }
    CEditor* libraryEditor() const { return SynEditLib; }
    static constexpr int kLibraryPage = 2;

    CEditor* singleEditor() const { return SynEdit4; }
    CEditor* sourceEditor() const { return SynEdit1; }
    CEditor* headerEditor() const { return SynEdit2; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onPageChanged(int page);
    // The limit problem of the text on the current page, and the label that shows it.
    const std::string& pageProblem() const;
    void showLimitProblem();
    // Refused with `problem` when that is not empty.
    bool saveText(CEditor* editor, settings::TextKey folderKey, const QString& filter,
                  const QString& extension, const std::string& problem);

    SfgDocument* m_doc;
    TVxFormSR* VxFormSR1 = nullptr;
    sfg::SfgExportTexts m_texts;
    QLineEdit* edFontName = nullptr;
    QSpinBox* spinFrom = nullptr;
    QSpinBox* spinTo = nullptr;
    QLabel* lbRozmiar = nullptr;
    QLabel* lbFlash = nullptr;
    QLabel* lbLimit = nullptr;
    QCheckBox* cbLookup = nullptr;
    QGroupBox* gbSpacePixels = nullptr;
    QSpinBox* SpinEdit1 = nullptr;
    QSpinBox* edinterspacePixels = nullptr;
    QSpinBox* edSpacePixels = nullptr;
    QGroupBox* gbOtherOpt = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QCheckBox* CheckBox2 = nullptr;
    QTabWidget* PageControl1 = nullptr;
    CEditor* SynEdit4 = nullptr;
    CEditor* SynEdit1 = nullptr;
    CEditor* SynEdit2 = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QComboBox* cboxLibFormat = nullptr;
    QSpinBox* spinDescent = nullptr;
    QLabel* lbLibInfo = nullptr;
    CEditor* SynEditLib = nullptr;
    std::string m_libExtension;
    TfrmFirmwarePreview* m_preview = nullptr;
    int m_proposedDescent = 0; // the font's descent last proposed in the spin box
};

} // namespace glyphmill::gui
