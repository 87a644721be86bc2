/*
 * Implements the "Konwersja RGB" page. It shows an opened picture zoomed on the left and makes a
 * display-sized picture from it, in one of three ways: fitting, dragging a frame, or "jak
 * oryginał". It previews that picture as the panel would show it, and saves it as a raw file or as
 * C header text. Lasting state lives in the RgbDocument: each change goes through an
 * RgbDocument::Step and edit(), and undo or redo reach the widgets through showState(). The
 * members initialised from the document's state (m_bmporg, m_display, kw, kh) are read straight
 * after edit() changes that state. Init() follows construction. Pictures arrive in onLoaded, and
 * keepControls() stores the controls when the page goes.
 */
#include "gui/rgb/rgb_frame.h"

#include "display/display_presets.h"
#include "gui/common/preset_list.h"

#include "common/app_settings.h"
#include "common/atomic_file.h"
#include "common/picture_geometry.h"
#include "common/text.h"
#include "common/vx_tools.h"
#include "mono/mono_export.h"
#include "rgb/word_arrays.h"
#include "gui/common/picture_loader.h"
#include "gui/common/raster_views.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/rgb/rgb_header_window.h"

#include <QApplication>

#include <functional>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include <fstream>
#include <iterator>

namespace glyphmill::gui {
namespace {

// The filter is written as caption|patterns pairs and only marked for translation here;
// btnOpenClick translates it with tr() when the dialog opens.
const char* const kOpenFilter = QT_TRANSLATE_NOOP(
    "glyphmill::gui::TframeKonwersjaRGB",
    "All (*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5;*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2)|"
    "*.jpg;*.bmp;*.png;*.ico;*.gif;*.rg8;*.rg5;*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2|"
    "Controller layouts (*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2)|*.rg4;*.rg3;*.rg6;*.gr2;*.gr4;*.ep2|"
    "JPEG Image File (*.jpg)|*.jpg|Bitmaps (*.bmp)|*.bmp|PNG (*.png)|*.png|Icons (*.ico)|*.ico|"
    "GIF (*.gif)|*.gif|RGB 8-bit 888 (*.rg8)|*.rg8|RGB 16-bit 565 (*.rg5)|*.rg5");
// The save dialog offers the file type of the chosen format only.
const char* const kNoPicture = QT_TRANSLATE_NOOP(
    "glyphmill::gui::TframeKonwersjaRGB",
    "brak obrazka, załaduj nowy obraz klawiszem \"Open\" następnie użyj klawisza \"dopasuj\" "
    "albo zaznacz opcję \"jak oryginał\"     ");
// This is the largest width or height ComboBox1Change accepts, each way.
constexpr int kMaxDisplaySide = 8192;

// The byte order to read a ".rg5" file in (the file does not say): little endian when its
// pixels look so; otherwise the user decides, told whether they look big endian or whether
// the picture cannot tell (a flat one).
rgb::ByteOrder askRg5ByteOrder(const QString& path) {
    // The whole file is read so the guess sees every pixel.
    std::ifstream in(path.toStdString(), std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    const std::optional<rgb::ByteOrder> guess = rgb::guessByteOrder565(bytes);
    // Only a little-endian guess skips the question. A big-endian guess or no guess at all (a flat
    // picture) asks the user, with wording matching the case.
    if (guess == rgb::ByteOrder::LittleEndian)
        return rgb::ByteOrder::LittleEndian;
    const QString name = QFileInfo(path).fileName();
    const QString question =
        guess ? QCoreApplication::translate("glyphmill::gui::TframeKonwersjaRGB", "The file %1 does not say in which byte order its RGB565 "
                               "pixels were written, and they look like Big Endian.\n\n"
                               "Read them as Big Endian?")
                    .arg(name)
              : QCoreApplication::translate("glyphmill::gui::TframeKonwersjaRGB", "The file %1 does not say in which byte order its RGB565 pixels "
                               "were written, and its picture does not tell either.\n\n"
                               "Read them as Big Endian? (No reads them as Little Endian.)")
                    .arg(name);
    // Yes reads the file as big endian; No, or a closed box, reads it as little endian.
    return askQuestion(question) ? rgb::ByteOrder::BigEndian : rgb::ByteOrder::LittleEndian;
}

} // namespace

TframeKonwersjaRGB::TframeKonwersjaRGB(QWidget* parent, TfrmRgbHeader* header, RgbDocument* document,
                                       RgbPageView* view)
    : TabFrame(parent), m_header(header), m_doc(document), m_pageView(view), m_bmporg(document->state().original),
      m_display(document->state().display), kw(document->state().kw), kh(document->state().kh),
      m_lastOpened(document->state().opened) {
    setObjectName(QStringLiteral("frKonwersjaRGB"));
    setAcceptDrops(true);
    m_loader = new PictureLoader(this);
    // This handler undoes the busy bar and wait cursor that openFile set up. An error leaves the
    // shown picture in place. loaded is emitted on success and failure alike, so anything waiting
    // for the read wakes up either way.
    connect(m_loader, &PictureLoader::finished, this,
            [this](const QString& path, std::shared_ptr<imageio::OpenedPicture> picture,
                   const QString& error) {
                m_busy->hide();
                QApplication::restoreOverrideCursor();
                if (!error.isEmpty())
                    showError(error); // the view keeps what it showed
                else if (picture)
                    onLoaded(path, *picture);
                emit loaded();
            });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    root->addWidget(Splitter1);

    auto* left = new QWidget(Splitter1);
    auto* lv = new QVBoxLayout(left);
    lv->setContentsMargins(4, 4, 4, 4);
    auto* top = new QHBoxLayout;
    btnOpen = new QPushButton(tr("Open"), left);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    connect(btnOpen, &QPushButton::clicked, this, &TframeKonwersjaRGB::btnOpenClick);
    top->addWidget(btnOpen);
    auto* lbKom = new QLabel(tr("Komentarz:"), left);
    lbKom->setObjectName(QStringLiteral("lbKom"));
    top->addWidget(lbKom);
    edKom = new QLineEdit(left);
    edKom->setObjectName(QStringLiteral("edKom"));
    // Every keystroke opens its own step. Because such steps differ only in the comment, they are
    // pushed as comment-only steps.
    connect(edKom, &QLineEdit::textChanged, this, [this](const QString& t) {
        const RgbDocument::Step step(m_doc, tr("Comment"));
        m_doc->edit().comment = t;
        showOutputSize();
    });
    // Undo and redo put a state back, and showState brings every control in line with it.
    connect(m_doc, &RgbDocument::restored, this, &TframeKonwersjaRGB::showState);
    // A drag keeps a step open from press to release. This callback ends that step and clears the
    // marker, so the drag's changes become a finished step.
    addUndoShortcuts(this, m_doc, [this] {
        if (MouseIsDown) { // a drag in progress ends where it is
            MouseIsDown = false;
            img1->setMarker({});
            m_doc->endStep(tr("Move the display frame"));
        }
    });
    top->addWidget(edKom, 1);
    m_busy = makeLoadingBar(left);
    top->addWidget(m_busy);
    lv->addLayout(top);

    ScrollBox2 = new QScrollArea(left);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img1 = new PictureView(ScrollBox2);
    img1->setObjectName(QStringLiteral("img1"));
    img1->setCursor(Qt::PointingHandCursor);
    img1->setSource(&m_view);
    ScrollBox2->setWidget(img1);
    lv->addWidget(ScrollBox2, 1);
    // The press opens a step that stays open until release, so the copyFrameToPreview steps made
    // on each move join it as one undo entry. The marker is kw+2 by kh+2 at the pointer. With
    // kw=320, kh=240 and a press at (10,20), it is 322x242 at (10,20), while the copy takes
    // 320x240 from (11,21), inside the one-pixel border.
    connect(img1, &PictureView::pressed, this, [this](QPoint pos, Qt::MouseButton b) {
        if (b != Qt::LeftButton)
            return;
        PActually = pos;
        MouseIsDown = true;
        m_doc->beginStep(); // the drag is one step
        img1->setMarker(QRect(pos, QSize(kw + 2, kh + 2)));
    });
    // Moves that do not follow a left press are ignored.
    connect(img1, &PictureView::moved, this, [this](QPoint pos, Qt::MouseButtons) {
        if (!MouseIsDown)
            return;
        PActually = pos;
        img1->setMarker(QRect(pos, QSize(kw + 2, kh + 2)));
        copyFrameToPreview();
    });
    // A press and release without a move changed nothing, so endStep keeps no step.
    connect(img1, &PictureView::released, this, [this](QPoint) {
        if (!MouseIsDown)
            return;
        img1->setMarker({});
        MouseIsDown = false;
        m_doc->endStep(tr("Move the display frame"));
    });

    auto* zoomRow = new QHBoxLayout;
    TrackBar1 = new QSlider(Qt::Horizontal, left);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The zoom runs from 1 to 100 percent and starts at 25.
    TrackBar1->setRange(1, 100);
    TrackBar1->setValue(25);
    connect(TrackBar1, &QSlider::valueChanged, this, &TframeKonwersjaRGB::TrackBar1Change);
    zoomRow->addWidget(TrackBar1, 1);
    lbZoom = new QLabel(QStringLiteral("25%"), left);
    lbZoom->setObjectName(QStringLiteral("lbZoom"));
    lbZoom->setMinimumWidth(40);
    zoomRow->addWidget(lbZoom);
    lbSize = new QLabel(QStringLiteral("x"), left);
    lbSize->setObjectName(QStringLiteral("lbSize"));
    lbSize->setMinimumWidth(90);
    zoomRow->addWidget(lbSize);
    auto* org = new QPushButton(tr("org size"), left);
    org->setObjectName(QStringLiteral("BitBtn1"));
    connect(org, &QPushButton::clicked, this, &TframeKonwersjaRGB::BitBtn1Click);
    zoomRow->addWidget(org);
    lv->addLayout(zoomRow);

    Splitter1->addWidget(left);
    Splitter1->addWidget(buildRightColumn());
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
}

TframeKonwersjaRGB::~TframeKonwersjaRGB() {
    if (isLoading())
        QApplication::restoreOverrideCursor(); // its read is dropped with the page
    keepControls();
}

QWidget* TframeKonwersjaRGB::buildRightColumn() {
    m_rightColumn = new QWidget(this);
    m_rightColumn->setObjectName(QStringLiteral("Panel2"));
    auto* v = new QVBoxLayout(m_rightColumn);
    v->setContentsMargins(2, 4, 4, 4);
    Splitter2 = new QSplitter(Qt::Vertical, m_rightColumn);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    v->addWidget(Splitter2);

    auto* preview = new QWidget(Splitter2);
    preview->setObjectName(QStringLiteral("Panel1"));
    auto* pv = new QVBoxLayout(preview);
    pv->setContentsMargins(0, 0, 0, 0);
    Label10 = new QLabel(tr("LCD preview"), preview);
    Label10->setObjectName(QStringLiteral("Label10"));
    Label10->setStyleSheet(QStringLiteral("color: grey;"));
    pv->addWidget(Label10);
    ScrollBox1 = new QScrollArea(preview);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    img2 = new PictureView(ScrollBox1);
    img2->setObjectName(QStringLiteral("img2"));
    img2->setSource(&m_display);
    ScrollBox1->setWidget(img2);
    pv->addWidget(ScrollBox1, 1);
    lblOutputSize = new QLabel(preview);
    lblOutputSize->setObjectName(QStringLiteral("lblOutputSize"));
    lblOutputSize->setStyleSheet(QStringLiteral("color: grey;"));
    pv->addWidget(lblOutputSize);

    auto* settings = new QWidget(Splitter2);
    auto* g = new QGridLayout(settings);
    g->setContentsMargins(0, 4, 0, 0);
    g->setVerticalSpacing(3);
    int row = 0;
    cbLcdColours = new QCheckBox(tr("as the 565 panel shows it"), settings);
    cbLcdColours->setObjectName(QStringLiteral("cbLcdColours"));
    cbLcdColours->setToolTip(
        tr("The LCD preview in the colours RGB565 can show (the low bits dropped)"));
    connect(cbLcdColours, &QCheckBox::clicked, this, [this] {
        m_pageView->lcdColours = cbLcdColours->isChecked();
        showLcdPreview();
    });
    g->addWidget(cbLcdColours, row++, 0, 1, 2);
    // Each call adds a label and an editable list on the current grid row, then moves to the next
    // row. NoInsert keeps typed sizes out of the list.
    auto sizeList = [&](const QString& caption, const char* name, QLabel*& label) {
        label = new QLabel(caption, settings);
        g->addWidget(label, row, 0);
        auto* box = new QComboBox(settings);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        g->addWidget(box, row++, 1);
        return box;
    };
    ComboBox1 = sizeList(tr("Width (X):"), "ComboBox1", lbWidth);
    ComboBox2 = sizeList(tr("Height (Y):"), "ComboBox2", lbHeight);
    // A size typed digit by digit applies once, when it is complete.
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        // Clearing the refused text on each edit means a later bad size is reported again, while
        // the same bad size reaching ComboBox1Change twice is reported only once.
        applyWhenComplete(box, [this] { ComboBox1Change(); });
        connect(box, &QComboBox::editTextChanged, this, [this] { m_refusedSize.clear(); });
    }

