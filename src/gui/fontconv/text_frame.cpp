/*
 * A tab-page frame where the user picks a face (installed, or read from a font file), a style, a
 * size and the characters to convert, and which renders those characters into the glyph strip of
 * the Pixel Font Edit window. build() creates and wires the widgets, startUp() restores them from
 * the settings and writeSettings() stores them back. Any edit of face, style, size or characters
 * emits fontRequestChanged. refreshPreview() makes one TextRenderer from the boxes, measures the
 * character height into the document's charRowRange, draws a mono or grey strip depending on
 * BitsPerPixel, and carries the user's glyph touch-ups over into the new strip. While m_fontFile
 * is set it takes precedence over the installed faces, and m_fontFileFamily is the text the face
 * box must keep for the file to stay chosen.
 */
#include "gui/fontconv/text_frame.h"

#include "common/app_settings.h"
#include "fontconv/char_ranges.h"
#include "fontconv/font_module.h"
#include "render/text_renderer.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/fontconv/glyph_strip_document.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

#include <algorithm>
#include <limits>
#include <utility>

namespace glyphmill::gui {

namespace {

// The names of the built-in character ranges, as the core lists them, for the translation.
[[maybe_unused]] constexpr const char* kRangeNames[] = {
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Wszystkie"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Cyfry (0-9)"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Litery (A-z)"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Małe litery (a-z)"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Duże litery (A-Z)"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Polskie ogonki (Ą-ź) wszystkie"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Polskie ogonki (ą-ź) małe"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Polskie ogonki (Ą-Ź) duże"),
    QT_TRANSLATE_NOOP("glyphmill::gui::TframeTekst", "Wszystkie znaki od 33 do 255"),
};

// The longest character list (UTF-8 bytes) kept in the settings for the next start.
constexpr size_t kMaxKeptCharacters = 64 * 1024;

// The memo's normal look. markMemoEmpty() swaps in a pink background, and every edit of the text
// puts this style back.
const QString kMemoStyle = QStringLiteral("QPlainTextEdit { background: white; }");

} // namespace

// The document and the edit window are held as raw pointers and used for the frame's whole life;
// the host's callbacks may be empty, so each use of one checks it first.
TframeTekst::TframeTekst(QWidget* page, TextPageDocument* doc, TfrmFontEdit* fontEdit, Host host)
    : TabFrame(page), m_doc(doc), m_fontEdit(fontEdit), m_host(std::move(host)) {
    setObjectName(QStringLiteral("frameTekst"));
    // All widget pointers are set here, before startUp() or any slot can reach them.
    build();
}

