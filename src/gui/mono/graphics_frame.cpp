/*
 * Builds and runs the graphics page's frame: a zoomed editing view with a text stamp row on the
 * left, and on the right a preview, move buttons, colour scheme controls and the export group. The
 * frame works on the GraphicsDocument's model, undo stack, imported file and size texts.
 * Whole-picture actions go through edit(), which snapshots, changes the model, redraws with
 * showModel and pushes one undo step. Mouse painting is gathered from press until the reapply
 * timer fires into one stroke step, so finishStroke runs before other actions to close any stroke
 * first. On leaving, the destructor flushes pending work and stores the controls back in the
 * document.
 */
#include "gui/mono/graphics_frame.h"

#include "display/display_presets.h"
#include "gui/common/preset_list.h"

#include "common/app_settings.h"
#include "common/atomic_file.h"
#include "common/mono_image_ops.h"
#include "common/text.h"
#include "common/vx_tools.h"
#include "mono/mono_decode.h"
#include "gui/common/panel_preview_window.h"
#include "gui/common/picture_clipboard.h"
#include "gui/common/raster_views.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/mono/c_source_view.h"
#include "gui/mono/hex_from_c_window.h"
#include "gui/mono/mono_preview_window.h"
#include "render/text_renderer.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

namespace glyphmill::gui {
namespace {

// The brush list order matters: paintAt hands the list index, not the text, to mono::brushSide.
const char* const kBrushItems[] = {"x1", "x2", "x3",  "x4",  "x5",  "x6",
                                   "x7", "x8", "x10", "x15", "x20", "x30"};
// Point sizes offered for the stamp; the box is editable, so stampPreview also reads any typed
// size.
const char* const kStampSizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                   "20", "22", "24", "26", "28", "36", "48", "72"};

// A size text as the page reads it for a new picture; nothing when it is refused (with the
// message the user sees).
std::optional<int> pictureSide(const QString& text) {
    // Both ways of failing show the user a message and return nullopt. For example, 0 gives the
    // range message naming 0, and a text that strToInt rejects shows its ConversionError.
    try {
        const int v = strToInt(text.toStdString());
        if (v >= 1 && v <= mono::kMaxPictureSide)
            return v;
        showError(TframeGrafika::tr("The picture size must be from 1 to %1 pixels, not %2.")
                      .arg(mono::kMaxPictureSide)
                      .arg(v));
    } catch (const ConversionError& e) {
        showError(e);
    }
    return std::nullopt;
}

// A size text where a number is only wished for (start, scale change): the fallback when
// it is not a usable side.
int sideOr(const QString& text, int fallback) {
    // Unlike pictureSide it stays silent: anything parseIntOrHex cannot read, or anything outside
    // 1..kMaxPictureSide, gives the fallback. For example, "0" with fallback 128 gives 128.
    const auto v = parseIntOrHex(trim(text.toStdString()));
    return v && *v >= 1 && *v <= mono::kMaxPictureSide ? *v : fallback;
}

// Makes a push button parented to parent and gives it the object name from name.
QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

// The frame reads and writes the document's model, undo stack, imported file and size texts
// through these members, which are initialised from the document.
TframeGrafika::TframeGrafika(QWidget* parent, TfrmCview* cview, GraphicsDocument* document, GraphicsPageView* view)
    : TabFrame(parent), m_cview(cview), m_doc(document), m_view(view), m_model(document->model),
      m_undo(document->undoStack()), m_importedFile(document->importedFile),
      m_acceptedWidth(document->acceptedWidth), m_acceptedHeight(document->acceptedHeight) {
    setObjectName(QStringLiteral("frGrafika"));
    setMinimumSize(722, 483);
    setAcceptDrops(true);
    // The page packs many controls into little room: they use the small type of the main
    // window's options panel.
    setStyleSheet(QStringLiteral("#frGrafika QLabel, #frGrafika QCheckBox, #frGrafika QRadioButton,"
                                 "#frGrafika QPushButton, #frGrafika QLineEdit,"
                                 "#frGrafika QComboBox, #frGrafika QGroupBox { font-size: 8pt; }"));
    setFocusPolicy(Qt::StrongFocus);
    // restored (from undo, redo or restore) redraws the page and refreshes the panel preview;
    // changed also refreshes it after a new step.
    connect(m_doc, &GraphicsDocument::restored, this, &TframeGrafika::onRestored);
    connect(m_doc, &GraphicsDocument::restored, this, &TframeGrafika::refreshPanelPreview);
    connect(m_doc, &Document::changed, this, &TframeGrafika::refreshPanelPreview);
    // Undo shortcuts close an open stroke first, so an undo never lands in the middle of a stroke
    // still being painted.
    addUndoShortcuts(this, m_doc, [this] { finishStroke(); });

    // Reapply timer: 50 ms after painting pauses, the colours are redrawn and a released stroke is
    // pushed.
    m_reapplyTimer = new QTimer(this);
    m_reapplyTimer->setSingleShot(true);
    m_reapplyTimer->setInterval(50);
    connect(m_reapplyTimer, &QTimer::timeout, this, &TframeGrafika::onReapplyTimer);
    // Scale timer: a slider drag applies its scale 100 ms after it stops, not once for every
    // position passed.
    m_scaleTimer = new QTimer(this);
    m_scaleTimer->setSingleShot(true);
    m_scaleTimer->setInterval(100);
    connect(m_scaleTimer, &QTimer::timeout, this, &TframeGrafika::onScaleTimer);
    // Stamp timer: 50 ms after a Ctrl+click, the stamp text is previewed at the clicked cell.
    m_stampTimer = new QTimer(this);
    m_stampTimer->setSingleShot(true);
    m_stampTimer->setInterval(50);
    connect(m_stampTimer, &QTimer::timeout, this, &TframeGrafika::stampPreview);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(2);
    root->addWidget(buildTopBar());

    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName(QStringLiteral("splGrafika"));
    auto* left = new QWidget(m_splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(2);
    leftLayout->addWidget(buildStampRow());
    m_viewScroll = new QScrollArea(left);
    m_viewScroll->setObjectName(QStringLiteral("sbZoom"));
    img1 = new ZoomView(m_viewScroll);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setCursor(Qt::CrossCursor);
    m_viewScroll->setWidget(img1);
    m_viewScroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    leftLayout->addWidget(m_viewScroll, 1);
    // The view's mouse signals drive painting and the stamp position.
    connect(img1, &ZoomView::pressed, this, &TframeGrafika::onViewPressed);
    connect(img1, &ZoomView::moved, this, &TframeGrafika::onViewMoved);
    connect(img1, &ZoomView::released, this, &TframeGrafika::onViewReleased);
    m_splitter->addWidget(left);
    m_splitter->addWidget(buildRightPanel());
    // Only the left side grows with the window; the right panel keeps its width.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 0);
    root->addWidget(m_splitter, 1);
}

TframeGrafika::~TframeGrafika() {
    // The page is left: a stroke or scale change under way becomes its step, and the
    // controls' settings stay with the document for the next visit.
    if (m_scaleTimer->isActive()) {
        // Stopped first so the change is applied here exactly once.
        m_scaleTimer->stop();
        onScaleTimer();
    }
    finishStroke();
    // keepControls reads the widgets, so it runs in the body, while the child widgets still exist.
    keepControls();
}

// Starts from exportControls and then adds the drawing and stamp controls, so every field of
// Controls is taken from the widgets.
GraphicsDocument::Controls TframeGrafika::controlsNow() const {
    GraphicsDocument::Controls c = exportControls();
    c.brush = cboxBrush->currentIndex();
    c.stampText = edStampText->text();
    c.stampFont = cboxStampFont->currentText();
    c.stampStyle = cboxStampStyle->currentIndex();
    c.stampSize = cboxStampSize->currentText();
    c.invertText = cbInvertText->isChecked();
    c.stampCell = m_stampCell;
    c.anchor = cboxAnchor->currentIndex();
    return c;
}

// Only the export group's fields are read from the widgets; the other fields keep the document's
// stored values.
GraphicsDocument::Controls TframeGrafika::exportControls() const {
    GraphicsDocument::Controls c = m_doc->controls;
    c.tableName = edTableName->text();
    // Radio buttons map to the indices that exportSettingsOf expects: binary 1, BMP 2, anything
    // else 0.
    c.format = rbBinaryFile->isChecked() ? 1 : rbBmpFile->isChecked() ? 2 : 0;
    c.bmpBits = cboxBmpBits->currentData().toInt();
    // B2T 1, L2R 2, R2L 3, and T2B (or nothing checked) 0.
    c.orientation = rbB2T->isChecked() ? 1 : rbL2R->isChecked() ? 2 : rbR2L->isChecked() ? 3 : 0;
    c.inverted = cbInverted->isChecked();
    c.rle = cbRle->isChecked();
    c.includeHeader = cbIncludeHeader->isChecked();
    c.rleDecoder = cbRleDecoder->isChecked();
    return c;
}

// The scale and both splitters' sizes go to m_view, which Init reads back on the next visit to the
// page.
void TframeGrafika::keepControls() {
    m_doc->controls = controlsNow();
    m_view->scale = tbScale->value();
    m_view->splitter = m_splitter->sizes();
    m_view->rightSplitter = m_rightSplitter->sizes();
}

// --- layout -----------------------------------------------------------------------------

QWidget* TframeGrafika::buildTopBar() {
    // One row: Open, the two size boxes, the anchor, the scale slider, the brush size and three
    // whole-picture buttons.
    auto* bar = new QWidget(this);
    auto* h = new QHBoxLayout(bar);
    h->setContentsMargins(4, 2, 4, 2);
    h->setSpacing(3);
    btnOpen = button(tr("Open"), "btnOpen", bar);
    btnOpen->setMaximumWidth(48);
    btnOpen->setToolTip(tr("Open a picture file or capture the desktop"));
    // Called with no file, so the import dialog starts empty; drops pass a file instead.
    connect(btnOpen, &QPushButton::clicked, this, [this] { openImport(); });
    h->addWidget(btnOpen);

    // Both size boxes are editable and insert nothing into their lists; each sends its finished
    // text to onSizeEdited.
    auto sizeBox = [&](const QString& label, const char* name) {
        h->addWidget(new QLabel(label, bar));
        auto* box = new QComboBox(bar);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(54);
        box->setMaximumWidth(64);
        h->addWidget(box);
        // A size applies when it is complete: typing 128 digit by digit makes no pictures
        // of 1 and 12.
        applyWhenComplete(box, [this] { onSizeEdited(); });
        // Editing the text forgets the last refused size, so the same text typed again is checked
        // again.
        connect(box, &QComboBox::editTextChanged, this, [this] { m_refusedSize.clear(); });
        return box;
    };
    cboxPicWidth = sizeBox(tr("Width (X):"), "cboxPicWidth");
    cboxPicHeight = sizeBox(tr("Height (Y):"), "cboxPicHeight");
    // Where the picture stays when its size changes (cropped or padded there).
    cboxAnchor = new QComboBox(bar);
    cboxAnchor->setObjectName(QStringLiteral("cboxAnchor"));
    // Listed in reading order, three by three. onSizeEdited casts the item index to mono::Anchor,
    // so this order must match that enum.
    const std::pair<const char*, const char*> anchors[] = {
        {"\u2196", "top left"},    {"\u2191", "top"},    {"\u2197", "top right"},
        {"\u2190", "left"},        {"\u00B7", "centre"}, {"\u2192", "right"},
        {"\u2199", "bottom left"}, {"\u2193", "bottom"}, {"\u2198", "bottom right"}};
    for (const auto& [arrow, where] : anchors) {
        cboxAnchor->addItem(QString::fromUtf8(arrow));
        cboxAnchor->setItemData(cboxAnchor->count() - 1,
                                tr("A new size keeps the picture at its %1").arg(QLatin1String(where)),
                                Qt::ToolTipRole);
    }
    cboxAnchor->setToolTip(tr("Where the picture stays when its size changes: it is cropped or "
                                          "padded with paper on the other sides"));
    h->addWidget(cboxAnchor);

    auto* scaleBox = new QVBoxLayout;
    scaleBox->setSpacing(0);
    auto* scaleLabels = new QHBoxLayout;
    scaleLabels->setSpacing(4);
    scaleLabels->addWidget(new QLabel(tr("pixel"), bar));
    scaleLabels->addWidget(new QLabel(tr("scale"), bar));
    scaleLabels->addStretch(1);
    lblScale = new QLabel(QStringLiteral("x 5"), bar);
    lblScale->setObjectName(QStringLiteral("lblScale"));
    lblScale->setMinimumWidth(30);
    lblScale->setStyleSheet(QStringLiteral("font-weight: bold;"));
    scaleLabels->addWidget(lblScale);
    scaleBox->addLayout(scaleLabels);
    tbScale = new QSlider(Qt::Horizontal, bar);
    tbScale->setObjectName(QStringLiteral("tbScale"));
    // The range is 1 to 20, starting at 5 to match lblScale's initial "x 5".
    tbScale->setRange(1, 20);
    tbScale->setValue(5);
    tbScale->setMinimumWidth(90);
    connect(tbScale, &QSlider::valueChanged, this, &TframeGrafika::onScaleMoved);
    scaleBox->addWidget(tbScale);
    h->addLayout(scaleBox);

    auto* brushBox = new QVBoxLayout;
    brushBox->setSpacing(0);
    auto* brushLabels = new QHBoxLayout;
    brushLabels->setSpacing(4);
    brushLabels->addWidget(new QLabel(tr("rozmiar"), bar));
    brushLabels->addWidget(new QLabel(tr("narzędzia"), bar));
    brushBox->addLayout(brushLabels);
    cboxBrush = new QComboBox(bar);
    cboxBrush->setObjectName(QStringLiteral("cboxBrush"));
    // The item index, not its text, is stored in Controls::brush and used for painting.
    for (const char* item : kBrushItems)
        cboxBrush->addItem(QString::fromLatin1(item));
    brushBox->addWidget(cboxBrush);
    h->addLayout(brushBox);

    // Puts a caption above a button that runs action on the whole picture; each action goes
    // through edit and so becomes one undo step.
    auto wholeButton = [&](const QString& label, const QString& text, const char* name,
                           void (TframeGrafika::*action)()) {
        auto* v = new QVBoxLayout;
        v->setSpacing(0);
        v->addWidget(new QLabel(label, bar), 0, Qt::AlignHCenter);
        auto* b = button(text, name, bar);
        b->setStyleSheet(QStringLiteral("padding: 2px 4px;"));
        connect(b, &QPushButton::clicked, this, action);
        v->addWidget(b);
        h->addLayout(v);
    };
    wholeButton(tr("clear"), tr("CLEAR all"), "btnClearPicture",
                &TframeGrafika::clearPicture);
    wholeButton(tr("set"), tr("SET all"), "btnSetPicture",
                &TframeGrafika::setPicture);
    wholeButton(tr("invert"), tr("INVERT all"), "btnInvertPicture",
                &TframeGrafika::invertPicture);
    h->addStretch(1);
    return bar;
}

// The text, face, style and size set here are read only when a preview or Wstaw renders the stamp.
QWidget* TframeGrafika::buildStampRow() {
    // Two lines, so the row fits beside the right-hand panel: the text and its face, then
    // style, size, "invert text", "Wstaw", the hints and the position.
    auto* row = new QWidget(this);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(1);
    auto* line1 = new QHBoxLayout;
    line1->addWidget(new QLabel(tr("text:"), row));
    // Same text as the default Controls::stampText, so a first visit and a stored default look
    // alike.
    edStampText = new QLineEdit(QStringLiteral("Sample text"), row);
    edStampText->setObjectName(QStringLiteral("edStampText"));
    line1->addWidget(edStampText, 2);
    cboxStampFont = new QComboBox(row);
    cboxStampFont->setObjectName(QStringLiteral("cboxStampFont"));
    cboxStampFont->setEditable(true);
    cboxStampFont->setInsertPolicy(QComboBox::NoInsert);
    // Tahoma matches the default Controls::stampFont; the list itself is filled only when it is
    // clicked.
    cboxStampFont->setEditText(QStringLiteral("Tahoma"));
    cboxStampFont->setMinimumWidth(110);
    // eventFilter refills the face list on every mouse press on this box.
    cboxStampFont->installEventFilter(this);
    line1->addWidget(cboxStampFont, 1);
    grid->addLayout(line1, 0, 0);

    auto* line2 = new QHBoxLayout;
    cboxStampStyle = new QComboBox(row);
    cboxStampStyle->setObjectName(QStringLiteral("cboxStampStyle"));
    cboxStampStyle->addItems({tr("brak"), tr("pogrubienie"),
                              tr("kursywa"), tr("kursywa+pogrubienie")});
    line2->addWidget(cboxStampStyle);
    cboxStampSize = new QComboBox(row);
    cboxStampSize->setObjectName(QStringLiteral("cboxStampSize"));
    cboxStampSize->setEditable(true);
    cboxStampSize->setInsertPolicy(QComboBox::NoInsert);
    for (const char* size : kStampSizes)
        cboxStampSize->addItem(QString::fromLatin1(size));
    // Index 0 is "8", the default Controls::stampSize.
    cboxStampSize->setCurrentIndex(0);
    cboxStampSize->setMaximumWidth(56);
    line2->addWidget(cboxStampSize);
    cbInvertText = new QCheckBox(tr("invert text"), row);
    cbInvertText->setObjectName(QStringLiteral("cbInvertText"));
    line2->addWidget(cbInvertText);
    auto* wstaw = button(tr("Wstaw"), "btnWstaw", row);
    connect(wstaw, &QPushButton::clicked, this, &TframeGrafika::stampText);
    line2->addWidget(wstaw);
    auto* hints = new QVBoxLayout;
    hints->setSpacing(0);
    auto* hint1 = new QLabel(tr("CTRL + Left Mouse"), row);
    auto* hint2 = new QLabel(tr("preview text at pos"), row);
    for (QLabel* l : {hint1, hint2}) {
        l->setStyleSheet(QStringLiteral("font-size: 7pt; color: #606060;"));
        hints->addWidget(l);
    }
    line2->addLayout(hints, 1);
    auto* pos = new QVBoxLayout;
    pos->setSpacing(0);
    lblPosX = new QLabel(QStringLiteral("x: 0"), row);
    lblPosX->setObjectName(QStringLiteral("lblPosX"));
    lblPosY = new QLabel(QStringLiteral("y: 0"), row);
    lblPosY->setObjectName(QStringLiteral("lblPosY"));
    for (QLabel* l : {lblPosX, lblPosY}) {
        l->setMinimumWidth(40);
        pos->addWidget(l);
    }
    line2->addLayout(pos);
    grid->addLayout(line2, 1, 0);
    return row;
}

// The right panel: preview on top, and below it the move buttons, HEX load, colour scheme and
// export group, split by m_rightSplitter.
QWidget* TframeGrafika::buildRightPanel() {
    m_rightPanel = new QWidget(this);
    m_rightPanel->setObjectName(QStringLiteral("pnlGrRight"));
    auto* v = new QVBoxLayout(m_rightPanel);
    v->setContentsMargins(2, 0, 2, 0);
    v->setSpacing(2);
    m_rightSplitter = new QSplitter(Qt::Vertical, m_rightPanel);
    m_rightSplitter->setObjectName(QStringLiteral("splGrRight"));
    m_previewScroll = new QScrollArea(m_rightSplitter);
    m_previewScroll->setObjectName(QStringLiteral("pnlGrPreview"));
    m_previewScroll->setAlignment(Qt::AlignCenter);
    Image2 = new PictureView(m_previewScroll);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setContextMenuPolicy(Qt::CustomContextMenu);
    Image2->setToolTip(tr("preview"));
    // The preview's right-click menu copies the picture to, or pastes it from, the shared picture
    // clipboard.
    connect(Image2, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu;
        menu.addAction(tr("copy"), this, &TframeGrafika::copyPicture);
        menu.addAction(tr("paste"), this, &TframeGrafika::pastePicture);
        menu.exec(Image2->mapToGlobal(p));
    });
    m_previewScroll->setWidget(Image2);

    auto* lower = new QWidget(m_rightSplitter);
    auto* lv = new QVBoxLayout(lower);
    lv->setContentsMargins(0, 0, 0, 0);
    lv->setSpacing(2);
    auto* moves = new QGridLayout;
    moves->setSpacing(2);
    // Places the four move buttons as a cross in a 3 by 3 grid; each click is one edit step.
    auto moveButton = [&](const QString& text, const char* name, mono::MoveDirection d, int row,
                          int col) {
        auto* b = button(text, name, lower);
        connect(b, &QPushButton::clicked, this, [this, d] { movePicture(d); });
        moves->addWidget(b, row, col);
    };
    moveButton(tr("Move Up"), "btnMoveUp", mono::MoveDirection::Up, 0, 1);
    moveButton(tr("Move Left"), "btnMoveLeft", mono::MoveDirection::Left, 1, 0);
    moveButton(tr("Move Right"), "btnMoveRight", mono::MoveDirection::Right, 1, 2);
    moveButton(tr("Move Down"), "btnMoveDown", mono::MoveDirection::Down, 2, 1);
    auto* hex = button(tr("HEX\nLoad"), "btnHex", lower);
    hex->setToolTip(tr("Load HEX from *.c table/file"));
    connect(hex, &QPushButton::clicked, this, &TframeGrafika::openHex);
    // The HEX button spans all three rows of the fourth column.
    moves->addWidget(hex, 0, 3, 3, 1);
    lv->addLayout(moves);

    auto* scheme = new QGridLayout;
    cbTwoColor = new QCheckBox(tr("two color display"), lower);
    cbTwoColor->setObjectName(QStringLiteral("cbTwoColor"));
    rbBlue = new QRadioButton(tr("blue"), lower);
    rbBlue->setObjectName(QStringLiteral("rbBlue"));
    rbWhite = new QRadioButton(tr("white"), lower);
    rbWhite->setObjectName(QStringLiteral("rbWhite"));
    cbWhiteBackground = new QCheckBox(tr("mono - white background"), lower);
    cbWhiteBackground->setObjectName(QStringLiteral("cbWhiteBackground"));
    scheme->addWidget(cbTwoColor, 0, 0);
    scheme->addWidget(rbBlue, 0, 1);
    scheme->addWidget(rbWhite, 0, 2);
    scheme->addWidget(cbWhiteBackground, 1, 0, 1, 3);
    // Connected to clicked, not toggled: setChecked from syncSchemeControls emits no clicked, so
    // only the user's clicks become undo steps.
    connect(cbTwoColor, &QCheckBox::clicked, this, [this](bool on) {
        edit(tr("two color display"),
             [on](mono::PictureModel& m) { mono::clickTwoColour(m, on); });
    });
    connect(rbBlue, &QRadioButton::clicked, this, [this] {
        edit(tr("blue"), [](mono::PictureModel& m) { mono::chooseBlueInk(m); });
    });
    connect(rbWhite, &QRadioButton::clicked, this, [this] {
        edit(tr("white"), [](mono::PictureModel& m) { mono::chooseWhiteInk(m); });
    });
    connect(cbWhiteBackground, &QCheckBox::clicked, this, [this](bool on) {
        edit(tr("white background"),
             [on](mono::PictureModel& m) { mono::setWhiteBackground(m, on); });
    });
    lv->addLayout(scheme);
    lv->addWidget(buildExportGroup(lower));
    lv->addStretch(1);
    m_rightSplitter->addWidget(m_previewScroll);
    m_rightSplitter->addWidget(lower);
    // The preview keeps its height; added height goes to the lower part.
    m_rightSplitter->setStretchFactor(0, 0);
    m_rightSplitter->setStretchFactor(1, 1);
    v->addWidget(m_rightSplitter, 1);
    return m_rightPanel;
}

// The export group: table name, format, orientation, display preset, compression options, RLE
// statistics and the preview, save and panel buttons.
QGroupBox* TframeGrafika::buildExportGroup(QWidget* parent) {
    auto* group = new QGroupBox(tr(" settings "), parent);
    group->setObjectName(QStringLiteral("gbSettings"));
    auto* v = new QVBoxLayout(group);
    v->setSpacing(2);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(tr("table name:"), group));
    edTableName = new QLineEdit(QStringLiteral("picture"), group);
    edTableName->setObjectName(QStringLiteral("edTableName"));
    nameRow->addWidget(edTableName, 1);
    v->addLayout(nameRow);
    // Starts with the default name; updateDeclaration rewrites it on every change of the table
    // name.
    lblDeclaration = new QLabel(tr("const uint8_t picture[] PROGMEM ="), group);
    lblDeclaration->setObjectName(QStringLiteral("lblDeclaration"));
    lblDeclaration->setStyleSheet(QStringLiteral("font-size: 7pt; color: #404080;"));
    v->addWidget(lblDeclaration);
    connect(edTableName, &QLineEdit::textChanged, this, &TframeGrafika::updateDeclaration);