    CheckBox1 = new QCheckBox(tr("jak oryginał"), settings);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::clicked, this, &TframeKonwersjaRGB::CheckBox1Click);
    g->addWidget(CheckBox1, row, 0);
    btnCrop = new QPushButton(tr("dopasuj"), settings);
    btnCrop->setObjectName(QStringLiteral("btnCrop"));
    connect(btnCrop, &QPushButton::clicked, this, &TframeKonwersjaRGB::btnCropClick);
    g->addWidget(btnCrop, row++, 1);
    cbKeepAspect = new QCheckBox(tr("keep aspect ratio"), settings);
    cbKeepAspect->setObjectName(QStringLiteral("cbKeepAspect"));
    cbKeepAspect->setToolTip(tr(
        "\"dopasuj\" keeps the picture's proportions and fills the rest of the display white"));
    // Keep aspect only refits at once when the display was made by "dopasuj" and "jak oryginał" is
    // off. A frame-made or as-original display is left alone.
    connect(cbKeepAspect, &QCheckBox::clicked, this, [this] {
        if (m_doc->state().made == RgbDocument::Made::Fitted && !CheckBox1->isChecked())
            btnCropClick();
    });
    g->addWidget(cbKeepAspect, row++, 0, 1, 2);

    // A display's layout: the size and the format fields set at once, each still the user's.
    cboxPreset = makePresetList(settings, display::PresetKind::Colour);
    // activated fires only on the user's choice, so setting the index from code (Init,
    // choosePreset) does not apply a preset.
    connect(cboxPreset, qOverload<int>(&QComboBox::activated), this, &TframeKonwersjaRGB::choosePreset);
    g->addWidget(cboxPreset, row++, 0, 1, 2);
    lblPresetNote = makePresetNote(settings);
    g->addWidget(lblPresetNote, row++, 0, 1, 2);
    ComboBox3 = new QComboBox(settings);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    // The items follow pixelFormats() in order, so this list's index is the Layout's format
    // number.
    for (const rgb::FormatInfo& f : rgb::pixelFormats())
        ComboBox3->addItem(QString::fromLatin1(f.choice));
    connect(ComboBox3, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &TframeKonwersjaRGB::ComboBox3Change);
    g->addWidget(ComboBox3, row++, 0, 1, 2);
    Panel7 = new QWidget(settings);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    auto* p7 = new QHBoxLayout(Panel7);
    p7->setContentsMargins(0, 0, 0, 0);
    RadioButton1 = new QRadioButton(tr("Little Endian"), Panel7);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(tr("Big Endian"), Panel7);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    p7->addWidget(RadioButton1);
    p7->addWidget(RadioButton2);
    Panel7->setToolTip(tr("The order of a 16-bit pixel's two bytes (the byte swap). A panel "
                                      "wired blue-green-red is another thing: choose a BGR format."));
    g->addWidget(Panel7, row++, 0, 1, 2);
    // Grey and e-paper: how the levels or inks are chosen, and the e-paper planes' sense.
    m_layoutPanel = new QWidget(settings);
    m_layoutPanel->setObjectName(QStringLiteral("pnlLayout"));
    auto* lp = new QGridLayout(m_layoutPanel);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(new QLabel(tr("dither:"), m_layoutPanel), 0, 0);
    cboxDither = new QComboBox(m_layoutPanel);
    cboxDither->setObjectName(QStringLiteral("cboxDither"));
    cboxDither->addItems({tr("none (nearest)"), tr("Floyd-Steinberg"), tr("Atkinson"), tr("Bayer 2x2"),
                          tr("Bayer 4x4"), tr("Bayer 8x8")});
    cboxDither->setToolTip(tr("Floyd-Steinberg and Atkinson spread each pixel's error; the Bayer matrices "
                              "make a still pattern, for animations and e-paper"));
    lp->addWidget(cboxDither, 0, 1);
    cbInvertBw = new QCheckBox(tr("black/white plane: 1 = black"), m_layoutPanel);
    cbInvertBw->setObjectName(QStringLiteral("cbInvertBw"));
    cbInvertRed = new QCheckBox(tr("colour plane: 0 = red"), m_layoutPanel);
    cbInvertRed->setObjectName(QStringLiteral("cbInvertRed"));
    lp->addWidget(cbInvertBw, 1, 0, 1, 2);
    lp->addWidget(cbInvertRed, 2, 0, 1, 2);
    for (QCheckBox* box : {cbInvertBw, cbInvertRed})
        connect(box, &QCheckBox::toggled, this, [this] { layoutChanged(tr("E-paper planes")); });
    // Only the second radio button is connected: choosing either one toggles it, so both
    // directions record a byte-order step.
    connect(RadioButton2, &QRadioButton::toggled, this, [this] { layoutChanged(tr("Byte order")); });
    connect(cboxDither, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { layoutChanged(tr("Dithering")); });
    g->addWidget(m_layoutPanel, row++, 0, 1, 2);