void TframeTekst::build() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);

    grid->addWidget(new QLabel(tr("Wybierz czcionkę:"), this), 0, 0);
    FontCombo = new QComboBox(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    // Editable with NoInsert: a typed face name is accepted but never added to the list, which
    // only fillFaceBox() refills.
    FontCombo->setEditable(true);
    FontCombo->setInsertPolicy(QComboBox::NoInsert);
    FontCombo->installEventFilter(this);
    connect(FontCombo, &QComboBox::editTextChanged, this, [this](const QString& text) {
        // A loaded font file shows its family name in the box, so any other text means the user
        // has left the file: the file is dropped and the size box goes back to point sizes.
        if (!m_fontFile.isEmpty() && text != m_fontFileFamily) {
            m_fontFile.clear();
            showSizeChoices({});
        }
        // Runs for every text change, file or not, so the height label and the host's note are
        // always reset.
        onFaceChanged();
    });
    grid->addWidget(FontCombo, 1, 0);
    btnFontFile = new QPushButton(QStringLiteral("…"), this);
    btnFontFile->setObjectName(QStringLiteral("btnFontFile"));
    btnFontFile->setToolTip(tr("Open font file… (.ttf, .otf, .ttc, .pcf, .bdf)"));
    btnFontFile->setMaximumWidth(32);
    connect(btnFontFile, &QPushButton::clicked, this, &TframeTekst::openFontFile);
    grid->addWidget(btnFontFile, 1, 1);
    grid->addWidget(new QLabel(tr("styl"), this), 0, 2);
    cboxFontStyle = new QComboBox(this);
    cboxFontStyle->setObjectName(QStringLiteral("cboxFontStyle"));
    // The item order is the style index used everywhere: 0 none, 1 bold, 2 italic, 3 both, which
    // setMemoFont() maps to bold for 1 or 3 and italic for 2 or 3, and startUp() accepts only 0 to
    // 3.
    cboxFontStyle->addItems({tr("brak"), tr("pogrubienie"),
                             tr("kursywa"), tr("kursywa+pogrubienie")});
    grid->addWidget(cboxFontStyle, 1, 2);
    grid->addWidget(new QLabel(tr("rozmiar"), this), 0, 3);
    cboxFontSize = new QComboBox(this);
    cboxFontSize->setObjectName(QStringLiteral("cboxFontSize"));
    cboxFontSize->setEditable(true);
    cboxFontSize->setInsertPolicy(QComboBox::NoInsert);
    cboxFontSize->setToolTip(tr("points (12), or pixels with px (16px)"));
    // Fills the usual point sizes; the edit text is still empty here, so it stays empty until
    // startUp() sets it.
    showSizeChoices({});
    grid->addWidget(cboxFontSize, 1, 3);
    // A change of style or of the size text invalidates the measured height in the same way as a
    // change of face.
    connect(cboxFontStyle, qOverload<int>(&QComboBox::currentIndexChanged), this, &TframeTekst::onFaceChanged);
    connect(cboxFontSize, &QComboBox::editTextChanged, this, &TframeTekst::onFaceChanged);

    grid->addWidget(new QLabel(tr("Wybierz zakres znaków:"), this), 2, 0);
    cboxRange = new QComboBox(this);
    cboxRange->setObjectName(QStringLiteral("cboxRange"));
    for (const auto& r : fontconv::builtInRanges())
        cboxRange->addItem(tr(fromU16(r.name).toUtf8().constData()));
    cboxRange->setCurrentIndex(0);
    // activated fires only on the user's choice, not on setCurrentIndex(), so filling and
    // selecting the list from startUp() measures nothing.
    connect(cboxRange, qOverload<int>(&QComboBox::activated), this,
            [this](int) { MeasureCharHeight(); });
    grid->addWidget(cboxRange, 3, 0, 1, 2);
    btnAdd = new QPushButton(QStringLiteral("+"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setToolTip(tr("Dodaj wybrane znaki"));
    connect(btnAdd, &QPushButton::clicked, this, &TframeTekst::addCharacters);
    grid->addWidget(btnAdd, 3, 2);
    btnClear = new QPushButton(tr("clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setToolTip(tr("Wyczyść wszystkie znaki"));
    connect(btnClear, &QPushButton::clicked, this, &TframeTekst::clearCharacters);
    grid->addWidget(btnClear, 3, 3);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Tab and Shift+Tab move the focus, as in every dialog; a TAB is never a glyph.
    Memo1->setTabChangesFocus(true);
    // The filter swallows Alt+letter keys before the memo can insert them; see eventFilter().
    Memo1->installEventFilter(this);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(kMemoStyle);
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        // Any edit ends the empty marking set by markMemoEmpty() and tells listeners the requested
        // font has changed.
        Memo1->setStyleSheet(kMemoStyle);
        emit fontRequestChanged();
    });
    grid->addWidget(Memo1, 4, 0, 1, 4);
    // The memo row takes all extra height when the frame grows.
    grid->setRowStretch(4, 1);

    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(new QLabel(tr("Wysokość znaków:"), this));
    lblHeight = new QLabel(QStringLiteral("..."), this);
    lblHeight->setObjectName(QStringLiteral("lblHeight"));
    heightRow->addWidget(lblHeight);
    heightRow->addStretch(1);
    cbShowBitmap = new QCheckBox(tr("Pokazuj Bitmapę"), this);
    cbShowBitmap->setObjectName(QStringLiteral("cbShowBitmap"));
    // Only the default; startUp() replaces it with the stored value.
    cbShowBitmap->setChecked(true);
    connect(cbShowBitmap, &QCheckBox::clicked, this, &TframeTekst::onShowBitmapClicked);
    heightRow->addWidget(cbShowBitmap);
    btnRefresh = new QPushButton(tr("odśwież"), this);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        refreshPreview();
        // Focus goes back to the memo so typing can continue after a click on the button.
        Memo1->setFocus();
    });
    heightRow->addWidget(btnRefresh);
    grid->addLayout(heightRow, 5, 0, 1, 4);

    // The group's size edits start at 8 and, with its label and open-file button, stay disabled
    // until "import to:" is checked.
    gbSfg = new QGroupBox(tr(" Vered-Azez Izevazure "), this);
    gbSfg->setObjectName(QStringLiteral("gbSfg"));
    auto* sfg = new QHBoxLayout(gbSfg);
    lblCharSize = new QLabel(tr("Char size"), gbSfg);
    lblX = new QLabel(QStringLiteral("X:"), gbSfg);
    edX = new QLineEdit(QStringLiteral("8"), gbSfg);
    edX->setObjectName(QStringLiteral("edX"));
    edX->setMaximumWidth(40);
    lblY = new QLabel(QStringLiteral("Y:"), gbSfg);
    edY = new QLineEdit(QStringLiteral("8"), gbSfg);
    edY->setObjectName(QStringLiteral("edY"));
    edY->setMaximumWidth(40);
    cbImportTo = new QCheckBox(tr("import to:"), gbSfg);
    cbImportTo->setObjectName(QStringLiteral("cbImportTo"));
    connect(cbImportTo, &QCheckBox::clicked, this, &TframeTekst::onImportToClicked);
    btnOpenFile = new QPushButton(tr("open file"), gbSfg);
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    btnSfgGo = new QPushButton(tr("SFG Go !"), gbSfg);
    btnSfgGo->setObjectName(QStringLiteral("btnSfgGo"));
    btnSfgGo->setToolTip(tr("Start  Vered Azez Izevazure"));
    connect(btnSfgGo, &QPushButton::clicked, this, &TframeTekst::sfgGo);
    for (QWidget* w : {static_cast<QWidget*>(cbImportTo), static_cast<QWidget*>(lblCharSize),
                       static_cast<QWidget*>(lblX), static_cast<QWidget*>(edX),
                       static_cast<QWidget*>(lblY), static_cast<QWidget*>(edY),
                       static_cast<QWidget*>(btnOpenFile), static_cast<QWidget*>(btnSfgGo)})
        sfg->addWidget(w);
    // Disabled to match the unchecked "import to:" box; onImportToClicked() switches them together
    // with the face controls.
    for (QWidget* w : {static_cast<QWidget*>(lblCharSize), static_cast<QWidget*>(lblX),
                       static_cast<QWidget*>(edX), static_cast<QWidget*>(lblY),
                       static_cast<QWidget*>(edY), static_cast<QWidget*>(btnOpenFile)})
        w->setEnabled(false);
    grid->addWidget(gbSfg, 6, 0, 1, 4);
}

