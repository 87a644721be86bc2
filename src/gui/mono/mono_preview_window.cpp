/*
 * A dialog that loads a picture from a file, a drop or a desktop capture, lets the user zoom it,
 * choose an area of the target size and convert it to 1-bit mono. Data moves from m_original
 * through a zoomed copy m_zoom shown in img1, into m_result shown in img2; m_unconverted keeps the
 * colour copy so each conversion restarts from it, and m_converted says whether m_result already
 * holds mono pixels. File loading runs through PictureLoader and ends in showPicture and the
 * loaded signal. ok fits and converts when needed before accepting, and the hooks let the caller
 * hide or show its main window and learn a fitted size.
 */
#include "gui/mono/mono_preview_window.h"

#include "common/app_settings.h"
#include "common/vx_tools.h"
#include "gui/common/picture_clipboard.h"
#include "gui/common/picture_loader.h"
#include "gui/common/raster_views.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/mono/desktop_capture.h"
#include "gui/mono/portal_screenshot.h"
#include "imageio/picture_io.h"
#include "mono/picture_editor.h"
#include "rgb/rgb_format.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cstring>

namespace glyphmill::gui {

namespace {

const char* const kNoPictureYet =
    QT_TRANSLATE_NOOP("glyphmill::gui::TfrmMonoPreview", "There is no picture yet: open a file or capture one from the desktop first.");

const char* const kOpenFilter = QT_TRANSLATE_NOOP(
    "glyphmill::gui::TfrmMonoPreview",
    "All (*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5)|*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5|"
    "JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|Icons (*.ico)|*.ico|"
    "GIF (*.gif)|*.gif|RGB 8-bit 888 (*.rg8)|*.rg8|RGB 16-bit 565 (*.rg5)|*.rg5");
// The threshold is compared as a packed colour value, so these bounds are whole 24-bit values
// rather than one channel.
constexpr long kThresholdMin = 0x1F1F1F;
constexpr long kThresholdMax = 0xFFFFFF;
constexpr long kThresholdStart = 0x8F8F8F;

// Creates a push button whose object name lets the widget be found by name.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TfrmMonoPreview::TfrmMonoPreview(QWidget* parent, int targetWidth, int targetHeight, Hooks hooks)
    : QDialog(parent), m_hooks(std::move(hooks)), m_kw(targetWidth), m_kh(targetHeight) {
    setObjectName(QStringLiteral("frmMonoPreview"));
    setWindowTitle(tr("Picture preview"));
    setAcceptDrops(true);
    m_loader = new PictureLoader(this);
    // The busy bar and cursor set in loadFile are undone first; on error the picture already shown
    // stays, and loaded is emitted whether or not the load succeeded.
    connect(m_loader, &PictureLoader::finished, this,
            [this](const QString& path, std::shared_ptr<imageio::OpenedPicture> picture,
                   const QString& error) {
                m_busy->hide();
                QApplication::restoreOverrideCursor();
                if (!error.isEmpty()) {
                    showError(error); // what was shown so far stays
                } else if (picture) {
                    m_openedFile = path;
                    showPicture(std::move(picture->picture));
                }
                emit loaded();
            });
    auto* root = new QHBoxLayout(this);

    // Left: the buttons, the zoom view and its slider.
    auto* left = new QVBoxLayout;
    auto* buttons = new QHBoxLayout;
    auto* open = button(tr("Open file"), "btnOpenFile", this);
    connect(open, &QPushButton::clicked, this, &TfrmMonoPreview::openFile);
    auto* capture = button(tr("Capture from desktop"), "btnCapture", this);
    connect(capture, &QPushButton::clicked, this, &TfrmMonoPreview::captureFromDesktop);
    // The tooltip is set only when live capture is unavailable, which is when the button falls
    // back to the desktop's screenshot tool.
    if (const auto why = desktopCaptureUnavailable())
        capture->setToolTip(tr("Your desktop's screenshot tool picks the area. (The live capture "
                                           "frame needs an X11 session: on Wayland a program cannot see what "
                                           "lies under its window.)"));
    auto* fit = button(tr("dopasuj"), "btnDopasuj", this);
    fit->setToolTip(tr("take the whole scaled picture"));
    connect(fit, &QPushButton::clicked, this, &TfrmMonoPreview::dopasuj);
    buttons->addWidget(open);
    buttons->addWidget(capture);
    buttons->addWidget(fit);
    m_busy = makeLoadingBar(this);
    buttons->addWidget(m_busy);
    buttons->addStretch(1);
    left->addLayout(buttons);

    m_zoomScroll = new QScrollArea(this);
    m_zoomScroll->setObjectName(QStringLiteral("sbZoomView"));
    m_zoomScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img1 = new PictureView(m_zoomScroll);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setCursor(Qt::CrossCursor);
    // img1 draws from a pointer to m_zoom, so showZoom re-sets the source after each replacement.
    img1->setSource(&m_zoom);
    m_zoomScroll->setWidget(img1);
    left->addWidget(m_zoomScroll, 1);
    // A press only places the marker with its top-left corner at the press point; the result box
    // is filled once the mouse moves, through takeSelection.
    connect(img1, &PictureView::pressed, this, [this](QPoint pos, Qt::MouseButton b) {
        if (b != Qt::LeftButton)
            return;
        m_selection = pos;
        m_mouseDown = true;
        img1->setMarker(QRect(pos, QSize(m_kw, m_kh)));
    });
    connect(img1, &PictureView::moved, this, [this](QPoint pos, Qt::MouseButtons) {
        if (m_mouseDown)
            takeSelection(pos);
    });
    connect(img1, &PictureView::released, this, [this](QPoint) {
        m_mouseDown = false; // the marker stays on the chosen area
    });

    auto* zoomRow = new QHBoxLayout;
    zoomRow->addWidget(new QLabel(tr("ZOOM"), this));
    zoomRow->addWidget(new QLabel(tr("min"), this));
    tbZoom = new QSlider(Qt::Horizontal, this);
    tbZoom->setObjectName(QStringLiteral("tbZoom"));
    tbZoom->setRange(1, 100);
    tbZoom->setValue(25);
    connect(tbZoom, &QSlider::valueChanged, this, &TfrmMonoPreview::setZoom);
    zoomRow->addWidget(tbZoom, 1);
    zoomRow->addWidget(new QLabel(tr("max"), this));
    lblZoom = new QLabel(QStringLiteral("25%"), this);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    lblZoom->setMinimumWidth(36);
    zoomRow->addWidget(lblZoom);
    auto* org = button(tr("org size"), "btnOrgSize", this);
    connect(org, &QPushButton::clicked, this, &TfrmMonoPreview::orgSize);
    zoomRow->addWidget(org);
    left->addLayout(zoomRow);
    root->addLayout(left, 1);

    // Right: the result, the threshold and the two closing buttons.
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("preview"), this));
    auto* resultScroll = new QScrollArea(this);
    resultScroll->setMinimumWidth(200);
    m_resultPanel = new QFrame(resultScroll);
    m_resultPanel->setObjectName(QStringLiteral("pnlResult"));
    m_resultPanel->setFrameShape(QFrame::Box);
    // The panel is 2 pixels larger than the target so its 1-pixel frame surrounds img2, which sits
    // at (1,1).
    m_resultPanel->setFixedSize(m_kw + 2, m_kh + 2);
    img2 = new PictureView(m_resultPanel);
    img2->setObjectName(QStringLiteral("img2"));
    img2->move(1, 1);
    img2->setSource(&m_result);
    img2->setContextMenuPolicy(Qt::CustomContextMenu);
    // copy and paste act on the result box through the shared picture clipboard.
    connect(img2, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu;
        menu.addAction(tr("copy"), this, &TfrmMonoPreview::copyResult);
        menu.addAction(tr("paste"), this, &TfrmMonoPreview::pasteResult);
        menu.exec(img2->mapToGlobal(p));
    });
    resultScroll->setWidget(m_resultPanel);
    right->addWidget(resultScroll, 1);

    right->addWidget(new QLabel(tr("poziom konwersji"), this));
    tbThreshold = new QSlider(Qt::Horizontal, this);
    tbThreshold->setObjectName(QStringLiteral("tbThreshold"));
    tbThreshold->setRange(static_cast<int>(kThresholdMin), static_cast<int>(kThresholdMax));
    // One step adds 0x010101, that is one to each of the three bytes of the packed value; a page
    // step adds fifteen to each.
    tbThreshold->setSingleStep(0x010101);
    tbThreshold->setPageStep(0x0F0F0F);
    tbThreshold->setTickInterval(0x0F0F0F);
    tbThreshold->setTickPosition(QSlider::TicksBelow);
    tbThreshold->setValue(static_cast<int>(kThresholdStart));
    // Every slider change reconverts from the unconverted copy, so moving the slider back and
    // forth does not pile up conversions.
    connect(tbThreshold, &QSlider::valueChanged, this, [this] { convert(); });
    right->addWidget(tbThreshold);
    auto* ditherRow = new QHBoxLayout;
    ditherRow->addWidget(new QLabel(tr("dithering"), this));
    cboxDither = new QComboBox(this);
    cboxDither->setObjectName(QStringLiteral("cboxDither"));
    // In the order of mono::Dither.
    cboxDither->addItems({tr("none (threshold)"), tr("Floyd-Steinberg"),
                          tr("Atkinson"), tr("Bayer 2x2"), tr("Bayer 4x4"),
                          tr("Bayer 8x8")});
    cboxDither->setToolTip(tr("photographs keep their shades as patterns of dots"));
    connect(cboxDither, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // The index is clamped into the enum's range before the cast, so an out-of-range index
        // selects the last dither.
        setDither(static_cast<mono::Dither>(std::clamp(i, 0, static_cast<int>(mono::Dither::Bayer8))));
    });
    ditherRow->addWidget(cboxDither, 1);
    right->addLayout(ditherRow);
    auto* modeRow = new QHBoxLayout;
    modeRow->addWidget(new QLabel(tr("compare"), this));
    cboxThresholdMode = new QComboBox(this);
    cboxThresholdMode->setObjectName(QStringLiteral("cboxThresholdMode"));
    // In the order of mono::ThresholdMode.
    cboxThresholdMode->addItems({tr("packed colour value"), tr("brightness (BT.601)"),
                                 tr("brightness (BT.709)")});
    cboxThresholdMode->setToolTip(tr("what the threshold is compared with: the colour packed as "
                                                 "B*65536 + G*256 + R, or the pixel's brightness against the "
                                                 "threshold's grey"));
    connect(cboxThresholdMode, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // Three entries, so the clamp keeps the index between 0 and 2.
        setThresholdMode(static_cast<mono::ThresholdMode>(std::clamp(i, 0, 2)));
    });
    modeRow->addWidget(cboxThresholdMode, 1);
    right->addLayout(modeRow);
    auto* convertButton = button(tr("Convert mono 1bit"), "btnConvert", this);
    connect(convertButton, &QPushButton::clicked, this, [this] {
        // The slider converts silently; the button says why there is nothing to convert.
        if (m_result.isEmpty()) {
            showWarning(hasPicture() ? tr("Nothing to convert yet: drag over the picture to choose "
                                                      "an area, or press \"dopasuj\" to take it whole.")
                                     : tr(kNoPictureYet));
            return;
        }
        convert();
    });
    right->addWidget(convertButton);
    auto* okButton = button(tr("OK"), "btnOK", this);
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TfrmMonoPreview::ok);
    right->addWidget(okButton);
    root->addLayout(right);

    resize(786, 493);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmMonoPreview::~TfrmMonoPreview() = default;

