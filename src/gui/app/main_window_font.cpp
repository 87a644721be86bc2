// The main window: the font workflow of the text tab (refresh, "Generuj", saving, SFG).

#include "common/app_settings.h"
#include "gui/app/main_window.h"
#include "gui/app/main_window_parts.h"

#include "common/atomic_file.h"
#include "common/c_limits.h"
#include "common/text.h"
#include "common/vx_tools.h"
#include "display/display_presets.h"
#include "fontconv/char_ranges.h"
#include "fontconv/font_codegen.h"
#include "fontconv/font_asset.h"
#include "project/project_file.h"
#include "gui/rgb/rgb_document.h"
#include "gui/common/tab_frame.h"
#include "gui/mono/graphics_document.h"
#include "project/picture_assets.h"
#include "fontconv/font_module.h"
#include "fontconv/module_decode.h"
#include "fontconv/output_profile.h"
#include "libfonts/font_preview.h"
#include "libfonts/library_font.h"
#include "gui/app/about_window.h"
#include "gui/app/update_check.h"
#include "gui/common/c_editor.h"
#include "gui/common/preset_list.h"
#include "gui/common/tab_frame.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/common/vx_one_instance.h"
#include "gui/common/firmware_preview_window.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/fontconv/glyph_strip_document.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui/fontconv/text_frame.h"
#include "gui/fontconv/text_page_document.h"
#include "gui/mono/c_source_view.h"
#include "gui/rgb/rgb_header_window.h"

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
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace glyphmill::gui {
using mainwindow::fromU16;
using mainwindow::toU16;

namespace {

// Two caption-and-pattern pairs separated by '|': sources first, headers second, matching the
// filterIndex that outputPath and saveEditor pass (0 source, 1 header); the macro only marks the
// text, which tr() translates where it is used.
const char* const kSaveFilter =
    QT_TRANSLATE_NOOP("glyphmill::gui::TForm1", "Pliki źródłowe (*.C)|*.c|Pliki nagłówkowe (*.H)|*.h");

// The fallback folder for settings::read whenever no font or save folder has been stored yet.
QString homeFolder() {
    return QDir::homePath();
}

// The date and time in the user's short date and long time formats, one space between.
QString dateTimeText() {
    // The clock is read once, so the date and the time come from the same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

} // namespace

// --- font conversion --------------------------------------------------------------------

void TForm1::showFaceNote(const QString& text) {
    // Both labels take the same text, but only the output panel's label is hidden when the text is
    // empty; the status-line label just goes blank.
    lblStandIn->setText(text);
    lblOutputStandIn->setText(text);
    lblOutputStandIn->setVisible(!text.isEmpty());
}

// Shows the module's flash size on lblFlash, in red together with the profile's FlashBytes limit
// when the module carries a flashWarning, and plainly otherwise; the tool tip holds the flash
// report, led by the warning when there is one.
void TForm1::showFlash(const fontconv::FontModule& module) {
    if (module.flashBytes == 0) { // binary mode: the glyphs are on the card
        lblFlash->clear();
        return;
    }
    // Short beside the file name; the whole warning in the tool tip.
    const QString count = QString::fromStdString(groupedNumber(module.flashBytes));
    // Whether the size is "over" comes only from the module's warning text; the two numbers are
    // not compared here.
    const bool over = !module.flashWarning.empty();
    lblFlash->setText(
        over ? tr("flash: %1 bytes, more than the %2 set")
                   .arg(count, QString::fromStdString(groupedNumber(
                                   static_cast<std::uint64_t>(m_text->outputSettings().FlashBytes))))
             : tr("flash: %1 bytes").arg(count));
    QString report;
    // A newline goes only between lines, so the tip has no leading blank line and stays empty when
    // the report has no lines.
    for (const std::string& line : module.flashReport())
        report += (report.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdString(line);
    lblFlash->setToolTip(over ? QString::fromStdString(module.flashWarning) + QStringLiteral("\n\n") + report
                              : report);
    // An empty style is set when the size is within the limit, so red from an earlier module does
    // not stay on the label.
    lblFlash->setStyleSheet(over ? QStringLiteral("color: #b00000;") : QString());
}

// Forwards to the Tekst page's frame, which does the drawing.
void TForm1::refreshPreview() {
    m_textFrame->refreshPreview();
}

void TForm1::MeasureCharHeight() {
    m_textFrame->MeasureCharHeight();
}

// A blank memo only gets marked. Otherwise the quick settings are folded into the document, a
// pending glyph edit is settled, and a stale strip is redrawn. The editors then show a wait text
// while GenerujKodC runs under a wait cursor, with the source editor's repaints held off.
void TForm1::Generuj() {
    if (fontconv::isBlankText(toU16(memoText()))) {
        m_textFrame->markMemoEmpty();
        return;
    }
    if (cbQuickSettings->isChecked()) {
        m_text->changeOutputSettings([this](fontconv::OutputSettings& s) {
            s.WidthMode = cboxWidth->currentIndex();
            bool ok = false;
            // Unreadable fields fall back to defaults: " 2 " trims to 2, but "abc" gives an
            // interspace of 0 and a space of 3 pixels.
            int v = edInterspace->text().trimmed().toInt(&ok);
            s.InterspacePixels = ok ? v : 0;
            v = edSpace->text().trimmed().toInt(&ok);
            s.SpacePixels = ok ? v : 3;
        });
    }
    // A touch-up not yet saved into the strip would be left out without a word.
    if (!m_fontEdit->settleUnsavedGlyph(tr("generating")))
        return;
    // A module never mixes two renderings: when nothing was drawn yet, or the face, size,
    // style, width mode or characters changed since the strip was drawn, it is drawn afresh
    // first. The touch-ups of the glyphs still in the set are carried over (the refresh asks
    // before one would be lost), so the output holds exactly the set in the box.
    if (!m_text->stripDrawnWith(m_textFrame->renderKey())) {
        // The key is checked again after the refresh, so generation goes on only when the strip
        // now matches what the frame's controls ask for.
        if (!m_textFrame->refreshPreview(false) || !m_text->stripDrawnWith(m_textFrame->renderKey()))
            return; // nothing drawn: the refresh said why, or the user kept the touch-ups
    }
    m_textFrame->focusMemo();
    // These lines stay in the editors if GenerujKodC returns without writing new ones, for example
    // when the document holds no characters or an error was shown.
    SynEditSource->setLines({" ", "       czekaj..."});
    SynEditHeader->setLines({" ", "       czekaj..."});
    // Every override here is matched by one restore below; GenerujKodC's error path lifts the
    // cursor for its message box and sets it again, so this pairing still balances.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SynEditSource->setUpdatesEnabled(false);
    GenerujKodC();
    SynEditSource->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Builds the output from the page's request. A library format goes to generateLibraryFormat. The
// module format may ask for a .bin path, takes the window's module options, builds the module from
// the strip's images, shows it, records it as written, and writes the binary file last. Any
// exception is caught and shown.
void TForm1::GenerujKodC() {
    // What every format is made from: the page's font request (boxes, characters) and the
    // settings, through its document.
    m_textFrame->keepControls();
    // Checked again here because this method is public and can run without Generuj, which checks
    // only the memo's text.
    if (fontconv::isBlankText(m_text->font.characters.toStdU16String()))
        return;
    try {
        fontconv::FontModuleRequest in = m_text->request();
        // Named as the command line names it: "16px" gives the names and title of "16" px.
        const fontconv::FontNames names =
            fontconv::deriveFontNames(in.faceName, in.sizeText, in.style, in.sizeUnit);
        // For example, 4 bits a pixel with the module format (an empty FontFormat) throws, and the
        // catch below shows the message.
        if (in.settings.BitsPerPixel > 1 && in.settings.FontFormat != "lvgl")
            throw std::runtime_error("The output settings ask for " + std::to_string(in.settings.BitsPerPixel) +
                                     " bits a pixel (anti-aliased glyphs), which only the LVGL format "
                                     "holds: choose LVGL in the Format list, or a profile of 1 bit a pixel.");
        // An empty FontFormat is the module format (chooseFormat stores "" for it); any other key
        // is a display library's format.
        if (!in.settings.FontFormat.empty()) {
            generateLibraryFormat(in, names);
            return;
        }

        bool binary = false;
        QString binPath;
        // The binary file is made only when a path was chosen; cancelling the dialog leaves binary
        // false, and a text-only module is generated.
        if (cbBinary->isChecked()) {
            const QString folder =
                QString::fromStdString(settings::read(settings::kFontFolder, homeFolder().toStdString()));
            binPath =
                getSaveFileName(this, QString(), folder, QString::fromStdString(names.BinFileName),
                                tr("Binary font (*.bin)|*.bin|All files (*)|*"));
            if (!binPath.isEmpty()) {
                binary = true;
                QString dir = QFileInfo(binPath).absolutePath();
                settings::write(settings::kFontFolder, dir.toStdString());
            }
        }

        // These module options are read from the window's controls at the moment of generation,
        // not from the document.
        in.orientation = chosenOrientation();
        in.binary = binary;
        in.sdPointer = cbSdPointer->isChecked();
        in.downSpaceText = edDownSpace->text().toStdString();
        in.dateTime = dateTimeText().toStdString();
        // The strip's images, touch-ups included, are taken into a local vector and moved into the
        // module build.
        std::vector<MonoImage> strip = m_text->strip()->images();
        render::TextRenderer renderer(fontconv::renderRequest(in));
        const fontconv::FontModule module =
            fontconv::buildFontModule(in, renderer, std::move(strip), m_text->charRowRange);

        // The preview reads the module's tables from the editors; a binary module keeps its
        // glyphs in the file for the card, which the preview reads as written.
        TextPageDocument::Output written;
        // binaryFile is kept only for a binary module, so showFirmwarePreview decodes with
        // decodeBinaryModule exactly when a .bin was written, and with decodeModuleText otherwise.
        written.title = QString::fromStdString(module.names.FontTitle);
        written.flashBytes = module.flashBytes;
        if (binary)
            written.binaryFile = module.binaryFile;
        written.sourceLines = module.sourceLines;
        written.headerLines = module.headerLines;
        lblSourceFile->setText(QString::fromStdString(module.names.SourceFileLabel));
        showFlash(module);
        SynEditSource->setLines(module.sourceLines);
        SynEditHeader->setLines(module.headerLines);
        // keepWritten copies lblFlash's text, tip and style, so showFlash must run before it. It
        // also clears the edited flags after the editors have received the module's lines.
        keepWritten(std::move(written));
        SynEditHeader->scrollToLastLine();
        m_companionPanel->setVisible(module.companionVisible);
        if (module.companionVisible) {
            SynEditCompanion->setLines(module.companionLines);
            SynEditCompanion->scrollToLastLine();
        } else {
            SynEditCompanion->clear();
        }
        // This replaces whatever face note showFaceNote last put in the status line.
        if (module.companionVisible && !module.names.LongBinFileName.empty())
            lblStandIn->setText(
                tr("The font file is named %1 instead of %2 (Petit FatFs opens ASCII "
                               "8.3 names only).")
                    .arg(QString::fromStdString(module.names.BinFileName),
                         QString::fromStdString(module.names.LongBinFileName)));
        // The binary file is the last step: an error before it leaves no partial file.
        if (binary) {
            // Written last, so an exception in any earlier step leaves no binary file behind.
            writeFileAtomically(
                binPath.toStdString(),
                std::string_view(reinterpret_cast<const char*>(module.binaryFile.data()),
                                 module.binaryFile.size()));
            // m_text->written was just set by keepWritten, so its key's strip revision is the one
            // now held in the file.
            m_text->savedStripRevision = m_text->written->key.stripRevision; // the glyphs are in the file
        } else if (m_preview && m_preview->isVisible()) {
            showFirmwarePreview();
        }
    } catch (const std::exception& e) {
        // The wait cursor is lifted so the error box shows a normal cursor, then set again so
        // Generuj's single restore still balances it.
        QApplication::restoreOverrideCursor();
        showClassicError(fontErrorIntro() + engineMessage(e.what()));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void TForm1::generateLibraryFormat(const fontconv::FontModuleRequest& request,
                                   const fontconv::FontNames& names) {
    // An unknown key throws; since this runs inside GenerujKodC's try, the error is shown there.
    const auto format = libfonts::parseFontFormat(request.settings.FontFormat);
    if (!format)
        throw std::runtime_error("Unknown output format " + request.settings.FontFormat);
    render::TextRenderer renderer(fontconv::renderRequest(request));
    fontmodel::Font font;
    // For more than 1 bit a pixel, the font is rendered afresh with its own metrics. Each glyph
    // whose code the strip holds then takes the strip's picture; glyphs the strip lacks (indexOf
    // below 0) keep their rendered picture.
    if (request.settings.BitsPerPixel > 1) {
        // The anti-aliased font with its own metrics, its levels the strip's (touch-ups too).
        font = fontconv::renderGreyFont(request, renderer);
        const GlyphStripDocument* strip = m_text->strip();
        for (fontmodel::Glyph& g : font.glyphs)
            if (const int i = strip->indexOf(static_cast<char16_t>(g.code)); i >= 0)
                fontmodel::setGlyphPicture(g, strip->picture(i), font.bitsPerPixel);
    } else {
        // 1 bit a pixel: the font is built straight from the strip's images within the page's
        // character row range.
        font = fontconv::fontOfStrip(request, renderer, m_text->strip()->images(), m_text->charRowRange);
    }
    TextPageDocument::Output written;
    written.format = *format;
    // The options are stored with the output so decodeWritten reads the text back with the same
    // options it was written with.
    written.options.codePage = request.settings.CodePage;
    written.options.wideRange = request.settings.GfxWideRange;
    written.options.title = names.FontTitle;
    written.options.baseName = names.FontId;
    written.title = QString::fromStdString(names.FontTitle);
    const libfonts::LibraryOutput out = libfonts::writeLibraryFormat(*format, font, written.options);
    written.extension = out.extension;
    written.text = out.text;

    // The label shows out.name, or FontId when the writer gives no name, followed by the writer's
    // extension; outputPath proposes this label as the file name.
    lblSourceFile->setText(QString::fromStdString((out.name.empty() ? names.FontId : out.name) + out.extension));
    lblFlash->setStyleSheet(out.warning.empty() ? QString() : QStringLiteral("color: #b00000;"));
    lblFlash->setText(out.flashBytes > 0 ? tr("flash: %1 bytes")
                                               .arg(QString::fromStdString(groupedNumber(out.flashBytes)))
                                         : QString());
    // The tip shows the warning when there is one; otherwise "flash " plus the target when there
    // is a size, and nothing when there is neither.
    lblFlash->setToolTip(QString::fromStdString(
        out.warning.empty() ? (out.flashBytes > 0 ? "flash " + out.flashTarget : std::string()) : out.warning));
    // A library format is one text, so all of it goes to the source editor, and the header and
    // companion editors are emptied.
    std::vector<std::string> lines = splitTextLines(out.text);
    SynEditSource->setLines(lines);
    SynEditHeader->clear();
    SynEditCompanion->clear();
    m_companionPanel->setVisible(false);
    keepWritten(std::move(written));
    if (m_preview && m_preview->isVisible())
        showFirmwarePreview();
}

// Only texts flagged as edited are copied. A library source keeps LF breaks through lfText; module
// texts are joined from the editors' lines. Does nothing when nothing was generated.
void TForm1::takeEditedTexts() {
    // The bytes as written, unless the user has edited a text since: then the editor's.
    if (!m_text->written)
        return;
    TextPageDocument::Output& w = *m_text->written;
    if (m_sourceEdited)
        w.editedSource = w.library() ? SynEditSource->lfText() : fontconv::joinLines(SynEditSource->lines());
    if (m_headerEdited)
        w.editedHeader = fontconv::joinLines(SynEditHeader->lines());
}

void TForm1::keepWritten(TextPageDocument::Output written) {
    // What the output was made from, and its flash label to show again when it is current.
    written.key = currentOutputKey();
    written.flashText = lblFlash->text();
    written.flashTip = lblFlash->toolTip();
    written.flashStyle = lblFlash->styleSheet();
    m_sourceEdited = m_headerEdited = false; // the editors hold what was just written
    m_text->written = std::move(written);
    m_outputStale = false;
    btnPreview->setEnabled(true);
}

// Quick-settings fields count only while that box is checked. If the width combo changes from 0 to
// 1 after Generuj, the settings still hold 0 but the key takes 1, so the output shows as stale.
TForm1::OutputKey TForm1::currentOutputKey() const {
    OutputKey key;
    key.render = m_textFrame->renderKey();
    key.settings = m_text->outputSettings();
    key.orientation = static_cast<int>(chosenOrientation());
    key.binary = cbBinary->isChecked();
    key.sdPointer = cbSdPointer->isChecked();
    key.downSpace = edDownSpace->text();
    key.quickSettings = cbQuickSettings->isChecked();
    if (key.quickSettings) { // read at "Generuj" into the settings
        key.interspace = edInterspace->text();
        key.space = edSpace->text();
        key.settings.WidthMode = cboxWidth->currentIndex();
    }
    // The strip's revision is part of the key, so a glyph touch-up alone also makes the output
    // stale.
    key.stripRevision = m_text->strip()->revision();
    return key;
}

// The flag together with a zero-delay single shot means a burst of calls, such as a refresh
// drawing 95 glyphs, leads to a single showOutputState once control returns to the event loop.
void TForm1::scheduleOutputState() {
    // Many changes come at once (a refresh draws every glyph): one look after them.
    if (m_outputCheckPending)
        return;
    m_outputCheckPending = true;
    QTimer::singleShot(0, this, [this] {
        m_outputCheckPending = false;
        showOutputState();
    });
}

// Stale means something was written and its key differs from the window's current one; with no
// output, nothing is stale. The labels are rewritten only when the state flips.
void TForm1::showOutputState() {
    const auto& written = m_text->written;
    const bool stale = written && !(written->key == currentOutputKey());
    if (stale == m_outputStale)
        return;
    m_outputStale = stale;
    // Preview is allowed only for an output that is still current.
    btnPreview->setEnabled(written && !stale);
    if (stale) {
        if (m_preview)
            m_preview->hide(); // it would show the old settings' font
        lblFlash->setText(tr("out of date: press Generuj"));
        lblFlash->setToolTip(tr("The text below was made with other settings, characters or "
                                            "glyphs than the window shows now."));
        lblFlash->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
    } else {
        // Restores the flash label that keepWritten stored for this output.
        lblFlash->setText(written->flashText);
        lblFlash->setToolTip(written->flashTip);
        lblFlash->setStyleSheet(written->flashStyle);
    }
}

bool TForm1::mayWriteOutput() {
    // Checked now rather than relying on a scheduled check, so a change made since the last check
    // still counts before the question is asked.
    showOutputState();
    return !m_outputStale ||
           askQuestion(tr("The text was made with other settings, characters or glyphs than the "
                                      "window shows now (press Generuj to make it anew).\n\nSave it as it "
                                      "is?"));
}

// An existing project file is read so the proposed name avoids the names it already uses; the
// proposal is lowercased first ("Arial16" becomes "arial16"). An unreadable file or an invalid
// name throws ProjectFileError, which addToProject shows.
std::optional<TForm1::ProjectTarget> TForm1::askProjectTarget(const QString& proposedName) {
    const QString folder = QString::fromStdString(settings::read(settings::kFontFolder, homeFolder().toStdString()));
    const QString path = getSaveFileName(this, tr("Add to project"), folder,
                                         QStringLiteral("glyphmill.toml"),
                                         tr("Glyphmill project (*.toml)|*.toml|All files (*)|*"), 0,
                                         false /* an existing project is added to, not replaced */);
    if (path.isEmpty())
        return std::nullopt;
    std::vector<std::string> taken;
    if (QFileInfo::exists(path)) {
        const auto text = readWholeFile(path.toStdString());
        if (!text)
            throw project::ProjectFileError("Cannot read " + path.toStdString());
        taken = project::assetNames(*text);
    }
    const QString proposed =
        QString::fromStdString(project::uniqueAssetName(proposedName.toLower().toStdString(), taken));
    const auto name = askText(this, tr("Add to project"),
                              tr("Asset name (it names the files the build writes):"), proposed);
    if (!name)
        return std::nullopt;
    const std::string wanted = name->trimmed().toStdString();
    if (!project::isAssetName(wanted))
        throw project::ProjectFileError("An asset's name is letters, digits, '_' and '-'; \"" + wanted +
                                        "\" is not one (" + project::uniqueAssetName(wanted, {}) + " would be)");
    // The folder is stored only after the name has been accepted.
    settings::write(settings::kFontFolder, QFileInfo(path).absolutePath().toStdString());
    return ProjectTarget{path, wanted};
}

fontconv::Orientation TForm1::chosenOrientation() const {
    // Page columns win over vertical; when neither button is checked, the result is horizontal.
    return rbPages->isChecked()      ? fontconv::Orientation::PageColumns
           : rbVertical->isChecked() ? fontconv::Orientation::Vertical
                                     : fontconv::Orientation::Horizontal;
}

// The page is chosen by m_lastPage; any value other than the Grafika and RGB pages adds the Tekst
// page's font. Exceptions from all three are shown in one place.
void TForm1::addToProject() {
    try {
        if (m_lastPage == kPageGrafika)
            addPictureToProject();
        else if (m_lastPage == kPageRgb)
            addRgbToProject();
        else
            addFontToProject();
    } catch (const std::exception& e) {
        showError(e);
    }
}

void TForm1::addFontToProject() {
    // The asset takes the memo's raw text as typed, not the document's character set.
    const std::u16string raw = toU16(memoText());
    if (fontconv::isBlankText(raw)) {
        showError(tr("The memo holds no characters to convert."));
        return;
    }
    fontconv::FontAssetSource source;
    m_textFrame->keepControls();
    source.face = m_text->font.face.toStdString();
    source.fontFile = m_text->font.fontFile.toStdString();
    source.sizeText = m_text->font.sizeText.toStdString();
    source.style = m_text->font.style;
    source.text = raw;
    source.settings = m_text->outputSettings();
    source.orientation = chosenOrientation();
    source.downSpace = edDownSpace->text().toStdString();
    source.sdPointer = cbSdPointer->isChecked();
    QString proposed = QStringLiteral("font");
    // When names cannot be derived from the face and size, the proposal stays "font".
    try {
        proposed = QString::fromStdString(
            fontconv::deriveFontNames(source.face, fontconv::splitTypedSize(source.sizeText).number, source.style,
                                      fontconv::splitTypedSize(source.sizeText).unit())
                .FontId);
    } catch (const std::exception&) {
    }
    const auto target = askProjectTarget(proposed);
    if (!target)
        return;
    const fontconv::FontAsset added = fontconv::addFontToProject(target->path.toStdString(), source, target->name);
    QString note = tr("The font was added to %1 as [font.%2].")
                       .arg(target->path, QString::fromStdString(target->name));
    if (added.needsProfile)
        note += tr(" Its C types and declarations are in the profile %1 beside it.")
                    .arg(QString::fromStdString(added.profileFile.filename().string()));
    // Only a note: the project records the text module, and the binary file is still made only by
    // Generuj here.
    if (cbBinary->isChecked())
        note += tr(" A project builds the text module; the binary font file is made here only.");
    MsgBox(note, tr("Add to project"), MB_OK | MB_ICONINFORMATION);
}

void TForm1::addPictureToProject() {
    // The page's document, its controls as the page shows them now.
    if (TabFrame* frame = m_frames->frame(kPageGrafika))
        frame->keepControls();
    // The Grafika page's controls were just kept into its document, so these are the settings
    // shown on the page.
    const mono::ExportSettings s = m_grafikaDoc->exportSettings();
    const auto target = askProjectTarget(QString::fromStdString(mono::effectiveTableName(s.tableName)));
    if (!target)
        return;
    const mono::PictureModel& model = m_grafikaDoc->model;
    const project::PictureAsset asset =
        project::monoAsset(s, model.scheme, model.picture, target->name, target->path.toStdString());
    project::addPictureToProject(target->path.toStdString(), asset, model.picture);
    MsgBox(tr("The picture was added to %1 as [mono.%2], and saved beside it as %3.")
               .arg(target->path, QString::fromStdString(target->name),
                    QString::fromStdString(asset.pictureFile.filename().string())),
           tr("Add to project"), MB_OK | MB_ICONINFORMATION);
}

void TForm1::addRgbToProject() {
    if (TabFrame* frame = m_frames->frame(kPageRgb))
        frame->keepControls();
    // The display picture is what is saved beside the project, so nothing is asked until there is
    // one.
    if (m_rgbDoc->state().display.isEmpty()) {
        showWarning(tr("Open a picture first: the display picture is what the project converts."));
        return;
    }
    // completeBaseName drops only the last suffix, so "logo.v2.png" proposes "logo.v2"; with no
    // opened file the proposal is "picture".
    const QString opened = QFileInfo(m_rgbDoc->state().opened).completeBaseName();
    const auto target = askProjectTarget(opened.isEmpty() ? QStringLiteral("picture") : opened);
    if (!target)
        return;
    const project::PictureAsset asset =
        project::rgbAsset(m_rgbDoc->projectChoices(), target->name, target->path.toStdString());
    project::addPictureToProject(target->path.toStdString(), asset, m_rgbDoc->state().display);
    MsgBox(tr("The display picture was added to %1 as [rgb.%2], and saved beside it as %3.")
               .arg(target->path, QString::fromStdString(target->name),
                    QString::fromStdString(asset.pictureFile.filename().string())),
           tr("Add to project"), MB_OK | MB_ICONINFORMATION);
}

void TForm1::chooseFormat(int index) {
    const auto& choices = libfonts::formatChoices();
    // An index outside the list, such as -1 from an emptied combo, is ignored.
    if (index < 0 || index >= static_cast<int>(choices.size()))
        return;
    const libfonts::FormatChoice& choice = choices[static_cast<size_t>(index)];
    m_text->changeOutputSettings([&choice](fontconv::OutputSettings& s) {
        s.FontFormat = choice.format == libfonts::FontFormat::Module ? "" : libfonts::formatKey(choice.format);
        s.GfxWideRange = choice.wideRange;
    });
    showFormatControls();
}

// Also sets the combo from the stored settings, so the list and the document agree. The
// module-only controls are disabled for a library format, which leaves the orientation unchanged
// and ignored.
void TForm1::showFormatControls() {
    // The binary file, the orientation and the SD pointer are the module's alone.
    const fontconv::OutputSettings& s = m_text->outputSettings();
    cboxFormat->setCurrentIndex(libfonts::formatChoiceIndex(s.FontFormat, s.GfxWideRange));
    const bool module = s.FontFormat.empty();
    for (QWidget* w :
         std::initializer_list<QWidget*>{cbBinary, rbHorizontal, rbVertical, rbPages, cbSdPointer, cboxFontPreset})
        w->setEnabled(module);
    showFontPresetNote();
}

void TForm1::chooseFontPreset(int index) {
    // A page-column preset checks the pages button and any other checks horizontal; a missing
    // preset leaves the buttons as they are.
    if (const display::DisplayPreset* p = presetAt(cboxFontPreset, index))
        (display::takesPageColumns(*p) ? rbPages : rbHorizontal)->setChecked(true);
    showFontPresetNote();
}

void TForm1::showFontPresetNote() {
    // Guards the calls that come before the output panel has built these widgets.
    if (!cboxFontPreset || !lblFontPresetNote)
        return;
    const display::DisplayPreset* p = presetAt(cboxFontPreset, cboxFontPreset->currentIndex());
    // The module has no size or inversion of its own, so it can differ from a display in its
    // orientation alone; the library formats have none.
    display::PresetFields f;
    if (p) {
        f.width = p->width;
        f.height = p->height;
        f.inverted = p->inverted;
        const fontconv::Orientation wanted =
            display::takesPageColumns(*p) ? fontconv::Orientation::PageColumns : fontconv::Orientation::Horizontal;
        // For a library format the combo is disabled, so the orientation never counts as differing
        // there.
        const bool differs = cboxFontPreset->isEnabled() && chosenOrientation() != wanted;
        f.orientation = differs ? std::string() : std::string(p->orientation);
    }
    gui::showPresetNote(lblFontPresetNote, cboxFontPreset, f);
}

// Decodes the current output from the texts that would be saved, edits included, and shows it in a
// window created once and placed beside this one. Nothing happens before the first generation; a
// decode failure names the format and the reason.
void TForm1::showFirmwarePreview() {
    if (!m_text->written)
        return;
    takeEditedTexts();
    const TextPageDocument::Output& written = *m_text->written;
    try {
        // Decoded from what would be saved.
        const std::string source = written.sourceText();
        const std::string header = written.headerText();
        libfonts::FirmwareFont font =
            written.library()
                ? libfonts::decodeWritten(written.format, source, written.options)
                : libfonts::firmwareFontOfModule(
                      written.binaryFile.empty()
                          ? fontconv::decodeModuleText(source, header)
                          : fontconv::decodeBinaryModule(source, header, written.binaryFile),
                      written.flashBytes);
        // Zero when no binary file was written.
        font.cardFileBytes = written.binaryFile.size();
        if (!m_preview) {
            m_preview = new TfrmFirmwarePreview(this);
            TVxFormSR::placeBesideOwner(m_preview, this); // beside, not over the window's buttons
        }
        m_preview->setFont(std::move(font), written.title);
        m_preview->show();
        m_preview->raise();
    } catch (const std::exception& e) {
        showError(tr("The text in the editors cannot be read back as %1:\n\n%2")
                      .arg(QString::fromLatin1(libfonts::formatCaption(written.format)),
                           QString::fromStdString(e.what())));
    }
}

void TForm1::addCharacters() {
    m_textFrame->addCharacters();
}

const fontconv::CharRowRange& TForm1::charRowRange() const {
    return m_text->charRowRange;
}

QString TForm1::memoText() const {
    return m_textFrame->memoText();
}

void TForm1::clearCharacters() {
    m_textFrame->clearCharacters();
}

QString TForm1::outputPath(const QString& folder, bool header, int filterIndex) {
    // A library font's source gets its own filter, and its extension is added only when the typed
    // name has none: "myfont" gains the extension, "myfont.txt" stays as typed.
    if (!header && m_text->written && m_text->written->library()) {
        // A display library's font: its own extension, LF line breaks, a final one.
        const std::string& extension = m_text->written->extension;
        const QString path = getSaveFileName(this, QString(), folder, lblSourceFile->text(),
                                             QString::fromStdString(libfonts::saveFilterFor(extension)));
        return path.isEmpty() || !QFileInfo(path).suffix().isEmpty() ? path : path + QString::fromStdString(extension);
    }
    // The names the module's own lines use: <FontId>.c and vx_fonts.h.
    const QString proposed = filterIndex == 0 ? lblSourceFile->text() : QStringLiteral("vx_fonts.h");
    const QString path = getSaveFileName(this, QString(), folder, proposed, tr(kSaveFilter), filterIndex);
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + (filterIndex == 0 ? QStringLiteral(".c") : QStringLiteral(".h"));
}

// Saves one editor to a path asked in outputPath. The stale-output question is asked for the
// source and header editors only. Without a generated output, the editor's lines are written as
// they are; otherwise the document saves the written output, edits taken in first.
void TForm1::saveEditor(CEditor* editor, int filterIndex) {
    const QString folder =
        QString::fromStdString(settings::read(settings::kSaveFolder, homeFolder().toStdString()));
    if ((editor == SynEditSource || editor == SynEditHeader) && !mayWriteOutput())
        return;
    const bool header = editor == SynEditHeader;
    const QString path = outputPath(folder, header, filterIndex);
    if (path.isEmpty())
        return;
    try {
        takeEditedTexts();
        if (!m_text->written) // nothing generated: what the editor holds
            writeFileAtomically(path.toStdString(), fontconv::joinLines(editor->lines()));
        else if (header)
            m_text->saveHeader(path);
        else
            m_text->save(path);
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    // Marked saved and the folder remembered only after a write that did not throw.
    editor->markSaved();
    settings::write(settings::kSaveFolder, QFileInfo(path).absolutePath().toStdString());
}

void TForm1::saveSourceFile() {
    // Index 0 is the sources entry of kSaveFilter; the header save below uses 1.
    saveEditor(SynEditSource, 0);
}
void TForm1::saveHeaderFile() {
    saveEditor(SynEditHeader, 1);
}

void TForm1::sfgGo() {
    m_textFrame->sfgGo();
}

} // namespace glyphmill::gui