// --- start and close --------------------------------------------------------------------

void TframeTekst::fillFaceBox() {
    // Refilled as it drops down, the box keeps its text (and a face from a file stays).
    const QSignalBlocker quiet(FontCombo);
    // Saved before clear(), which empties an editable box's text; with signals blocked, restoring
    // it at the end neither drops a loaded font file nor emits fontRequestChanged.
    const QString text = FontCombo->currentText();
    FontCombo->clear();
    for (const auto& face : render::TextRenderer::installedFaces())
        FontCombo->addItem(QString::fromStdString(face));
    FontCombo->setEditText(text);
}

void TframeTekst::startUp(const QString& documentsFolder) {
    fillFaceBox();
    const int arial = FontCombo->findText(QStringLiteral("Arial"));
    // findText() gives -1 when the face is absent; setCurrentIndex(-1) then clears the selection
    // and the next line puts the name in as typed text.
    FontCombo->setCurrentIndex(arial);
    if (arial < 0)
        FontCombo->setEditText(QStringLiteral("Arial")); // fontconfig finds its stand-in
    // The default size, replaced below when a size is stored.
    cboxFontSize->setCurrentIndex(cboxFontSize->findText(QStringLiteral("12")));
    // Without a stored value "Arial" stays; a stored index out of range (a typed face is
    // stored as -1) leaves the box without a selection.
    constexpr int kNotStored = std::numeric_limits<int>::min();
    // kNotStored tells "nothing stored" apart from the -1 that writeSettings() stores for a typed
    // face. Example: stored -1, or 7 with only 5 faces listed, takes the else branch and brings
    // back the stored face name; a stored 2 selects the third face.
    const int storedFace = settings::read(settings::kFaceIndex, kNotStored);
    if (storedFace >= 0 && storedFace < FontCombo->count()) {
        FontCombo->setCurrentIndex(storedFace);
    } else if (storedFace != kNotStored) {
        // A typed face, or one no longer in the list: the name the user had comes back.
        FontCombo->setCurrentIndex(-1);
        FontCombo->setEditText(QString::fromStdString(settings::read(settings::kFaceName, "")));
    }
    const int storedStyle = settings::read(settings::kFontStyle, 0);
    // A stored style outside 0 to 3 leaves no style selected, which styleIndex() then reads as 0.
    cboxFontStyle->setCurrentIndex(storedStyle >= 0 && storedStyle < 4 ? storedStyle : -1);
    // The size is kept as text, so a pixel size such as "16px" comes back with its unit.
    cboxFontSize->setEditText(QString::fromStdString(settings::read(settings::kFontSize, "12")));
    SetCheckedNoClick(cbShowBitmap, settings::read(settings::kShowBitmap, true));
    // setPlainText() fires textChanged, so restoring the characters also emits fontRequestChanged.
    Memo1->setPlainText(QString::fromStdString(settings::read(settings::kCharacters, "")));
    // The edit window's face name follows the box from the first start.
    m_fontEdit->setFaceName(FontCombo->currentText());
    // National characters instead of the built-in ranges.
    if (settings::read(settings::kNationalChars, false)) {
        try {
            const auto items = fontconv::loadNationalCharacters(
                fontconv::nationalCharactersFile(documentsFolder.toStdString()));
            // Only when the file loads are the built-in ranges replaced; on an error they stay and
            // the error is shown. No line is selected, so addCharacters() asks for a choice first.
            cboxRange->clear();
            for (const auto& item : items)
                cboxRange->addItem(fromU16(item));
            cboxRange->setCurrentIndex(-1);
        } catch (const std::exception& e) {
            showError(e);
        }
    }
}