    auto* formats = new QGroupBox(tr(" output format "), group);
    auto* fl = new QVBoxLayout(formats);
    fl->setSpacing(0);
    rbAvrGcc = new QRadioButton(tr("AVR GCC file"), formats);
    rbAvrGcc->setObjectName(QStringLiteral("rbAvrGcc"));
    // AVR GCC is checked by default, matching format 0.
    rbAvrGcc->setChecked(true);
    rbBinaryFile = new QRadioButton(tr("binary file"), formats);
    rbBinaryFile->setObjectName(QStringLiteral("rbBinaryFile"));
    rbBmpFile = new QRadioButton(tr("BMP file"), formats);
    rbBmpFile->setObjectName(QStringLiteral("rbBmpFile"));
    for (QRadioButton* r : {rbAvrGcc, rbBinaryFile, rbBmpFile}) {
        fl->addWidget(r);
        // onFormatClicked shows and enables the controls that the chosen format uses.
        connect(r, &QRadioButton::clicked, this, &TframeGrafika::onFormatClicked);
    }
    // The BMP file's pixel size, shown while it is chosen.
    cboxBmpBits = new QComboBox(formats);
    cboxBmpBits->setObjectName(QStringLiteral("cboxBmpBits"));
    // The item data carries the bit count: exportControls reads it back and Init finds the item
    // with findData.
    cboxBmpBits->addItem(tr("24 bits a pixel"), 24);
    cboxBmpBits->addItem(tr("8 bits, palette"), 8);
    cboxBmpBits->addItem(tr("4 bits, palette"), 4);
    cboxBmpBits->addItem(tr("1 bit, black/white"), 1);
    cboxBmpBits->setToolTip(tr("A palette makes the file small: 1 bit keeps lit (white) and unlit (black)"));
    // Hidden until BMP is chosen (onFormatClicked).
    cboxBmpBits->setVisible(false);
    // A combo box is not a button, so the loop at the end of this method does not cover it; it
    // needs its own connection.
    connect(cboxBmpBits, qOverload<int>(&QComboBox::currentIndexChanged), this, &TframeGrafika::refreshPanelPreview);
    fl->addWidget(cboxBmpBits);