    btnSave = new QPushButton(tr("Save as RGB"), settings);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setMinimumHeight(32);
    btnSave->setStyleSheet(QStringLiteral("font-weight: bold;"));
    connect(btnSave, &QPushButton::clicked, this, &TframeKonwersjaRGB::btnSaveClick);
    g->addWidget(btnSave, row++, 0, 1, 2);
    cbx1 = new QCheckBox(tr("generuj tylko plik nagłówkowy *.h"), settings);
    cbx1->setObjectName(QStringLiteral("cbx1"));
    g->addWidget(cbx1, row++, 0, 1, 2);
    cbx2 = new QCheckBox(tr("generuj dane bez nagłówka"), settings);
    cbx2->setObjectName(QStringLiteral("cbx2"));
    g->addWidget(cbx2, row++, 0, 1, 2);
    // The C text of a 565 picture may also be the words a library takes.
    cboxCArray = new QComboBox(settings);
    cboxCArray->setObjectName(QStringLiteral("cboxCArray"));
    // The bytes item carries an empty key; each word array carries its own key, which choicesNow
    // saves and Init finds again.
    cboxCArray->addItem(tr("C text: bytes"), QString());
    for (const rgb::WordArrayInfo& w : rgb::wordArrays())
        cboxCArray->addItem(w.kind == rgb::WordArray::GfxRgbBitmap ? tr("C text: drawRGBBitmap words (565)")
                                                                   : tr("C text: pushImage words (565)"),
                            QString::fromLatin1(w.key));
    cboxCArray->setToolTip(tr("With \"generuj tylko plik nagłówkowy *.h\" and the 565 format: the picture as an "
                              "array of 16-bit words for Adafruit GFX's drawRGBBitmap or a TFT driver's pushImage "
                              "(the byte order swaps each word)"));
    g->addWidget(cboxCArray, row++, 0, 1, 2);
    for (QCheckBox* box : {cbx1, cbx2})
        connect(box, &QCheckBox::toggled, this, &TframeKonwersjaRGB::showOutputSize);
    // The C array choice depends on "header only" as well as the format, so its enabled state
    // follows this box.
    connect(cbx1, &QCheckBox::toggled, this, &TframeKonwersjaRGB::enableCArray);
    connect(cboxCArray, qOverload<int>(&QComboBox::currentIndexChanged), this, &TframeKonwersjaRGB::showOutputSize);
    g->addWidget(new QLabel(tr("table name:"), settings), row, 0);
    edTableName = new QLineEdit(QStringLiteral("empty"), settings);
    edTableName->setObjectName(QStringLiteral("edTableName"));
    edTableName->setToolTip(tr("The C array's name in the header text"));
    g->addWidget(edTableName, row++, 1);
    g->setRowStretch(row, 1);
    Splitter2->addWidget(preview);
    Splitter2->addWidget(settings);
    return m_rightColumn;
}

