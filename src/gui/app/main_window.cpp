#include "gui/app/main_window.h"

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
#include "gui/fontconv/settings_dialog.h"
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
namespace {

const QString kGenerujError = QStringLiteral("Wystąpił błąd! procedura GenerujKodC.\r\n\r\n");
const char* kCreditLine1 = "// Glyphmill - fonts and pictures for small displays";
const char* kCreditLine2 = "// the Glyphmill developers, glyphmill.org";
const QString kSaveFilter = QStringLiteral("Pliki źródłowe (*.C)|*.c|Pliki nagłówkowe (*.H)|*.h");

QString homeFolder() {
    return QDir::homePath();
}

std::u16string toU16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                          static_cast<size_t>(s.size()));
}
QString fromU16(const std::u16string& s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

QLabel* headerBar(const QString& text, const QColor& background, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setAutoFillBackground(true);
    l->setMinimumHeight(24);
    setHeaderBar(l, {text, background, Qt::white});
    return l;
}

const TabHeader kTextHeader{QStringLiteral("Input"), QColor(0, 128, 64), Qt::white};

// The date and time in the user's short date and long time formats, one space between.
QString dateTimeText() {
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(now.time(), QLocale::LongFormat);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    // The guard first, so a second start hands over before anything heavy happens.
    VxOneInstance1 = new TVxOneInstance(this);
    VxOneInstance1->OnCanShow = [this](TVxOneInstance*) { VxOneInstance1CanShow(); };
    VxOneInstance1->setInstanceName(QString::fromLatin1(kInstanceName));
    VxFormSR1 = new TVxFormSR(this, QStringLiteral("Form1"));

    // A little wider than the designed 843 x 651 client area, so the output options
    // show their captions whole in this toolkit's type.
    resize(960, 700);
    setMinimumSize(855, 614);
    buildLayout();
    startUp();

    // The other windows, in the program's start order; only this one is shown.
    m_about = new TfrmAbout(this);
    m_settings = new TForm2(this, ProfileFolder);
    connect(m_settings, &TForm2::settingsChanged, this, &TForm1::showQuickSettings);
    m_fontEdit = new TfrmFontEdit(nullptr);
    m_fontEdit->setFaceName(FontCombo->currentText());
    m_rgbHeader = new TfrmRgbHeader(nullptr);
    m_cview = new TfrmCview(nullptr);
}

TForm1::~TForm1() {
    delete m_cview;
    delete m_rgbHeader;
    delete m_fontEdit;
}

QString TForm1::captionText() {
    return QStringLiteral("Glyphmill XE   ") + QString::fromStdString(GetVersionTextColon()) +
           QStringLiteral(" [Linux edition]");
}

// --- layout -----------------------------------------------------------------------------

void TForm1::buildLayout() {
    auto* plik = menuBar()->addMenu(QStringLiteral("Plik"));
    plik->setObjectName(QStringLiteral("mnuPlik"));
    plik->addAction(QStringLiteral("Zapisz plik źródłowy *.c"), this, &TForm1::saveSourceFile)
        ->setObjectName(QStringLiteral("actSaveSource"));
    plik->addAction(QStringLiteral("Zapisz plik nagłówkowy *.h"), this, &TForm1::saveHeaderFile)
        ->setObjectName(QStringLiteral("actSaveHeader"));
    plik->addSeparator();
    plik->addAction(QStringLiteral("Zakończ"), this, &QWidget::close)
        ->setObjectName(QStringLiteral("actExit"));
    auto* ust = menuBar()->addAction(QStringLiteral("Ustawienia"), this, &TForm1::openSettings);
    ust->setObjectName(QStringLiteral("actSettings"));
    auto* help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About"), this, &TForm1::showAbout)
        ->setObjectName(QStringLiteral("actAbout"));

    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);

    m_mainSplitter = new QSplitter(Qt::Horizontal, central);
    m_mainSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_mainSplitter->setHandleWidth(2);
    m_mainSplitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { background: rgb(0, 128, 255); }"));
    centralLayout->addWidget(m_mainSplitter, 1);

    // Left: input.
    m_leftPanel = new QWidget(m_mainSplitter);
    m_leftPanel->setObjectName(QStringLiteral("pnlLeft"));
    m_leftPanel->setMinimumSize(507, 491);
    auto* left = new QVBoxLayout(m_leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    m_inputHeader = headerBar(QStringLiteral("Input"), QColor(0, 128, 64), m_leftPanel);
    m_inputHeader->setObjectName(QStringLiteral("lblInputHeader"));
    left->addWidget(m_inputHeader);
    PageControl1 = new QTabWidget(m_leftPanel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { height: 34px; width: 144px; }"));
    PageControl1->addTab(buildTextTab(), QStringLiteral("Tekst"));
    auto* grafika = new QWidget;
    grafika->setObjectName(QStringLiteral("tabGrafika"));
    PageControl1->addTab(grafika, QStringLiteral("Grafika"));
    auto* rgb = new QWidget;
    rgb->setObjectName(QStringLiteral("tabKonwersjaRGB"));
    PageControl1->addTab(rgb, QStringLiteral("Konwersja RGB"));
    left->addWidget(PageControl1, 1);
    m_frames = new TabFrameHost(PageControl1, m_inputHeader, this);
    m_frames->registerFrame(kPageGrafika, {QStringLiteral("Grafika rastrowa monochromatyczna"),
                                           QColor(128, 255, 0), Qt::darkGreen});
    m_frames->registerFrame(
        kPageRgb, {QStringLiteral("Konwersja RGB plików graficznych"), QColor(255, 128, 0)}, {},
        true);
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::onTabChanged);

    // Right: output.
    m_rightPanel = new QWidget(m_mainSplitter);
    m_rightPanel->setObjectName(QStringLiteral("pnlRight"));
    m_rightPanel->setMinimumWidth(100);
    auto* right = new QVBoxLayout(m_rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    auto* outputBar = new QWidget(m_rightPanel);
    outputBar->setAutoFillBackground(true);
    outputBar->setStyleSheet(QStringLiteral("background: rgb(0, 128, 255);"));
    auto* outputBarLayout = new QHBoxLayout(outputBar);
    outputBarLayout->setContentsMargins(6, 2, 6, 2);
    auto* outputLabel = new QLabel(QStringLiteral("Output"), outputBar);
    outputLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    outputBarLayout->addWidget(outputLabel);
    outputBarLayout->addStretch(1);
    cboxProfile = new QComboBox(outputBar);
    cboxProfile->setObjectName(QStringLiteral("cboxProfile"));
    cboxProfile->setMinimumWidth(160);
    cboxProfile->setStyleSheet(QStringLiteral("background: white;"));
    cboxProfile->installEventFilter(this);
    connect(cboxProfile, qOverload<int>(&QComboBox::activated), this,
            [this](int) { OdczytajUstawieniaZPliku(cboxProfile); });
    outputBarLayout->addWidget(cboxProfile);
    right->addWidget(outputBar);
    right->addWidget(buildOptionsPanel());

    auto* sourceLabels = new QHBoxLayout;
    sourceLabels->setContentsMargins(6, 2, 6, 2);
    sourceLabels->addWidget(new QLabel(QStringLiteral("plik źródłowy:"), m_rightPanel));
    lblSourceFile = new QLabel(m_rightPanel);
    lblSourceFile->setObjectName(QStringLiteral("lblSourceFile"));
    lblSourceFile->setStyleSheet(QStringLiteral("font-weight: bold;"));
    sourceLabels->addWidget(lblSourceFile, 1);
    right->addLayout(sourceLabels);

    m_editorSplitter = new QSplitter(Qt::Vertical, m_rightPanel);
    m_editorSplitter->setObjectName(QStringLiteral("Splitter2"));
    SynEditSource = new CEditor(m_editorSplitter);
    SynEditSource->setObjectName(QStringLiteral("SynEditSource"));
    SynEditSource->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEditSource, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu;
        menu.addAction(QStringLiteral("Copy"), this, [this] { SynEditSource->copy(); });
        menu.addAction(QStringLiteral("Paste"), this,
                       [this] { SynEditSource->setText(QApplication::clipboard()->text()); });
        menu.exec(SynEditSource->mapToGlobal(p));
    });

    m_lowerPanel = new QWidget(m_editorSplitter);
    m_lowerPanel->setObjectName(QStringLiteral("pnlLower"));
    auto* lower = new QVBoxLayout(m_lowerPanel);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    auto* headerLabels = new QHBoxLayout;
    headerLabels->setContentsMargins(6, 2, 6, 2);
    headerLabels->addWidget(new QLabel(QStringLiteral("plik nagłówkowy:"), m_lowerPanel));
    auto* hName = new QLabel(QStringLiteral("vx_fonts.h"), m_lowerPanel);
    hName->setStyleSheet(QStringLiteral("font-weight: bold;"));
    headerLabels->addWidget(hName);
    headerLabels->addStretch(1);
    btnClearAll = new QPushButton(QStringLiteral("clear all"), m_lowerPanel);
    btnClearAll->setObjectName(QStringLiteral("btnClearAll"));
    connect(btnClearAll, &QPushButton::clicked, this, [this] {
        SynEditSource->clear();
        SynEditHeader->clear();
        SynEditCompanion->clear();
    });
    headerLabels->addWidget(btnClearAll);
    lower->addLayout(headerLabels);
    auto* lowerSplitter = new QSplitter(Qt::Vertical, m_lowerPanel);
    SynEditHeader = new CEditor(lowerSplitter);
    SynEditHeader->setObjectName(QStringLiteral("SynEditHeader"));
    m_companionPanel = new QFrame(lowerSplitter);
    m_companionPanel->setObjectName(QStringLiteral("pnlCompanion"));
    auto* comp = new QVBoxLayout(m_companionPanel);
    comp->setContentsMargins(0, 0, 0, 0);
    auto* compLabels = new QHBoxLayout;
    compLabels->setContentsMargins(6, 2, 6, 2);
    compLabels->addWidget(new QLabel(QStringLiteral("plik źródłowy:"), m_companionPanel));
    auto* cName = new QLabel(QStringLiteral("vx_fonts.c"), m_companionPanel);
    cName->setStyleSheet(QStringLiteral("font-weight: bold;"));
    compLabels->addWidget(cName);
    compLabels->addStretch(1);
    comp->addLayout(compLabels);
    SynEditCompanion = new CEditor(m_companionPanel);
    SynEditCompanion->setObjectName(QStringLiteral("SynEditCompanion"));
    comp->addWidget(SynEditCompanion);
    m_companionPanel->hide();
    lower->addWidget(lowerSplitter, 1);
    right->addWidget(m_editorSplitter, 1);
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setSizes({514, 329});

    // The two status bars.
    m_updateBar = new QStatusBar(central);
    m_updateBar->setObjectName(QStringLiteral("StatusBarUpdate"));
    m_updateBar->setSizeGripEnabled(false);
    auto* busy = new QProgressBar(m_updateBar);
    busy->setObjectName(QStringLiteral("pnlAnimated"));
    busy->setRange(0, 0);
    busy->setMaximumWidth(60);
    busy->setMaximumHeight(12);
    busy->setTextVisible(false);
    m_updateBar->addWidget(busy);
    m_updatePanel = new QLabel(QStringLiteral("wait for update check ..."), m_updateBar);
    m_updatePanel->setObjectName(QStringLiteral("pnlUpdate"));
    m_updatePanel->setCursor(Qt::PointingHandCursor);
    m_updatePanel->installEventFilter(this);
    m_updateBar->addWidget(m_updatePanel, 1);
    centralLayout->addWidget(m_updateBar);
    m_bottomBar = new QStatusBar(central);
    m_bottomBar->setObjectName(QStringLiteral("StatusBarBottom"));
    auto* web = new QLabel(QStringLiteral("glyphmill.org"), m_bottomBar);
    web->setAlignment(Qt::AlignCenter);
    web->setFixedWidth(120);
    m_bottomBar->addWidget(web);
    centralLayout->addWidget(m_bottomBar);
}

