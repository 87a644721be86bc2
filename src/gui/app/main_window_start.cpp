// The main window: start-up, profiles, settings kept at close.

#include "common/app_settings.h"
#include "gui/app/main_window.h"
#include "gui/app/main_window_parts.h"
#include "gui/fontconv/text_frame.h"

#include "common/atomic_file.h"
#include "common/text.h"
#include "common/vx_tools.h"
#include "fontconv/char_ranges.h"
#include "fontconv/font_codegen.h"
#include "fontconv/font_module.h"
#include "fontconv/output_profile.h"
#include "gui/app/about_window.h"
#include "gui/app/update_check.h"
#include "gui/common/c_editor.h"
#include "gui/common/tab_frame.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/common/vx_one_instance.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/fontconv/glyph_strip_document.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui/fontconv/text_page_document.h"
#include "gui/mono/c_source_view.h"
#include "gui/mono/graphics_document.h"
#include "gui/rgb/rgb_document.h"
#include "gui/rgb/rgb_header_window.h"
#include "gui/sfg/sfg_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <limits>

namespace glyphmill::gui {
using mainwindow::fromU16;
using mainwindow::toU16;

namespace {

// Both editors start with these two lines under their placeholder comment, and they stay there
// until something is generated.
const char* kCreditLine1 = "// Glyphmill - fonts and pictures for small displays";
const char* kCreditLine2 = "// the Glyphmill developers, glyphmill.org";

} // namespace

// --- start and close --------------------------------------------------------------------

void TForm1::startUp() {
    startUpdateCheck();
    setWindowTitle(captionText());
    // setLines clears both the undo history and the modified flag, so these start lines never
    // count as text edited by hand in unsavedWork.
    SynEditSource->setLines({"/* source file */", kCreditLine1, kCreditLine2});
    SynEditHeader->setLines({"/* header file */", kCreditLine1, kCreditLine2});
    PageControl1->setCurrentIndex(0);
    // Every folder path built here ends in a slash, so a file name can be appended directly: a
    // profile is read from ProfileFolder plus the combo box text.
    DocumentsFolder =
        QString::fromStdString(GetSpecialFolderPath(CSIDL_PERSONAL)) + QLatin1Char('/');
    ProfileFolder = DocumentsFolder + QStringLiteral("Glyphmill/Profile/");
    if (!QDir(ProfileFolder).exists()) {
        // The parent folder is made first and then the profile folder; the && skips the second
        // mkpath when the first fails, and either failure stops start-up.
        const bool ok = QDir().mkpath(DocumentsFolder + QStringLiteral("Glyphmill")) &&
                        QDir().mkpath(ProfileFolder);
        if (!ok) {
            showError(tr("Unable to create folder %1").arg(ProfileFolder));
            // On this path the output settings, the profile list, the text frame and the splitter
            // stay as constructed, and pnlQuick is not disabled.
            return; // the remaining start steps need the folders
        }
    }
    // Default output settings are set first, so a profile that fails to load leaves these defaults
    // in place.
    m_text->setOutputSettings(fontconv::OutputSettings{});
    refillProfileBox(cboxProfile, ProfileFolder);
    if (cboxProfile->count() > 0) {
        // The stored index is applied before the file is read, because OdczytajUstawieniaZPliku
        // takes the file name from the box's current text.
        cboxProfile->setCurrentIndex(settings::read(settings::kProfileIndex, 0));
        OdczytajUstawieniaZPliku(cboxProfile);
    } else {
        showQuickSettings(); // the greyed boxes show the settings "Generuj" will use
    }
    // The national characters file goes into the folder made above.
    m_textFrame->startUp(DocumentsFolder);
    // 272 is used when no height is stored; the value is kept aside so writeSettingsAtClose can
    // write it back unchanged.
    const int lowerHeight = settings::read(settings::kEditorSplitter, 272);
    m_storedLowerHeight = lowerHeight;
    // The flag is set only here, by a drag of the handle; the setSizes call below moves the
    // splitter in code and does not emit splitterMoved.
    connect(m_editorSplitter, &QSplitter::splitterMoved, this,
            [this] { m_editorSplitterMoved = true; });
    // The upper pane gets what is left of 651 after 200 and the lower height, and at least 100.
    // With 272 stored it gets 179; with 400 stored, 51 is raised to 100.
    m_editorSplitter->setSizes({std::max(100, 651 - 200 - lowerHeight), lowerHeight});
    // The quick-settings panel starts disabled whether or not a profile was loaded.
    EnableChildControls(pnlQuick, false);
}

void TForm1::OdczytajUstawieniaZPliku(QComboBox* profileBox) {
    // The file read is ProfileFolder joined with the box's current text, so an item's text must be
    // the bare file name.
    const QString file = ProfileFolder + profileBox->currentText();
    try {
        m_text->setOutputSettings(fontconv::readProfile(file.toStdString()));
    } catch (const fontconv::ProfileError& e) {
        // On a bad profile the error is shown and the quick-settings boxes are not refreshed, so
        // they and the output settings keep their previous values.
        showError(e);
        return;
    }
    showQuickSettings();
}

void TForm1::showQuickSettings() {
    const auto& s = m_text->outputSettings();
    edInterspace->setText(QString::number(s.InterspacePixels));
    edSpace->setText(QString::number(s.SpacePixels));
    // Only width modes 0 and 1 have items; any other value gives index -1, which leaves the box
    // with no item selected.
    cboxWidth->setCurrentIndex(s.WidthMode == 0 || s.WidthMode == 1 ? s.WidthMode : -1);
    showFormatControls();
}

void TForm1::writeSettingsAtClose() {
    // Everything in one locked write.
    settings::Batch batch;
    m_textFrame->writeSettings(batch);
    const QList<int> sizes = m_editorSplitter->sizes();
    // A size the user did not change stays as it was: the layout's own rounding at start
    // must not make it drift from one run to the next.
    if (sizes.size() == 2)
        batch.set(settings::kEditorSplitter, m_editorSplitterMoved ? sizes[1] : m_storedLowerHeight);
    // With no profiles there is no index to keep, so the stored one is left as it was.
    if (cboxProfile->count() > 0)
        batch.set(settings::kProfileIndex, cboxProfile->currentIndex());
    // Each (key, size) pair that m_frames reports goes into the same batch as the splitter and the
    // profile index.
    for (const auto& [key, size] : m_frames->storedPanelSizes())
        batch.set(key, size);
}

QStringList TForm1::unsavedWork() const {
    // Each entry names one kind of unsaved data; closeEvent joins them into a single question, in
    // this order.
    QStringList work;
    if (m_grafikaDoc->modified())
        work << tr("the picture on the \"Grafika\" page");
    if (m_rgbDoc->modified())
        work << tr("the display picture on the \"Konwersja RGB\" page");
    if (m_fontEdit->hasUnsavedChanges())
        work << tr("a glyph changed in Pixel Font Edit, not saved into the strip");
    if (m_text->modified())
        work << tr("the glyphs touched up in Pixel Font Edit, in no saved output");
    if (SynEditSource->editedByHand())
        work << tr("the source file text, edited by hand");
    if (SynEditHeader->editedByHand())
        work << tr("the header file text, edited by hand");
    // The RGB header window may not exist, so its editor is checked only when the pointer is set.
    if (m_rgbHeader && m_rgbHeader->editor()->editedByHand())
        work << tr("the RGB header text, edited by hand");
    return work;
}

void TForm1::closeEvent(QCloseEvent* event) {
    // writeSettingsAtClose runs before any question, so it also runs when the quit is then
    // cancelled.
    writeSettingsAtClose();
    const QStringList work = unsavedWork();
    if (!work.isEmpty() &&
        !askQuestion(tr("Not saved:\n\n- ") + work.join(QStringLiteral("\n- ")) +
                     tr("\n\nQuit Glyphmill and lose it?"))) {
        // Ignoring the event keeps the main window, and every other window, open.
        event->ignore();
        return;
    }
    // The Vered Azez Izevazure closes next: its unsaved-data question may keep it (and
    // with it the program) open.
    if (m_sfg && !m_sfg->close()) {
        event->ignore();
        return;
    }
    // Every other window goes with the main window (a HEX window of the "Grafika" page, the
    // tool windows), so the program ends.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible())
            w->hide();
    // The base class accepts the close only after every check above has passed.
    QMainWindow::closeEvent(event);
}

void TForm1::VxOneInstance1CanShow() {
    TVxOneInstance::comeToFront(this, VxOneInstance1->activationToken());
}

} // namespace glyphmill::gui