// --- start --------------------------------------------------------------------------------

RgbDocument::Choices TframeKonwersjaRGB::choicesNow() const {
    // These are the choices without history, snapshot from the controls for keepControls and
    // projectChoices.
    RgbDocument::Choices c;
    c.keepAspect = cbKeepAspect->isChecked();
    c.preset = cboxPreset->currentIndex();
    c.headerOnly = cbx1->isChecked();
    c.withoutHeader = cbx2->isChecked();
    c.tableName = edTableName->text();
    c.wordArray = cboxCArray->currentData().toString();
    return c;
}

RgbDocument::Layout TframeKonwersjaRGB::layoutNow() const {
    RgbDocument::Layout l;
    l.format = ComboBox3->currentIndex();
    l.bigEndian = RadioButton2->isChecked();
    l.dither = cboxDither->currentIndex();
    l.invertBlackWhite = cbInvertBw->isChecked();
    l.invertRed = cbInvertRed->isChecked();
    return l;
}

void TframeKonwersjaRGB::layoutChanged(const QString& stepName) {
    {
        // The block ends the step, recording the layout, before the preview and the preset note
        // are redrawn from it.
        const RgbDocument::Step step(m_doc, stepName);
        m_doc->edit().layout = layoutNow();
    }
    showLcdPreview();
    showPresetNote();
}

void TframeKonwersjaRGB::keepControls() {
    // What the document and the page view keep here is what Init puts back when the page is
    // entered again.
    m_doc->choices = choicesNow();
    m_pageView->zoom = TrackBar1->value();
    m_pageView->lcdColours = cbLcdColours->isChecked();
    m_pageView->splitter = Splitter1->sizes();
    m_pageView->rightSplitter = Splitter2->sizes();
}

void TframeKonwersjaRGB::showState() {
    const RgbDocument::State& st = m_doc->state();
    {
        // Signals are blocked so that restoring the widgets does not run their handlers, which
        // would open new steps and add to the history during an undo.
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3), bk(edKom), bo(CheckBox1),
            br1(RadioButton1), br2(RadioButton2), bd(cboxDither), bw(cbInvertBw), bi(cbInvertRed);
        ComboBox1->setEditText(st.widthText);
        ComboBox2->setEditText(st.heightText);
        ComboBox3->setCurrentIndex(st.layout.format);
        if (edKom->text() != st.comment)
            edKom->setText(st.comment);
        CheckBox1->setChecked(st.asOriginal);
        (st.layout.bigEndian ? RadioButton2 : RadioButton1)->setChecked(true);
        cboxDither->setCurrentIndex(st.layout.dither);
        cbInvertBw->setChecked(st.layout.invertBlackWhite);
        cbInvertRed->setChecked(st.layout.invertRed);
    }
    // The size controls stay disabled while "jak oryginał" holds.
    for (QWidget* w : {static_cast<QWidget*>(lbWidth), static_cast<QWidget*>(lbHeight),
                       static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2)})
        w->setEnabled(!st.asOriginal);
    m_typedWidth = st.widthText;
    m_typedHeight = st.heightText;
    showAsOriginalSize();
    // With no display picture, the preview takes the display size kw by kh.
    img2->setFixedSize(m_display.isEmpty() ? kw : m_display.width(), m_display.isEmpty() ? kh : m_display.height());
    // The view follows the picture at the zoom chosen.
    if (m_bmporg) {
        Raster view = *m_bmporg;
        ZoomBitmap(view, TrackBar1->value());
        showView(std::move(view));
    } else {
        showView(Raster());
    }
    img2->setSource(&m_display);
    // The widgets now match the restored layout, so ComboBox3Change opens no step; it only updates
    // the panels and previews.
    ComboBox3Change();
}