QWidget* TForm1::buildTextTab() {
    auto* tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabTekst"));
    auto* grid = new QGridLayout(tab);
    grid->setContentsMargins(8, 8, 8, 8);

    grid->addWidget(new QLabel(QStringLiteral("Wybierz czcionkę:"), tab), 0, 0);
    FontCombo = new QComboBox(tab);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontCombo->setEditable(true);
    FontCombo->setInsertPolicy(QComboBox::NoInsert);
    FontCombo->installEventFilter(this);
    grid->addWidget(FontCombo, 1, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("styl"), tab), 0, 2);
    cboxFontStyle = new QComboBox(tab);
    cboxFontStyle->setObjectName(QStringLiteral("cboxFontStyle"));
    cboxFontStyle->addItems({QStringLiteral("brak"), QStringLiteral("pogrubienie"),
                             QStringLiteral("kursywa"), QStringLiteral("kursywa+pogrubienie")});
    grid->addWidget(cboxFontStyle, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("rozmiar"), tab), 0, 3);
    cboxFontSize = new QComboBox(tab);
    cboxFontSize->setObjectName(QStringLiteral("cboxFontSize"));
    cboxFontSize->setEditable(true);
    cboxFontSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char* s : {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26",
                          "28", "36", "48", "72"})
        cboxFontSize->addItem(QString::fromLatin1(s));
    grid->addWidget(cboxFontSize, 1, 3);

    grid->addWidget(new QLabel(QStringLiteral("Wybierz zakres znaków:"), tab), 2, 0);
    cboxRange = new QComboBox(tab);
    cboxRange->setObjectName(QStringLiteral("cboxRange"));
    for (const auto& r : fontconv::builtInRanges())
        cboxRange->addItem(fromU16(r.name));
    cboxRange->setCurrentIndex(0);
    connect(cboxRange, qOverload<int>(&QComboBox::activated), this,
            [this](int) { MeasureCharHeight(); });
    grid->addWidget(cboxRange, 3, 0, 1, 2);
    btnAdd = new QPushButton(QStringLiteral("+"), tab);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setToolTip(QStringLiteral("Dodaj wybrane znaki"));
    connect(btnAdd, &QPushButton::clicked, this, &TForm1::addCharacters);
    grid->addWidget(btnAdd, 3, 2);
    btnClear = new QPushButton(QStringLiteral("clear"), tab);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setToolTip(QStringLiteral("Wyczyść wszystkie znaki"));
    connect(btnClear, &QPushButton::clicked, this, &TForm1::clearCharacters);
    grid->addWidget(btnClear, 3, 3);

    Memo1 = new QPlainTextEdit(tab);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] {
        Memo1->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; }"));
    });
    grid->addWidget(Memo1, 4, 0, 1, 4);
    grid->setRowStretch(4, 1);

    auto* heightRow = new QHBoxLayout;
    heightRow->addWidget(new QLabel(QStringLiteral("Wysokość znaków:"), tab));
    lblHeight = new QLabel(QStringLiteral("..."), tab);
    lblHeight->setObjectName(QStringLiteral("lblHeight"));
    heightRow->addWidget(lblHeight);
    heightRow->addStretch(1);
    cbShowBitmap = new QCheckBox(QStringLiteral("Pokazuj Bitmapę"), tab);
    cbShowBitmap->setObjectName(QStringLiteral("cbShowBitmap"));
    cbShowBitmap->setChecked(true);
    connect(cbShowBitmap, &QCheckBox::clicked, this, &TForm1::onShowBitmapClicked);
    heightRow->addWidget(cbShowBitmap);
    btnRefresh = new QPushButton(QStringLiteral("odśwież"), tab);
    btnRefresh->setObjectName(QStringLiteral("btnRefresh"));
    connect(btnRefresh, &QPushButton::clicked, this, [this] {
        refreshPreview();
        Memo1->setFocus();
    });
    heightRow->addWidget(btnRefresh);
    grid->addLayout(heightRow, 5, 0, 1, 4);

    gbSfg = new QGroupBox(QStringLiteral(" Vered-Azez Izevazure "), tab);
    gbSfg->setObjectName(QStringLiteral("gbSfg"));
    auto* sfg = new QHBoxLayout(gbSfg);
    lblCharSize = new QLabel(QStringLiteral("Char size"), gbSfg);
    lblX = new QLabel(QStringLiteral("X:"), gbSfg);
    edX = new QLineEdit(QStringLiteral("8"), gbSfg);
    edX->setObjectName(QStringLiteral("edX"));
    edX->setMaximumWidth(40);
    lblY = new QLabel(QStringLiteral("Y:"), gbSfg);
    edY = new QLineEdit(QStringLiteral("8"), gbSfg);
    edY->setObjectName(QStringLiteral("edY"));
    edY->setMaximumWidth(40);
    cbImportTo = new QCheckBox(QStringLiteral("import to:"), gbSfg);
    cbImportTo->setObjectName(QStringLiteral("cbImportTo"));
    connect(cbImportTo, &QCheckBox::clicked, this, &TForm1::onImportToClicked);
    btnOpenFile = new QPushButton(QStringLiteral("open file"), gbSfg);
    btnOpenFile->setObjectName(QStringLiteral("btnOpenFile"));
    btnSfgGo = new QPushButton(QStringLiteral("SFG Go !"), gbSfg);
    btnSfgGo->setObjectName(QStringLiteral("btnSfgGo"));
    btnSfgGo->setToolTip(QStringLiteral("Start  Vered Azez Izevazure"));
    connect(btnSfgGo, &QPushButton::clicked, this, &TForm1::sfgGo);
    for (QWidget* w : {static_cast<QWidget*>(cbImportTo), static_cast<QWidget*>(lblCharSize),
                       static_cast<QWidget*>(lblX), static_cast<QWidget*>(edX),
                       static_cast<QWidget*>(lblY), static_cast<QWidget*>(edY),
                       static_cast<QWidget*>(btnOpenFile), static_cast<QWidget*>(btnSfgGo)})
        sfg->addWidget(w);
    for (QWidget* w : {static_cast<QWidget*>(lblCharSize), static_cast<QWidget*>(lblX),
                       static_cast<QWidget*>(edX), static_cast<QWidget*>(lblY),
                       static_cast<QWidget*>(edY), static_cast<QWidget*>(btnOpenFile)})
        w->setEnabled(false);
    grid->addWidget(gbSfg, 6, 0, 1, 4);
    return tab;
}