    gbOrientation = new QGroupBox(tr(" byte / bits orientation "), group);
    gbOrientation->setObjectName(QStringLiteral("gbOrientation"));
    auto* ol = new QGridLayout(gbOrientation);
    ol->setSpacing(0);
    ol->addWidget(new QLabel(tr("vertical"), gbOrientation), 0, 0);
    ol->addWidget(new QLabel(tr("horizontal"), gbOrientation), 0, 1);
    rbT2B = new QRadioButton(QStringLiteral("T2B"), gbOrientation);
    rbT2B->setObjectName(QStringLiteral("rbT2B"));
    // T2B is checked by default, matching orientation 0.
    rbT2B->setChecked(true);
    rbB2T = new QRadioButton(QStringLiteral("B2T"), gbOrientation);
    rbB2T->setObjectName(QStringLiteral("rbB2T"));
    rbL2R = new QRadioButton(QStringLiteral("L2R"), gbOrientation);
    rbL2R->setObjectName(QStringLiteral("rbL2R"));
    rbR2L = new QRadioButton(QStringLiteral("R2L"), gbOrientation);
    rbR2L->setObjectName(QStringLiteral("rbR2L"));
    // Tooltips give each orientation's bit layout: for T2B, the top row of an 8-row column is bit
    // 0; for B2T, it is bit 7.
    rbT2B->setToolTip(tr("a byte is 8 rows of one column, top row in bit 0"));
    rbB2T->setToolTip(tr("a byte is 8 rows of one column, top row in bit 7"));
    rbL2R->setToolTip(tr("a byte is 8 columns of one row, left column in bit 0"));
    rbR2L->setToolTip(tr("a byte is 8 columns of one row, left column in bit 7"));
    ol->addWidget(rbT2B, 1, 0);
    ol->addWidget(rbB2T, 2, 0);
    ol->addWidget(rbL2R, 1, 1);
    ol->addWidget(rbR2L, 2, 1);
    auto* choices = new QHBoxLayout;
    choices->addWidget(formats);
    choices->addWidget(gbOrientation);
    v->addLayout(choices);
    // A 1-bit display's layout: size, orientation and inversion set at once, each still the
    // user's; a note names the fields changed since.
    cboxPreset = makePresetList(group, display::PresetKind::Mono);
    // activated fires only on the user's choice, not on setCurrentIndex, so choosePreset is not
    // re-entered when it selects the item itself.
    connect(cboxPreset, qOverload<int>(&QComboBox::activated), this, &TframeGrafika::choosePreset);
    v->addWidget(cboxPreset);
    lblPresetNote = makePresetNote(group);
    v->addWidget(lblPresetNote);
    // Any orientation change recomputes the note that names the fields differing from the chosen
    // preset.
    for (QRadioButton* r : {rbT2B, rbB2T, rbL2R, rbR2L})
        connect(r, &QRadioButton::toggled, this, [this] { showPresetNote(); });