void TframeKonwersjaRGB::Init() {
    for (QComboBox* box : {ComboBox1, ComboBox2}) {
        const QSignalBlocker block(box);
        // Both size lists offer 8 to 128; signals are blocked so filling them applies nothing.
        for (int s = 8; s <= 128; ++s)
            box->addItem(QString::number(s));
    }
    // On a return visit the document already holds the pictures, so the controls are rebuilt from
    // it and the settings are not read.
    if (m_doc->started) {
        // Back on the page: the document's pictures and choices, the view as it was left.
        const RgbDocument::Choices& c = m_doc->choices;
        {
            const QSignalBlocker bz(TrackBar1);
            TrackBar1->setValue(m_pageView->zoom);
        }
        lbZoom->setText(QStringLiteral("%1%").arg(m_pageView->zoom));
        cbLcdColours->setChecked(m_pageView->lcdColours);
        cbKeepAspect->setChecked(c.keepAspect);
        cbx1->setChecked(c.headerOnly);
        cbx2->setChecked(c.withoutHeader);
        edTableName->setText(c.tableName);
        // findData gives -1 for a key not in the list, which falls back to the first item, bytes.
        cboxCArray->setCurrentIndex(std::max(0, cboxCArray->findData(c.wordArray)));
        {
            const QSignalBlocker bp(cboxPreset);
            cboxPreset->setCurrentIndex(c.preset);
        }
        // showState runs after the choice boxes are set, because enableCArray and showOutputSize
        // read them.
        showState();
        if (!m_pageView->splitter.isEmpty())
            Splitter1->setSizes(m_pageView->splitter);
        if (!m_pageView->rightSplitter.isEmpty())
            Splitter2->setSizes(m_pageView->rightSplitter);
        return;
    }
    m_doc->started = true;
    {
        const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
        // The display size is read from settings, defaulting to 320 by 240.
        ComboBox1->setEditText(QString::fromStdString(settings::read(settings::kDisplayWidth, "320")));
        ComboBox2->setEditText(QString::fromStdString(settings::read(settings::kDisplayHeight, "240")));
    }
    {
        RgbDocument::State st;
        // A text that does not parse gives the fallback size.
        st.kw = sizeFromText(ComboBox1->currentText(), 320);
        st.kh = sizeFromText(ComboBox2->currentText(), 240);
        st.widthText = ComboBox1->currentText();
        st.heightText = ComboBox2->currentText();
        st.layout = layoutNow();
        // start() is not a step, so this first state cannot be undone.
        m_doc->start(std::move(st));
    }
    img2->setFixedSize(kw, kh);
    ComboBox3Change();

    const int rightWidth = settings::read(settings::kRgbRightPanel, 300);
    // The right column gets its stored width and the left column the rest, but at least 100. A
    // 900-pixel page with a 300 right column splits 600 and 300.
    Splitter1->setSizes({std::max(100, width() - rightWidth), rightWidth});
    int previewHeight = settings::read(settings::kRgbLeftPanel, 177);
    const int column = m_rightColumn->height();
    // A stored preview height that does not fit the column less 10 is halved. For a 300-pixel
    // column and a stored 400, that gives 150 and 150, and the lower part never goes below 10.
    if (column - 10 < previewHeight)
        previewHeight = column / 2;
    Splitter2->setSizes({previewHeight, std::max(10, column - previewHeight)});
}

std::vector<std::pair<settings::IntKey, int>> TframeKonwersjaRGB::storedPanelSizes() const {
    // The right column's width and the preview's height are what Init reads back next time.
    return {{settings::kRgbRightPanel, m_rightColumn->width()},
            {settings::kRgbLeftPanel, Splitter2->sizes().value(0)}};
}

int TframeKonwersjaRGB::sizeFromText(const QString& text, int fallback) const {
    const auto v = parseIntOrHex(trim(text.toStdString()));
    return v ? *v : fallback;
}

// --- opening ------------------------------------------------------------------------------

void TframeKonwersjaRGB::btnOpenClick() {
    const QString path = pickFileToOpen(this, settings::kRgbOpenFolder, tr(kOpenFilter));
    if (path.isEmpty())
        return;
    openFile(path);
}

void TframeKonwersjaRGB::openFile(const QString& path) {
    // While a read is under way, another open is ignored.
    if (isLoading())
        return;
    // A file of one of the controllers' layouts (its extension says which; a .rg8/.rg5 is BGR
    // while a BGR format is chosen, as the file does not say its colour order): read here, it is
    // small. A .rg8/.rg5 of RGB goes to the loader with the pictures.
    const QString suffix = QLatin1Char('.') + QFileInfo(path).suffix().toLower();
    const rgb::PixelLayout chosen = layout();
    const bool blueFirst = chosen.format == rgb::PixelFormat::Bgr888 || chosen.format == rgb::PixelFormat::Bgr565;
    std::optional<rgb::PixelLayout> rawLayout;
    // .rg8 and .rg5 map to the BGR formats when a BGR format is chosen. Plain RGB888 and RGB565,
    // or an unknown extension, fall through to the loader.
    if (const auto format = rgb::layoutOfRawExtension(suffix.toStdString(), blueFirst);
        format && *format != rgb::PixelFormat::Rgb888 && *format != rgb::PixelFormat::Rgb565)
        rawLayout = *format == chosen.format ? chosen : rgb::PixelLayout{*format};
    if (rawLayout) {
        try {
            // Controller files are read synchronously. loaded is emitted only on success; a throw
            // shows the error and leaves the pictures as they were.
            onLoaded(path, imageio::openColourRaw(path.toStdString(), *rawLayout));
            emit loaded();
        } catch (const std::exception& e) {
            showError(e);
        }
        return;
    }
    const bool rg5 =
        QFileInfo(path).suffix().compare(QLatin1String("rg5"), Qt::CaseInsensitive) == 0;
    // For .rg5 the answer also sets the byte-order buttons, which records a byte-order step when
    // the order changes.
    const rgb::ByteOrder order = rg5 ? askRg5ByteOrder(path) : rgb::ByteOrder::LittleEndian;
    if (rg5)
        (order == rgb::ByteOrder::BigEndian ? RadioButton2 : RadioButton1)->setChecked(true);
    // The bar and cursor are undone in the loader's finished handler, or in the destructor if the
    // page goes while reading.
    m_busy->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_loader->start(path, order);
}

bool TframeKonwersjaRGB::isLoading() const {
    return m_loader->isBusy();
}