QWidget* TForm1::buildOptionsPanel() {
    auto* panel = new QWidget(m_rightPanel);
    panel->setObjectName(QStringLiteral("pnlOptions"));
    panel->setAutoFillBackground(true);
    // The designed panel is only 329 pixels wide: its captions use a smaller type.
    panel->setStyleSheet(
        QStringLiteral("#pnlOptions { background: white; }"
                       "#pnlOptions QLabel, #pnlOptions QCheckBox, #pnlOptions QRadioButton,"
                       "#pnlOptions QLineEdit, #pnlOptions QComboBox { font-size: 8pt; }"));
    panel->setFixedHeight(131);
    auto* h = new QHBoxLayout(panel);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(4);

    auto* quickColumn = new QVBoxLayout;
    cbQuickSettings = new QCheckBox(QStringLiteral("Quick settings"), panel);
    cbQuickSettings->setObjectName(QStringLiteral("cbQuickSettings"));
    connect(cbQuickSettings, &QCheckBox::clicked, this, &TForm1::onQuickSettingsClicked);
    quickColumn->addWidget(cbQuickSettings);
    pnlQuick = new Panel(panel);
    pnlQuick->setObjectName(QStringLiteral("pnlQuick"));
    auto* q = new QGridLayout(pnlQuick);
    q->setContentsMargins(0, 0, 0, 0);
    q->setHorizontalSpacing(3);
    q->setVerticalSpacing(1);
    auto addBox = [&](int row, const QString& label, const QString& value, const char* name) {
        q->addWidget(new QLabel(label, pnlQuick), row, 0);
        auto* e = new QLineEdit(value, pnlQuick);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(30);
        q->addWidget(e, row, 1);
        return e;
    };
    edDownSpace =
        addBox(0, QStringLiteral("down space in pixels"), QStringLiteral("1"), "edDownSpace");
    edInterspace = addBox(1, QStringLiteral("pixexls of char interspace"), QStringLiteral("2"),
                          "edInterspace");
    edSpace = addBox(2, QStringLiteral("pixexls of SPACE char"), QStringLiteral("3"), "edSpace");
    q->addWidget(new QLabel(QStringLiteral("Width (X):"), pnlQuick), 3, 0);
    cboxWidth = new QComboBox(pnlQuick);
    cboxWidth->setObjectName(QStringLiteral("cboxWidth"));
    cboxWidth->addItems({QStringLiteral("Fixed"), QStringLiteral("Tighest")});
    cboxWidth->setCurrentIndex(1);
    connect(cboxWidth, qOverload<int>(&QComboBox::activated), this, &TForm1::onWidthModeChanged);
    q->addWidget(cboxWidth, 3, 1);
    quickColumn->addWidget(pnlQuick);
    h->addLayout(quickColumn, 1);

    auto* genColumn = new QVBoxLayout;
    cbBinary = new QCheckBox(QStringLiteral("utwórz wersję binarną"), panel);
    cbBinary->setObjectName(QStringLiteral("cbBinary"));
    connect(cbBinary, &QCheckBox::clicked, this, [this] { Memo1->setFocus(); });
    genColumn->addWidget(cbBinary);
    btnGeneruj = new QPushButton(QStringLiteral("Generuj"), panel);
    btnGeneruj->setObjectName(QStringLiteral("btnGeneruj"));
    btnGeneruj->setMinimumHeight(36);
    btnGeneruj->setStyleSheet(QStringLiteral("font-weight: bold;"));
    connect(btnGeneruj, &QPushButton::clicked, this, &TForm1::Generuj);
    genColumn->addWidget(btnGeneruj);
    rbHorizontal = new QRadioButton(QStringLiteral("horizontal"), panel);
    rbHorizontal->setObjectName(QStringLiteral("rbHorizontal"));
    rbHorizontal->setChecked(true);
    rbVertical = new QRadioButton(QStringLiteral("vertical"), panel);
    rbVertical->setObjectName(QStringLiteral("rbVertical"));
    auto* orient = new QHBoxLayout;
    orient->addWidget(rbHorizontal);
    orient->addWidget(rbVertical);
    genColumn->addLayout(orient);
    cbSdPointer = new QCheckBox(QStringLiteral("Pointer for SD Card"), panel);
    cbSdPointer->setObjectName(QStringLiteral("cbSdPointer"));
    genColumn->addWidget(cbSdPointer);
    h->addLayout(genColumn, 0);
    return panel;
}