    auto* boxes = new QGridLayout;
    boxes->setVerticalSpacing(0);
    cbInverted = new QCheckBox(tr("Inverted"), group);
    cbInverted->setObjectName(QStringLiteral("cbInverted"));
    cbRle = new QCheckBox(tr("RLE Compress"), group);
    cbRle->setObjectName(QStringLiteral("cbRle"));
    cbIncludeHeader =
        new QCheckBox(tr("Include header size (compressed output only)"), group);
    cbIncludeHeader->setObjectName(QStringLiteral("cbIncludeHeader"));
    // Checked by default, matching Controls::includeHeader.
    cbIncludeHeader->setChecked(true);
    cbRleDecoder = new QCheckBox(tr("with its decoder, NAME_unpack (C file)"), group);
    cbRleDecoder->setObjectName(QStringLiteral("cbRleDecoder"));
    cbRleDecoder->setToolTip(tr("The compressed table's C decoder written after it: it hands a callback every "
                                "byte of the packed picture"));
    // Starts disabled; onFormatClicked enables it only for AVR GCC with RLE on.
    cbRleDecoder->setEnabled(false);
    // Turning RLE on or off changes whether the decoder box can be used.
    connect(cbRle, &QCheckBox::toggled, this, &TframeGrafika::onFormatClicked);
    connect(cbInverted, &QCheckBox::toggled, this, [this] { showPresetNote(); });
    boxes->addWidget(cbInverted, 0, 0);
    boxes->addWidget(cbRle, 0, 1);
    boxes->addWidget(cbIncludeHeader, 1, 0, 1, 2);
    boxes->addWidget(cbRleDecoder, 2, 0, 1, 2);
    v->addLayout(boxes);

    m_statistics = new QWidget(group);
    auto* sg = new QGridLayout(m_statistics);
    sg->setContentsMargins(0, 0, 0, 0);
    sg->setVerticalSpacing(0);
    // Adds a caption in column 0 and a right-aligned value label in column 1, starting as "---"
    // until showStatistics fills it.
    auto statLabel = [&](int row, const QString& caption, const char* name) {
        sg->addWidget(new QLabel(caption, m_statistics), row, 0);
        auto* l = new QLabel(QStringLiteral("---"), m_statistics);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sg->addWidget(l, row, 1);
        return l;
    };
    lblNormalSize = statLabel(0, tr("Normal size:"), "lblNormalSize");
    lblCompressedSize = statLabel(1, tr("Compressed size:"), "lblCompressedSize");
    lblSaveBytes = statLabel(2, tr("You can save bytes:"), "lblSaveBytes");
    lblSaveBytes->setStyleSheet(QStringLiteral("font-weight: bold; color: teal;"));
    // The percentage sits in column 2 of the "save bytes" row.
    lblPercent = new QLabel(QStringLiteral("--%"), m_statistics);
    lblPercent->setObjectName(QStringLiteral("lblPercent"));
    lblPercent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    sg->addWidget(lblPercent, 2, 2);
    v->addWidget(m_statistics);

    auto* buttons = new QHBoxLayout;
    btnPreview = button(tr(" C Source Preview "), "btnPreview", group);
    connect(btnPreview, &QPushButton::clicked, this, &TframeGrafika::previewSource);
    auto* save = button(tr(" Save to file "), "btnSaveToFile", group);
    connect(save, &QPushButton::clicked, this, &TframeGrafika::saveToFile);
    auto* panel = button(tr("Panel\u2026"), "btnPanelPreview", group);
    panel->setToolTip(tr("What the panel shows: the output decoded from the bytes it writes, with their size"));
    connect(panel, &QPushButton::clicked, this, &TframeGrafika::showPanelPreview);
    buttons->addWidget(btnPreview);
    buttons->addWidget(save);
    buttons->addWidget(panel);
    v->addLayout(buttons);
    // Any change of the output's settings redraws the panel preview while it is shown.
    for (QAbstractButton* b : group->findChildren<QAbstractButton*>())
        connect(b, &QAbstractButton::toggled, this, &TframeGrafika::refreshPanelPreview);
    // The table name is a line edit, not a button, so the loop above does not reach it.
    connect(edTableName, &QLineEdit::textChanged, this, &TframeGrafika::refreshPanelPreview);
    return group;
}