void TframeTekst::writeSettings(settings::Batch& batch) const {
    // An exact match finds a listed face; a typed face not in the list gives -1, which startUp()
    // reads as "restore the stored name".
    batch.set(settings::kFaceIndex, FontCombo->findText(FontCombo->currentText(), Qt::MatchExactly));
    batch.set(settings::kFaceName, FontCombo->currentText().toStdString());
    // May be -1 when no style is selected; startUp() turns such a value back into no selection.
    batch.set(settings::kFontStyle, cboxFontStyle->currentIndex());
    batch.set(settings::kFontSize, cboxFontSize->currentText().toStdString());
    // The characters come back with the face and size; a very long list (beyond what a
    // settings file should hold) is not kept.
    const std::string characters = memoText().toStdString();
    // The limit counts UTF-8 bytes: 30,000 characters of three bytes each make 90,000 bytes, over
    // 65,536, so an empty list is stored and the memo starts empty next time.
    batch.set(settings::kCharacters, characters.size() <= kMaxKeptCharacters ? characters : std::string());
}

void TframeTekst::onFaceChanged() {
    // "..." stands until the next measurement writes the height for the new face.
    lblHeight->setText(QStringLiteral("..."));
    if (m_host.showNote)
        m_host.showNote(QString());
    emit fontRequestChanged();
}

// --- events -----------------------------------------------------------------------------

bool TframeTekst::eventFilter(QObject* watched, QEvent* e) {
    // Alt+letter belongs to the menus, never to the characters of the font.
    if (watched == Memo1 && e->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(e);
        // Only Alt without Ctrl is swallowed, and only keys that carry text; Ctrl+Alt combinations
        // and bare Alt presses pass on to the memo and the menus.
        if ((key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier) &&
            !key->text().isEmpty())
            return true;
    }
    // Opening the face box refreshes its list.
    if (watched == FontCombo && e->type() == QEvent::MouseButtonPress)
        fillFaceBox();
    // Every event, swallowed or not, that is not consumed here goes on to the base filter.
    return TabFrame::eventFilter(watched, e);
}

void TframeTekst::onShowBitmapClicked() {
    Memo1->setFocus();
    // Stored at once, so the choice survives even without writeSettings(); unchecking only stores
    // it, while checking also measures the height again.
    settings::write(settings::kShowBitmap, cbShowBitmap->isChecked());
    if (cbShowBitmap->isChecked())
        MeasureCharHeight();
}

void TframeTekst::onImportToClicked() {
    // Import mode and the face controls are mutually exclusive: checking enables the size group
    // and disables face, style, size and refresh, and unchecking reverses both.
    const bool on = cbImportTo->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblCharSize), static_cast<QWidget*>(lblX),
                       static_cast<QWidget*>(edX), static_cast<QWidget*>(lblY),
                       static_cast<QWidget*>(edY), static_cast<QWidget*>(btnOpenFile)})
        w->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(FontCombo), static_cast<QWidget*>(cboxFontStyle),
                       static_cast<QWidget*>(cboxFontSize), static_cast<QWidget*>(btnRefresh)})
        w->setEnabled(!on);
}

// --- the font the page describes --------------------------------------------------------

QString TframeTekst::faceName() const {
    return FontCombo->currentText();
}