void TframeKonwersjaRGB::onLoaded(const QString& path, const imageio::OpenedPicture& picture) {
    // Only a picture that arrived replaces the last one, its name and its comment.
    const RgbDocument::Step step(m_doc, tr("Open picture"));
    RgbDocument::State& st = m_doc->edit();
    st.opened = path;
    st.original = picture.picture;
    st.comment = QString::fromUtf16(picture.comment.data(), static_cast<qsizetype>(picture.comment.size()));
    {
        // The comment is already in the state; blocking keeps edKom's handler from running for it.
        const QSignalBlocker block(edKom);
        edKom->setText(st.comment);
    }
    const QSize box = ScrollBox2->viewport()->size();
    // A picture smaller than the viewport both ways is shown at 100 %; otherwise the zoom is kept.
    if (m_bmporg->width() < box.width() && m_bmporg->height() < box.height()) {
        const QSignalBlocker block(TrackBar1);
        TrackBar1->setValue(100);
    }
    TrackBar1Change();
    // The display picture is made anew from the new picture the way it was last made, so
    // it never shows (or saves) the previous picture under the new name.
    if (CheckBox1->isChecked())
        showDisplay(*m_bmporg);
    else if (st.made == RgbDocument::Made::Frame) {
        // The frame goes back to its stored position, now over the new picture's view.
        PActually = st.frameAt;
        copyFrameToPreview();
    } else if (st.made == RgbDocument::Made::Fitted || !m_display.isEmpty())
        btnCropClick();
    // Marked after the remake, so a freshly opened picture with its display does not count as
    // modified.
    m_doc->markSaved(); // as opened
}

void TframeKonwersjaRGB::TrackBar1Change() {
    const int position = TrackBar1->value();
    lbZoom->setText(QStringLiteral("%1%").arg(position));
    // Without a picture, only the percentage label changes.
    if (!m_bmporg)
        return;
    Raster view = *m_bmporg;
    // ZoomBitmap scales the copy in place to the slider's percentage, keeping the original
    // unscaled.
    ZoomBitmap(view, position);
    showView(std::move(view));
}

void TframeKonwersjaRGB::BitBtn1Click() {
    // "org size": the view at 100 %, and the slider and its label say so.
    if (TrackBar1->value() != 100)
        TrackBar1->setValue(100); // TrackBar1Change shows the picture at its size
    else if (m_bmporg)
        showView(*m_bmporg);
}

void TframeKonwersjaRGB::showView(Raster view) {
    // m_view must outlive the view widget's pointer to it, so it is held as a member and the
    // pointer is set again.
    m_view = std::move(view);
    img1->setSource(&m_view);
    lbSize->setText(QStringLiteral("%1 x %2").arg(m_view.width()).arg(m_view.height()));
}

// --- the display picture ------------------------------------------------------------------

void TframeKonwersjaRGB::showDisplay(Raster display) {
    // edit() throws outside a step. Every caller (onLoaded, btnCropClick, CheckBox1Click,
    // ComboBox1Change, copyFrameToPreview) holds one open.
    m_doc->edit().display = std::move(display);
    showAsOriginalSize();
    showLcdPreview();
}

void TframeKonwersjaRGB::showAsOriginalSize() {
    // "jak oryginał": the greyed size boxes show the size written, the picture's own; the
    // typed size comes back when the box is unticked.
    if (!CheckBox1->isChecked() || m_display.isEmpty())
        return;
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
    ComboBox1->setEditText(QString::number(m_display.width()));
    ComboBox2->setEditText(QString::number(m_display.height()));
}

void TframeKonwersjaRGB::showLcdPreview() {
    showOutputSize();
    // What the panel will show: the raw file's bytes read back as the panel takes them (888
    // shows the picture as it is). The C text holds the same pixel bytes.
    const rgb::PixelLayout chosen = layout();
    // RGB888, or the box unticked, shows the display picture as it is.
    if (cbLcdColours->isChecked() && !m_display.isEmpty() && chosen.format != rgb::PixelFormat::Rgb888) {
        try {
            // Encoding to the raw file and decoding it again gives exactly the pixels the panel
            // reads, with quantising, dithering and inversions applied.
            m_lcd = rgb::decodeColourRawFile(rgb::colourRawFile(m_display, chosen, toU16(edKom->text())), chosen)
                        .picture;
        } catch (const std::exception&) { // a comment the file cannot hold: the pixels alone
            m_lcd = rgb::quantised(m_display, chosen);
        }
        img2->setSource(&m_lcd);
        return;
    }
    img2->setSource(&m_display);
}

void TframeKonwersjaRGB::enableCArray() {
    // Word arrays exist only for header-only RGB565 output.
    cboxCArray->setEnabled(cbx1->isChecked() && layout().format == rgb::PixelFormat::Rgb565);
    showOutputSize();
}

std::optional<rgb::WordArray> TframeKonwersjaRGB::chosenWordArray() const {
    // A disabled list means plain bytes, whatever item it shows.
    if (!cboxCArray->isEnabled())
        return std::nullopt;
    return rgb::parseWordArray(cboxCArray->currentData().toString().toStdString());
}

void TframeKonwersjaRGB::showOutputSize() {
    if (m_display.isEmpty()) {
        lblOutputSize->clear();
        return;
    }
    const rgb::PixelLayout chosen = layout();
    const std::uint64_t pixels = rgb::encodedSize(m_display.width(), m_display.height(), chosen.format);
    std::uint64_t header = 0;
    try {
        // The header size counts the comment; a comment the header cannot hold leaves it at 0.
        header = rgb::RgbPictureHeader(m_display.width(), m_display.height(), toU16(edKom->text())).size();
    } catch (const std::exception&) {
    }
    const bool text = cbx1->isChecked();
    // The words of a library's array are the pixels alone.
    const std::uint64_t bytes = pixels + (text && (cbx2->isChecked() || chosenWordArray()) ? 0 : header);
    const QString n = QLocale().toString(static_cast<qulonglong>(bytes));
    lblOutputSize->setText(text ? tr("%1 x %2 \u2014 flash: %3 bytes").arg(m_display.width()).arg(m_display.height()).arg(n)
                                : tr("%1 x %2 \u2014 raw file: %3 bytes").arg(m_display.width()).arg(m_display.height()).arg(n));
}

