// The main window: construction, events, tab changes and the small handlers.

#include "gui/app/main_window.h"
#include "gui/app/main_window_parts.h"

#include "common/app_settings.h"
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
#include "gui/fontconv/text_page_document.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui/fontconv/text_frame.h"
#include "gui/mono/c_source_view.h"
#include "gui/rgb/rgb_frame.h"
#include "gui/rgb/rgb_header_window.h"
#include "gui/sfg/sfg_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QWindow>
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

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    // The guard first, so a second start hands over before anything heavy happens.
    VxOneInstance1 = new TVxOneInstance(this);
    VxOneInstance1->OnCanShow = [this](TVxOneInstance*) { VxOneInstance1CanShow(); };
    VxOneInstance1->setInstanceName(QString::fromLatin1(kInstanceName));
    VxFormSR1 = new TVxFormSR(this, QStringLiteral("Form1"));
    m_text = new TextPageDocument(this);
    // Pixel Font Edit shows the Tekst page's strip; the page needs it from the start.
    m_fontEdit = new TfrmFontEdit(nullptr, m_text->strip());

    // A little wider than the designed 843 x 651 client area, so the output options
    // show their captions whole in this toolkit's type.
    resize(960, 700);
    setMinimumSize(855, 614);
    buildLayout();
    // Pixel Font Edit opens the first time beside this window, not over the character box.
    m_fontEdit->formSR()->setFirstPlaceBeside(this, findChild<QWidget*>(QStringLiteral("Memo1")));
    startUp();

    // The other windows, in the program's start order; only this one is shown.
    m_about = new TfrmAbout(this);
    LaunchSfg = [this](const fontconv::SfgHandOver& handOver) { launchSfg(handOver); };
    VxOneInstance1->OnOpenFile = [this](const QString& path) { openFile(path); };
    m_settings = new TForm2(this, ProfileFolder, m_text);
    connect(m_settings, &TForm2::settingsChanged, this, &TForm1::showQuickSettings);
    // Greyed, the quick settings show the settings "Generuj" uses, whoever changed them;
    // in use, they hold what the user typed until "Generuj" takes it.
    connect(m_text, &TextPageDocument::outputSettingsChanged, this, [this] {
        if (!cbQuickSettings->isChecked())
            showQuickSettings();
        showFormatControls(); // the format list is not a quick setting: it always follows
        scheduleOutputState();
    });
    // Nothing shown may belong to other settings than the ones shown: any change of what an
    // output is made from marks the one in the editors out of date.
    connect(m_textFrame, &TframeTekst::fontRequestChanged, this, &TForm1::scheduleOutputState);
    GlyphStripDocument* strip = m_text->strip();
    connect(strip, &GlyphStripDocument::cleared, this, &TForm1::scheduleOutputState);
    connect(strip, &GlyphStripDocument::appended, this, &TForm1::scheduleOutputState);
    connect(strip, &GlyphStripDocument::imageChanged, this, &TForm1::scheduleOutputState);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbHorizontal, rbVertical, rbPages, cbBinary,
                                                                       cbSdPointer, cbQuickSettings})
        connect(b, &QAbstractButton::toggled, this, &TForm1::scheduleOutputState);
    for (QLineEdit* e : {edDownSpace, edInterspace, edSpace})
        connect(e, &QLineEdit::textChanged, this, &TForm1::scheduleOutputState);
    connect(cboxWidth, qOverload<int>(&QComboBox::currentIndexChanged), this, &TForm1::scheduleOutputState);
    m_rgbHeader = new TfrmRgbHeader(nullptr);
    m_rgbHeader->setOwner(this);
    m_cview = new TfrmCview(nullptr);
    // Wayland: the compositor places every top-level window; the tool windows go with the
    // main window as its transient children (under X11 they stay where the user put them).
    if (TVxFormSR::compositorPlacesWindows()) {
        winId();
        for (QWidget* tool : std::initializer_list<QWidget*>{m_fontEdit, m_rgbHeader, m_cview}) {
            tool->winId();
            tool->windowHandle()->setTransientParent(windowHandle());
        }
    }
}

TForm1::~TForm1() {
    // The frames keep their controls' settings in the documents as they go: free them while
    // the documents are still there.
    if (m_frames)
        m_frames->activate(kPageText);
    delete m_sfg.data();
    delete m_cview;
    delete m_rgbHeader;
    delete m_fontEdit;
}

TUserSmallFontGen* TForm1::sfgWindow() const {
    return m_sfg;
}