// --- start and close --------------------------------------------------------------------

void TForm1::fillFaceBox() {
    const QString text = FontCombo->currentText();
    FontCombo->clear();
    for (const auto& face : render::TextRenderer::installedFaces())
        FontCombo->addItem(QString::fromStdString(face));
    FontCombo->setEditText(text);
}

void TForm1::startUp() {
    m_updateCheck = std::make_unique<UpdateCheck>(this, UpdateCheck::manifestUrl());
    setWindowTitle(captionText());
    SynEditSource->setLines({"/* source file */", kCreditLine1, kCreditLine2});
    SynEditHeader->setLines({"/* header file */", kCreditLine1, kCreditLine2});

    fillFaceBox();
    const int arial = FontCombo->findText(QStringLiteral("Arial"));
    FontCombo->setCurrentIndex(arial);
    if (arial < 0)
        FontCombo->setEditText(QStringLiteral("Arial")); // fontconfig finds its stand-in
    cboxFontSize->setCurrentIndex(cboxFontSize->findText(QStringLiteral("12")));
    PageControl1->setCurrentIndex(0);

    DocumentsFolder =
        QString::fromStdString(GetSpecialFolderPath(CSIDL_PERSONAL)) + QLatin1Char('/');
    ProfileFolder = DocumentsFolder + QStringLiteral("Glyphmill/Profile/");
    if (!QDir(ProfileFolder).exists()) {
        const bool ok = QDir().mkpath(DocumentsFolder + QStringLiteral("Glyphmill")) &&
                        QDir().mkpath(ProfileFolder);
        if (!ok) {
            showError(QStringLiteral("Unable to create folder %1").arg(ProfileFolder));
            return; // the remaining start steps need the folders
        }
    }
    OutputSettings() = fontconv::OutputSettings{};

    refillProfileBox(cboxProfile, ProfileFolder);
    if (cboxProfile->count() > 0) {
        cboxProfile->setCurrentIndex(RegReadInt("ProfilNr", 0));
        OdczytajUstawieniaZPliku(cboxProfile);
    }

    fillFaceBox();
    // Without a stored value "Arial" stays; a stored index out of range (a typed face is
    // stored as -1) leaves the box without a selection.
    constexpr int kNotStored = std::numeric_limits<int>::min();
    const int storedFace = RegReadInt("fontname", kNotStored);
    if (storedFace >= 0 && storedFace < FontCombo->count()) {
        FontCombo->setCurrentIndex(storedFace);
    } else if (storedFace != kNotStored) {
        FontCombo->setCurrentIndex(-1);
        FontCombo->setEditText(QString());
    }
    const int storedStyle = RegReadInt("fontstyle", 0);
    cboxFontStyle->setCurrentIndex(storedStyle >= 0 && storedStyle < 4 ? storedStyle : -1);
    cboxFontSize->setEditText(QString::fromStdString(RegReadStr("fontsize", "12")));
    SetCheckedNoClick(cbShowBitmap, RegReadBool("ShowBitMap", true));
    const int lowerHeight = RegReadInt("Spliter1", 272);
    m_editorSplitter->setSizes({std::max(100, 651 - 200 - lowerHeight), lowerHeight});
    EnableChildControls(pnlQuick, false);

    // National characters instead of the built-in ranges.
    if (RegReadBool("national_chars", false)) {
        try {
            m_nationalItems = fontconv::loadNationalCharacters(
                fontconv::nationalCharactersFile(DocumentsFolder.toStdString()));
            cboxRange->clear();
            for (const auto& item : m_nationalItems)
                cboxRange->addItem(fromU16(item));
            cboxRange->setCurrentIndex(-1);
        } catch (const std::exception& e) {
            showError(QString::fromStdString(e.what()));
        }
    }
}

