/*
 * A modal dialog that edits the page document's output settings: the constructor builds the form,
 * ZaladujUstawienia copies the page's settings into the widgets and ZapiszUstawienia copies them
 * back. Each show reloads the widgets from the page, so values typed but not applied are gone the
 * next time. A profile read from the top box goes straight into the page and is announced with
 * settingsChanged. Saving a profile first writes the widgets into the page, then writes the page's
 * settings to the chosen file; Apply writes the widgets into the page and closes with accept.
 */
#include "gui/fontconv/settings_dialog.h"

#include "common/code_page.h"
#include "gui/fontconv/text_page_document.h"

#include "common/app_settings.h"
#include "common/text.h"
#include "common/vx_tools.h"
#include "fontconv/font_codegen.h"
#include "fontconv/output_profile.h"
#include "gui/common/c_editor.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/fontconv/font_settings.h"

#include <algorithm>
#include <array>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace glyphmill::gui {

// m_profileFolder is joined to a profile name by plain concatenation in readChosenProfile, so it
// must end with a path separator.
TForm2::TForm2(QWidget* parent, const QString& profileFolder, TextPageDocument* page)
    : QDialog(parent), m_profileFolder(profileFolder), m_page(page) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Konfiguracja danych wyjściowych"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Profil:"), this));
    cboxProfil = new QComboBox(this);
    cboxProfil->setObjectName(QStringLiteral("cboxProfil"));
    cboxProfil->setMinimumWidth(220);
    // The filter rebuilds the list whenever the box is pressed, so profiles saved in the meantime
    // appear.
    cboxProfil->installEventFilter(this);
    top->addWidget(cboxProfil, 1);
    auto* open =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogOpenButton), QString(), this);
    open->setObjectName(QStringLiteral("btnOpenProfile"));
    open->setToolTip(tr("Otwórz plik profilu"));
    connect(open, &QPushButton::clicked, this, &TForm2::openProfile);
    top->addWidget(open);
    auto* save =
        new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QString(), this);
    save->setObjectName(QStringLiteral("btnSaveProfile"));
    save->setToolTip(tr("Zapisz plik profilu"));
    connect(save, &QPushButton::clicked, this, &TForm2::saveProfile);
    top->addWidget(save);
    root->addLayout(top);

    auto* row = new QHBoxLayout;
    auto* padding = new QGroupBox(tr(" Padding Removal "), this);
    auto* pg = new QGridLayout(padding);
    pg->addWidget(new QLabel(tr("Height (Y):"), padding), 0, 0);
    cboxHeight = new QComboBox(padding);
    cboxHeight->setObjectName(QStringLiteral("cboxHeight"));
    // The item index is stored as HeightMode and WidthMode, so 0 means Fixed and 1 Tighest; the
    // item order is the setting's value.
    cboxHeight->addItems({tr("Fixed"), tr("Tighest")});
    cboxHeight->setToolTip(tr(
        "Tighest: the cropped layout, each glyph stored with only its rows that hold ink "
        "(FONT_CHAR_INFO_CROPPED carries the top row and the row count)"));
    pg->addWidget(cboxHeight, 0, 1);
    pg->addWidget(new QLabel(tr("Width (X):"), padding), 1, 0);
    cboxWidth = new QComboBox(padding);
    cboxWidth->setObjectName(QStringLiteral("cboxWidth"));
    cboxWidth->addItems({tr("Fixed"), tr("Tighest")});
    pg->addWidget(cboxWidth, 1, 1);
    row->addWidget(padding);
    auto* spaces = new QGroupBox(tr(" Space generation "), this);
    auto* sg = new QGridLayout(spaces);
    sg->addWidget(new QLabel(tr("pixexls of char interspace"), spaces), 0, 0);
    edInterspace = new QLineEdit(spaces);
    edInterspace->setObjectName(QStringLiteral("edInterspace"));
    sg->addWidget(edInterspace, 0, 1);
    sg->addWidget(new QLabel(tr("pixexls of SPACE char"), spaces), 1, 0);
    edSpace = new QLineEdit(spaces);
    edSpace->setObjectName(QStringLiteral("edSpace"));
    sg->addWidget(edSpace, 1, 1);
    row->addWidget(spaces);
    root->addLayout(row);

    auto* names = new QGroupBox(
        tr(" Format nazw zmiennych gdzie {0} oznacza  nazwę fontu "), this);
    auto* ng = new QGridLayout(names);
    // Each name field is a label and a line edit in row r of the names grid, with the given object
    // name on the edit.
    auto addField = [&](int r, const QString& label, const char* name) {
        ng->addWidget(new QLabel(label, names), r, 0);
        auto* e = new QLineEdit(names);
        e->setObjectName(QString::fromLatin1(name));
        ng->addWidget(e, r, 1);
        return e;
    };
    edBitmaps = addField(0, tr("Bitmaps:"), "edBitmaps");
    edCharInfo = addField(1, tr("Character info:"), "edCharInfo");
    edFontInfo = addField(2, tr("Font info:"), "edFontInfo");
    ed8bit = addField(3, tr("8-bit typ:"), "ed8bit");
    ed16bit = addField(4, tr("16-bit typ:"), "ed16bit");
    edFlashSize = addField(5, tr("Flash size (bytes):"), "edFlashSize");
    edFlashSize->setPlaceholderText(tr("not checked"));
    edFlashSize->setToolTip(tr("\"Generuj\" warns when the module takes more flash "
                                           "than this; empty: not checked"));
    ng->addWidget(new QLabel(tr("Character codes:"), names), 6, 0);
    cboxCodes = new QComboBox(names);
    cboxCodes->setObjectName(QStringLiteral("cboxCodes"));
    // Unicode carries an empty string as its data, and that empty string is what ZapiszUstawienia
    // stores as CodePage; each code page carries its own name.
    cboxCodes->addItem(tr("Unicode"), QString());
    for (const std::string& name : glyphmill::codePageNames())
        cboxCodes->addItem(QString::fromStdString(name), QString::fromStdString(name));
    cboxCodes->setToolTip(tr(
        "Unicode: the table is indexed by each character's Unicode value. A code page: by its "
        "byte there, as a firmware keeps its strings in that code page."));
    ng->addWidget(cboxCodes, 6, 1);
    ng->addWidget(new QLabel(tr("Table index:"), names), 7, 0);
    cboxLayout = new QComboBox(names);
    cboxLayout->setObjectName(QStringLiteral("cboxLayout"));
    cboxLayout->addItems({tr("contiguous (a descriptor for every code)"),
                          tr("ranges (descriptors for runs of codes)")});
    cboxLayout->setToolTip(tr(
        "Ranges: no descriptors for the codes between scattered letters, and any character of "
        "the Basic Multilingual Plane; the record type is FONT_INFO_RANGES."));
    ng->addWidget(cboxLayout, 7, 1);
    // Rows 8 and 9 are filled further down by the two check boxes, so the grid's row order differs
    // from the order of the code.
    ng->addWidget(new QLabel(tr("Bitmap coding:"), names), 10, 0);
    cboxCoding = new QComboBox(names);
    cboxCoding->setObjectName(QStringLiteral("cboxCoding"));
    cboxCoding->addItems({tr("plain bits"),
                          tr("run-length coded (horizontal; drawString decodes)")});
    ng->addWidget(cboxCoding, 10, 1);
    cbSplit = new QCheckBox(
        tr("Split the bitmaps into arrays of at most 32,767 bytes (far reads)"), names);
    cbSplit->setObjectName(QStringLiteral("cbSplit"));
    cbSplit->setToolTip(tr(
        "For fonts larger than one avr-gcc object: each glyph in one part, read by the "
        "generated drawString with pgm_read_byte_far beyond 64 KiB"));
    ng->addWidget(cbSplit, 11, 0, 1, 2);
    ng->addWidget(new QLabel(tr("Bits a pixel:"), names), 12, 0);
    cboxBpp = new QComboBox(names);
    cboxBpp->setObjectName(QStringLiteral("cboxBpp"));
    // The item index maps to 1, 2 or 4 bits in ZapiszUstawienia and back in ZaladujUstawienia.
    cboxBpp->addItems({tr("1 (ink or paper)"),
                       tr("2 (anti-aliased: 4 levels; LVGL format)"),
                       tr("4 (anti-aliased: 16 levels; LVGL format)")});
    cboxBpp->setToolTip(tr(
        "Anti-aliased glyphs are rendered afresh with smoothing and written as an LVGL font; "
        "the other formats hold ink and paper only"));
    ng->addWidget(cboxBpp, 12, 1);
    cbSkipMissing = new QCheckBox(tr("Leave out characters the face has no glyph for"),
                                  names);
    cbSkipMissing->setObjectName(QStringLiteral("cbSkipMissing"));
    cbSkipMissing->setToolTip(tr("Off: they are drawn as the face's \"missing\" box. "
                                             "On: their descriptors stay empty."));
    ng->addWidget(cbSkipMissing, 8, 0, 1, 2);
    cbLookup = new QCheckBox(
        tr("Add text drawing C: a UTF-8 reader, the glyph lookup, drawString"), names);
    cbLookup->setObjectName(QStringLiteral("cbLookup"));
    cbLookup->setToolTip(tr(
        "<FontId>_drawString(utf8, x, y, fallback, setPixel, context) and "
        "<FontId>_glyphIndex(code) beside the font; vx_utf8_next in vx_fonts.h"));
    ng->addWidget(cbLookup, 9, 0, 1, 2);
    root->addWidget(names);

    auto* includes = new QGroupBox(tr(" Own includes on top of files "), this);
    auto* ig = new QVBoxLayout(includes);
    SynEditIncludes = new CEditor(includes, false);
    SynEditIncludes->setObjectName(QStringLiteral("SynEditIncludes"));
    SynEditIncludes->setMinimumHeight(150);
    ig->addWidget(SynEditIncludes);
    auto* ib = new QHBoxLayout;
    auto* defaults = new QPushButton(tr("load defaults"), includes);
    defaults->setObjectName(QStringLiteral("btnLoadDefaults"));
    connect(defaults, &QPushButton::clicked, this, &TForm2::loadDefaults);
    auto* clear = new QPushButton(tr("clear"), includes);
    clear->setObjectName(QStringLiteral("btnClearIncludes"));
    connect(clear, &QPushButton::clicked, this, &TForm2::clearIncludes);
    ib->addWidget(defaults);
    ib->addWidget(clear);
    ib->addStretch(1);
    ig->addLayout(ib);
    root->addWidget(includes, 1);

    auto* bottom = new QHBoxLayout;
    cbNational = new QCheckBox(tr("National characters from file"), this);
    cbNational->setObjectName(QStringLiteral("cbNational"));
    // Written to the application settings on each click, not on Apply, and never copied into the
    // page's output settings.
    connect(cbNational, &QCheckBox::clicked, this,
            [this](bool on) { settings::write(settings::kNationalChars, on); });
    bottom->addWidget(cbNational);
    bottom->addStretch(1);
    auto* apply = new QPushButton(tr("Apply"), this);
    apply->setObjectName(QStringLiteral("btnApply"));
    // Enter applies the edits; no other button is a default that could discard them.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
    apply->setDefault(true);
    connect(apply, &QPushButton::clicked, this, &TForm2::apply);
    bottom->addWidget(apply);
    root->addLayout(bottom);

    // These boxes grow to fit their longest item, such as the code page names.
    for (QComboBox* box : {cboxCodes, cboxLayout, cboxCoding, cboxBpp})
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The same 560 by 620 is the floor that fitToContents keeps.
    resize(560, 620);
    fitToContents();
    // Filled once here as well; openFrom and every press on the box refill it.
    refillProfileBox(cboxProfil, m_profileFolder);
}