void TframeTekst::showSizeChoices(const std::vector<int>& strikes) {
    // A bitmap font offers its strikes, in pixels; any other face the usual point sizes.
    const QString typed = cboxFontSize->currentText();
    const QSignalBlocker block(cboxFontSize);
    cboxFontSize->clear();
    if (strikes.empty()) {
        for (const char* s : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                              "28", "36", "48", "72"})
            cboxFontSize->addItem(QString::fromLatin1(s));
    } else {
        // Strikes are listed with a pixel suffix: strikes {12, 16} give "12px" and "16px".
        for (int px : strikes)
            cboxFontSize->addItem(QStringLiteral("%1px").arg(px));
    }
    // With no item selected, the text the user had stays even when it is none of the new choices.
    cboxFontSize->setCurrentIndex(-1);
    cboxFontSize->setEditText(typed);
}

QString TframeTekst::sizeText() const {
    return cboxFontSize->currentText();
}

fontconv::TypedSize TframeTekst::typedSize() const {
    // Splits the size text into its number and whether it is in pixels, e.g. "16px" or "12".
    return fontconv::splitTypedSize(cboxFontSize->currentText().toStdString());
}

int TframeTekst::pixelSize() const {
    // openFontFile() guards this call with its own try, since the size text is whatever the user
    // typed.
    return fontconv::typedPixelSize(typedSize());
}

void TframeTekst::keepControls() {
    // A snapshot of the boxes into the document's font record: face, size text, style, font file
    // and characters.
    m_doc->font = {faceName(), sizeText(), styleIndex(), m_fontFile, memoText()};
}

int TframeTekst::styleIndex() const {
    // No selection (-1) counts as style 0, none.
    return std::max(0, cboxFontStyle->currentIndex());
}

QString TframeTekst::memoText() const {
    // toPlainText() would turn no-break spaces into spaces, and U+00A0 is a glyph like
    // any other here; the raw text keeps it (with paragraph separators for line breaks).
    QString text = Memo1->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

TextPageDocument::RenderKey TframeTekst::renderKey() const {
    // The key of what the strip was rendered with. A font file is keyed by a "file:" prefix and
    // its path, so the same family from a file and installed never compare equal; bits per pixel
    // is at least 1.
    return {m_fontFile.isEmpty() ? FontCombo->currentText() : tr("file:") + m_fontFile,
            cboxFontSize->currentText(), styleIndex(), m_doc->outputSettings().WidthMode,
            memoText(), std::max(1, m_doc->outputSettings().BitsPerPixel)};
}

std::unique_ptr<render::TextRenderer> TframeTekst::rendererFromBoxes() const {
    // Built from the current boxes on every call, so each refresh or measurement sees the latest
    // face, size, style and file.
    return std::make_unique<render::TextRenderer>(render::FontRequest{
        FontCombo->currentText().toStdString(), pixelSize(), styleIndex(),
        m_fontFile.toStdString(), 0});
}

void TframeTekst::openFontFile() {
    const QString path = pickFileToOpen(
        this, settings::kFontFileFolder,
        tr("Font files (*.ttf *.otf *.ttc *.pcf *.pcf.gz *.bdf)|*.ttf;*.otf;*.ttc;"
                       "*.pcf;*.pcf.gz;*.bdf|All files (*)|*"));
    // A cancelled dialog changes nothing.
    if (path.isEmpty())
        return;
    // Read at the size in the box: a bitmap font without that strike says which it has, and
    // the face stays what it was.
    const QString previous = std::exchange(m_fontFile, path);
    try {
        // A bitmap font is drawn from one of its strikes: the size box offers them, and
        // takes the first when the size in the box is none of them.
        const std::vector<int> strikes = render::TextRenderer::bitmapStrikes(path.toStdString());
        if (!strikes.empty()) {
            bool have = false;
            try {
                // Example: strikes {10, 13} and "12" in the box give no match, so the box shows
                // "10px"; a size text that cannot be read also counts as no match.
                have = std::find(strikes.begin(), strikes.end(), pixelSize()) != strikes.end();
            } catch (const std::exception&) {
            }
            showSizeChoices(strikes);
            if (!have)
                cboxFontSize->setEditText(QStringLiteral("%1px").arg(strikes.front()));
        }
        // The family the renderer found becomes the text the face box must keep for the file to
        // stay chosen.
        m_fontFileFamily = QString::fromStdString(rendererFromBoxes()->matchedFamily());
    } catch (const std::exception& e) {
        // On failure the previous file is restored and the face box is not changed.
        m_fontFile = previous;
        showError(e);
        return;
    }
    // This fires editTextChanged; as the text equals m_fontFileFamily the file is kept, and
    // onFaceChanged() still runs.
    FontCombo->setEditText(m_fontFileFamily); // keeps the file: the text is its family
    // Registered with Qt so that the QFont setMemoFont() builds from the family name can find the
    // file's face.
    QFontDatabase::addApplicationFont(path);  // the memo can show the characters in it
    MeasureCharHeight();
}

void TframeTekst::markMemoEmpty() {
    // The pink background marks the empty memo until the next edit restores kMemoStyle.
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: rgb(255, 223, 223); }"));
    Memo1->setFocus();
}