void TframeKonwersjaRGB::btnCropClick() {
    // The step here also joins an enclosing one, such as the drag-free refits from onLoaded,
    // CheckBox1Click or ComboBox1Change.
    const RgbDocument::Step step(m_doc, tr("Fit to the display"));
    // From the picture itself, whatever the zoom (at 100 % the view is the picture).
    const Raster& source = m_bmporg ? *m_bmporg : m_view;
    // As the picture commands' --resize with --fit contain or stretch (an empty picture: white).
    Raster display = geometry::fitPicture(source, kw, kh,
                                          cbKeepAspect->isChecked() ? geometry::Fit::Contain : geometry::Fit::Stretch,
                                          {}, kWhite);
    // The preview widget takes the display size before the new picture arrives.
    img2->setFixedSize(kw, kh);
    showDisplay(std::move(display));
    // Recording Fitted lets a later size change, aspect toggle or new picture redo the fit.
    m_doc->edit().made = RgbDocument::Made::Fitted;
}

void TframeKonwersjaRGB::CheckBox1Click() {
    // Both directions are one undo step, including the refit when unticking.
    const RgbDocument::Step step(m_doc, tr("As the original"));
    const bool asOriginal = CheckBox1->isChecked();
    m_doc->edit().asOriginal = asOriginal;
    if (asOriginal) {
        // The typed size is remembered so unticking can put it back in the boxes.
        m_typedWidth = ComboBox1->currentText();
        m_typedHeight = ComboBox2->currentText();
        // The display becomes the whole picture at its own size, or the view when there is no
        // original.
        showDisplay(m_bmporg ? *m_bmporg : m_view);
    } else {
        if (!m_typedWidth.isEmpty()) {
            const QSignalBlocker b1(ComboBox1), b2(ComboBox2);
            ComboBox1->setEditText(m_typedWidth);
            ComboBox2->setEditText(m_typedHeight);
        }
        // An unparsable box gives 64.
        m_doc->edit().kw = sizeFromText(ComboBox1->currentText(), 64);
        m_doc->edit().kh = sizeFromText(ComboBox2->currentText(), 64);
        // The old display is first cut to the new size from its top-left, white beyond, then
        // btnCropClick makes it again from the picture.
        showDisplay(copyArea(m_display, 0, 0, kw, kh, kWhite));
        btnCropClick();
    }
    for (QWidget* w : {static_cast<QWidget*>(lbWidth), static_cast<QWidget*>(lbHeight),
                       static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2)})
        w->setEnabled(!asOriginal);
}

void TframeKonwersjaRGB::ComboBox1Change() {
    const int w = sizeFromText(ComboBox1->currentText(), 64);
    const int h = sizeFromText(ComboBox2->currentText(), 64);
    // The typed pair, such as "320x240", identifies a refusal so the same bad text is reported
    // once.
    const QString typed = ComboBox1->currentText() + QLatin1Char('x') + ComboBox2->currentText();
    if (typed == m_refusedSize)
        return; // said already (Enter and the list both apply)
    // Any size outside 1..kMaxDisplaySide each way is refused; the state and settings stay as they
    // were.
    if (w < 1 || h < 1 || w > kMaxDisplaySide || h > kMaxDisplaySide) {
        m_refusedSize = typed;
        showError(tr("The display size must be from 1 to %1 pixels each way, not "
                                 "%2 x %3.")
                      .arg(kMaxDisplaySide)
                      .arg(w)
                      .arg(h));
        return;
    }
    {
        settings::Batch size;
        // A valid size is stored in the settings even when it equals the current one.
        size.set(settings::kDisplayWidth, ComboBox1->currentText().toStdString());
        size.set(settings::kDisplayHeight, ComboBox2->currentText().toStdString());
    }
    // An unchanged size opens no step.
    if (w == kw && h == kh)
        return; // the focus left a box that was not changed
    const RgbDocument::Step step(m_doc, tr("Display size"));
    RgbDocument::State& st = m_doc->edit();
    st.kw = w;
    st.kh = h;
    st.widthText = ComboBox1->currentText();
    st.heightText = ComboBox2->currentText();
    // The display picture is made again at the new size the way it was made.
    if (st.made == RgbDocument::Made::Fitted && m_bmporg)
        btnCropClick();
    else if (st.made == RgbDocument::Made::Frame && !m_view.isEmpty())
        copyFrameToPreview();
    else if (!m_display.isEmpty())
        showDisplay(copyArea(m_display, 0, 0, kw, kh, kWhite));
    // The note compares the current size with the chosen preset, so it is refreshed after a size
    // change.
    showPresetNote();
}

std::string TframeKonwersjaRGB::formatKey() const {
    return rgb::formatInfo(layout().format).key;
}

void TframeKonwersjaRGB::choosePreset(int index) {
    // presetAt gives null for an item that is not a preset; then only the note is refreshed.
    const display::DisplayPreset* p = presetAt(cboxPreset, index);
    if (!p) {
        showPresetNote();
        return;
    }
    // This step encloses the nested steps of ComboBox1Change, the checkbox and radio handlers, and
    // ComboBox3Change, so applying a preset is one undo entry.
    const RgbDocument::Step step(m_doc, tr("Display preset"));
    cboxPreset->setCurrentIndex(index);
    const std::string key = p->colourFormat;
    int formatIndex = 0;
    // The last format with the preset's key wins; an unknown key leaves the first format.
    for (size_t i = 0; i < rgb::pixelFormats().size(); ++i)
        if (key == rgb::pixelFormats()[i].key)
            formatIndex = static_cast<int>(i);
    (p->bigEndian ? RadioButton2 : RadioButton1)->setChecked(true);
    cbInvertBw->setChecked(p->invertBlackWhite);
    cbInvertRed->setChecked(p->invertRed);
    ComboBox3->setCurrentIndex(formatIndex);
    ComboBox1->setEditText(QString::number(p->width));
    ComboBox2->setEditText(QString::number(p->height));
    ComboBox1Change();
    // Called directly for the case where the format index did not change and no signal fired; its
    // layout comparison keeps it from adding a second change.
    ComboBox3Change();
}

void TframeKonwersjaRGB::showPresetNote() {
    display::PresetFields f;
    f.width = sizeFromText(ComboBox1->currentText(), 0);
    f.height = sizeFromText(ComboBox2->currentText(), 0);
    f.colourFormat = formatKey();
    f.bigEndian = RadioButton2->isChecked();
    f.invertBlackWhite = cbInvertBw->isChecked();
    f.invertRed = cbInvertRed->isChecked();
    gui::showPresetNote(lblPresetNote, cboxPreset, f);
}