void TForm1::launchSfg(const fontconv::SfgHandOver& handOver) {
    // An open window is asked to close first; when it stays (unsaved data kept), nothing
    // else happens.
    if (m_sfg && !m_sfg->close())
        return;
    SfgHost host;
    host.mainWindow = this;
    // Pixel Font Edit makes way for the SFG window and comes back when it closes.
    const bool fontEditShown = m_fontEdit->isVisible();
    host.hideFontEdit = [this] { m_fontEdit->hide(); };
    host.showFontEdit = [this, fontEditShown] {
        if (fontEditShown)
            m_fontEdit->show();
    };
    host.showAbout = [this] { showAbout(); };
    m_sfg = new TUserSmallFontGen(std::move(host));
    m_sfg->setHandOver(handOver);
    m_sfg->show();
    // The window the user asked for comes up in front (not behind the main window).
    m_sfg->raise();
    m_sfg->activateWindow();
}

QString TForm1::captionText() {
    return tr("Glyphmill XE   ") + QString::fromStdString(GetVersionText()) +
           tr(" [Linux edition]");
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
        // Opening the profile box refreshes its list.
        if (watched == cboxProfile)
            refillProfileBox(cboxProfile, ProfileFolder);
        else if (watched == m_updatePanel && m_updateShown) {
            const UpdateAnswer a = UpdateCheck::answer();
            QDesktopServices::openUrl(a.releasePage.isValid() ? a.releasePage
                                                              : UpdateCheck::defaultReleasePage());
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

void TForm1::startUpdateCheck() {
    m_updateShown = false;
    if (UpdateCheck::enabled()) {
        m_updateCheck = std::make_unique<UpdateCheck>(this, UpdateCheck::manifestUrl());
        if (auto* busy = m_updateBar->findChild<QWidget*>(QStringLiteral("pnlAnimated")))
            busy->show();
        m_updatePanel->setText(tr("wait for update check ..."));
        return;
    }
    m_updateCheck.reset();
    m_updateShown = true; // nothing to wait for
    if (auto* busy = m_updateBar->findChild<QWidget*>(QStringLiteral("pnlAnimated")))
        busy->hide();
    m_updatePanel->setTextFormat(Qt::PlainText);
    m_updatePanel->setStyleSheet(QString());
    m_updatePanel->setText(tr("Update check is off (Help > Check for updates)"));
}

void TForm1::openFile(const QString& path) {
    if (QFileInfo(path).suffix().compare(QLatin1String("vxf"), Qt::CaseInsensitive) == 0) {
        if (!m_sfg)
            launchSfg({});
        if (m_sfg) {
            m_sfg->show();
            m_sfg->raise();
            m_sfg->activateWindow();
            m_sfg->openFontFileAsking(path);
        }
        return;
    }
    PageControl1->setCurrentIndex(kPageRgb);
    if (auto* rgb = static_cast<TframeKonwersjaRGB*>(m_frames->frame(kPageRgb)))
        rgb->openFile(path);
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
            tr("<FONT size=\"14\" face=\"Consolas\" color=\"#ff0044\"><B><blink>Click "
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
        // A failed check says so and why; "current" only when the manifest said it.
        const QString text =
            a.description.isEmpty()
                ? tr("Update check failed: ") +
                      (a.failure.isEmpty() ? tr("no answer") : a.failure)
                : tr("It's current ver. of Glyphmill XE ") +
                      QString::fromStdString(GetVersionText());
        m_updatePanel->setTextFormat(Qt::PlainText);
        m_updatePanel->setText(text);
    }
}

void TForm1::onTabChanged(int index) {
    // The "Tekst" page's divider is where the user left it when the page comes back.
    if (m_lastPage == kPageText && m_rightPanel->isVisible())
        m_textPageLeftWidth = m_mainSplitter->sizes().value(0, 514);
    m_lastPage = index;
    m_frames->activate(index);
    m_rightPanel->setVisible(!m_frames->hidesOutput(index));
    const int total = m_mainSplitter->width();
    if (index == kPageText) {
        m_leftPanel->setMinimumWidth(507);
        const int left = std::clamp(m_textPageLeftWidth, 507, std::max(507, total - 100));
        m_mainSplitter->setSizes({left, std::max(100, total - left)});
    } else if (!m_frames->hidesOutput(index)) {
        // The left panel takes the space the output panel leaves, and never less than the
        // frame needs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); // the new frame's size
        const int need = std::max(507, m_leftPanel->minimumSizeHint().width());
        m_leftPanel->setMinimumWidth(need);
        const int left = std::max(need, total - m_mainSplitter->sizes().value(1));
        m_mainSplitter->setSizes({left, std::max(100, total - left)});
    }
}

void TForm1::onQuickSettingsClicked() {
    EnableChildControls(pnlQuick, cbQuickSettings->isChecked());
}

void TForm1::onWidthModeChanged(int index) {
    m_text->changeOutputSettings([index](fontconv::OutputSettings& s) { s.WidthMode = index; });
    refreshPreview();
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