void TForm2::openFrom(int mainProfileIndex) {
    refillProfileBox(cboxProfil, m_profileFolder);
    // With three profiles, index 2 picks the third, while index 3 leaves the box empty and the
    // page's settings as they are.
    cboxProfil->setCurrentIndex(mainProfileIndex < cboxProfil->count() ? mainProfileIndex : -1);
    // Without a profile the dialog shows the settings as they are.
    if (cboxProfil->currentIndex() >= 0)
        readChosenProfile();
    // Shown again where it was left: the client area's place, which a window manager keeps
    // (the position Qt remembers for a hidden window would put it a title bar lower).
    if (m_lastClientArea.isValid())
        setGeometry(m_lastClientArea);
    // exec blocks until the dialog closes; the widgets are loaded from the page in showEvent,
    // after any profile has been read.
    exec();
}

void TForm2::hideEvent(QHideEvent* event) {
    // Taken on every hide, whether by Apply, the close button or Escape.
    m_lastClientArea = geometry();
    QDialog::hideEvent(event);
}

// Reads the chosen file into the page's settings; on a ProfileError the page keeps its settings,
// the error is shown and settingsChanged is not sent. Other exceptions are not caught here.
void TForm2::readChosenProfile() {
    try {
        m_page->setOutputSettings(
            fontconv::readProfile((m_profileFolder + cboxProfil->currentText()).toStdString()));
    } catch (const fontconv::ProfileError& e) {
        showError(e);
        return;
    }
    emit settingsChanged();
}