void TframeTekst::focusMemo() {
    Memo1->setFocus();
}

void TframeTekst::showStandIn(const render::TextRenderer& renderer) {
    // A face from a file never has a stand-in.
    const QString asked = m_fontFile.isEmpty() ? FontCombo->currentText().trimmed() : QString();
    const QString used = QString::fromStdString(renderer.matchedFamily());
    const bool standIn = !asked.isEmpty() && asked.compare(used, Qt::CaseInsensitive) != 0;
    QString text = standIn ? tr("\"%1\" is not installed; %2 stands in for it.")
                                 .arg(asked, used)
                           : QString();
    // Characters the face lacks are drawn as its "missing" box: said, not left out.
    const QString missing =
        QString::fromStdString(fontconv::missingCharactersNote(renderer, toU16(memoText())));
    // The two notes are joined with one space; with SkipMissing set, the note also says those
    // characters get empty descriptors.
    if (!missing.isEmpty())
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + missing +
                (m_doc->outputSettings().SkipMissing
                     ? tr(" They are left out (empty descriptors).")
                     : QString());
    // The note is sent even when empty, which clears an earlier one.
    if (m_host.showNote)
        m_host.showNote(text);
}

// --- refresh ----------------------------------------------------------------------------

void TframeTekst::setMemoFont() {
    // The memo shows the characters in the font being converted.
    bool ok = false;
    const fontconv::TypedSize typed = typedSize();
    // Only a positive whole number changes the memo font: "16px" sets pixel size 16, "12" point
    // size 12, and "abc" or "0" leaves the font as it was.
    const int number = QString::fromStdString(typed.number).toInt(&ok);
    if (ok && number > 0) {
        QFont font(FontCombo->currentText());
        if (typed.pixels)
            font.setPixelSize(number);
        else
            font.setPointSize(number);
        // Bold for styles 1 and 3, italic for 2 and 3, matching the order of the style box.
        font.setBold(styleIndex() == 1 || styleIndex() == 3);
        font.setItalic(styleIndex() == 2 || styleIndex() == 3);
        Memo1->setFont(font);
    }
}

void TframeTekst::measureCharHeightWith(render::TextRenderer& renderer, const std::u16string& raw) {
    fontconv::GlyphRasterizer rasterizer(renderer, raw);
    // The height is measured over the glyph set built from the raw text and stored in the
    // document, where the writers read it.
    m_doc->charRowRange = rasterizer.MeasureCharHeight(fontconv::BuildGlyphSet(raw));
    lblHeight->setText(QStringLiteral("%1 px").arg(m_doc->charRowRange.CharHeight));
}

void TframeTekst::MeasureCharHeight() {
    // The memo font follows the boxes even when there is nothing to measure.
    setMemoFont();
    const std::u16string raw = toU16(memoText());
    // Blank text leaves the height label as it was.
    if (fontconv::isBlankText(raw))
        return;
    try {
        measureCharHeightWith(*rendererFromBoxes(), raw);
    } catch (const std::exception& e) {
        // Errors are shown to the user here and not passed on.
        showClassicError(fontErrorIntro() + engineMessage(e.what()));
    }
}