// --- start ------------------------------------------------------------------------------

void TframeGrafika::Init() {
    // Offers 8 to 128 in steps of 8. Signals are blocked, so clearing and filling the boxes does
    // not reach the size handlers.
    for (QComboBox* box : {cboxPicWidth, cboxPicHeight}) {
        const QSignalBlocker block(box);
        box->clear();
        for (int s = 8; s <= 128; s += 8)
            box->addItem(QString::number(s));
    }
    if (m_doc->started) {
        // Back on the page: the document's picture and the controls as they were left.
        const GraphicsDocument::Controls& c = m_doc->controls;
        {
            // Blocked so that putting back the texts and the slider does not apply a size or scale
            // change as a new edit.
            const QSignalBlocker bw(cboxPicWidth), bh(cboxPicHeight), bs(tbScale);
            cboxPicWidth->setEditText(m_acceptedWidth);
            cboxPicHeight->setEditText(m_acceptedHeight);
            tbScale->setValue(m_view->scale);
        }
        m_geometry.scale = m_view->scale;
        lblScale->setText(QStringLiteral("x %1").arg(m_view->scale));
        // Records what is now shown, so onScaleMoved ignores a slider signal that changes nothing.
        m_lastScale = std::make_tuple(sideOr(m_acceptedWidth, 128), sideOr(m_acceptedHeight, 64), m_view->scale);
        cboxBrush->setCurrentIndex(c.brush);
        edStampText->setText(c.stampText);
        cboxStampFont->setEditText(c.stampFont);
        cboxStampStyle->setCurrentIndex(c.stampStyle);
        cboxStampSize->setEditText(c.stampSize);
        cbInvertText->setChecked(c.invertText);
        m_stampCell = c.stampCell;
        edTableName->setText(c.tableName);
        (c.format == 1 ? rbBinaryFile : c.format == 2 ? rbBmpFile : rbAvrGcc)->setChecked(true);
        // findData gives -1 for a bit count not in the list; max turns that into index 0 (24
        // bits).
        cboxBmpBits->setCurrentIndex(std::max(0, cboxBmpBits->findData(c.bmpBits)));
        // Called by hand, since setChecked emits no clicked signal.
        onFormatClicked();
        (c.orientation == 1   ? rbB2T
         : c.orientation == 2 ? rbL2R
         : c.orientation == 3 ? rbR2L
                              : rbT2B)
            ->setChecked(true);
        cbInverted->setChecked(c.inverted);
        cbRle->setChecked(c.rle);
        cbIncludeHeader->setChecked(c.includeHeader);
        cbRleDecoder->setChecked(c.rleDecoder);
        cboxAnchor->setCurrentIndex(c.anchor);
        showModel();
        // An empty list means no sizes were kept; the splitter keeps its own sizes.
        if (!m_view->splitter.isEmpty())
            m_splitter->setSizes(m_view->splitter);
        if (!m_view->rightSplitter.isEmpty())
            m_rightSplitter->setSizes(m_view->rightSplitter);
        return;
    }
    {
        // A first visit takes the sizes from the settings, defaulting to 64 by 32.
        const QSignalBlocker bw(cboxPicWidth), bh(cboxPicHeight);
        cboxPicWidth->setEditText(QString::fromStdString(settings::read(settings::kPictureWidth, "64")));
        cboxPicHeight->setEditText(QString::fromStdString(settings::read(settings::kPictureHeight, "32")));
    }
    m_acceptedWidth = cboxPicWidth->currentText();
    m_acceptedHeight = cboxPicHeight->currentText();
    // Texts that are not a usable side fall back to 128 by 64.
    const int w = sideOr(m_acceptedWidth, 128);
    const int h = sideOr(m_acceptedHeight, 64);
    mono::newPicture(m_model, w, h);
    // Only a 128 by 64 picture is given the demo picture; the default 64 by 32 stays as newPicture
    // made it.
    if (w == 128 && h == 64)
        m_model.picture = mono::demoPicture();
    showModel();
    // started lets modified() report changes, and markSaved takes this picture as the unchanged
    // state, so a fresh page does not ask on quit.
    m_doc->started = true;
    m_doc->markSaved();

    // The right panel gets its stored width (300 by default) and the view gets the rest, but at
    // least 100 pixels.
    const int rightWidth = settings::read(settings::kGraphicsRightPanel, 300);
    m_splitter->setSizes({std::max(100, width() - rightWidth), rightWidth});
    int previewHeight = settings::read(settings::kGraphicsPreviewPanel, 177);
    const int panelHeight = m_rightPanel->height();
    // A stored preview height that would leave less than 10 pixels below it becomes half the
    // panel. For example, a panel of 300 with 295 stored gives 150 and 150.
    if (previewHeight > panelHeight - 10)
        previewHeight = panelHeight / 2;
    m_rightSplitter->setSizes({previewHeight, std::max(10, panelHeight - previewHeight)});
}

// The current panel sizes, under the same keys that Init reads.
std::vector<std::pair<settings::IntKey, int>> TframeGrafika::storedPanelSizes() const {
    return {{settings::kGraphicsRightPanel, m_rightPanel->width()},
            {settings::kGraphicsPreviewPanel, m_previewScroll->height()}};
}

// --- model and views ----------------------------------------------------------------------

TframeGrafika::Snapshot TframeGrafika::snapshot() const {
    return m_doc->snapshot();
}

void TframeGrafika::pushStep(const QString& name, const Snapshot& before) {
    m_doc->pushStep(name, before);
}

// Closes any stroke first, so the stroke is its own step, then snapshots, changes, redraws and
// pushes. pushStep adds nothing when the action changed nothing.
template <typename Action> void TframeGrafika::edit(const QString& name, Action action) {
    finishStroke();
    const Snapshot before = snapshot();
    action(m_model);
    showModel();
    pushStep(name, before);
}

void TframeGrafika::restore(const Snapshot& s) {
    m_doc->restore(s);
}

// Runs after undo, redo or restore. A pending reapply is stopped and an open stroke is dropped
// unpushed, since the model it started from was replaced.
void TframeGrafika::onRestored() {
    m_reapplyTimer->stop();
    m_strokeBefore.reset();
    // The boxes are rewritten only when they differ, with signals blocked so that undoing a size
    // does not push a new size step.
    if (cboxPicWidth->currentText() != m_acceptedWidth ||
        cboxPicHeight->currentText() != m_acceptedHeight) {
        const QSignalBlocker bw(cboxPicWidth), bh(cboxPicHeight);
        cboxPicWidth->setEditText(m_acceptedWidth);
        cboxPicHeight->setEditText(m_acceptedHeight);
        // The stored size settings follow the restored size.
        settings::Batch size;
        size.set(settings::kPictureWidth, m_acceptedWidth.toStdString());
        size.set(settings::kPictureHeight, m_acceptedHeight.toStdString());
    }
    showModel();
}

// The scheme is recomputed from the scheme controls before drawing, so the colours follow whatever
// the controls now say.
void TframeGrafika::showModel() {
    m_model.scheme = mono::schemeFor(m_model.controls);
    // Resetting m_working to the picture drops any stamp preview drawn on it.
    m_working = m_model.picture;
    DrawChar1(m_working);
    Image2->setSource(&m_model.picture);
    syncSchemeControls();
    showPresetNote();
}

// Draws bmp in the zoom view with the current scheme and geometry. Both scroll areas get a light
// background when the scheme's background is white, and a dark one otherwise.
void TframeGrafika::DrawChar1(const Raster& bmp) {
    img1->setSource(&bmp, m_model.scheme, m_geometry);
    const QString background =
        m_model.scheme.whiteBackground ? QStringLiteral("#EFEFEF") : QStringLiteral("#424251");
    for (QScrollArea* area : {m_viewScroll, m_previewScroll})
        area->setStyleSheet(QStringLiteral("QScrollArea { background: %1; }").arg(background));
}