void TForm2::fitToContents() {
    // Fixed, but never smaller than its texts in the fonts of the desktop it is shown on.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // The earlier fixed size is released before the new one is taken from sizeHint, never below
    // 560 by 620: a sizeHint of 600 by 500 gives 600 by 620.
    setFixedSize(sizeHint().expandedTo(QSize(560, 620)));
}

void TForm2::showEvent(QShowEvent* event) {
    // Reloaded on every show, so edits that were never applied do not survive a close.
    ZaladujUstawienia();
    SetCheckedNoClick(cbNational, settings::read(settings::kNationalChars, false));
    fitToContents();
    QDialog::showEvent(event);
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    // The list is rebuilt before the press reaches the box, and the current name is selected
    // again; findText gives -1 when that file is gone, leaving nothing chosen.
    if (watched == cboxProfil && event->type() == QEvent::MouseButtonPress) {
        const QString current = cboxProfil->currentText();
        refillProfileBox(cboxProfil, m_profileFolder);
        cboxProfil->setCurrentIndex(cboxProfil->findText(current));
    }
    // The press is passed on, so the popup still opens with the fresh list.
    return QDialog::eventFilter(watched, event);
}

void TForm2::ZapiszUstawienia() {
    // Starts from the page's current settings, so any field the dialog does not show is kept as it
    // was.
    fontconv::OutputSettings s = m_page->outputSettings();
    const std::string includes = SynEditIncludes->text().toStdString();
    s.OwnIncludes = fontconv::splitListLines(includes);
    s.HeightMode = cboxHeight->currentIndex();
    s.WidthMode = cboxWidth->currentIndex();
    bool ok = false;
    // Text that is not a whole number stores 0: " 12 " gives 12, while "1.5" or an empty field
    // gives 0.
    int v = edInterspace->text().trimmed().toInt(&ok);
    s.InterspacePixels = ok ? v : 0;
    v = edSpace->text().trimmed().toInt(&ok);
    s.SpacePixels = ok ? v : 0;
    s.Type8Bit = ed8bit->text().toStdString();
    s.Type16Bit = ed16bit->text().toStdString();
    s.BitmapsFormat = edBitmaps->text().toStdString();
    s.CharInfoFormat = edCharInfo->text().toStdString();
    s.FontInfoFormat = edFontInfo->text().toStdString();
    const long long flash = edFlashSize->text().trimmed().toLongLong(&ok);
    // Only a positive number is a limit; "0", "-5" or an empty field all store 0, which
    // ZaladujUstawienia shows as an empty field.
    s.FlashBytes = ok && flash > 0 ? flash : 0;
    s.SkipMissing = cbSkipMissing->isChecked();
    // Unicode stores an empty CodePage, a code page its own name.
    s.CodePage = cboxCodes->currentData().toString().toStdString();
    s.RangesLayout = cboxLayout->currentIndex() == 1;
    s.LookupRoutine = cbLookup->isChecked();
    s.Compressed = cboxCoding->currentIndex() == 1;
    s.SplitArrays = cbSplit->isChecked();
    // The clamp keeps an index of -1 (nothing chosen) from reading before the array; it then
    // stores 1 bit.
    s.BitsPerPixel = std::array{1, 2, 4}[static_cast<size_t>(std::clamp(cboxBpp->currentIndex(), 0, 2))];
    m_page->setOutputSettings(s);
}