void TframeKonwersjaRGB::ComboBox3Change() {
    // A step opens only when the widgets differ from the state, so the calls from showState and
    // Init record nothing.
    if (m_doc->state().layout != layoutNow()) {
        const RgbDocument::Step step(m_doc, tr("Pixel format"));
        m_doc->edit().layout = layoutNow();
    }
    const rgb::PixelFormat chosen = layout().format;
    const bool sixteen = rgb::isSixteenBit(chosen);
    const bool rgb = chosen == rgb::PixelFormat::Rgb888 || chosen == rgb::PixelFormat::Rgb565;
    // The byte-order choice only matters, and only shows, for 16-bit formats.
    Panel7->setVisible(sixteen);
    enableCArray();
    const bool grey = chosen == rgb::PixelFormat::Grey2 || chosen == rgb::PixelFormat::Grey4;
    const bool epaper = chosen == rgb::PixelFormat::Epaper;
    // The dither panel shows for grey and e-paper layouts; the plane inversions show for e-paper
    // only.
    m_layoutPanel->setVisible(grey || epaper);
    cbInvertBw->setVisible(epaper);
    cbInvertRed->setVisible(epaper);
    cbLcdColours->setEnabled(chosen != rgb::PixelFormat::Rgb888);
    cbLcdColours->setText(rgb ? tr("as the 565 panel shows it") : tr("as the panel shows it"));
    showLcdPreview();
    showPresetNote();
}

void TframeKonwersjaRGB::copyFrameToPreview() {
    const RgbDocument::Step step(m_doc, tr("Move the display frame"));
    // The copy starts one pixel inside the marker drawn at PActually, and any part outside the
    // view is filled white.
    showDisplay(
        copyArea(m_view, PActually.x() + 1, PActually.y() + 1, std::abs(kw), std::abs(kh), kWhite));
    m_doc->edit().made = RgbDocument::Made::Frame;
    // The frame's position is kept so a new picture or size can cut the frame again at the same
    // place.
    m_doc->edit().frameAt = PActually;
}

void TframeKonwersjaRGB::dragFrame(QPoint from, QPoint to) {
    // Emitting the view's own signals drives the same handlers as a real mouse drag, including the
    // step opened on press.
    emit img1->pressed(from, Qt::LeftButton);
    emit img1->moved(to, Qt::LeftButton);
    emit img1->released(to);
}

// --- saving -------------------------------------------------------------------------------

rgb::PixelLayout TframeKonwersjaRGB::layout() const {
    return m_doc->layout();
}

void TframeKonwersjaRGB::btnSaveClick() {
    // With no display picture there is nothing to write, and the warning tells how to make one.
    if (m_display.isEmpty()) {
        showWarning(tr(kNoPicture));
        return;
    }
    try {
        if (cbx1->isChecked()) {
            // Header-only output needs no file name: with this box ticked, ConvertToRgb always
            // shows text and returns before saving.
            ConvertToRgb(QStringLiteral("empty"));
            return;
        }
        const QString folder = QString::fromStdString(
            settings::read(settings::kRgbSaveFolder, (QDir::homePath() + QLatin1Char('/')).toStdString()));
        const QString name = QFileInfo(m_lastOpened).fileName();
        // The proposed name drops the last four characters, so "photo.png" becomes "photo"; a name
        // of four characters or fewer gives none.
        const QString proposed = name.size() > 4 ? name.left(name.size() - 4) : QString();
        const rgb::FormatInfo& chosen = rgb::formatInfo(layout().format);
        const QString filter = QStringLiteral("%1 (*%2)|*%2")
                                   .arg(QString::fromLatin1(chosen.caption), QString::fromLatin1(chosen.extension));
        const QString path = getSaveFileName(this, QString(), folder, proposed, filter);
        if (path.isEmpty())
            return;
        // The folder is stored with a trailing slash, matching the default read above.
        settings::write(settings::kRgbSaveFolder, (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
        ConvertToRgb(path);
    } catch (const std::exception& e) {
        showError(e);
    }
}

std::filesystem::path TframeKonwersjaRGB::rawTarget(const QString& path) const {
    return m_doc->rawTarget(path);
}

project::RgbChoices TframeKonwersjaRGB::projectChoices() const {
    return RgbDocument::projectChoicesOf(m_doc->state().layout, choicesNow(), m_doc->state().comment);
}

void TframeKonwersjaRGB::ConvertToRgb(const QString& target) {
    Label10->setText(tr("Czekaj, trwa konwersja..."));
    Label10->setStyleSheet(QStringLiteral("color: red;"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DelayProcessMessages(0);
    // Restore puts back the label and the cursor on every way out, including a throw from the
    // header text or the save.
    struct Restore {
        QLabel* label;
        ~Restore() {
            label->setText(tr("LCD preview"));
            label->setStyleSheet(QStringLiteral("color: grey;"));
            QApplication::restoreOverrideCursor();
        }
    } restore{Label10};
    const std::u16string comment = toU16(edKom->text());
    // A refused text leaves the header window empty: what it showed belongs to other settings.
    auto showHeader = [this](const std::function<std::vector<std::string>()>& make) {
        if (!m_header)
            return;
        try {
            m_header->showLines(make());
        } catch (...) {
            m_header->showLines({});
            throw;
        }
    };
    const rgb::PixelLayout chosen = layout();
    // A word array is only chosen when header-only RGB565 is on, so it is checked before the
    // ordinary header text.
    if (const auto words = chosenWordArray()) {
        showHeader([&] {
            return splitTextLines(rgb::wordArrayText(m_display, *words,
                                                     mono::effectiveTableName(edTableName->text().toStdString()),
                                                     chosen.bigEndian));
        });
        return;
    }
    if (cbx1->isChecked()) {
        showHeader([&] {
            return splitTextLines(rgb::colourHeaderText(m_display, chosen, comment, cbx2->isChecked(),
                                                        edTableName->text().toStdString()));
        });
        return;
    }
    // The raw file goes through the document, which refuses the opened file and writes atomically.
    m_doc->save(target);
}

// --- events -------------------------------------------------------------------------------

void TframeKonwersjaRGB::dragEnterEvent(QDragEnterEvent* event) {
    // The drag is accepted only when the data names a file.
    if (!droppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TframeKonwersjaRGB::dropEvent(QDropEvent* event) {
    const QString file = droppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // A dropped file opens the same way as one chosen with "Open", and is ignored while a read is
    // under way.
    openFile(file);
}

} // namespace glyphmill::gui