void TframeGrafika::OdrysujKolory() {
    mono::OdrysujKolory(m_model);
    showModel();
}

// Mirrors the model into the controls without clicked signals, so no edit handler runs. Blue and
// white take c.blue and its negation, so exactly one of them is checked.
void TframeGrafika::syncSchemeControls() {
    const mono::SchemeControls& c = m_model.controls;
    SetCheckedNoClick(cbTwoColor, c.twoColour);
    cbTwoColor->setEnabled(c.twoColourEnabled());
    SetCheckedNoClick(rbBlue, c.blue);
    SetCheckedNoClick(rbWhite, !c.blue);
    rbBlue->setEnabled(c.inkChoiceEnabled());
    rbWhite->setEnabled(c.inkChoiceEnabled());
    SetCheckedNoClick(cbWhiteBackground, c.whiteBackground);
}

// --- actions ------------------------------------------------------------------------------

void TframeGrafika::clearPicture() {
    edit(tr("CLEAR all"), [](mono::PictureModel& m) { mono::clearAll(m); });
}

void TframeGrafika::setPicture() {
    edit(tr("SET all"), [](mono::PictureModel& m) { mono::setAll(m); });
}

void TframeGrafika::invertPicture() {
    edit(tr("INVERT all"), [](mono::PictureModel& m) { mono::invertAll(m); });
}

void TframeGrafika::movePicture(mono::MoveDirection d) {
    edit(tr("move"), [d](mono::PictureModel& m) { mono::movePicture(m, d); });
}

// The shared clipboard gets the model picture itself, without a stamp preview.
void TframeGrafika::copyPicture() {
    finishStroke();
    PictureClipboard::picture() = m_model.picture;
}

// Does nothing when the clipboard is empty. The target size comes from the boxes, or from the
// picture's own size when a box does not hold a usable side.
void TframeGrafika::pastePicture() {
    if (PictureClipboard::isEmpty())
        return;
    const int w = sideOr(cboxPicWidth->currentText(), m_model.picture.width());
    const int h = sideOr(cboxPicHeight->currentText(), m_model.picture.height());
    // Copied out before edit runs; the lambda uses this copy by reference.
    const Raster copy = *PictureClipboard::picture();
    edit(tr("paste"),
         [&](mono::PictureModel& m) { mono::pastePicture(m, copy, w, h); });
}

// Entries for which presetAt gives null only refresh the note.
void TframeGrafika::choosePreset(int index) {
    const display::DisplayPreset* p = presetAt(cboxPreset, index);
    if (!p) {
        showPresetNote();
        return;
    }
    cboxPreset->setCurrentIndex(index);
    // An orientation text not listed here falls back to T2B.
    const std::string o = p->orientation;
    (o == "B2T" ? rbB2T : o == "L2R" ? rbL2R : o == "R2L" ? rbR2L : rbT2B)->setChecked(true);
    cbInverted->setChecked(p->inverted);
    cboxPicWidth->setEditText(QString::number(p->width));
    cboxPicHeight->setEditText(QString::number(p->height));
    // The preset's size goes through onSizeEdited like a typed size, so it can be refused and
    // otherwise becomes its own undo step.
    onSizeEdited();
    showPresetNote();
}

// Compares the picture's real size (not the boxes' texts), the orientation and the inversion with
// the chosen preset.
void TframeGrafika::showPresetNote() {
    // Returns while the preset list or its note is not yet made.
    if (!cboxPreset || !lblPresetNote)
        return;
    display::PresetFields f;
    f.width = m_model.picture.width();
    f.height = m_model.picture.height();
    f.orientation = rbB2T->isChecked() ? "B2T" : rbL2R->isChecked() ? "L2R" : rbR2L->isChecked() ? "R2L" : "T2B";
    f.inverted = cbInverted->isChecked();
    gui::showPresetNote(lblPresetNote, cboxPreset, f);
}

// Example: with 64x32 accepted and boxes holding 64 and "x1", the width passes, "x1" is refused
// and typed is "64xx1". That becomes m_refusedSize, so a second signal for the same text (Enter,
// then the list) shows no second message.
void TframeGrafika::onSizeEdited() {
    const QString typed = cboxPicWidth->currentText() + QLatin1Char('x') + cboxPicHeight->currentText();
    if ((cboxPicWidth->currentText() == m_acceptedWidth &&
         cboxPicHeight->currentText() == m_acceptedHeight) ||
        typed == m_refusedSize)
        return; // nothing new in the boxes, or refused already (Enter and the list both say)
    const auto w = pictureSide(cboxPicWidth->currentText());
    // The height is checked only when the width passed, so one refused size shows one message.
    const auto h = w ? pictureSide(cboxPicHeight->currentText()) : std::nullopt;
    if (!w || !h) {
        m_refusedSize = typed;
        return;
    }
    finishStroke();
    const Snapshot before = snapshot();
    // The accepted texts change before the resize, so they belong to the step's after state.
    m_acceptedWidth = cboxPicWidth->currentText();
    m_acceptedHeight = cboxPicHeight->currentText();
    // The picture keeps its content, cropped or padded at the chosen anchor; one of nothing
    // but paper has nothing to lose yet.
    const Raster& old = m_model.picture;
    // Blank means every pixel is paper.
    const bool blank = old == Raster(old.width(), old.height(), m_model.scheme.paper);
    // A negative index (nothing selected) becomes 0, the first anchor in the list.
    mono::resizePicture(m_model, *w, *h, static_cast<mono::Anchor>(std::max(0, cboxAnchor->currentIndex())));
    // Resizing a blank picture resets the saved mark, so a bare size change does not count as
    // unsaved work.
    if (blank)
        m_doc->markSaved();
    showModel();
    {
        settings::Batch size;
        size.set(settings::kPictureWidth, m_acceptedWidth.toStdString());
        size.set(settings::kPictureHeight, m_acceptedHeight.toStdString());
    }
    // The size change and the resize form one step, named "new size".
    pushStep(tr("new size"), before);
}

// The triple includes the box sizes, so a move to the same position with other sizes still counts.
// The label updates at once; the timer restarts, so a drag applies once when it stops.
void TframeGrafika::onScaleMoved(int position) {
    const auto triple = std::make_tuple(sideOr(cboxPicWidth->currentText(), 128),
                                        sideOr(cboxPicHeight->currentText(), 64), position);
    if (m_lastScale == triple)
        return;
    m_lastScale = triple;
    lblScale->setText(QStringLiteral("x %1").arg(position));
    m_scaleTimer->start();
}

// Boxes without a usable side fall back to 128 by 64.
void TframeGrafika::onScaleTimer() {
    const int w = sideOr(cboxPicWidth->currentText(), 128);
    const int h = sideOr(cboxPicHeight->currentText(), 64);
    // The geometry takes the new scale before edit, so showModel draws at it.
    m_geometry.scale = tbScale->value();
    const Raster working = m_working; // a stamp preview becomes part of the picture
    edit(tr("scale"),
         [&](mono::PictureModel& m) { mono::applyScaleChange(m, working, w, h); });
}

// --- mouse ------------------------------------------------------------------------------