void TForm2::ZaladujUstawienia() {
    const auto& s = m_page->outputSettings();
    SynEditIncludes->setLines(s.OwnIncludes);
    // A mode other than 0 or 1 leaves the box with nothing chosen, and saving then stores -1.
    cboxHeight->setCurrentIndex(s.HeightMode == 0 || s.HeightMode == 1 ? s.HeightMode : -1);
    cboxWidth->setCurrentIndex(s.WidthMode == 0 || s.WidthMode == 1 ? s.WidthMode : -1);
    edInterspace->setText(QString::number(s.InterspacePixels));
    edSpace->setText(QString::number(s.SpacePixels));
    ed8bit->setText(QString::fromStdString(s.Type8Bit));
    ed16bit->setText(QString::fromStdString(s.Type16Bit));
    edBitmaps->setText(QString::fromStdString(s.BitmapsFormat));
    edCharInfo->setText(QString::fromStdString(s.CharInfoFormat));
    edFontInfo->setText(QString::fromStdString(s.FontInfoFormat));
    edFlashSize->setText(s.FlashBytes > 0 ? QString::number(s.FlashBytes) : QString());
    cbSkipMissing->setChecked(s.SkipMissing);
    cboxLayout->setCurrentIndex(s.RangesLayout ? 1 : 0);
    cbLookup->setChecked(s.LookupRoutine);
    cboxCoding->setCurrentIndex(s.Compressed ? 1 : 0);
    cbSplit->setChecked(s.SplitArrays);
    // Any depth other than 2 or 4 shows as 1 bit and is saved as 1.
    cboxBpp->setCurrentIndex(s.BitsPerPixel == 4 ? 2 : s.BitsPerPixel == 2 ? 1 : 0);
    // A code page the list does not have (a hand-edited profile) is shown as typed.
    int codes = cboxCodes->findData(QString::fromStdString(s.CodePage));
    if (codes < 0) {
        // The added item stays in the box, so reloading the same profile later finds it instead of
        // adding it twice.
        cboxCodes->addItem(QString::fromStdString(s.CodePage), QString::fromStdString(s.CodePage));
        codes = cboxCodes->count() - 1;
    }
    cboxCodes->setCurrentIndex(codes);
}

