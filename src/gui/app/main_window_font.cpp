// The main window: the font workflow of the text tab (refresh, "Generuj", saving, SFG).

#include "common/app_settings.h"
#include "gui/app/main_window.h"
#include "gui/app/main_window_parts.h"

#include "common/atomic_file.h"
#include "common/c_limits.h"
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
#include <QVBoxLayout>

#include <limits>

namespace glyphmill::gui {
using mainwindow::fromU16;
using mainwindow::toU16;

namespace {

const QString kGenerujError = QStringLiteral("Wystąpił błąd!\r\n\r\n");
const QString kSaveFilter = QStringLiteral("Pliki źródłowe (*.C)|*.c|Pliki nagłówkowe (*.H)|*.h");

QString homeFolder() {
    return QDir::homePath();
}

// The date and time in the user's short date and long time formats, one space between.
QString dateTimeText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

} // namespace

// --- font conversion --------------------------------------------------------------------

int TForm1::styleIndex() const {
    return std::max(0, cboxFontStyle->currentIndex());
}

std::unique_ptr<render::TextRenderer> TForm1::rendererFromBoxes() {
    const int points = fontconv::strToInt(cboxFontSize->currentText().toStdString());
    return std::make_unique<render::TextRenderer>(render::FontRequest{
        FontCombo->currentText().toStdString(), render::pointsToPixels(points), styleIndex()});
}

void TForm1::showFlash(const fontconv::FontModule& module) {
    if (module.flashBytes == 0) { // binary mode: the glyphs are on the card
        lblFlash->clear();
        return;
    }
    // Short beside the file name; the whole warning in the tool tip.
    const QString count = QString::fromStdString(groupedNumber(module.flashBytes));
    const bool over = !module.flashWarning.empty();
    lblFlash->setText(
        over ? QStringLiteral("flash: %1 bytes, more than the %2 set")
                   .arg(count, QString::fromStdString(groupedNumber(
                                   static_cast<std::uint64_t>(m_text->outputSettings().FlashBytes))))
             : QStringLiteral("flash: %1 bytes").arg(count));
    lblFlash->setToolTip(over ? QString::fromStdString(module.flashWarning) : QString());
    lblFlash->setStyleSheet(over ? QStringLiteral("color: #b00000;") : QString());
}

void TForm1::showStandIn(const render::TextRenderer& renderer) {
    const QString asked = FontCombo->currentText().trimmed();
    const QString used = QString::fromStdString(renderer.matchedFamily());
    const bool standIn = !asked.isEmpty() && asked.compare(used, Qt::CaseInsensitive) != 0;
    QString text = standIn ? QStringLiteral("\"%1\" is not installed; %2 stands in for it.")
                                 .arg(asked, used)
                           : QString();
    // Characters the face lacks are drawn as its "missing" box: said, not left out.
    const QString missing =
        QString::fromStdString(fontconv::missingCharactersNote(renderer, toU16(memoText())));
    if (!missing.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + missing +
                (m_text->outputSettings().SkipMissing
                     ? QStringLiteral(" They are left out (empty descriptors).")
                     : QString());
    lblStandIn->setText(text);
    lblOutputStandIn->setText(text);
    lblOutputStandIn->setVisible(!text.isEmpty());
}

void TForm1::setMemoFont() {
    // The memo shows the characters in the font being converted.
    bool ok = false;
    const int points = cboxFontSize->currentText().trimmed().toInt(&ok);
    if (ok && points > 0) {
        QFont font(FontCombo->currentText());
        font.setPointSize(points);
        font.setBold(styleIndex() == 1 || styleIndex() == 3);
        font.setItalic(styleIndex() == 2 || styleIndex() == 3);
        Memo1->setFont(font);
    }
}

void TForm1::measureCharHeightWith(render::TextRenderer& renderer, const std::u16string& raw) {
    fontconv::GlyphRasterizer rasterizer(renderer, raw);
    m_text->charRowRange = rasterizer.MeasureCharHeight(fontconv::BuildGlyphSet(raw));
    lblHeight->setText(QStringLiteral("%1 px").arg(m_text->charRowRange.CharHeight));
}

void TForm1::MeasureCharHeight() {
    setMemoFont();
    const std::u16string raw = toU16(memoText());
    if (fontconv::isBlankText(raw))
        return;
    try {
        measureCharHeightWith(*rendererFromBoxes(), raw);
    } catch (const std::exception& e) {
        showError(kGenerujError + QString::fromStdString(e.what()));
    }
}

void TForm1::refreshPreview() {
    const std::u16string raw = toU16(memoText());
    if (fontconv::isBlankText(raw))
        return;
    m_fontEdit->setStripVisible(false);
    setMemoFont();
    bool busy = false;
    try {
        // One renderer serves the height measurement and the glyphs.
        auto renderer = rendererFromBoxes();
        measureCharHeightWith(*renderer, raw);
        DelayProcessMessages(0);
        m_fontEdit->hideSaveButton();
        m_fontEdit->blankPictures();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busy = true;
        const std::string face = FontCombo->currentText().toStdString();
        showStandIn(*renderer);
        auto result = fontconv::RenderGlyphImages(*renderer, raw, face,
                                                  cboxFontSize->currentText().toStdString(),
                                                  styleIndex(), m_text->outputSettings().WidthMode);
        if (result) {
            m_text->renderedWith = renderKey();
            m_text->charRowRange = result->range;
            lblHeight->setText(QString::fromStdString(result->heightLabel));
            m_fontEdit->clearStrip();
            bool first = true;
            for (const auto& entry : result->strip.entries) {
                if (first) {
                    m_fontEdit->setStripPanelHeight(entry.image.height() + 30);
                    m_fontEdit->setHeaderText(QString::fromStdString(result->strip.header));
                    first = false;
                }
                m_fontEdit->DrawImage(entry.image, entry.code);
            }
        }
    } catch (const std::exception& e) {
        if (busy)
            QApplication::restoreOverrideCursor();
        showError(kGenerujError + QString::fromStdString(e.what()));
        return;
    }
    QApplication::restoreOverrideCursor();
    m_fontEdit->setFaceName(FontCombo->currentText());
    // The window stays where the user put it; "Pokazuj Bitmapę" brings it up (and in front
    // of the main window) after each refresh.
    if (cbShowBitmap->isChecked()) {
        m_fontEdit->show();
        m_fontEdit->raise();
    }
    if (m_fontEdit->isVisible())
        m_fontEdit->setStripVisible(true);
    m_fontEdit->selectFirst();
}

void TForm1::Generuj() {
    if (fontconv::isBlankText(toU16(memoText()))) {
        Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(255, 223, 223); }"));
        Memo1->setFocus();
        return;
    }
    if (cbQuickSettings->isChecked()) {
        m_text->changeOutputSettings([this](fontconv::OutputSettings& s) {
            s.WidthMode = cboxWidth->currentIndex();
            bool ok = false;
            int v = edInterspace->text().trimmed().toInt(&ok);
            s.InterspacePixels = ok ? v : 0;
            v = edSpace->text().trimmed().toInt(&ok);
            s.SpacePixels = ok ? v : 3;
        });
    }
    // A touch-up not yet saved into the strip would be left out without a word.
    if (m_fontEdit->hasUnsavedChanges()) {
        const int answer = MsgBox(
            QStringLiteral("The glyph being edited in Pixel Font Edit has changes that are not "
                           "saved into the strip.\n\nSave them before generating?"),
            kQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDYES)
            m_fontEdit->save();
        else if (answer != IDNO)
            return;
    }
    // A module never mixes two renderings: when nothing was drawn yet, or the face, size,
    // style, width mode or characters changed since the strip was drawn, it is drawn afresh
    // first (asking when that would drop changes made in Pixel Font Edit).
    if (!m_text->stripDrawnWith(renderKey())) {
        if (m_text->strip()->hasTouchUps() &&
            !askQuestion(QStringLiteral(
                "The glyphs changed in Pixel Font Edit were drawn with other font settings or "
                "characters than the boxes hold now.\n\nDraw the characters afresh and lose "
                "those changes?")))
            return;
        refreshPreview();
        if (!m_text->stripDrawnWith(renderKey()))
            return; // the refresh failed and said why
    }
    Memo1->setFocus();
    SynEditSource->setLines({" ", "       czekaj..."});
    SynEditHeader->setLines({" ", "       czekaj..."});
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SynEditSource->setUpdatesEnabled(false);
    GenerujKodC();
    SynEditSource->setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}

void TForm1::GenerujKodC() {
    const std::u16string raw = toU16(memoText());
    if (fontconv::isBlankText(raw))
        return;
    try {
        const std::string face = FontCombo->currentText().toStdString();
        const std::string sizeText = cboxFontSize->currentText().toStdString();
        const fontconv::FontNames names = fontconv::deriveFontNames(face, sizeText, styleIndex());

        bool binary = false;
        QString binPath;
        if (cbBinary->isChecked()) {
            const QString folder =
                QString::fromStdString(settings::read(settings::kFontFolder, homeFolder().toStdString()));
            binPath =
                getSaveFileName(this, QString(), folder, QString::fromStdString(names.BinFileName),
                                QStringLiteral("Binary font (*.bin)|*.bin|All files (*)|*"));
            if (!binPath.isEmpty()) {
                binary = true;
                QString dir = QFileInfo(binPath).absolutePath();
                settings::write(settings::kFontFolder, dir.toStdString());
            }
        }

        fontconv::FontModuleRequest in;
        in.faceName = face;
        in.sizeText = sizeText;
        in.style = styleIndex();
        in.text = raw;
        in.settings = m_text->outputSettings();
        in.orientation = rbVertical->isChecked() ? fontconv::Orientation::Vertical
                                                 : fontconv::Orientation::Horizontal;
        in.binary = binary;
        in.sdPointer = cbSdPointer->isChecked();
        in.downSpaceText = edDownSpace->text().toStdString();
        in.dateTime = dateTimeText().toStdString();
        std::vector<MonoImage> strip = m_text->strip()->images();
        auto renderer = rendererFromBoxes();
        const fontconv::FontModule module =
            fontconv::buildFontModule(in, *renderer, std::move(strip), m_text->charRowRange.CharHeight);

        lblSourceFile->setText(QString::fromStdString(module.names.SourceFileLabel));
        showFlash(module);
        SynEditSource->setLines(module.sourceLines);
        SynEditHeader->setLines(module.headerLines);
        SynEditHeader->scrollToLastLine();
        m_companionPanel->setVisible(module.companionVisible);
        if (module.companionVisible) {
            SynEditCompanion->setLines(module.companionLines);
            SynEditCompanion->scrollToLastLine();
        } else {
            SynEditCompanion->clear();
        }
        if (module.companionVisible && !module.names.LongBinFileName.empty())
            lblStandIn->setText(
                QStringLiteral("The font file is named %1 instead of %2 (Petit FatFs opens ASCII "
                               "8.3 names only).")
                    .arg(QString::fromStdString(module.names.BinFileName),
                         QString::fromStdString(module.names.LongBinFileName)));
        // The binary file is the last step: an error before it leaves no partial file.
        if (binary)
            writeFileAtomically(
                binPath.toStdString(),
                std::string_view(reinterpret_cast<const char*>(module.binaryFile.data()),
                                 module.binaryFile.size()));
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        showError(kGenerujError + QString::fromStdString(e.what()));
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void TForm1::addCharacters() {
    const bool national = settings::read(settings::kNationalChars, false);
    if (national && cboxRange->currentIndex() < 0) {
        showWarning(QStringLiteral("Choose a line of the list of national characters first, "
                                   "then press +."));
        return;
    }
    std::vector<std::u16string> items;
    for (int i = 0; i < cboxRange->count(); ++i)
        items.push_back(toU16(cboxRange->itemText(i)));
    try {
        const std::u16string result =
            fontconv::addCharacters(toU16(memoText()), cboxRange->currentIndex(), national, items);
        Memo1->setPlainText(fromU16(result));
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    if (!cbImportTo->isChecked())
        refreshPreview();
    Memo1->setFocus();
}

const fontconv::CharRowRange& TForm1::charRowRange() const {
    return m_text->charRowRange;
}

TextPageDocument::RenderKey TForm1::renderKey() const {
    return {FontCombo->currentText(), cboxFontSize->currentText(), styleIndex(),
            m_text->outputSettings().WidthMode, memoText()};
}

QString TForm1::memoText() const {
    // toPlainText() would turn no-break spaces into spaces, and U+00A0 is a glyph like
    // any other here; the raw text keeps it (with paragraph separators for line breaks).
    QString text = Memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

void TForm1::clearCharacters() {
    Memo1->clear();
    Memo1->setFocus();
}

void TForm1::saveEditor(CEditor* editor, int filterIndex) {
    const QString folder =
        QString::fromStdString(settings::read(settings::kSaveFolder, homeFolder().toStdString()));
    // The names the module's own lines use: <FontId>.c and vx_fonts.h.
    const QString proposed =
        filterIndex == 0 ? (lblSourceFile->text().isEmpty() ? QString() : lblSourceFile->text())
                         : QStringLiteral("vx_fonts.h");
    QString path = getSaveFileName(this, QString(), folder, proposed, kSaveFilter, filterIndex);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filterIndex == 0 ? QStringLiteral(".c") : QStringLiteral(".h");
    try {
        writeFileAtomically(path.toStdString(), fontconv::joinLines(editor->lines()));
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    editor->markSaved();
    settings::write(settings::kSaveFolder, QFileInfo(path).absolutePath().toStdString());
}

void TForm1::saveSourceFile() {
    saveEditor(SynEditSource, 0);
}
void TForm1::saveHeaderFile() {
    saveEditor(SynEditHeader, 1);
}

void TForm1::sfgGo() {
    try {
        const auto r =
            fontconv::buildSfgHandOver(toU16(memoText()), cbImportTo->isChecked(),
                                       edX->text().toStdString(), edY->text().toStdString());
        if (r.nothingToExport) {
            raise();
            activateWindow();
            showWarning(
                QStringLiteral("Nothing to export, please put any text below to export to SFG "));
            return;
        }
        if (LaunchSfg)
            LaunchSfg(r.values);
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()));
    }
}

} // namespace glyphmill::gui