void TframeGrafika::onViewPressed(QPoint pos, Qt::MouseButton button,
                                  Qt::KeyboardModifiers modifiers) {
    // pitch is screen pixels per picture cell, and pos divided by it gives the cell; for example,
    // pitch 5 and x 23 gives column 4.
    const int p = m_geometry.pitch();
    // Ctrl+left only places the stamp preview; it neither paints nor starts a stroke.
    if (button == Qt::LeftButton && (modifiers & Qt::ControlModifier)) {
        m_clickPos = pos;
        m_stampCell = QPoint(pos.x() / p, pos.y() / p);
        m_stampTimer->start();
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    // A released stroke still waiting for its reapply is pushed now, so two strokes never merge
    // into one step.
    if (m_strokeBefore && m_strokeReleased)
        finishStroke(); // the last stroke ends where the next begins
    // m_strokeBefore is taken once, at the stroke's start, and is held until the stroke is pushed.
    if (!m_strokeBefore) {
        finishStroke();
        m_strokeBefore = snapshot();
    }
    m_strokeReleased = false;
    // (-1, -1) means there is no previous cell, so paintAt paints one square instead of a line.
    m_lastCell = QPoint(-1, -1);
    paintAt(pos, button == Qt::RightButton);
    // Restarting on every press holds the recolouring until painting pauses.
    m_reapplyTimer->start();
}

// Repeated events at the same position are ignored. The position labels update even with no button
// held.
void TframeGrafika::onViewMoved(QPoint pos, Qt::MouseButtons buttons) {
    if (pos == m_lastMove)
        return;
    m_lastMove = pos;
    const int p = m_geometry.pitch();
    lblPosX->setText(QStringLiteral("x: %1").arg(pos.x() / p));
    lblPosY->setText(QStringLiteral("y: %1").arg(pos.y() / p));
    const bool left = buttons & Qt::LeftButton;
    if (!left && !(buttons & Qt::RightButton))
        return;
    // A drag seen without a press here starts its own stroke.
    if (!m_strokeBefore) {
        finishStroke();
        m_strokeBefore = snapshot();
        m_strokeReleased = false;
        m_lastCell = QPoint(-1, -1);
    }
    paintAt(pos, !left);
    // Unlike a press, a move does not restart a running timer, so a long drag still recolours
    // every 50 ms.
    if (!m_reapplyTimer->isActive())
        m_reapplyTimer->start();
}

// Paints the same square into the model picture and into m_working, and updates only the touched
// cells in both views.
void TframeGrafika::paintAt(QPoint pos, bool erase) {
    const int p = m_geometry.pitch();
    const int cx = pos.x() / p, cy = pos.y() / p;
    // Positions left of or above the view paint nothing and leave m_lastCell as it was.
    if (pos.x() < 0 || pos.y() < 0)
        return;
    // The square's side comes from the brush list index.
    const int side = mono::brushSide(cboxBrush->currentIndex());
    // A fast drag skips cells between two mouse events: the line between them is painted.
    const auto cells = m_lastCell.x() < 0 ? std::vector<std::pair<int, int>>{{cx, cy}}
                                          : lineCells(m_lastCell.x(), m_lastCell.y(), cx, cy);
    m_lastCell = QPoint(cx, cy);
    for (const auto& [x, y] : cells) {
        // The colour depends on the row y as well as on erase.
        const ColorRef colour = mono::brushColour(m_model.scheme, y, erase);
        const mono::PixelRect r = mono::paintSquare(m_model.picture, x, y, side, colour);
        mono::paintSquare(m_working, x, y, side, colour);
        img1->updateCells(r);
        Image2->updatePixels(r);
    }
}

// While the reapply timer runs, the push is left to onReapplyTimer, which checks m_strokeReleased;
// otherwise the stroke is pushed here.
void TframeGrafika::onViewReleased() {
    m_strokeReleased = true;
    if (m_strokeBefore && !m_reapplyTimer->isActive()) {
        const Snapshot before = *m_strokeBefore;
        m_strokeBefore.reset();
        pushStep(tr("stroke"), before);
    }
}

// Recolours after painting pauses, except on a white background. The step is pushed after the
// recolouring, so the step includes it.
void TframeGrafika::onReapplyTimer() {
    m_working = m_model.picture;
    if (!m_model.scheme.whiteBackground)
        mono::OdrysujKolory(m_model);
    showModel();
    if (m_strokeBefore && m_strokeReleased) {
        const Snapshot before = *m_strokeBefore;
        m_strokeBefore.reset();
        pushStep(tr("stroke"), before);
    }
}

// With the timer pending, runs it at once as if the stroke were released, which recolours and
// pushes. Otherwise an open stroke is pushed as it stands; with neither, nothing happens.
void TframeGrafika::finishStroke() {
    if (m_reapplyTimer->isActive()) {
        m_reapplyTimer->stop();
        m_strokeReleased = true;
        onReapplyTimer();
    } else if (m_strokeBefore) {
        const Snapshot before = *m_strokeBefore;
        m_strokeBefore.reset();
        pushStep(tr("stroke"), before);
    }
}

// --- text stamp ---------------------------------------------------------------------------

void TframeGrafika::stampPreview() {
    // A size that is not a positive decimal falls back to 8 points; a negative style index becomes
    // 0.
    const auto points = parseDecimalInt(trim(cboxStampSize->currentText().toStdString()));
    const int style = std::max(0, cboxStampStyle->currentIndex());
    MonoImage mask;
    // Font or rendering errors are shown to the user and leave the view as it was.
    try {
        render::TextRenderer renderer({cboxStampFont->currentText().toStdString(),
                                       render::pointsToPixels(points && *points > 0 ? *points : 8),
                                       style});
        mask = mono::renderStampText(renderer, toU16(edStampText->text()));
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    // With "invert text" on, the text is drawn in the paper colour instead of ink.
    const ColorRef colour = cbInvertText->isChecked() ? m_model.scheme.paper : m_model.scheme.ink;
    // The stamp goes only on m_working, never on the model picture; the next showModel drops it.
    m_working = m_model.picture;
    mono::drawStamp(m_working, mask, m_stampCell.x(), m_stampCell.y(), colour);
    DrawChar1(m_working);
}

// Renders the preview afresh and makes that image the picture, so Wstaw turns the previewed text
// into one undo step.
void TframeGrafika::stampText() {
    finishStroke();
    stampPreview();
    const Raster stamped = m_working;
    edit(tr("Wstaw"), [&](mono::PictureModel& m) {
        m.picture = stamped;
        mono::OdrysujKolory(m);
    });
}

// Keeps the typed text across the refill. Each face is shown in its own font.
void TframeGrafika::fillStampFaces() {
    const QString current = cboxStampFont->currentText();
    // Blocked so that clearing and refilling the list does not reach the box's handlers.
    const QSignalBlocker block(cboxStampFont);
    cboxStampFont->clear();
    for (const auto& face : render::TextRenderer::installedFaces()) {
        const QString name = QString::fromStdString(face);
        cboxStampFont->addItem(name);
        cboxStampFont->setItemData(cboxStampFont->count() - 1, QFont(name), Qt::FontRole);
    }
    cboxStampFont->setEditText(current);
}

// --- import -----------------------------------------------------------------------------

void TframeGrafika::openImport(const QString& file) {
    // Both size boxes must hold a valid side before the dialog opens; a refused width or height
    // shows its message and stops here.
    finishStroke();
    const auto w = pictureSide(cboxPicWidth->currentText());
    if (!w)
        return;
    const auto h = pictureSide(cboxPicHeight->currentText());
    if (!h)
        return;
    // Taken before the dialog, so size texts changed by the fitted hook land in the same "Open"
    // step.
    const Snapshot before = snapshot();
    TfrmMonoPreview::Hooks hooks;
    // "dopasuj" shows the fitted size in the fields, without making a new picture.
    hooks.fitted = [this](int fw, int fh) {
        const QSignalBlocker bw(cboxPicWidth), bh(cboxPicHeight);
        m_acceptedWidth = QString::number(fw);
        m_acceptedHeight = QString::number(fh);
        cboxPicWidth->setEditText(m_acceptedWidth);
        cboxPicHeight->setEditText(m_acceptedHeight);
    };
    hooks.mainWindow = window();
    TfrmMonoPreview dialog(this, *w, *h, std::move(hooks));
    // Points at the dialog on the stack only while runModal runs.
    m_import = &dialog;
    if (!file.isEmpty())
        dialog.loadFile(file);
    const int answer = dialog.runModal();
    m_import = nullptr;
    // Only an accepted picture is recoloured: a cancelled import leaves the picture as it was.
    if (answer == QDialog::Accepted) {
        mono::acceptImport(m_model, dialog.resultPicture());
        m_importedFile = dialog.openedFile();
        // An imported picture counts as unchanged until it is edited.
        m_doc->markSaved(); // as opened
    }
    // These run even when the dialog is cancelled, so fitted-size texts changed during it still
    // form a step; pushStep adds nothing when nothing changed.
    showModel();
    pushStep(tr("Open"), before);
}

// Only the first URL is looked at, and it must be a local file.
void TframeGrafika::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (mime->hasUrls() && !mime->urls().isEmpty() && mime->urls().front().isLocalFile())
        event->acceptProposedAction();
}

void TframeGrafika::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (!mime->hasUrls() || mime->urls().isEmpty() || !mime->urls().front().isLocalFile())
        return;
    event->acceptProposedAction();
    const QString file = mime->urls().front().toLocalFile();
    // Opened after the drop has finished, so the drag source is not kept waiting.
    QTimer::singleShot(0, this, [this, file] { openImport(file); });
}

// --- HEX --------------------------------------------------------------------------------

