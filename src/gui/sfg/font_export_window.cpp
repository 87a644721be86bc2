/*
 * Shows the open SFG font as C text on three tabs: a single-file source, a source with the
 * vx_fonts.h header, and a library format picked from a list. Controls write options into the
 * document, and refresh only calls its requestExport. showTexts takes in the texts, fills the
 * first two tabs, the flash size and the limit line, then calls writeLibraryFont. writeLibraryFont
 * builds the library text from the font, the chosen range and the descent. Save depends on the
 * current tab: saveText for the two C tabs, whose problem blocks the save, or saveLibraryFont for
 * the library tab. The current tab is stored on close and restored when the window is created.
 */
#include "gui/sfg/font_export_window.h"

#include "common/app_settings.h"
#include "common/atomic_file.h"
#include "common/vx_tools.h"
#include "gui/common/c_editor.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/common/firmware_preview_window.h"
#include "gui/sfg/sfg_document.h"
#include "libfonts/font_preview.h"
#include "libfonts/library_font.h"
#include "sfg/sfg_bdf.h"
#include "sfg/sfg_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace glyphmill::gui {
namespace {

// Reads the text as UTF-8 with its byte length, so embedded NUL bytes are kept.
QString cText(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// "Copy" on the editor the menu was opened on.
void addCopyMenu(CEditor* editor) {
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built on each request with one Copy action. Its Ctrl+C shortcut is shown in the
    // menu, and triggering the action copies from this editor.
    QObject::connect(editor, &QWidget::customContextMenuRequested, editor, [editor](QPoint p) {
        QMenu menu;
        QAction* copy = menu.addAction(TFontExport::tr("Copy"));
        copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        QObject::connect(copy, &QAction::triggered, editor, [editor] { editor->copy(); });
        menu.exec(editor->mapToGlobal(p));
    });
}

} // namespace

// Builds the name, range, size and flash row, the limit line, two option boxes, the three tabs and
// the bottom buttons, then selects the stored tab.
TFontExport::TFontExport(SfgDocument* document, QWidget* parent)
    : QWidget(parent, Qt::Window), m_doc(document) {
    setObjectName(QStringLiteral("FontExport"));
    setWindowTitle(tr("Font Export "));
    resize(760, 620);
    VxFormSR1 = new TVxFormSR(this, QStringLiteral("FontExport"));
    auto* root = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(tr("Font Name"), this), 0, 0);
    edFontName = new QLineEdit(this);
    edFontName->setObjectName(QStringLiteral("edFontName"));
    edFontName->setReadOnly(true);
    top->addWidget(edFontName, 1, 0);
    top->addWidget(new QLabel(tr("Range From:"), this), 0, 1);
    spinFrom = new QSpinBox(this);
    spinFrom->setObjectName(QStringLiteral("spinFrom"));
    top->addWidget(spinFrom, 1, 1);
    top->addWidget(new QLabel(tr("to:"), this), 0, 2);
    spinTo = new QSpinBox(this);
    spinTo->setObjectName(QStringLiteral("spinTo"));
    top->addWidget(spinTo, 1, 2);
    // Keeps From no higher than To: a From raised past To is set back to To, so From 40 with To 32
    // becomes 32. The setValue enters this slot once more with an equal value and stops there.
    connect(spinFrom, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (v > spinTo->value())
            spinFrom->setValue(spinTo->value());
    });
    // The mirror of the From rule: a To lowered below From is raised to From.
    connect(spinTo, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        if (v < spinFrom->value())
            spinTo->setValue(spinFrom->value());
    });
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(tr("Font Size:"), this));
    lbRozmiar = new QLabel(this);
    lbRozmiar->setObjectName(QStringLiteral("lbRozmiar"));
    lbRozmiar->setStyleSheet(QStringLiteral("font-weight: bold;"));
    size->addWidget(lbRozmiar);
    top->addLayout(size, 0, 3);
    lbFlash = new QLabel(this);
    lbFlash->setObjectName(QStringLiteral("lbFlash"));
    lbFlash->setToolTip(tr("Bitmaps of the defined characters, a 3-byte descriptor "
                                       "per code and the 12-byte FONT_INFO, on an 8-bit AVR"));
    top->addWidget(lbFlash, 1, 3);
    auto* refreshButton = new QPushButton(tr("Refresh"), this);
    refreshButton->setObjectName(QStringLiteral("BitBtn4"));
    refreshButton->setToolTip(tr("Refresh"));
    connect(refreshButton, &QPushButton::clicked, this, &TFontExport::refresh);
    top->addWidget(refreshButton, 1, 4);
    root->addLayout(top);
    // Why the text on the page cannot work on the target (and is not saved); hidden when it can.
    lbLimit = new QLabel(this);
    lbLimit->setObjectName(QStringLiteral("lbLimit"));
    lbLimit->setWordWrap(true);
    lbLimit->setStyleSheet(QStringLiteral("color: #b00000;"));
    lbLimit->hide();
    root->addWidget(lbLimit);

    auto* options = new QHBoxLayout;
    gbSpacePixels = new QGroupBox(tr(" Space generation "), this);
    gbSpacePixels->setObjectName(QStringLiteral("gbSpacePixels"));
    auto* sg = new QGridLayout(gbSpacePixels);
    // Each spacing box takes 0 to 64 pixels, with its label in column 0 of the same row.
    auto spin = [&](const QString& caption, const char* name, int row) {
        sg->addWidget(new QLabel(caption, gbSpacePixels), row, 0);
        auto* box = new QSpinBox(gbSpacePixels);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(0, 64);
        sg->addWidget(box, row, 1);
        return box;
    };
    SpinEdit1 = spin(tr("Down Space in pixels"), "SpinEdit1", 0);
    edinterspacePixels =
        spin(tr("pixexls of char interspace"), "edinterspacePixels", 1);
    edSpacePixels = spin(tr("pixexls of SPACE char"), "edSpacePixels", 2);
    // Text drawing C beside the Larchleaf font: UTF-8 in, the Windows-1250 glyph found.
    cbLookup = new QCheckBox(tr("drawString (UTF-8)"), gbSpacePixels);
    cbLookup->setObjectName(QStringLiteral("cbLookup"));
    cbLookup->setToolTip(tr(
        "<name>_drawString(utf8, x, y, fallback, setPixel, context) and <name>_glyphIndex(code) "
        "beside the font; the UTF-8 reader vx_utf8_next in vx_fonts.h"));
    // The lookup option is read through lookupRoutine during export; each click re-exports.
    connect(cbLookup, &QCheckBox::clicked, this, [this] { refresh(); });
    sg->addWidget(cbLookup, 3, 0, 1, 2);
    connect(edinterspacePixels, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int v) { m_doc->interspacePixels = v; });
    connect(SpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this,
            [this] { m_doc->interspacePixels = edinterspacePixels->value(); });
    // Of the three spacing boxes, only the space width triggers a refresh.
    connect(edSpacePixels, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        m_doc->spacePixels = v;
        refresh();
    });
    options->addWidget(gbSpacePixels);
    gbOtherOpt = new QGroupBox(tr(" Other options "), this);
    gbOtherOpt->setObjectName(QStringLiteral("gbOtherOpt"));
    auto* og = new QVBoxLayout(gbOtherOpt);
    CheckBox1 = new QCheckBox(tr("Include width into char defs"), gbOtherOpt);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // Include width is kept in the run state and triggers a re-export. Delphi syntax has no slot
    // and is read through delphiSyntax.
    connect(CheckBox1, &QCheckBox::clicked, this, [this](bool on) {
        m_doc->run().includeWidth = on;
        refresh();
    });
    CheckBox2 = new QCheckBox(tr("Delphi syntax"), gbOtherOpt);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    og->addWidget(CheckBox1);
    og->addWidget(CheckBox2);
    options->addWidget(gbOtherOpt);
    options->addStretch(1);
    root->addLayout(options);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { height: 32px; width: 150px; }"));
    SynEdit4 = new CEditor(PageControl1);
    SynEdit4->setObjectName(QStringLiteral("SynEdit4"));
    addCopyMenu(SynEdit4);
    PageControl1->addTab(SynEdit4, tr("Single C file source"));
    auto* larchleaf = new QWidget(PageControl1);
    auto* lv = new QVBoxLayout(larchleaf);
    lv->setContentsMargins(0, 0, 0, 0);
    auto* sourceTitle = new QHBoxLayout;
    sourceTitle->addWidget(new QLabel(tr("plik źródłowy:"), larchleaf));
    sourceTitle->addWidget(new QLabel(QStringLiteral("*.c"), larchleaf));
    sourceTitle->addStretch(1);
    auto* saveSourceButton = new QPushButton(tr("Save"), larchleaf);
    saveSourceButton->setObjectName(QStringLiteral("BitBtn5"));
    connect(saveSourceButton, &QPushButton::clicked, this, &TFontExport::saveSource);
    sourceTitle->addWidget(saveSourceButton);
    lv->addLayout(sourceTitle);
    SynEdit1 = new CEditor(larchleaf);
    SynEdit1->setObjectName(QStringLiteral("SynEdit1"));
    addCopyMenu(SynEdit1);
    lv->addWidget(SynEdit1, 3);
    auto* headerTitle = new QHBoxLayout;
    headerTitle->addWidget(new QLabel(tr("plik nagłówkowy:"), larchleaf));
    headerTitle->addWidget(new QLabel(QStringLiteral("vx_fonts.h"), larchleaf));
    headerTitle->addStretch(1);
    lv->addLayout(headerTitle);
    SynEdit2 = new CEditor(larchleaf);
    SynEdit2->setObjectName(QStringLiteral("SynEdit2"));
    lv->addWidget(SynEdit2, 2);
    PageControl1->addTab(larchleaf, tr("Larchleaf font style"));
    // The display libraries' formats, beside the two C texts.
    auto* library = new QWidget(PageControl1);
    auto* libLayout = new QVBoxLayout(library);
    libLayout->setContentsMargins(0, 0, 0, 0);
    auto* libRow = new QHBoxLayout;
    libRow->addWidget(new QLabel(tr("Format:"), library));
    cboxLibFormat = new QComboBox(library);
    cboxLibFormat->setObjectName(QStringLiteral("cboxLibFormat"));
    // Module is left out of the list. Combo index i therefore stands for formatChoices()[i + 1],
    // which is how writeLibraryFont and showFirmwarePreview read it and how chooseLibraryFormat
    // sets it.
    for (const libfonts::FormatChoice& choice : libfonts::formatChoices())
        if (choice.format != libfonts::FontFormat::Module)
            cboxLibFormat->addItem(QString::fromLatin1(choice.caption));
    // activated follows only the user's choice, so chooseLibraryFormat calls writeLibraryFont
    // itself after setCurrentIndex.
    connect(cboxLibFormat, qOverload<int>(&QComboBox::activated), this,
            [this] { writeLibraryFont(); });
    libRow->addWidget(cboxLibFormat);
    libRow->addWidget(new QLabel(tr("Rows below the baseline:"), library));
    spinDescent = new QSpinBox(library);
    spinDescent->setObjectName(QStringLiteral("spinDescent"));
    spinDescent->setToolTip(tr("The descent: 0 puts the baseline under the bottom row"));
    // Each descent change rewrites the library text. writeLibraryFont blocks this signal while it
    // sets the range and the proposed value.
    connect(spinDescent, qOverload<int>(&QSpinBox::valueChanged), this, [this] { writeLibraryFont(); });
    libRow->addWidget(spinDescent);
    libRow->addStretch(1);
    auto* previewButton = new QPushButton(tr("Preview\u2026"), library);
    previewButton->setObjectName(QStringLiteral("btnPreview"));
    connect(previewButton, &QPushButton::clicked, this, &TFontExport::showFirmwarePreview);
    libRow->addWidget(previewButton);
    libLayout->addLayout(libRow);
    lbLibInfo = new QLabel(library);
    lbLibInfo->setObjectName(QStringLiteral("lbLibInfo"));
    lbLibInfo->setWordWrap(true);
    libLayout->addWidget(lbLibInfo);
    SynEditLib = new CEditor(library);
    SynEditLib->setObjectName(QStringLiteral("SynEditLib"));
    addCopyMenu(SynEditLib);
    libLayout->addWidget(SynEditLib, 1);
    PageControl1->addTab(library, tr("Library formats"));
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFontExport::onPageChanged);
    root->addWidget(PageControl1, 1);

    auto* buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(tr("Copy Code To Clipboard"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BitBtn1, &QPushButton::clicked, this, &TFontExport::copyToClipboard);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    auto* saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("BitBtn2"));
    connect(saveButton, &QPushButton::clicked, this, &TFontExport::save);
    buttons->addWidget(saveButton);
    auto* closeButton = new QPushButton(tr("Close"), this);
    closeButton->setObjectName(QStringLiteral("BitBtn3"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    buttons->addWidget(closeButton);
    root->addLayout(buttons);

    // A stored page outside 0 to kLibraryPage falls back to the first tab. onPageChanged is called
    // directly because setting the index that is already current emits no currentChanged.
    const int page = settings::read(settings::kExportPage, 0);
    PageControl1->setCurrentIndex(page >= 0 && page <= kLibraryPage ? page : 0);
    onPageChanged(PageControl1->currentIndex());
}

TFontExport::~TFontExport() = default;

void TFontExport::setRange(int first, int last) {
    // Signals are blocked so the From/To clamp slots stay silent while both bounds and values are
    // set. From gets first and To gets last, which selects the whole range.
    const QSignalBlocker b1(spinFrom), b2(spinTo);
    for (QSpinBox* b : {spinFrom, spinTo})
        b->setRange(first, last);
    spinFrom->setValue(first);
    spinTo->setValue(last);
}

std::pair<int, int> TFontExport::range() const {
    return {spinFrom->value(), spinTo->value()};
}

void TFontExport::showTexts(const sfg::SfgExportTexts& texts) {
    // The texts are kept in m_texts for the limit line and for save checks. writeLibraryFont runs
    // last so the library tab follows the same refresh.
    m_texts = texts;
    SynEdit4->setText(cText(texts.singleFile));
    SynEdit1->setText(cText(texts.larchleafSource));
    SynEdit2->setText(cText(texts.larchleafHeader));
    lbFlash->setText(tr("flash: %1 bytes").arg(texts.flashBytes()));
    showLimitProblem();
    writeLibraryFont();
}

void TFontExport::chooseLibraryFormat(int index) {
    // index is a formatChoices position, and the combo lacks the Module entry, hence index - 1.
    cboxLibFormat->setCurrentIndex(index - 1);
    writeLibraryFont();
}

void TFontExport::setDescent(int rows) {
    // When the value changes, valueChanged rewrites the library text.
    spinDescent->setValue(rows);
}

void TFontExport::writeLibraryFont() {
    const sfg::SfgFont& font = m_doc->editor.font;
    // Without a font nothing happens and the tab keeps its last text.
    if (!m_doc->editor.hasFont)
        return;
    {
        const QSignalBlocker block(spinDescent);
        // The descent can be 0 to charHeight - 1 rows, for example 0 to 11 for a 12-row font.
        // std::max keeps the upper bound at 0 or more.
        spinDescent->setRange(0, std::max(0, font.charHeight - 1));
        // A font that brings its descent (a BDF import) proposes it, once for each value.
        if (font.descent != m_proposedDescent) {
            m_proposedDescent = font.descent;
            spinDescent->setValue(font.descent);
        }
    }
    const libfonts::FormatChoice& choice =
        libfonts::formatChoices()[static_cast<size_t>(cboxLibFormat->currentIndex() + 1)];
    try {
        // The model covers the range in the From and To boxes, with the descent from spinDescent.
        const fontmodel::Font model =
            sfg::libraryModel(font, spinFrom->value(), spinTo->value(), spinDescent->value());
        const libfonts::LibraryOutput out =
            libfonts::writeLibraryFormat(choice.format, model, sfg::libraryWriteOptions(font, choice.wideRange));
        // A non-empty m_libExtension marks a usable library text. Save and the preview do nothing
        // while it is empty, as it is after an error.
        m_libExtension = out.extension;
        SynEditLib->setText(cText(out.text));
        // A format with no flash size shows the Unicode note instead. A warning and a note each
        // follow on their own line.
        QString info = out.flashBytes > 0 ? tr("flash: %1 bytes").arg(out.flashBytes)
                                          : tr("Codes in Unicode (ISO10646-1)");
        if (!out.warning.empty())
            info += QStringLiteral("\n") + QString::fromStdString(out.warning);
        if (!out.note.empty())
            info += QStringLiteral("\n") + QString::fromStdString(out.note);
        lbLibInfo->setStyleSheet(QString());
        lbLibInfo->setText(info);
    } catch (const std::exception& e) {
        m_libExtension.clear();
        SynEditLib->setText(QString());
        lbLibInfo->setStyleSheet(QStringLiteral("color: #b00000;"));
        lbLibInfo->setText(QString::fromStdString(e.what()));
    }
}

void TFontExport::saveLibraryFont(const QString& path) {
    // The editor's lfText is written, and markSaved runs only after the write succeeded.
    const std::string text = SynEditLib->lfText();
    try {
        writeFileAtomically(path.toStdString(), text);
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    SynEditLib->markSaved();
}

void TFontExport::showFirmwarePreview() {
    if (m_libExtension.empty())
        return;
    const libfonts::FormatChoice& choice =
        libfonts::formatChoices()[static_cast<size_t>(cboxLibFormat->currentIndex() + 1)];
    const std::string text = SynEditLib->lfText();
    try {
        // The editor text, which the user may have edited, is decoded with the same write options,
        // so the preview shows what the text actually holds. A decoding failure is shown as a
        // message, not passed on.
        libfonts::FirmwareFont font = libfonts::decodeWritten(
            choice.format, text, sfg::libraryWriteOptions(m_doc->editor.font, choice.wideRange));
        // One preview window is created on first use as a child of this window and reused after
        // that.
        if (!m_preview) {
            m_preview = new TfrmFirmwarePreview(this);
            TVxFormSR::placeBesideOwner(m_preview, this); // beside, not over the window's buttons
        }
        m_preview->setFont(std::move(font), QString::fromStdString(m_doc->editor.font.fontName));
        m_preview->show();
        m_preview->raise();
    } catch (const std::exception& e) {
        showError(tr("The text cannot be read back: %1").arg(QString::fromStdString(e.what())));
    }
}

const std::string& TFontExport::pageProblem() const {
    // A static empty string lets the library page return a reference like the other cases.
    static const std::string none;
    switch (PageControl1->currentIndex()) {
    case 0:
        return m_texts.singleProblem;
    case 1:
        return m_texts.larchleafProblem;
    default:
        return none; // the library page says its own problems
    }
}

void TFontExport::showLimitProblem() {
    const std::string& problem = pageProblem();
    // The text is built every time but shown only when there is a problem.
    lbLimit->setText(QString::fromStdString(problem) +
                     tr(" The text is not saved: choose fewer characters."));
    lbLimit->setVisible(!problem.empty());
}

void TFontExport::showName(bool fromAction) {
    const sfg::SfgFont& f = m_doc->editor.font;
    const QString name = QString::fromStdString(f.fontName);
    // fromAction picks the long suffix "Proportional" over "Prop". A fixed font gets its width and
    // height appended directly, as in name followed by 8x16.
    if (f.proportional)
        edFontName->setText(name +
                            (fromAction ? tr("Proportional") : tr("Prop")));
    else
        edFontName->setText(name + QStringLiteral("%1x%2").arg(f.charWidth).arg(f.charHeight));
}

// Copies the font's size, range, spacing and include-width option into the controls with their
// signals blocked, so nothing is written back to the document or re-exported.
void TFontExport::pokaz_rozmiar() {
    const sfg::SfgFont& f = m_doc->editor.font;
    lbRozmiar->setText(f.proportional
                           ? tr("proportional font")
                           : QStringLiteral("%1 x %2").arg(f.charWidth).arg(f.charHeight));
    setRange(f.rangeFrom, f.rangeTo());
    const QSignalBlocker b1(edinterspacePixels), b2(edSpacePixels), b3(CheckBox1);
    edinterspacePixels->setValue(m_doc->interspacePixels);
    edSpacePixels->setValue(m_doc->spacePixels);
    CheckBox1->setChecked(m_doc->run().includeWidth);
}

bool TFontExport::lookupRoutine() const {
    return cbLookup->isChecked();
}

bool TFontExport::delphiSyntax() const {
    return CheckBox2->isChecked();
}

std::string TFontExport::downSpaceText() const {
    return std::to_string(SpinEdit1->value());
}

void TFontExport::refresh() {
    m_doc->requestExport();
}

void TFontExport::onPageChanged(int page) {
    // Controls follow the tab: Other options and the Copy button appear only on the single-file
    // tab, spacing only on the Larchleaf tab, and neither on the library tab. The limit line is
    // redone for the new tab.
    const bool single = page == 0;
    gbOtherOpt->setVisible(single);
    BitBtn1->setVisible(single);
    gbSpacePixels->setVisible(page == 1);
    showLimitProblem();
}

void TFontExport::copyToClipboard() {
    // The selection shows what is being copied; the clipboard gets the whole text either way.
    SynEdit4->selectAll();
    QApplication::clipboard()->setText(SynEdit4->text());
}

// Refuses when the given problem is set. Otherwise it asks for a path in the folder stored under
// folderKey, adds the extension when none was typed, and refuses the font's own file before saving
// the editor.
bool TFontExport::saveText(CEditor* editor, settings::TextKey folderKey, const QString& filter,
                           const QString& extension, const std::string& problem) {
    if (!problem.empty()) {
        showError(QString::fromStdString(problem) +
                  tr(" Nothing was saved: choose fewer characters."));
        return false;
    }
    const QString folder = QString::fromStdString(
        settings::read(folderKey, (QDir::homePath() + QLatin1Char('/')).toStdString()));
    QString path = getSaveFileName(
        this, QString(), folder,
        QString::fromStdString(sfg::suggestedFileName(m_doc->editor.font)), filter);
    if (path.isEmpty())
        return false;
    // Only an empty suffix gets the extension: "font" becomes "font.c", while "font.txt" is kept
    // as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += extension; // the dialog's default extension
    // A document with no file name skips this check.
    if (!m_doc->fileName().isEmpty() &&
        isSameFile(path.toStdString(), m_doc->fileName().toStdString())) {
        showError(tr("%1 is the font file itself: choose another name for the C text.")
                      .arg(path));
        return false;
    }
    // The folder is stored before writing, so it is kept even when saveTo fails.
    settings::write(folderKey, (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    try {
        editor->saveTo(path);
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    return true;
}

void TFontExport::save() {
    // The library tab uses its format's extension and filter, shares the source folder setting
    // with the Larchleaf source, and proposes the font name plus that extension.
    if (PageControl1->currentIndex() == kLibraryPage) {
        if (m_libExtension.empty())
            return;
        const QString folder = QString::fromStdString(settings::read(
            settings::kExportSourceFolder, (QDir::homePath() + QLatin1Char('/')).toStdString()));
        const QString proposed = QString::fromStdString(m_doc->editor.font.fontName) +
                                 QString::fromStdString(m_libExtension);
        QString path = getSaveFileName(this, QString(), folder, proposed,
                                       QString::fromStdString(libfonts::saveFilterFor(m_libExtension)));
        if (path.isEmpty())
            return;
        if (QFileInfo(path).suffix().isEmpty())
            path += QString::fromStdString(m_libExtension);
        settings::write(settings::kExportSourceFolder,
                        (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
        saveLibraryFont(path);
        return;
    }
    // On the Larchleaf tab this button saves the header, with no problem check. The source has its
    // own Save button, which calls saveSource.
    if (PageControl1->currentIndex() == 0)
        saveText(SynEdit4, settings::kExportSingleFolder, tr("( C source file *.c )|*.c"),
                 QStringLiteral(".c"), m_texts.singleProblem);
    else
        saveText(SynEdit2, settings::kExportHeaderFolder, tr("( C header file *.h )|*.h"),
                 QStringLiteral(".h"), {});
}

void TFontExport::saveSource() {
    saveText(SynEdit1, settings::kExportSourceFolder, tr("( C source file *.c )|*.c"),
             QStringLiteral(".c"), m_texts.larchleafProblem);
}

void TFontExport::closeEvent(QCloseEvent* event) {
    // The tab is stored for the next window, and deleteLater then destroys this one, so it is not
    // reused after closing.
    settings::write(settings::kExportPage, PageControl1->currentIndex());
    QWidget::closeEvent(event);
    deleteLater();
}

} // namespace glyphmill::gui