void TForm2::openProfile() {
    // An empty text means the folder has no profiles or none is chosen.
    if (cboxProfil->currentText().isEmpty()) {
        showWarning(tr("Brak plików konfiguracyjnych    "));
        return;
    }
    readChosenProfile();
    // Runs even when the read failed, so the widgets then show the page's unchanged settings, and
    // anything typed is dropped.
    ZaladujUstawienia();
}

void TForm2::saveProfile() {
    // The widgets go into the page first, so the file holds what the dialog shows; the page keeps
    // these values even if the file dialog is cancelled.
    ZapiszUstawienia();
    const QString proposed =
        cboxProfil->currentText().trimmed().isEmpty() ? QString() : cboxProfil->currentText();
    QString path = getSaveFileName(this, QString(), m_profileFolder, proposed,
                                   tr("Plik profilu (*.INI)|*.ini"));
    if (path.isEmpty())
        return;
    // "mono" becomes "mono.ini", while "mono.txt" is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ini"); // so the profile lists find it
    try {
        fontconv::writeProfile(path.toStdString(), m_page->outputSettings());
    } catch (const std::exception& e) {
        showError(e);
    }
}

void TForm2::apply() {
    ZapiszUstawienia();
    // accept ends the exec in openFrom, and hideEvent records the place.
    accept();
}

void TForm2::loadDefaults() {
    // Replaces the editor's lines with the default template; nothing reaches the page until Apply
    // or a profile save.
    SynEditIncludes->setLines(fontconv::dialogDefaultTemplate());
}

void TForm2::clearIncludes() {
    SynEditIncludes->clear();
    // Focus returns to the editor so new includes can be typed at once.
    SynEditIncludes->setFocus();
}

} // namespace glyphmill::gui