void TframeGrafika::openHex() {
    // Any earlier HEX window is destroyed before the new one is made.
    finishStroke();
    m_hex.reset();
    m_hex = std::make_unique<TfrmHexfromC>(
        [this](const std::string& text, const std::string& widthText,
               mono::ByteOrientation orientation) {
            // Each load runs through edit, so it is one undo step, and importHex's result goes
            // back to the window.
            mono::HexImportResult result;
            edit(QStringLiteral("HEX"), [&](mono::PictureModel& m) {
                result = mono::importHex(m, text, widthText, orientation);
            });
            return result;
        });
    m_hex->show();
    // The window starts with the boxes' sizes and the orientation chosen in the export group.
    m_hex->setFields(cboxPicWidth->currentText(), cboxPicHeight->currentText(), exportSettings().orientation);
}

// --- export -----------------------------------------------------------------------------

mono::ExportSettings TframeGrafika::exportSettings() const {
    return GraphicsDocument::exportSettingsOf(exportControls(), cboxPicWidth->currentText(),
                                              cboxPicHeight->currentText());
}

// BMP hides the orientation and statistics and disables RLE, the header and inversion. The C
// source preview is shown only for AVR GCC, and the decoder box works only with AVR GCC and RLE.
void TframeGrafika::onFormatClicked() {
    const bool c = rbAvrGcc->isChecked();
    const bool bmp = rbBmpFile->isChecked();
    cboxBmpBits->setVisible(bmp);
    cbIncludeHeader->setEnabled(!bmp);
    btnPreview->setVisible(c);
    gbOrientation->setVisible(!bmp);
    cbRle->setEnabled(!bmp);
    cbRleDecoder->setEnabled(c && cbRle->isChecked());
    cbInverted->setEnabled(!bmp);
    m_statistics->setVisible(!bmp);
}

void TframeGrafika::updateDeclaration() {
    // The name the table really gets (a valid C identifier).
    lblDeclaration->setText(
        QStringLiteral("const uint8_t ") +
        QString::fromStdString(mono::effectiveTableName(edTableName->text().toStdString())) +
        QStringLiteral("[] PROGMEM = "));
}

// Shows the texts as given; the saving is green when positive and red otherwise.
void TframeGrafika::showStatistics(const mono::RleStatistics& s) {
    lblNormalSize->setText(QString::fromStdString(s.normalSize));
    lblCompressedSize->setText(QString::fromStdString(s.compressedSize));
    lblSaveBytes->setText(QString::fromStdString(s.saveBytes));
    lblSaveBytes->setStyleSheet(s.saveIsPositive
                                    ? QStringLiteral("font-weight: bold; color: green;")
                                    : QStringLiteral("font-weight: bold; color: red;"));
    lblPercent->setText(QString::fromStdString(s.percent));
}

// Statistics come from buildTable with the same settings. The clipboard gets the preview's
// clipboard text, and the C view, when there is one, gets the full text. An exception stops the
// rest and is shown.
void TframeGrafika::previewSource() {
    finishStroke();
    try {
        const mono::ExportSettings s = exportSettings();
        showStatistics(mono::buildTable(m_model.picture, s, false).compressed.stats);
        const mono::OutputText text = mono::previewText(m_model.picture, s);
        QApplication::clipboard()->setText(QString::fromStdString(text.clipboard));
        if (m_cview)
            m_cview->showText(text.text);
    } catch (const std::exception& e) {
        showError(e);
    }
}

// The window is created on first use only; later calls show and raise the same one.
void TframeGrafika::showPanelPreview() {
    finishStroke();
    if (!m_panel) {
        m_panel = std::make_unique<TfrmPanelPreview>(this);
        m_panel->formSR()->setFirstPlaceBeside(window(), this);
    }
    m_panel->show();
    m_panel->raise();
    refreshPanelPreview();
}

// Returns at once unless the panel window exists and is visible.
void TframeGrafika::refreshPanelPreview() {
    if (!m_panel || !m_panel->isVisible())
        return;
    const Raster& picture = m_model.picture;
    try {
        const mono::ExportSettings s = exportSettings();
        // Encodes with saveContent and decodes those bytes, so the panel shows what the output
        // holds rather than the model.
        const mono::DecodedOutput d =
            mono::decodeOutput(mono::saveContent(picture, s).bytes, s, picture.width(), picture.height());
        // Lit pixels in the panel's ink, the others its paper.
        QImage image(d.panel.width(), d.panel.height(), QImage::Format_RGB32);
        for (int y = 0; y < d.panel.height(); ++y) {
            // The ink is looked up for each row; the paper is the same for all rows.
            const ColorRef ink = m_model.scheme.inkOfRow(y);
            const ColorRef paper = m_model.scheme.paper;
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < d.panel.width(); ++x) {
                const ColorRef c = d.panel.ink(x, y) ? ink : paper;
                line[x] = qRgb(redOf(c), greenOf(c), blueOf(c));
            }
        }
        // The byte count uses the locale's digit grouping.
        const QString size = QLocale().toString(static_cast<qulonglong>(d.flashBytes));
        // AVR GCC output is labelled as flash bytes; the other formats are labelled as file bytes.
        m_panel->showPanel(image, s.format == mono::OutputFormat::AvrGcc
                                      ? tr("%1 x %2, decoded from the written bytes \u2014 flash: %3 bytes")
                                            .arg(picture.width())
                                            .arg(picture.height())
                                            .arg(size)
                                      : tr("%1 x %2, decoded from the written bytes \u2014 file: %3 bytes")
                                            .arg(picture.width())
                                            .arg(picture.height())
                                            .arg(size));
    } catch (const std::exception& e) {
        // Errors are shown inside the panel window instead of as a message box.
        m_panel->showProblem(QString::fromStdString(e.what()));
    }
}

// Statistics are computed first; if that throws, the error is shown and no file dialog opens.
void TframeGrafika::saveToFile() {
    finishStroke();
    mono::ExportSettings s = exportSettings();
    try {
        showStatistics(mono::buildTable(m_model.picture, s, false).compressed.stats);
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    DelayProcessMessages(0);
    // The start folder is read from the settings and defaults to the home folder with a trailing
    // slash.
    const QString folder = QString::fromStdString(
        settings::read(settings::kGraphicsSaveFolder, (QDir::homePath() + QLatin1Char('/')).toStdString()));
    // The table's name, and the one file type the chosen format writes.
    const QString name = QString::fromStdString(mono::effectiveTableName(s.tableName));
    // Filter texts are description|pattern pairs joined by |. C output offers three types, and the
    // chosen type's suffix picks the format below.
    const QString filter = s.format == mono::OutputFormat::Binary
                               ? tr("Binary file (*.bin)|*.bin")
                           : s.format == mono::OutputFormat::Bmp
                               ? tr("Windows bitmap (*.bmp)|*.bmp")
                               : tr("C source file (*.c)|*.c") + QLatin1Char('|') +
                                     tr("X bitmap, u8g2 drawXBM (*.xbm)|*.xbm") + QLatin1Char('|') +
                                     tr("Adafruit GFX drawBitmap (*.h)|*.h");
    const QString path = getSaveFileName(this, QString(), folder, name, filter);
    if (path.isEmpty())
        return;
    // A C file may also be one of the display libraries' bitmaps: the file type chosen says.
    if (s.format == mono::OutputFormat::AvrGcc) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("xbm"))
            s.format = mono::OutputFormat::Xbm;
        else if (suffix == QLatin1String("h"))
            s.format = mono::OutputFormat::GfxBitmap;
    }
    // The folder is remembered even when the save is then refused or fails.
    settings::write(settings::kGraphicsSaveFolder,
                (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    // Refuses to write over the file the picture was last imported from.
    if (!m_importedFile.isEmpty() && isSameFile(path.toStdString(), m_importedFile.toStdString())) {
        showError(tr("%1 is the file the picture was imported from: choose another "
                                 "name for the output.")
                      .arg(path));
        return;
    }
    try {
        // When the format made a clipboard text, it goes to the system clipboard after the file is
        // written.
        m_doc->save(path, s);
        if (m_doc->savedClipboard)
            QApplication::clipboard()->setText(QString::fromStdString(*m_doc->savedClipboard));
    } catch (const std::exception& e) {
        showError(e);
    }
}

// --- events -----------------------------------------------------------------------------

bool TframeGrafika::eventFilter(QObject* watched, QEvent* event) {
    // The face list is filled afresh each time it drops down.
    if (watched == cboxStampFont && event->type() == QEvent::MouseButtonPress)
        fillStampFaces();
    // The event is still passed on, so the list drops down as usual after the refill.
    return TabFrame::eventFilter(watched, event);
}

} // namespace glyphmill::gui