TframeTekst::FreshStrip TframeTekst::drawGreyStrip(render::TextRenderer& renderer, const std::u16string& raw) {
    // The anti-aliased glyphs with their own boxes and metrics, as the writers take them.
    fontconv::FontModuleRequest request;
    request.faceName = FontCombo->currentText().toStdString();
    request.sizeText = typedSize().number;
    request.style = styleIndex();
    request.text = raw;
    // The grey path takes the full output settings, as the writers do, so the strip matches what
    // is written out.
    request.settings = m_doc->outputSettings();
    const fontmodel::Font font = fontconv::renderGreyFont(request, renderer);
    FreshStrip fresh;
    fresh.heightLabel = QStringLiteral("%1 px").arg(font.height);
    // The panel is 30 pixels taller than the font: a 24 px font gives a 54 px panel.
    fresh.panelHeight = font.height + 30;
    fresh.header = tr("%1 %2%3       anti-aliased, %4 bits a pixel      height=%5px")
                       .arg(FontCombo->currentText(),
                            QString::fromStdString(fontconv::sizeLabel(cboxFontSize->currentText().toStdString())),
                            QString::fromStdString(fontconv::styleSuffix(styleIndex())))
                       .arg(font.bitsPerPixel)
                       .arg(font.height);
    for (const fontmodel::Glyph& g : font.glyphs)
        fresh.glyphs.push_back({static_cast<char16_t>(g.code), fontmodel::glyphPicture(g, font.bitsPerPixel)});
    return fresh;
}

std::optional<TframeTekst::FreshStrip> TframeTekst::drawStrip(render::TextRenderer& renderer,
                                                              const std::u16string& raw) {
    // More than one bit per pixel takes the anti-aliased path, which never returns an empty
    // result; the mono path below may.
    if (m_doc->outputSettings().BitsPerPixel > 1)
        return drawGreyStrip(renderer, raw);
    auto result = fontconv::RenderGlyphImages(renderer, raw, FontCombo->currentText().toStdString(),
                                              cboxFontSize->currentText().toStdString(), styleIndex(),
                                              m_doc->outputSettings().WidthMode);
    // No result leaves the strip as it was; refreshPreview() still finishes and returns true.
    if (!result)
        return std::nullopt;
    FreshStrip fresh;
    fresh.range = result->range;
    fresh.heightLabel = QString::fromStdString(result->heightLabel);
    fresh.header = QString::fromStdString(result->strip.header);
    if (!result->strip.entries.empty())
        fresh.panelHeight = result->strip.entries.front().image.height() + 30;
    for (const auto& entry : result->strip.entries)
        fresh.glyphs.push_back({entry.code, LevelImage::fromMono(entry.image)});
    return fresh;
}

bool TframeTekst::keepTouchUps(const fontconv::CarriedTouchUps& carried) {
    // Nothing lost: the refresh goes on without a question.
    if (carried.lost.empty())
        return true;
    QString names;
    // At most 12 characters are named: with 15 lost, 12 are listed and an ellipsis follows.
    const size_t shown = std::min<size_t>(carried.lost.size(), 12);
    for (size_t i = 0; i < shown; ++i)
        names += (i ? QStringLiteral(" ") : QString()) + QString(QChar(carried.lost[i]));
    if (shown < carried.lost.size())
        names += QStringLiteral(" \u2026");
    // The wait cursor is popped for the question and pushed back after, so the caller's later
    // restore stays balanced.
    QApplication::restoreOverrideCursor();
    const bool lose = askQuestion(
        tr("The glyphs changed in Pixel Font Edit (%1) are drawn differently with the font "
                       "settings the boxes hold now, so their changes cannot be kept.\n\nDraw the "
                       "characters afresh and lose those changes?")
            .arg(names));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // True means the user agreed to lose the changes and the refresh goes on; false stops it.
    return lose;
}