void TForm1::OdczytajUstawieniaZPliku(QComboBox* profileBox) {
    const QString file = ProfileFolder + profileBox->currentText();
    OutputSettings() = fontconv::readProfile(file.toStdString());
    showQuickSettings();
}

void TForm1::showQuickSettings() {
    const auto& s = OutputSettings();
    edInterspace->setText(QString::number(s.InterspacePixels));
    edSpace->setText(QString::number(s.SpacePixels));
    cboxWidth->setCurrentIndex(s.WidthMode == 0 || s.WidthMode == 1 ? s.WidthMode : -1);
}

void TForm1::writeSettingsAtClose() {
    RegWriteInt("fontname", FontCombo->findText(FontCombo->currentText(), Qt::MatchExactly));
    RegWriteInt("fontstyle", cboxFontStyle->currentIndex());
    RegWriteStr("fontsize", cboxFontSize->currentText().toStdString());
    const QList<int> sizes = m_editorSplitter->sizes();
    if (sizes.size() == 2)
        RegWriteInt("Spliter1", sizes[1]);
    if (cboxProfile->count() > 0)
        RegWriteInt("ProfilNr", cboxProfile->currentIndex());
    for (const auto& [name, size] : m_frames->storedPanelSizes())
        RegWriteInt(name, size);
}