bool TfrmMonoPreview::isLoading() const {
    return m_loader->isBusy();
}

int TfrmMonoPreview::runModal() {
    // Presetting Rejected makes a close without ok return Rejected; the local loop blocks until
    // finished is emitted, and result() then gives what accept or reject set.
    setWindowModality(Qt::ApplicationModal);
    setResult(QDialog::Rejected);
    show();
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    return result();
}

// --- loading ----------------------------------------------------------------------------

void TfrmMonoPreview::openFile() {
    const QString path = pickFileToOpen(this, settings::kImportFolder, tr(kOpenFilter));
    if (path.isEmpty())
        return;
    loadFile(path);
}

void TfrmMonoPreview::loadFile(const QString& path) {
    // start refuses while a load is running; the new path is dropped, not queued.
    if (!m_loader->start(path))
        return; // one picture at a time
    m_busy->show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

// Loads synchronously, with no busy bar and no loaded signal; m_openedFile is set only after the
// picture has been shown.
void TfrmMonoPreview::loadFileNow(const QString& path) {
    try {
        showPicture(imageio::openAnyPicture(path).picture);
        m_openedFile = path;
    } catch (const std::exception& e) {
        showError(e);
    }
}

void TfrmMonoPreview::showPicture(Raster picture) {
    m_original = std::move(picture);
    // A picture smaller than the viewport in both directions is shown at 100%: a 200x150 picture
    // in a 500x400 viewport jumps to 100%, while an 800x600 one keeps the slider's value. The
    // signal is blocked so setZoom runs only once, below.
    const QSize box = m_zoomScroll->viewport()->size();
    if (m_original->width() < box.width() && m_original->height() < box.height()) {
        const QSignalBlocker block(tbZoom);
        tbZoom->setValue(100);
    }
    setZoom(tbZoom->value());
}

// --- zoom and selection -------------------------------------------------------------------

void TfrmMonoPreview::setZoom(int percent) {
    lblZoom->setText(QStringLiteral("%1%").arg(percent));
    if (!m_original)
        return;
    // Zooms a copy, so m_original keeps its full resolution for later zoom changes and orgSize.
    Raster zoom = *m_original;
    ZoomBitmap(zoom, percent);
    showZoom(std::move(zoom));
}

void TfrmMonoPreview::orgSize() {
    // Shows the original without moving the slider, so its label may no longer match the view.
    if (m_original)
        showZoom(*m_original);
}

void TfrmMonoPreview::showZoom(Raster zoom) {
    m_zoom = std::move(zoom);
    img1->setSource(&m_zoom);
    // The marker's coordinates belonged to the previous view; the result box keeps its content.
    img1->setMarker({}); // an area of another view
}

void TfrmMonoPreview::showZoomAtFullSize(Raster shot) {
    // A grab is drawn one screen pixel a pixel: the slider and its label say so.
    {
        const QSignalBlocker block(tbZoom);
        tbZoom->setValue(100);
    }
    lblZoom->setText(QStringLiteral("100%"));
    showZoom(std::move(shot));
}

void TfrmMonoPreview::takeSelection(QPoint at) {
    m_selection = at;
    img1->setMarker(QRect(at, QSize(m_kw, m_kh)));
    // The inside of the marker, without its dotted border; outside the picture: black.
    Raster selection = copyArea(m_zoom, at.x() + 1, at.y() + 1, std::max(m_kw - 2, 0),
                                std::max(m_kh - 2, 0), kBlack);
    // The colour copy is kept for later conversions, and m_converted is cleared so ok converts
    // before handing it over.
    m_unconverted = selection;
    showResult(std::move(selection));
    m_converted = false;
}

void TfrmMonoPreview::selectAt(QPoint from, QPoint to) {
    // Drives the same handlers as a real mouse drag, so a selection made from code goes through
    // takeSelection exactly like one made by hand.
    emit img1->pressed(from, Qt::LeftButton);
    emit img1->moved(to, Qt::LeftButton);
    emit img1->released(to);
}

void TfrmMonoPreview::showResult(Raster result) {
    m_result = std::move(result);
    img2->setSource(&m_result);
    // The frame follows the result's size, which can differ from the target after dopasuj.
    m_resultPanel->setFixedSize(m_result.width() + 2, m_result.height() + 2);
}

void TfrmMonoPreview::dopasuj() {
    // The target size becomes the zoom's size, so later selections, pastes and the preview frame
    // use it; the fitted hook passes the new size on.
    m_kw = m_zoom.width();
    m_kh = m_zoom.height();
    showResult(m_zoom);
    if (m_hooks.fitted)
        m_hooks.fitted(m_kw, m_kh);
    m_unconverted = m_result;
    m_converted = false;
}

// --- conversion ---------------------------------------------------------------------------

void TfrmMonoPreview::convert() {
    // The first conversion without a stored copy keeps the current result as the unconverted one;
    // later ones restore that copy first.
    if (m_unconverted)
        m_result = *m_unconverted; // each conversion starts from the unconverted result
    else
        m_unconverted = m_result;
    mono::convertToMono(m_result, tbThreshold->value(), m_dither, m_mode);
    img2->setSource(&m_result);
    m_converted = true;
}

void TfrmMonoPreview::setThreshold(long threshold) {
    // Clamped while still long, so a value outside the slider's range cannot overflow the int
    // cast.
    tbThreshold->setValue(static_cast<int>(std::clamp(threshold, kThresholdMin, kThresholdMax)));
}

void TfrmMonoPreview::setDither(mono::Dither dither) {
    m_dither = dither;
    // setCurrentIndex does not emit activated, so syncing the combo box does not call back into
    // this method.
    cboxDither->setCurrentIndex(static_cast<int>(dither));
    convert();
}

void TfrmMonoPreview::setThresholdMode(mono::ThresholdMode mode) {
    m_mode = mode;
    cboxThresholdMode->setCurrentIndex(static_cast<int>(mode));
    convert();
}

void TfrmMonoPreview::copyResult() {
    PictureClipboard::picture() = m_result;
}

void TfrmMonoPreview::pasteResult() {
    if (PictureClipboard::isEmpty())
        return;
    // The paste runs on a temporary model wrapping a copy of the result, with the target size as
    // its bounds.
    mono::PictureModel model;
    model.picture = m_result;
    mono::pastePicture(model, *PictureClipboard::picture(), m_kw, m_kh);
    showResult(std::move(model.picture)); // the unconverted copy stays as it was
    m_converted = false; // the rest of the result may still be in colour
}

// --- closing ------------------------------------------------------------------------------

void TfrmMonoPreview::ok() {
    if (!hasPicture()) {
        // Nothing loaded or grabbed: "OK" would hand over an empty picture.
        showWarning(tr(kNoPictureYet));
        return;
    }
    // The result box is what the page gets: a dragged selection or the fitted picture. Only
    // an empty box is fitted first, and a result never converted is converted now with the
    // current threshold or dither, so the page never receives colour pixels.
    if (m_result.isEmpty())
        dopasuj();
    if (!m_converted) {
        // Converts the result in place rather than restoring m_unconverted, so content pasted
        // after the last conversion is kept.
        mono::convertToMono(m_result, tbThreshold->value(), m_dither, m_mode);
        img2->setSource(&m_result);
        m_converted = true;
    }
    if (m_hooks.mainWindow)
        m_hooks.mainWindow->show();
    // The capture window is destroyed before accepting, so it cannot outlive the dialog's answer.
    m_capture.reset();
    accept();
}

void TfrmMonoPreview::captureThroughPortal(const QString& whyNotLive) {
    // Without a session message bus the portal cannot be asked, so the reason live capture failed
    // is shown together with what the desktop needs.
    if (!PortalScreenshot::sessionBusAvailable()) {
        showError(whyNotLive + tr("\n\nNo desktop portal can be reached either (there is no "
                                              "session message bus). To capture here, run Glyphmill in a "
                                              "desktop session with D-Bus and install xdg-desktop-portal "
                                              "and your desktop's portal back end (xdg-desktop-portal-gnome, "
                                              "-kde, -wlr or -gtk), or use an X11 session."));
        return;
    }
    // The portal and its handlers are created once; the failed handler keeps the reason text
    // captured on that first call.
    if (!m_portal) {
        m_portal = new PortalScreenshot(this);
        connect(m_portal, &PortalScreenshot::taken, this, [this](const QString& file) {
            try {
                showPicture(imageio::openAnyPicture(file).picture);
                m_openedFile.clear(); // a capture, not a file the user opened
                emit loaded();
            } catch (const std::exception& e) {
                showError(e);
            }
        });
        connect(m_portal, &PortalScreenshot::failed, this, [whyNotLive](const QString& message) {
            showError(message + QStringLiteral("\n\n") + whyNotLive);
        });
    }
    // A request already waiting is not repeated.
    if (!m_portal->pending())
        m_portal->request(this);
}

void TfrmMonoPreview::captureFromDesktop() {
    if (const auto why = desktopCaptureUnavailable()) {
        captureThroughPortal(*why);
        return;
    }
    // An X11 server that refuses to hand out its pixels: the portal may still.
    if (!grabScreenArea(QRect(0, 0, 1, 1))) {
        captureThroughPortal(tr("This X11 session refuses to let programs read the screen."));
        return;
    }
    if (m_hooks.mainWindow)
        m_hooks.mainWindow->hide();
    hide();
    // Until a grab arrives, the zoom view shows a black area of the target size at 100%.
    showZoomAtFullSize(Raster(m_kw, m_kh, kBlack));
    m_openedFile.clear();
    TfrmGetDesktop::Hooks hooks;
    hooks.grabbed = [this](const Raster& shot) { showZoomAtFullSize(shot); };
    hooks.hideOthers = [this] {
        if (m_hooks.mainWindow)
            m_hooks.mainWindow->hide();
    };
    hooks.showOthers = [this] {
        if (m_hooks.mainWindow)
            m_hooks.mainWindow->show();
        show();
        raise();
        activateWindow();
    };
    // m_capture owns the capture window; ok and closeEvent reset it, which closes it.
    m_capture = std::make_unique<TfrmGetDesktop>(this, m_kw, m_kh, std::move(hooks));
    m_capture->show();
    m_capture->announce();
}

void TfrmMonoPreview::closeEvent(QCloseEvent* event) {
    // The main window hidden for a capture is shown again however the dialog is closed.
    if (m_hooks.mainWindow)
        m_hooks.mainWindow->show();
    m_capture.reset();
    QDialog::closeEvent(event);
}

void TfrmMonoPreview::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only when droppedFile finds a file in it, so other drops are refused at
    // entry.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmMonoPreview::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    loadFile(file);
}

} // namespace glyphmill::gui