bool TframeTekst::refreshPreview(bool askAboutUnsaved) {
    const std::u16string raw = toU16(memoText());
    // Blank text draws nothing and returns false, with the strip and window untouched.
    if (fontconv::isBlankText(raw))
        return false;
    // A glyph being edited whose changes are not yet in the strip: kept, dropped or the
    // refresh left undone, as the user says.
    if (askAboutUnsaved && !m_fontEdit->settleUnsavedGlyph(tr("drawing the glyphs afresh")))
        return false;
    // The strip is hidden while it is rebuilt and shown again at the end, or when the user stops
    // the refresh.
    m_fontEdit->setStripVisible(false);
    setMemoFont();
    // Records whether the wait cursor was pushed, so the error path pops it only when it is there.
    bool busy = false;
    try {
        // One renderer serves the height measurement and the glyphs.
        auto renderer = rendererFromBoxes();
        measureCharHeightWith(*renderer, raw);
        DelayProcessMessages(0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        busy = true;
        showStandIn(*renderer);
        std::optional<FreshStrip> fresh = drawStrip(*renderer, raw);
        if (fresh) {
            // The touch-ups of the glyphs still in the set go over to their new rendering;
            // none is lost without the user's word.
            std::vector<fontconv::TouchedGlyph> before;
            const GlyphStripDocument* strip = m_doc->strip();
            // The old strip's codes, renderings and edited pictures, from which carryTouchUps()
            // finds what can move over.
            for (int i = 0; i < strip->count(); ++i)
                before.push_back({strip->code(i), strip->rendered(i), strip->picture(i)});
            const fontconv::CarriedTouchUps carried = fontconv::carryTouchUps(before, fresh->glyphs);
            // The user kept their changes: cursor popped, strip shown again, old glyphs and
            // document left unchanged.
            if (!keepTouchUps(carried)) {
                QApplication::restoreOverrideCursor();
                m_fontEdit->setStripVisible(true);
                return false;
            }
            m_fontEdit->hideSaveButton();
            m_fontEdit->blankPictures();
            // Recorded only once the redraw is certain, so the key always describes the strip in
            // the document.
            m_doc->renderedWith = renderKey();
            // Only the mono path yields a range; otherwise the one measured above stays.
            if (fresh->range)
                m_doc->charRowRange = *fresh->range;
            lblHeight->setText(fresh->heightLabel);
            m_fontEdit->clearStrip();
            if (!fresh->glyphs.empty()) {
                m_fontEdit->setStripPanelHeight(fresh->panelHeight);
                m_fontEdit->setHeaderText(fresh->header);
            }
            // carried.pictures is indexed like fresh->glyphs, so each new glyph gets its carried
            // touch-up or its fresh picture.
            for (size_t i = 0; i < fresh->glyphs.size(); ++i)
                m_doc->strip()->append(fresh->glyphs[i].rendered, carried.pictures[i], fresh->glyphs[i].code);
        }
    } catch (const std::exception& e) {
        if (busy)
            QApplication::restoreOverrideCursor();
        showClassicError(fontErrorIntro() + engineMessage(e.what()));
        return false;
    }
    // Reached also when drawStrip() gave nothing, so the cursor pushed above is always popped.
    QApplication::restoreOverrideCursor();
    m_fontEdit->setFaceName(FontCombo->currentText());
    // The window stays where the user put it; "Pokazuj Bitmapę" brings it up (and in front
    // of the main window) after each refresh.
    if (cbShowBitmap->isChecked()) {
        m_fontEdit->show();
        m_fontEdit->raise();
    }
    // The strip is shown whenever the window is up, whether or not this refresh raised it.
    if (m_fontEdit->isVisible())
        m_fontEdit->setStripVisible(true);
    m_fontEdit->selectFirst();
    return true;
}

// --- the memo's characters ----------------------------------------------------------------

void TframeTekst::addCharacters() {
    // In national mode the list holds lines of the national file, and after startUp() none is
    // selected.
    const bool national = settings::read(settings::kNationalChars, false);
    if (national && cboxRange->currentIndex() < 0) {
        showWarning(tr("Choose a line of the list of national characters first, "
                                   "then press +."));
        return;
    }
    std::vector<std::u16string> items;
    // All list texts go to the core with the index, so it can read the chosen line in national
    // mode.
    for (int i = 0; i < cboxRange->count(); ++i)
        items.push_back(toU16(cboxRange->itemText(i)));
    try {
        const std::u16string result =
            fontconv::addCharacters(toU16(memoText()), cboxRange->currentIndex(), national, items);
        // Setting the text fires textChanged, which emits fontRequestChanged.
        Memo1->setPlainText(fromU16(result));
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    // In import mode the characters are only collected, not drawn.
    if (!cbImportTo->isChecked())
        refreshPreview();
    Memo1->setFocus();
}

void TframeTekst::clearCharacters() {
    // Clearing fires textChanged, so listeners learn that no characters are left.
    Memo1->clear();
    Memo1->setFocus();
}

void TframeTekst::sfgGo() {
    try {
        // The hand-over is built from the characters, the import flag and the X and Y texts as
        // typed.
        const auto r =
            fontconv::buildSfgHandOver(toU16(memoText()), cbImportTo->isChecked(),
                                       edX->text().toStdString(), edY->text().toStdString());
        if (r.nothingToExport) {
            // The window comes to the front so the warning is seen above any other window.
            window()->raise();
            window()->activateWindow();
            showWarning(
                tr("Nothing to export, please put any text below to export to SFG "));
            return;
        }
        // The values go to the host only if it set the callback; otherwise nothing happens.
        if (m_host.launchSfg)
            m_host.launchSfg(r.values);
    } catch (const std::exception& e) {
        showError(e);
    }
}

} // namespace glyphmill::gui