void TForm1::closeEvent(QCloseEvent* event) {
    writeSettingsAtClose();
    for (QWidget* w : {static_cast<QWidget*>(m_fontEdit), static_cast<QWidget*>(m_cview),
                       static_cast<QWidget*>(m_rgbHeader)})
        if (w)
            w->hide();
    QMainWindow::closeEvent(event);
}

void TForm1::VxOneInstance1CanShow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

// --- events -----------------------------------------------------------------------------

bool TForm1::event(QEvent* e) {
    if (e->type() == kUpdateCheckedEvent) {
        onUpdateChecked();
        return true;
    }
    return QMainWindow::event(e);
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        // Opening a box refreshes its list.
        if (watched == cboxProfile)
            refillProfileBox(cboxProfile, ProfileFolder);
        else if (watched == FontCombo)
            fillFaceBox();
        else if (watched == m_updatePanel && m_updateShown) {
            const UpdateAnswer a = UpdateCheck::answer();
            QDesktopServices::openUrl(a.releasePage.isValid() ? a.releasePage
                                                              : UpdateCheck::defaultReleasePage());
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::onUpdateChecked() {
    if (m_updateShown)
        return; // read once
    m_updateShown = true;
    const UpdateAnswer a = UpdateCheck::answer();
    if (auto* busy = m_updateBar->findChild<QWidget*>(QStringLiteral("pnlAnimated")))
        busy->hide();
    if (a.newerVersion) {
        const QString html =
            QStringLiteral("<FONT size=\"14\" face=\"Consolas\" color=\"#ff0044\"><B><blink>Click "
                           "&& get update: ver.") +
            a.description.toHtmlEscaped() + QStringLiteral("</blink></B></font>");
        m_updatePanel->setProperty("html", html);
        QString shown = html;
        shown.replace(QStringLiteral("&&"), QStringLiteral("&amp;"));
        m_updatePanel->setTextFormat(Qt::RichText);
        m_updatePanel->setText(shown);
        m_updatePanel->setStyleSheet(
            QStringLiteral("background: #202020; border: 1px outset #808080; padding: 1px 6px;"));
    } else {
        QString text = QStringLiteral("It's current ver. of Glyphmill XE ") +
                       QString::fromStdString(GetVersionTextColon());
        if (a.description.isEmpty())
            text += QStringLiteral(" (web check error)");
        m_updatePanel->setTextFormat(Qt::PlainText);
        m_updatePanel->setText(text);
    }
}

void TForm1::onTabChanged(int index) {
    m_frames->activate(index);
    m_rightPanel->setVisible(!m_frames->hidesOutput(index));
    if (!m_frames->isRegistered(index)) {
        setHeaderBar(m_inputHeader, kTextHeader);
        const int total = m_mainSplitter->width();
        m_mainSplitter->setSizes({514, std::max(100, total - 514)});
    }
}

void TForm1::onShowBitmapClicked() {
    Memo1->setFocus();
    RegWriteBool("ShowBitMap", cbShowBitmap->isChecked());
    if (cbShowBitmap->isChecked())
        MeasureCharHeight();
}

void TForm1::onImportToClicked() {
    const bool on = cbImportTo->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(lblCharSize), static_cast<QWidget*>(lblX),
                       static_cast<QWidget*>(edX), static_cast<QWidget*>(lblY),
                       static_cast<QWidget*>(edY), static_cast<QWidget*>(btnOpenFile)})
        w->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(FontCombo), static_cast<QWidget*>(cboxFontStyle),
                       static_cast<QWidget*>(cboxFontSize), static_cast<QWidget*>(btnRefresh)})
        w->setEnabled(!on);
}

