// The main window: building its menus, panels, tabs and status bars.
#include "gui/app/main_window.h"
#include "gui/app/main_window_parts.h"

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
#include "gui/common/language.h"
#include "gui/common/preset_list.h"
#include "gui/common/tab_frame.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/common/vx_one_instance.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui/fontconv/text_frame.h"
#include "gui/mono/c_source_view.h"
#include "gui/mono/graphics_frame.h"
#include "gui/rgb/rgb_frame.h"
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
#include <QActionGroup>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <limits>

namespace glyphmill::gui {
using mainwindow::fromU16;
using mainwindow::toU16;

namespace {

// Builds a coloured caption strip for a panel. The label is created under the given parent, and
// setHeaderBar is handed the text, the background and white as the text colour.
QLabel* headerBar(const QString& text, const QColor& background, QWidget* parent) {
    auto* l = new QLabel(parent);
    // A QLabel paints no background of its own unless this is set, so without it the strip's
    // colour would not show.
    l->setAutoFillBackground(true);
    l->setMinimumHeight(24);
    setHeaderBar(l, {text, background, Qt::white});
    return l;
}

} // namespace

// Help > Language: the system's choice, or Polish or English whatever the locale. Each
// language is named in itself.
void TForm1::addLanguageMenu(QMenu* help) {
    // The submenu goes under Help, and its object name stays the same whatever the translated
    // caption.
    auto* menu = help->addMenu(tr("Language"));
    menu->setObjectName(QStringLiteral("mnuLanguage"));
    // A QActionGroup is exclusive by default, so checking one language unchecks the other two.
    auto* group = new QActionGroup(menu);
    // Read once, only to set the first check mark; the handlers below read the stored value again
    // each time.
    const Language current = storedLanguage();
    // Only the "System" caption goes through tr(). Polish and English keep fixed captions, so each
    // reads in its own language whatever translation is loaded.
    const struct {
        Language language;
        QString text;
        const char* name;
    } choices[] = {{Language::System, tr("System"), "actLanguageSystem"},
                   {Language::Polish, QStringLiteral("Polski"), "actLanguagePl"},
                   {Language::English, QStringLiteral("English"), "actLanguageEn"}};
    for (const auto& c : choices) {
        QAction* a = menu->addAction(c.text);
        a->setObjectName(QLatin1String(c.name));
        a->setCheckable(true);
        a->setChecked(c.language == current);
        group->addAction(a);
        // The language is captured by value. The choices array is local to this function and gone
        // when the handler runs, so a reference to c would dangle.
        connect(a, &QAction::triggered, this, [this, language = c.language] {
            // Compared with the stored value rather than with current, because current goes stale
            // after the first change. Picking the language already stored shows no message and
            // changes nothing.
            if (language == storedLanguage())
                return;
            // Storing comes first, so a later trigger compares against this choice; applying then
            // changes the translation for windows made from now on.
            storeLanguage(language);
            applyLanguage(language);
            MsgBox(tr("Windows opened from now on speak the language chosen; restart Glyphmill "
                      "for the windows open now."),
                   tr("Language"), MB_OK | MB_ICONINFORMATION);
        });
    }
}

// --- layout -----------------------------------------------------------------------------

void TForm1::buildLayout() {
    // Mnemonics (Alt+letter) and the usual shortcuts of a desktop program.
    auto* plik = menuBar()->addMenu(tr("&Plik"));
    // Object names stay fixed whatever the translated caption is.
    plik->setObjectName(QStringLiteral("mnuPlik"));
    // This addAction overload connects triggered straight to the method, so no separate connect is
    // needed.
    auto* saveSource =
        plik->addAction(tr("&Zapisz plik źródłowy *.c"), this, &TForm1::saveSourceFile);
    saveSource->setObjectName(QStringLiteral("actSaveSource"));
    // The platform's standard Save key, Ctrl+S on the usual desktops.
    saveSource->setShortcut(QKeySequence::Save);
    auto* saveHeader = plik->addAction(tr("Zapisz plik &nagłówkowy *.h"), this,
                                       &TForm1::saveHeaderFile);
    saveHeader->setObjectName(QStringLiteral("actSaveHeader"));
    // Ctrl+Shift+S is set by hand because saving a header has no standard key of its own.
    saveHeader->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    auto* addToProject = plik->addAction(tr("Add to &project\u2026"), this, &TForm1::addToProject);
    addToProject->setObjectName(QStringLiteral("actAddToProject"));
    addToProject->setToolTip(tr("The page's font or picture and its settings as an asset of a "
                                            "project file that glyphmill-cli build makes"));
    plik->addSeparator();
    // Quitting goes through QWidget::close, so the window gets its close event rather than the
    // application ending at once.
    auto* quit = plik->addAction(tr("Za&kończ"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("actExit"));
    quit->setShortcut(QKeySequence::Quit);
    // Settings is a bare action on the menu bar, not a menu: one click runs openSettings.
    auto* ust = menuBar()->addAction(tr("&Ustawienia"), this, &TForm1::openSettings);
    ust->setObjectName(QStringLiteral("actSettings"));
    auto* help = menuBar()->addMenu(tr("&Help"));
    auto* checkUpdates = help->addAction(tr("Check for updates"));
    checkUpdates->setObjectName(QStringLiteral("actCheckUpdates"));
    checkUpdates->setCheckable(true);
    // The check mark is set before the toggled handler is connected, so building the menu does not
    // start an update check.
    checkUpdates->setChecked(UpdateCheck::enabled());
    // The new setting is stored before startUpdateCheck runs, so that call already sees it.
    connect(checkUpdates, &QAction::toggled, this, [this](bool on) {
        UpdateCheck::setEnabled(on);
        startUpdateCheck();
    });
    // The Language submenu sits between the update check and the separator before About.
    addLanguageMenu(help);
    help->addSeparator();
    help->addAction(tr("About"), this, &TForm1::showAbout)
        ->setObjectName(QStringLiteral("actAbout"));

    // With zero margins and spacing, the splitter and both status bars reach the window's edges
    // and touch one another.
    auto* central = new QWidget(this);
    auto* centralLayout = new QVBoxLayout(central);
    centralLayout->setContentsMargins(0, 0, 0, 0);
    centralLayout->setSpacing(0);
    setCentralWidget(central);

    // The handle is painted the same blue as the output bar on the right.
    m_mainSplitter = new QSplitter(Qt::Horizontal, central);
    m_mainSplitter->setObjectName(QStringLiteral("Splitter1"));
    m_mainSplitter->setHandleWidth(2);
    m_mainSplitter->setStyleSheet(
        QStringLiteral("QSplitter::handle { background: rgb(0, 128, 255); }"));
    // A stretch of 1 gives the splitter all the height the two status bars leave over.
    centralLayout->addWidget(m_mainSplitter, 1);

    // Left: input.
    m_leftPanel = new QWidget(m_mainSplitter);
    m_leftPanel->setObjectName(QStringLiteral("pnlLeft"));
    // This minimum keeps the left panel, and so the window, from shrinking below it.
    m_leftPanel->setMinimumSize(507, 491);
    auto* left = new QVBoxLayout(m_leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    // The same caption and colours are registered for the text page below, so the header already
    // matches the first tab.
    m_inputHeader = headerBar(tr("Input"), QColor(0, 128, 64), m_leftPanel);
    m_inputHeader->setObjectName(QStringLiteral("lblInputHeader"));
    left->addWidget(m_inputHeader);
    PageControl1 = new QTabWidget(m_leftPanel);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // Every tab gets the same fixed size, whatever its caption's length.
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { height: 34px; width: 144px; }"));
    // Pages are added empty and in this order: text, graphics, RGB. The frames registered with
    // m_frames below are built into them.
    auto* tekst = new QWidget;
    tekst->setObjectName(QStringLiteral("tabTekst"));
    PageControl1->addTab(tekst, tr("Tekst"));
    auto* grafika = new QWidget;
    grafika->setObjectName(QStringLiteral("tabGrafika"));
    PageControl1->addTab(grafika, tr("Grafika"));
    auto* rgb = new QWidget;
    rgb->setObjectName(QStringLiteral("tabKonwersjaRGB"));
    PageControl1->addTab(rgb, tr("Konwersja RGB"));
    left->addWidget(PageControl1, 1);
    // The host gets both the tab widget and the header strip, so it can work with either when
    // pages change.
    m_frames = new TabFrameHost(PageControl1, m_inputHeader, this);
    TframeTekst::Host textHost;
    // The request is passed on only when LaunchSfg holds a target; otherwise it is dropped without
    // a message.
    textHost.launchSfg = [this](const fontconv::SfgHandOver& handOver) {
        if (LaunchSfg)
            LaunchSfg(handOver);
    };
    textHost.showNote = [this](const QString& text) { showFaceNote(text); };
    // The text frame is built at once and given its host callbacks by move. The other two pages
    // are registered as factories that receive their page instead.
    m_textFrame = new TframeTekst(tekst, m_text, m_fontEdit, std::move(textHost));
    m_frames->registerKeptFrame(kPageText, {tr("Input"), QColor(0, 128, 64), Qt::white},
                                m_textFrame);
    // Both documents are children of the window, so they outlive any frame built from them and are
    // deleted with the window.
    m_grafikaDoc = new GraphicsDocument(this);
    m_rgbDoc = new RgbDocument(this);
    // The factory captures this and the address of m_grafikaView, so the frame can reach the
    // window's own view member.
    m_frames->registerFrame(
        kPageGrafika,
        {tr("Grafika rastrowa monochromatyczna"), QColor(128, 255, 0), Qt::darkGreen},
        [this](QWidget* page) { return new TframeGrafika(page, m_cview, m_grafikaDoc, &m_grafikaView); },
        true); // the font output panel has nothing for a picture: the page gets the room
    m_frames->registerFrame(
        kPageRgb, {tr("Konwersja RGB plików graficznych"), QColor(255, 128, 0)},
        [this](QWidget* page) { return new TframeKonwersjaRGB(page, m_rgbHeader, m_rgbDoc, &m_rgbView); },
        true);
    // Connected only after the tabs exist. Adding the first tab emits currentChanged, and that
    // emission is not seen by onTabChanged.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::onTabChanged);

    // Right: output.
    m_rightPanel = new QWidget(m_mainSplitter);
    m_rightPanel->setObjectName(QStringLiteral("pnlRight"));
    m_rightPanel->setMinimumWidth(100);
    auto* right = new QVBoxLayout(m_rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(0);
    // A style sheet rule with no selector reaches the bar's children too, which is why the label
    // and the combo box set their own colours.
    auto* outputBar = new QWidget(m_rightPanel);
    outputBar->setAutoFillBackground(true);
    outputBar->setStyleSheet(QStringLiteral("background: rgb(0, 128, 255);"));
    auto* outputBarLayout = new QHBoxLayout(outputBar);
    outputBarLayout->setContentsMargins(6, 2, 6, 2);
    auto* outputLabel = new QLabel(tr("Output"), outputBar);
    outputLabel->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    outputBarLayout->addWidget(outputLabel);
    outputBarLayout->addStretch(1);
    cboxProfile = new QComboBox(outputBar);
    cboxProfile->setObjectName(QStringLiteral("cboxProfile"));
    cboxProfile->setMinimumWidth(160);
    cboxProfile->setStyleSheet(QStringLiteral("background: white;"));
    // The combo box's events also pass through this window's eventFilter.
    cboxProfile->installEventFilter(this);
    // activated fires only on a user's choice, so filling the list or setting its index from code
    // does not reload settings from a file.
    connect(cboxProfile, qOverload<int>(&QComboBox::activated), this,
            [this](int) { OdczytajUstawieniaZPliku(cboxProfile); });
    outputBarLayout->addWidget(cboxProfile);
    right->addWidget(outputBar);
    // The options panel is made a child of m_rightPanel, so it must be built after that panel
    // exists.
    right->addWidget(buildOptionsPanel());

    auto* sourceLabels = new QHBoxLayout;
    sourceLabels->setContentsMargins(6, 2, 6, 2);
    sourceLabels->addWidget(new QLabel(tr("plik źródłowy:"), m_rightPanel));
    lblSourceFile = new QLabel(m_rightPanel);
    lblSourceFile->setObjectName(QStringLiteral("lblSourceFile"));
    // Created hidden; it only takes room once something shows it.
    lblOutputStandIn = new QLabel(m_rightPanel);
    lblOutputStandIn->setObjectName(QStringLiteral("lblOutputStandIn"));
    lblOutputStandIn->setStyleSheet(QStringLiteral("color: #A04000;"));
    lblOutputStandIn->hide();
    lblSourceFile->setStyleSheet(QStringLiteral("font-weight: bold;"));
    // The flash the generated module takes, and a warning past the flash size set.
    lblFlash = new QLabel(m_rightPanel);
    lblFlash->setObjectName(QStringLiteral("lblFlash"));
    // A stretch of 1 on the file name pushes the flash label and the label after it to the right
    // edge.
    sourceLabels->addWidget(lblSourceFile, 1);
    sourceLabels->addWidget(lblFlash);
    sourceLabels->addWidget(lblOutputStandIn);
    right->addLayout(sourceLabels);

    // The vertical splitter holds the source editor on top and the lower panel with the header
    // editor below it.
    m_editorSplitter = new QSplitter(Qt::Vertical, m_rightPanel);
    m_editorSplitter->setObjectName(QStringLiteral("Splitter2"));
    SynEditSource = new CEditor(m_editorSplitter);
    SynEditSource->setObjectName(QStringLiteral("SynEditSource"));
    // An edit by hand makes the editor's text the output (the generated text is put in before
    // the output is kept, which clears the mark).
    connect(SynEditSource, &QsciScintilla::textChanged, this, [this] {
        m_sourceEdited = true;
    });
    // A custom menu with only Copy and Paste replaces the editor's own context menu.
    SynEditSource->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(SynEditSource, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // exec() blocks until the menu closes, so a menu living on the stack lasts long enough.
        QMenu menu;
        menu.addAction(tr("Copy"), this, [this] { SynEditSource->copy(); });
        menu.addAction(tr("Paste"), this, [this] { SynEditSource->pasteAtCursor(); });
        menu.exec(SynEditSource->mapToGlobal(p));
    });

    m_lowerPanel = new QWidget(m_editorSplitter);
    m_lowerPanel->setObjectName(QStringLiteral("pnlLower"));
    auto* lower = new QVBoxLayout(m_lowerPanel);
    lower->setContentsMargins(0, 0, 0, 0);
    lower->setSpacing(0);
    auto* headerLabels = new QHBoxLayout;
    headerLabels->setContentsMargins(6, 2, 6, 2);
    headerLabels->addWidget(new QLabel(tr("plik nagłówkowy:"), m_lowerPanel));
    // The header's file name is fixed text and is never changed here.
    auto* hName = new QLabel(QStringLiteral("vx_fonts.h"), m_lowerPanel);
    hName->setStyleSheet(QStringLiteral("font-weight: bold;"));
    headerLabels->addWidget(hName);
    headerLabels->addStretch(1);
    btnClearAll = new QPushButton(tr("clear all"), m_lowerPanel);
    btnClearAll->setObjectName(QStringLiteral("btnClearAll"));
    // Empties all three editors, the companion included, even while its panel is hidden.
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
    connect(SynEditHeader, &QsciScintilla::textChanged, this, [this] { m_headerEdited = true; });
    // The companion editor shares a splitter with the header editor, so the two divide the lower
    // panel's height between them once it is shown.
    m_companionPanel = new QFrame(lowerSplitter);
    m_companionPanel->setObjectName(QStringLiteral("pnlCompanion"));
    auto* comp = new QVBoxLayout(m_companionPanel);
    comp->setContentsMargins(0, 0, 0, 0);
    auto* compLabels = new QHBoxLayout;
    compLabels->setContentsMargins(6, 2, 6, 2);
    compLabels->addWidget(new QLabel(tr("plik źródłowy:"), m_companionPanel));
    auto* cName = new QLabel(QStringLiteral("vx_fonts.c"), m_companionPanel);
    cName->setStyleSheet(QStringLiteral("font-weight: bold;"));
    compLabels->addWidget(cName);
    compLabels->addStretch(1);
    comp->addLayout(compLabels);
    SynEditCompanion = new CEditor(m_companionPanel);
    SynEditCompanion->setObjectName(QStringLiteral("SynEditCompanion"));
    comp->addWidget(SynEditCompanion);
    // The companion panel starts hidden; nothing here shows it.
    m_companionPanel->hide();
    lower->addWidget(lowerSplitter, 1);
    right->addWidget(m_editorSplitter, 1);
    // When the window is resized, the left panel keeps its width and the right one takes all of
    // the change.
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    // The opening widths are 514 and 329; 329 is the width the options panel was designed for, per
    // its own comment.
    m_mainSplitter->setSizes({514, 329});

    // The two status bars.
    m_updateBar = new QStatusBar(central);
    m_updateBar->setObjectName(QStringLiteral("StatusBarUpdate"));
    m_updateBar->setSizeGripEnabled(false);
    // A range of 0 to 0 makes Qt show an endless busy animation instead of a percentage.
    auto* busy = new QProgressBar(m_updateBar);
    busy->setObjectName(QStringLiteral("pnlAnimated"));
    busy->setRange(0, 0);
    busy->setMaximumWidth(60);
    busy->setMaximumHeight(12);
    busy->setTextVisible(false);
    m_updateBar->addWidget(busy);
    // The hand cursor marks the label as clickable; clicks reach this window's eventFilter.
    m_updatePanel = new QLabel(tr("wait for update check ..."), m_updateBar);
    m_updatePanel->setObjectName(QStringLiteral("pnlUpdate"));
    m_updatePanel->setCursor(Qt::PointingHandCursor);
    m_updatePanel->installEventFilter(this);
    m_updateBar->addWidget(m_updatePanel, 1);
    // Both bars are plain widgets in the central layout rather than the window's status bar, so
    // they stack: the update bar first, the bottom bar under it.
    centralLayout->addWidget(m_updateBar);
    m_bottomBar = new QStatusBar(central);
    m_bottomBar->setObjectName(QStringLiteral("StatusBarBottom"));
    // The site label has a fixed width, so the stretched label after it takes the rest of the bar.
    auto* web = new QLabel(QStringLiteral("glyphmill.org"), m_bottomBar);
    web->setAlignment(Qt::AlignCenter);
    web->setFixedWidth(120);
    m_bottomBar->addWidget(web);
    // Says when the face asked for is not installed and another stands in for it.
    lblStandIn = new QLabel(m_bottomBar);
    lblStandIn->setObjectName(QStringLiteral("lblStandIn"));
    lblStandIn->setStyleSheet(QStringLiteral("color: #A04000;"));
    m_bottomBar->addWidget(lblStandIn, 1);
    centralLayout->addWidget(m_bottomBar);
}

// Builds the options strip: a quick-settings column beside a generate column, then a format row
// and a preset row. Every control goes into a window member that other methods read. The panel is
// parented to m_rightPanel, which must already exist.
QWidget* TForm1::buildOptionsPanel() {
    auto* panel = new QWidget(m_rightPanel);
    panel->setObjectName(QStringLiteral("pnlOptions"));
    panel->setAutoFillBackground(true);
    // The designed panel is only 329 pixels wide: its captions use a smaller type.
    panel->setStyleSheet(
        QStringLiteral("#pnlOptions { background: white; }"
                       "#pnlOptions QLabel, #pnlOptions QCheckBox, #pnlOptions QRadioButton,"
                       "#pnlOptions QLineEdit, #pnlOptions QComboBox { font-size: 8pt; }"));
    // Its height is fixed, so resizing the window changes only the editors' height.
    panel->setFixedHeight(183);
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(4, 2, 4, 2);
    outer->setSpacing(2);
    auto* h = new QHBoxLayout;
    h->setSpacing(4);
    outer->addLayout(h);

    auto* quickColumn = new QVBoxLayout;
    cbQuickSettings = new QCheckBox(tr("Quick settings"), panel);
    cbQuickSettings->setObjectName(QStringLiteral("cbQuickSettings"));
    connect(cbQuickSettings, &QCheckBox::clicked, this, &TForm1::onQuickSettingsClicked);
    quickColumn->addWidget(cbQuickSettings);
    pnlQuick = new Panel(panel);
    pnlQuick->setObjectName(QStringLiteral("pnlQuick"));
    auto* q = new QGridLayout(pnlQuick);
    q->setContentsMargins(0, 0, 0, 0);
    q->setHorizontalSpacing(3);
    q->setVerticalSpacing(1);
    // Puts a caption in column 0 and a short edit in column 1 of the given row, then returns the
    // edit. The captured references are used only while this function runs.
    auto addBox = [&](int row, const QString& label, const QString& value, const char* name) {
        q->addWidget(new QLabel(label, pnlQuick), row, 0);
        auto* e = new QLineEdit(value, pnlQuick);
        e->setObjectName(QString::fromLatin1(name));
        // At 30 pixels wide the box holds only a few digits.
        e->setMaximumWidth(30);
        q->addWidget(e, row, 1);
        return e;
    };
    // The defaults are plain text, 1, 2 and 3 pixels; whoever reads them must convert the text.
    edDownSpace =
        addBox(0, tr("down space in pixels"), QStringLiteral("1"), "edDownSpace");
    edInterspace = addBox(1, tr("pixexls of char interspace"), QStringLiteral("2"),
                          "edInterspace");
    edSpace = addBox(2, tr("pixexls of SPACE char"), QStringLiteral("3"), "edSpace");
    q->addWidget(new QLabel(tr("Width (X):"), pnlQuick), 3, 0);
    cboxWidth = new QComboBox(pnlQuick);
    cboxWidth->setObjectName(QStringLiteral("cboxWidth"));
    // The items' order fixes their indexes: 0 is Fixed, 1 the other mode, which starts selected.
    cboxWidth->addItems({tr("Fixed"), tr("Tighest")});
    cboxWidth->setCurrentIndex(1);
    // As with the profile list, only a user's choice triggers onWidthModeChanged.
    connect(cboxWidth, qOverload<int>(&QComboBox::activated), this, &TForm1::onWidthModeChanged);
    q->addWidget(cboxWidth, 3, 1);
    quickColumn->addWidget(pnlQuick);
    h->addLayout(quickColumn, 1);

    auto* genColumn = new QVBoxLayout;
    cbBinary = new QCheckBox(tr("utwórz wersję binarną"), panel);
    cbBinary->setObjectName(QStringLiteral("cbBinary"));
    // m_textFrame is built in buildLayout before this panel, so the pointer is set by the time a
    // click can arrive.
    connect(cbBinary, &QCheckBox::clicked, this, [this] { m_textFrame->focusMemo(); });
    genColumn->addWidget(cbBinary);
    btnGeneruj = new QPushButton(tr("Generuj"), panel);
    btnGeneruj->setObjectName(QStringLiteral("btnGeneruj"));
    btnGeneruj->setMinimumHeight(36);
    btnGeneruj->setStyleSheet(QStringLiteral("font-weight: bold;"));
    connect(btnGeneruj, &QPushButton::clicked, this, &TForm1::Generuj);
    genColumn->addWidget(btnGeneruj);
    rbHorizontal = new QRadioButton(tr("horizontal"), panel);
    rbHorizontal->setObjectName(QStringLiteral("rbHorizontal"));
    // Horizontal is checked at start. The three radio buttons are the only ones with this parent,
    // so Qt's auto-exclusivity makes them one group.
    rbHorizontal->setChecked(true);
    rbVertical = new QRadioButton(tr("vertical"), panel);
    rbVertical->setObjectName(QStringLiteral("rbVertical"));
    // The T2B caption is not translated.
    rbPages = new QRadioButton(QStringLiteral("T2B"), panel);
    rbPages->setObjectName(QStringLiteral("rbPages"));
    rbPages->setToolTip(tr("columns, the top row in bit 0, as page controllers (SSD1306, PCD8544, "
                                       "ST7565) take them; \"vertical\" keeps the top row in bit 7"));
    auto* orient = new QHBoxLayout;
    orient->setSpacing(2);
    orient->addWidget(rbHorizontal);
    orient->addWidget(rbVertical);
    orient->addWidget(rbPages);
    genColumn->addLayout(orient);
    cbSdPointer = new QCheckBox(tr("Pointer for SD Card"), panel);
    cbSdPointer->setObjectName(QStringLiteral("cbSdPointer"));
    genColumn->addWidget(cbSdPointer);
    // With a stretch of 0 this column keeps its natural width, and the quick column takes any
    // width left over.
    h->addLayout(genColumn, 0);

    // The format "Generuj" writes: the module, or a display library's font.
    auto* formatRow = new QHBoxLayout;
    formatRow->addWidget(new QLabel(tr("Format:"), panel));
    cboxFormat = new QComboBox(panel);
    cboxFormat->setObjectName(QStringLiteral("cboxFormat"));
    // One item per format choice, in the same order, so an item's index equals its choice's
    // position in formatChoices().
    for (const libfonts::FormatChoice& choice : libfonts::formatChoices())
        cboxFormat->addItem(QString::fromLatin1(choice.caption));
    connect(cboxFormat, qOverload<int>(&QComboBox::activated), this, &TForm1::chooseFormat);
    formatRow->addWidget(cboxFormat, 1);
    btnPreview = new QPushButton(tr("Preview\u2026"), panel);
    btnPreview->setObjectName(QStringLiteral("btnPreview"));
    btnPreview->setToolTip(tr("Draw a sample line from the bytes just generated, as the firmware will"));
    // Starts disabled, and nothing here enables it.
    btnPreview->setEnabled(false);
    connect(btnPreview, &QPushButton::clicked, this, &TForm1::showFirmwarePreview);
    formatRow->addWidget(btnPreview);
    outer->addLayout(formatRow);

    // A 1-bit display chooses the module's orientation; the note says when it no longer is
    // the one the display takes.
    auto* presetRow = new QHBoxLayout;
    // The preset list holds monochrome presets only.
    cboxFontPreset = makePresetList(panel, display::PresetKind::Mono);
    cboxFontPreset->setObjectName(QStringLiteral("cboxFontPreset"));
    cboxFontPreset->setToolTip(tr("page controllers take T2B columns, the others horizontal rows"));
    connect(cboxFontPreset, qOverload<int>(&QComboBox::activated), this, &TForm1::chooseFontPreset);
    presetRow->addWidget(cboxFontPreset, 1);
    lblFontPresetNote = makePresetNote(panel);
    lblFontPresetNote->setObjectName(QStringLiteral("lblFontPresetNote"));
    presetRow->addWidget(lblFontPresetNote, 1);
    outer->addLayout(presetRow);
    // toggled fires for the button turned on and for the one turned off, so one click on an
    // orientation calls showFontPresetNote twice.
    for (QRadioButton* r : {rbHorizontal, rbVertical, rbPages})
        connect(r, &QRadioButton::toggled, this, &TForm1::showFontPresetNote);
    return panel;
}

} // namespace glyphmill::gui