void TForm1::onQuickSettingsClicked() {
    EnableChildControls(pnlQuick, cbQuickSettings->isChecked());
}

void TForm1::onWidthModeChanged(int index) {
    OutputSettings().WidthMode = index;
    refreshPreview();
}

void TForm1::showError(const QString& text) {
    MsgBox(text, kErrorCaption, MB_ICONERROR);
}

// --- font conversion --------------------------------------------------------------------

int TForm1::styleIndex() const {
    return std::max(0, cboxFontStyle->currentIndex());
}

std::unique_ptr<render::TextRenderer> TForm1::rendererFromBoxes() {
    const int points = fontconv::strToInt(cboxFontSize->currentText().toStdString());
    return std::make_unique<render::TextRenderer>(render::FontRequest{
        FontCombo->currentText().toStdString(), render::pointsToPixels(points), styleIndex()});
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
    m_charRowRange = rasterizer.MeasureCharHeight(fontconv::BuildGlyphSet(raw));
    lblHeight->setText(QStringLiteral("%1 px").arg(m_charRowRange.CharHeight));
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
        auto result = fontconv::RenderGlyphImages(*renderer, raw, face,
                                                  cboxFontSize->currentText().toStdString(),
                                                  styleIndex(), OutputSettings().WidthMode);
        if (result) {
            m_charRowRange = result->range;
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
    m_fontEdit->move(10, 10);
    if (cbShowBitmap->isChecked() && m_fontEdit->isHidden())
        m_fontEdit->show();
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
        auto& s = OutputSettings();
        s.WidthMode = cboxWidth->currentIndex();
        bool ok = false;
        int v = edInterspace->text().trimmed().toInt(&ok);
        s.InterspacePixels = ok ? v : 0;
        v = edSpace->text().trimmed().toInt(&ok);
        s.SpacePixels = ok ? v : 3;
    }
    if (m_fontEdit->stripCount() == 0)
        return;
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
                QString::fromStdString(RegReadStr("FontDir", homeFolder().toStdString()));
            binPath =
                getSaveFileName(this, QString(), folder, QString::fromStdString(names.BinFileName),
                                QStringLiteral("Binary font (*.bin)|*.bin|All files (*)|*"));
            if (!binPath.isEmpty()) {
                binary = true;
                QString dir = QFileInfo(binPath).absolutePath();
                RegWriteStr("FontDir", dir.toStdString());
            }
        }

        fontconv::FontModuleRequest in;
        in.faceName = face;
        in.sizeText = sizeText;
        in.style = styleIndex();
        in.text = raw;
        in.settings = OutputSettings();
        in.orientation = rbVertical->isChecked() ? fontconv::Orientation::Vertical
                                                 : fontconv::Orientation::Horizontal;
        in.binary = binary;
        in.sdPointer = cbSdPointer->isChecked();
        in.downSpaceText = edDownSpace->text().toStdString();
        in.dateTime = dateTimeText().toStdString();
        std::vector<MonoImage> strip;
        for (int i = 0; i < m_fontEdit->stripCount(); ++i)
            strip.push_back(m_fontEdit->stripImage(i));
        auto renderer = rendererFromBoxes();
        const fontconv::FontModule module = fontconv::buildFontModule(
            in, *renderer, std::move(strip), m_charRowRange.CharHeight);

        lblSourceFile->setText(QString::fromStdString(module.names.SourceFileLabel));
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
    const bool national = RegReadBool("national_chars", false);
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
        QString::fromStdString(RegReadStr("SaveInitDir", homeFolder().toStdString()));
    const QString path =
        getSaveFileName(this, QString(), folder, QString(), kSaveFilter, filterIndex);
    if (path.isEmpty())
        return;
    try {
        writeFileAtomically(path.toStdString(), fontconv::joinLines(editor->lines()));
    } catch (const std::exception& e) {
        showError(QString::fromStdString(e.what()));
        return;
    }
    RegWriteStr("SaveInitDir", QFileInfo(path).absolutePath().toStdString());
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

void TForm1::openSettings() {
    setWindowOpacity(230.0 / 255.0);
    m_settings->openFrom(cboxProfile->currentIndex());
    setWindowOpacity(1.0);
}

void TForm1::showAbout() {
    m_about->exec();
}

} // namespace glyphmill::gui
