/*
 * Implements the Pixel Font Edit window: a strip of glyph thumbnails on top, a zoomed grid to
 * paint one glyph, a small preview and buttons that move, clear, fill, invert and save it. The
 * glyphs live in a GlyphStripDocument, and its cleared, appended and imageChanged signals rebuild
 * or repaint the StripImage labels. Picking a label copies its picture into m_preview and the
 * ZoomGrid; grid strokes change the grid's own copy, and a short timer later copies that into
 * m_preview and marks the glyph unsaved; save writes m_preview back into the document. Each action
 * records an EditState before and after and pushes a FontEditStep onto the document's undo stack.
 */
#include "gui/fontconv/font_edit_window.h"

#include "common/mono_image_ops.h"
#include "gui/common/vx_gui_tools.h"

#include "common/raster.h"
#include "gui/common/picture_clipboard.h"
#include "gui/common/vx_form_sr.h"
#include "gui/fontconv/glyph_strip_document.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QTimer>
#include <QUndoCommand>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cstring>

namespace glyphmill::gui {
namespace {

// Mouse positions map to cells by dividing by this: a glyph 8 wide gives a grid 8 * 11 + 1 = 89
// pixels, the extra pixel closing the right-hand line.
constexpr int kCell = 11; // 10 pixels of square and 1 of grid line
// Colour of the grid lines and of a blanked grid; showGlyph fills the whole image with it first,
// so only the lines stay silver once the squares are painted.
const QRgb kSilver = qRgb(0xC0, 0xC0, 0xC0);

// One edit of Pixel Font Edit: the editor and the strip glyph it touched, before and after.
// The edit has been made when the step is pushed, so the first redo does nothing.
class FontEditStep : public QUndoCommand {
public:
    // The window is not owned; both states are taken by value and moved in.
    FontEditStep(TfrmFontEdit* window, const QString& name, TfrmFontEdit::EditState before,
                 TfrmFontEdit::EditState after)
        : QUndoCommand(name), m_window(window), m_before(std::move(before)),
          m_after(std::move(after)) {}
    void undo() override { m_window->restoreState(m_before); }
    // QUndoStack::push calls redo at once; m_done is still false then, so that call only sets it,
    // and each later redo (after an undo) puts the after state back.
    void redo() override {
        if (m_done)
            m_window->restoreState(m_after);
        m_done = true;
    }

private:
    TfrmFontEdit* m_window;
    TfrmFontEdit::EditState m_before, m_after;
    bool m_done = false;
};

} // namespace

// Maps level 0..topLevel to a grey, rounded: 0 is white, topLevel black. With topLevel 3 and level
// 1: (255 + 1) / 3 = 85, so grey 170; level 3 gives (765 + 1) / 3 = 255, so black. topLevel must
// be above zero.
QRgb levelColour(int level, int topLevel) {
    const int grey = 255 - (level * 255 + topLevel / 2) / topLevel;
    return qRgb(grey, grey, grey);
}

// One screen pixel for each glyph pixel; Format_RGB32 stores one QRgb per pixel, so each scan line
// is written as a QRgb array.
QPixmap pixmapFromLevels(const LevelImage& image) {
    QImage img(image.width(), image.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = levelColour(image.level(x, y), image.topLevel());
    }
    return QPixmap::fromImage(img);
}

// --- StripImage -------------------------------------------------------------------------

StripImage::StripImage(const LevelImage& image, char16_t code, QWidget* parent)
    : QLabel(parent), m_code(code) {
    setCursor(Qt::PointingHandCursor);
    setPicture(image);
}

// Keeps its own copy of the picture, which copy, paste and PobierzZnak read, and sizes the label
// to the glyph exactly, since the strip places labels by absolute positions.
void StripImage::setPicture(const LevelImage& image) {
    m_image = image;
    setPixmap(pixmapFromLevels(image));
    resize(image.width(), image.height());
}

// Left selects, right asks for the strip menu at the global point; other buttons do nothing.
void StripImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit selected(this);
    else if (event->button() == Qt::RightButton)
        emit menuRequested(this, event->globalPosition().toPoint());
}

// --- ZoomGrid ---------------------------------------------------------------------------

ZoomGrid::ZoomGrid(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgGrid"));
    // paintEvent fills its whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// The glyph becomes the grid's working copy, changed by painting and read back through glyph(). An
// 8 x 12 glyph gives an 89 x 133 image.
void ZoomGrid::showGlyph(const LevelImage& glyph) {
    m_glyph = glyph;
    // 24-bit so that paintSquare can write a grey square with memset, three equal bytes per pixel.
    m_grid = QImage(kCell * glyph.width() + 1, kCell * glyph.height() + 1, QImage::Format_RGB888);
    m_grid.fill(kSilver);
    for (int y = 0; y < glyph.height(); ++y)
        for (int x = 0; x < glyph.width(); ++x)
            paintSquare(x, y, glyph.level(x, y));
    // A fixed size lets the scroll area scroll over the whole grid.
    setFixedSize(m_grid.size());
    update();
}

// Clears only the picture; the working glyph stays as it was. Before any glyph is shown the image
// is null and is left alone.
void ZoomGrid::blank() {
    if (!m_grid.isNull())
        m_grid.fill(kSilver);
    update();
}

// Cells outside the glyph are ignored, so presses beyond it and drag lines that leave it change
// nothing. The level is stored first and read back from the glyph for the colour.
void ZoomGrid::paintSquare(int x, int y, int level) {
    if (!m_glyph.contains(x, y))
        return;
    m_glyph.setLevel(x, y, level);
    // The grid is 24-bit and its colours grey: a square's row is 3 x 10 equal bytes.
    const int grey = qRed(levelColour(m_glyph.level(x, y), m_glyph.topLevel()));
    // dy and the column start at 1, so row kCell * y and column kCell * x stay grid line; the
    // right and bottom lines belong to the next cell. For x = 2 the row bytes start at 3 * 23 and
    // run 30 bytes.
    for (int dy = 1; dy < kCell; ++dy)
        std::memset(m_grid.scanLine(kCell * y + dy) + 3 * (kCell * x + 1), grey, 3 * (kCell - 1));
}

// The window colour covers any part of the widget the grid image does not.
void ZoomGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.drawImage(0, 0, m_grid);
}

// strokeStarted is sent before any square changes, so the window records its state before the
// stroke. Left paints the chosen level, right paints 0.
void ZoomGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    emit strokeStarted();
    // A press acts also on a grid line.
    m_lastCell = QPoint(pos.x() / kCell, pos.y() / kCell);
    paintSquare(m_lastCell.x(), m_lastCell.y(), event->button() == Qt::LeftButton ? paintLevel() : 0);
    update();
    // changed restarts the window's commit timer.
    emit changed();
}

// Releasing either button ends the stroke, even while the other is still held.
void ZoomGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton)
        emit strokeFinished();
}

// buttons() is the set held during the move; when both are held, left wins and paints the level.
void ZoomGrid::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const bool left = event->buttons() & Qt::LeftButton;
    const bool right = event->buttons() & Qt::RightButton;
    if (!left && !right)
        return;
    // Dragging along a grid line changes nothing on either side.
    if (pos.x() % kCell == 0 || pos.y() % kCell == 0 || pos.x() < 0 || pos.y() < 0)
        return;
    // A fast drag skips cells between two mouse events: the line between them is painted.
    const QPoint cell(pos.x() / kCell, pos.y() / kCell);
    // Painted from the last cell to this one; m_lastCell then moves on so the next event continues
    // the line from here.
    for (const auto& [x, y] : lineCells(m_lastCell.x(), m_lastCell.y(), cell.x(), cell.y()))
        paintSquare(x, y, left ? paintLevel() : 0);
    m_lastCell = cell;
    update();
    emit changed();
}

// --- TfrmFontEdit -----------------------------------------------------------------------

TfrmFontEdit::TfrmFontEdit(QWidget* parent, GlyphStripDocument* document)
    : QWidget(parent, Qt::Window), m_doc(document ? document : new GlyphStripDocument(this)) {
    // m_doc was set in the initializer: a document passed in is used as it is, otherwise the
    // window makes its own with itself as Qt parent.
    setObjectName(QStringLiteral("frmFontEdit"));
    setWindowTitle(tr("Pixel Font Edit"));
    resize(640, 480);
    VxFormSR1 = new TVxFormSR(this, QStringLiteral("frmFontEdit"));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("lblHeader"));
    m_header->setAutoFillBackground(true);
    m_header->setStyleSheet(QStringLiteral("background: white; color: blue; padding: 3px;"));
    root->addWidget(m_header);

    m_stripPanel = new QFrame(this);
    m_stripPanel->setObjectName(QStringLiteral("pnlStrip"));
    m_stripPanel->setFrameShape(QFrame::StyledPanel);
    // setStripPanelHeight changes this height later.
    m_stripPanel->setFixedHeight(60);
    auto* stripLayout = new QVBoxLayout(m_stripPanel);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    // Shown in place of the strip scroll area through setStripVisible.
    m_waitLabel =
        new QLabel(tr("bitmaps are beeing calculated, wait ..."), m_stripPanel);
    m_waitLabel->setAlignment(Qt::AlignCenter);
    m_waitLabel->hide();
    stripLayout->addWidget(m_waitLabel);
    m_stripScroll = new QScrollArea(m_stripPanel);
    m_stripScroll->setObjectName(QStringLiteral("ScrollBox1"));
    m_stripScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The host has no layout: onStripAppended moves each thumbnail and resizes the host by hand,
    // so the scroll area knows the strip's width.
    m_stripHost = new QWidget;
    m_stripHost->setObjectName(QStringLiteral("stripHost"));
    m_stripHost->resize(10, 10);
    m_stripScroll->setWidget(m_stripHost);
    stripLayout->addWidget(m_stripScroll);
    root->addWidget(m_stripPanel);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 6);
    root->addLayout(body, 1);

    auto* left = new QVBoxLayout;
    body->addLayout(left);
    m_description = new QLabel(tr("ASCII = ()"), this);
    m_description->setObjectName(QStringLiteral("lblAscii"));
    m_charLabel = new QLabel(this);
    m_charLabel->setObjectName(QStringLiteral("lblChar"));
    m_charLabel->setTextFormat(Qt::PlainText);
    m_widthLabel = new QLabel(tr("width = "), this);
    m_widthLabel->setObjectName(QStringLiteral("lblWidth"));
    m_heightLabel = new QLabel(tr("height = "), this);
    m_heightLabel->setObjectName(QStringLiteral("lblHeight"));
    for (QWidget* w : {static_cast<QWidget*>(m_description), static_cast<QWidget*>(m_charLabel),
                       static_cast<QWidget*>(m_widthLabel), static_cast<QWidget*>(m_heightLabel)})
        left->addWidget(w);
    left->addWidget(new QLabel(tr("preview"), this));
    m_previewPanel = new QFrame(this);
    m_previewPanel->setObjectName(QStringLiteral("pnlPreview"));
    m_previewPanel->setFrameShape(QFrame::Box);
    // ShowGlyphInEditor sets the panel to the glyph size plus 2, so the one-pixel box frame
    // surrounds the picture placed at (1, 1).
    m_previewPanel->setFixedSize(2, 2);
    m_previewPicture = new QLabel(m_previewPanel);
    m_previewPicture->setObjectName(QStringLiteral("imgPreview"));
    m_previewPicture->move(1, 1);
    m_previewPicture->setContextMenuPolicy(Qt::CustomContextMenu);
    // Right-clicking the preview offers copy and paste of the preview glyph.
    connect(m_previewPicture, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu;
        menu.addAction(tr("copy"), this, &TfrmFontEdit::copyPreview);
        menu.addAction(tr("paste"), this, &TfrmFontEdit::pastePreview);
        menu.exec(m_previewPicture->mapToGlobal(p));
    });
    left->addWidget(m_previewPanel);

    // Each button is parented to the window with its clicked signal tied to a member slot; the
    // caller places it in a layout.
    auto makeButton = [this](const char* name, const QString& hint, const QIcon& icon,
                             const QString& text, void (TfrmFontEdit::*slot)()) {
        auto* b = new QPushButton(icon, text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QStyle* st = style();
    // The four arrows form a cross in a 3 x 3 grid.
    auto* moves = new QGridLayout;
    moves->addWidget(makeButton("btnUp", tr("Move Up"),
                                st->standardIcon(QStyle::SP_ArrowUp), {}, &TfrmFontEdit::moveUp),
                     0, 1);
    moves->addWidget(makeButton("btnLeft", tr("Move Left"),
                                st->standardIcon(QStyle::SP_ArrowLeft), {},
                                &TfrmFontEdit::moveLeft),
                     1, 0);
    moves->addWidget(makeButton("btnRight", tr("Move Right"),
                                st->standardIcon(QStyle::SP_ArrowRight), {},
                                &TfrmFontEdit::moveRight),
                     1, 2);
    moves->addWidget(makeButton("btnDown", tr("Move Down"),
                                st->standardIcon(QStyle::SP_ArrowDown), {},
                                &TfrmFontEdit::moveDown),
                     2, 1);
    left->addLayout(moves);
    auto* tools = new QHBoxLayout;
    tools->addWidget(makeButton("btnClear", tr("CLEAR all"), {}, QStringLiteral("□"),
                                &TfrmFontEdit::clearAll));
    tools->addWidget(makeButton("btnSet", tr("SET all"), {}, QStringLiteral("■"),
                                &TfrmFontEdit::setAll));
    tools->addWidget(makeButton("btnInvert", tr("INVERT all"), {}, QStringLiteral("◐"),
                                &TfrmFontEdit::invertAll));
    left->addLayout(tools);
    // An anti-aliased strip's levels: the left button paints the chosen one.
    m_levelPanel = new QWidget(this);
    m_levelPanel->setObjectName(QStringLiteral("pnlLevels"));
    auto* levels = new QGridLayout(m_levelPanel);
    levels->setContentsMargins(0, 4, 0, 0);
    levels->setSpacing(2);
    m_levelButtons = new QButtonGroup(m_levelPanel);
    m_levelButtons->setExclusive(true);
    // The id of each button is its level (addButton(b, level)), so a click passes the level
    // straight to chooseLevel.
    connect(m_levelButtons, &QButtonGroup::idClicked, this, &TfrmFontEdit::chooseLevel);
    m_levelPanel->hide();
    left->addWidget(m_levelPanel);
    // Hidden until markChanged or restoreState shows it.
    m_save = makeButton("btnSave", QString(), st->standardIcon(QStyle::SP_DialogSaveButton),
                        tr("Save"), &TfrmFontEdit::save);
    m_save->hide();
    left->addWidget(m_save);
    left->addStretch(1);

    auto* gridScroll = new QScrollArea(this);
    gridScroll->setObjectName(QStringLiteral("ScrollBox2"));
    m_grid = new ZoomGrid(gridScroll);
    gridScroll->setWidget(m_grid);
    body->addWidget(gridScroll, 1);

    // Single shot and restarted by every changed signal, so a drag of many move events copies the
    // grid into the preview once, 10 ms after the last; finishStroke runs it at once when it is
    // pending.
    m_commitTimer = new QTimer(this);
    m_commitTimer->setSingleShot(true);
    m_commitTimer->setInterval(10);
    connect(m_commitTimer, &QTimer::timeout, this, &TfrmFontEdit::CommitGridToPreview);
    connect(m_grid, &ZoomGrid::changed, m_commitTimer, qOverload<>(&QTimer::start));
    // A stroke is one step: from the press to the release (or to the next action).
    connect(m_grid, &ZoomGrid::strokeStarted, this, [this] {
        finishStroke();
        m_strokeBefore = state(-1);
    });
    connect(m_grid, &ZoomGrid::strokeFinished, this, &TfrmFontEdit::finishStroke);

    connect(m_doc, &GlyphStripDocument::cleared, this, &TfrmFontEdit::onStripCleared);
    connect(m_doc, &GlyphStripDocument::appended, this, &TfrmFontEdit::onStripAppended);
    // Indexes with no label are ignored.
    connect(m_doc, &GlyphStripDocument::imageChanged, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(m_strip.size()))
            m_strip[static_cast<size_t>(index)]->setPicture(m_doc->picture(index));
    });
    // Labels for glyphs a passed-in document already holds.
    for (int i = 0; i < m_doc->count(); ++i)
        onStripAppended(i);

    auto* undo = new QAction(tr("Undo"), this);
    undo->setObjectName(QStringLiteral("actUndo"));
    undo->setShortcuts(QKeySequence::Undo);
    // A stroke in progress is pushed as its own step first, so undo takes it back rather than
    // losing it.
    connect(undo, &QAction::triggered, this, [this] {
        finishStroke();
        m_doc->undoStack()->undo();
    });
    auto* redo = new QAction(tr("Redo"), this);
    redo->setObjectName(QStringLiteral("actRedo"));
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo, &QAction::triggered, this, [this] {
        finishStroke();
        m_doc->undoStack()->redo();
    });
    // Added to the window so their shortcuts work while it has focus.
    addAction(undo);
    addAction(redo);
}

TfrmFontEdit::~TfrmFontEdit() = default;

QUndoStack* TfrmFontEdit::undoStack() const {
    return m_doc->undoStack();
}

int TfrmFontEdit::stripCount() const {
    return m_doc->count();
}

MonoImage TfrmFontEdit::stripImage(int index) const {
    return m_doc->image(index);
}

const LevelImage& TfrmFontEdit::stripPicture(int index) const {
    return m_doc->picture(index);
}

void TfrmFontEdit::clearStrip() {
    m_doc->clear();
}

// Only appends to the document; the label appears through its appended signal.
void TfrmFontEdit::DrawImage(const MonoImage& bmp, char16_t ascii) {
    m_doc->append(bmp, ascii);
}

void TfrmFontEdit::DrawImage(const LevelImage& glyph, char16_t ascii) {
    m_doc->append(glyph, ascii);
}

// Called for clicks and from showLevelPicker; a level without a button (level 1 of a one-bit
// glyph) only sets the grid's level.
void TfrmFontEdit::chooseLevel(int level) {
    m_grid->setPaintLevel(level);
    if (QAbstractButton* b = m_levelButtons->button(level))
        b->setChecked(true);
}

// Rebuilt only when the bit depth changes. With 2 bits: top 3, three swatches in row 1, level 3
// chosen; with 4 bits: levels 1 to 8 in row 1, 9 to 15 in row 2. At 1 bit or less the buttons go
// and the grid paints level 1.
void TfrmFontEdit::showLevelPicker(int bits) {
    m_levelPanel->setVisible(bits > 1);
    if (bits == m_levelBits)
        return;
    m_levelBits = bits;
    for (QAbstractButton* b : m_levelButtons->buttons()) {
        m_levelButtons->removeButton(b);
        delete b;
    }
    auto* layout = static_cast<QGridLayout*>(m_levelPanel->layout());
    if (bits <= 1) {
        m_grid->setPaintLevel(1);
        return;
    }
    const int top = (1 << bits) - 1;
    // Only buttons are deleted between rebuilds, so the caption is made once and reused.
    auto* caption = m_levelPanel->findChild<QLabel*>(QStringLiteral("lblLevel"));
    if (!caption) {
        caption = new QLabel(tr("Level"), m_levelPanel);
        caption->setObjectName(QStringLiteral("lblLevel"));
        layout->addWidget(caption, 0, 0, 1, 8);
    }
    // Levels 1 to the top (paper is the right button), eight swatches to a row.
    for (int level = 1; level <= top; ++level) {
        auto* b = new QToolButton(m_levelPanel);
        b->setObjectName(QStringLiteral("btnLevel%1").arg(level));
        b->setCheckable(true);
        b->setFixedSize(22, 22);
        b->setToolTip(tr("Level %1 of %2").arg(level).arg(top));
        const QRgb colour = levelColour(level, top);
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }"
                                        "QToolButton:checked { border: 3px solid #3070ff; }")
                             .arg(QColor(colour).name()));
        m_levelButtons->addButton(b, level);
        layout->addWidget(b, 1 + (level - 1) / 8, (level - 1) % 8);
    }
    chooseLevel(top);
}

// The open stroke is forgotten, so finishStroke pushes nothing once the strip is gone; thumbnails
// start again at the 5-pixel margin.
void TfrmFontEdit::onStripCleared() {
    m_strokeBefore.reset();
    for (StripImage* img : m_strip)
        delete img;
    m_strip.clear();
    m_nextX = 5;
    m_stripHost->resize(10, 10);
}

// Thumbnails run left to right with 5 pixels of margin and gap: widths 8 and 10 put them at x = 5
// and x = 18, leaving m_nextX at 33. The host grows to the tallest glyph plus 10.
void TfrmFontEdit::onStripAppended(int index) {
    const LevelImage& bmp = m_doc->picture(index);
    auto* img = new StripImage(bmp, m_doc->code(index), m_stripHost);
    img->move(m_nextX, 5);
    m_nextX += bmp.width() + 5;
    img->raise();
    img->show();
    connect(img, &StripImage::selected, this, &TfrmFontEdit::onStripSelected);
    connect(img, &StripImage::menuRequested, this, &TfrmFontEdit::showStripMenu);
    m_strip.push_back(img);
    m_stripHost->resize(std::max(m_nextX, 10), std::max(m_stripHost->height(), bmp.height() + 10));
}

// --- undo ---------------------------------------------------------------------------------

TfrmFontEdit::EditState TfrmFontEdit::state(int stripIndex) const {
    // The fields follow EditState's order, read back in restoreState as code, preview, unsaved,
    // stripIndex and stripImage; an index of -1 or one out of range leaves stripImage empty.
    EditState s{m_nrBmp, m_preview, m_unsaved, stripIndex, {}};
    if (stripIndex >= 0 && stripIndex < m_doc->count())
        s.stripImage = m_doc->picture(stripIndex);
    return s;
}

// The after state uses the same strip index as before; when nothing changed no step is pushed, so
// a move of an empty glyph leaves the stack as it was.
void TfrmFontEdit::pushStep(const QString& name, const EditState& before) {
    const EditState after = state(before.stripIndex);
    if (after == before)
        return;
    m_doc->undoStack()->push(new FontEditStep(this, name, before, after));
}

// The pattern for each button action: close any stroke, take a snapshot without a strip glyph,
// act, push the difference.
template <typename Action> void TfrmFontEdit::edit(const QString& name, Action action) {
    finishStroke();
    const EditState before = state(-1);
    action();
    pushStep(name, before);
}

// The pending grid copy runs first, so the after state holds the latest grid. m_strokeBefore is
// cleared before the push, so each stroke is pushed once.
void TfrmFontEdit::finishStroke() {
    if (m_commitTimer->isActive()) {
        m_commitTimer->stop();
        CommitGridToPreview();
    }
    if (!m_strokeBefore)
        return;
    const EditState before = *m_strokeBefore;
    m_strokeBefore.reset();
    pushStep(tr("stroke"), before);
}

// Used by undo and redo. The timer and open stroke are dropped so no half-finished grid change
// lands on the restored state. A code below zero means no glyph was shown, and the editor is left
// as it is; the labels are set only while that code is still in the strip.
void TfrmFontEdit::restoreState(const EditState& s) {
    m_strokeBefore.reset();
    m_commitTimer->stop();
    if (s.stripIndex >= 0)
        m_doc->setPicture(s.stripIndex, s.stripImage);
    if (s.code >= 0) {
        const int index = m_doc->indexOf(static_cast<char16_t>(s.code));
        if (index >= 0)
            showLabels(s.code, m_doc->picture(index));
        m_nrBmp = s.code;
        ShowGlyphInEditor(s.preview);
    }
    m_unsaved = s.unsaved;
    m_save->setVisible(s.unsaved);
}

void TfrmFontEdit::setHeaderText(const QString& text) {
    m_header->setText(text);
}

QString TfrmFontEdit::headerText() const {
    return m_header->text();
}

void TfrmFontEdit::setStripPanelHeight(int height) {
    m_stripPanel->setFixedHeight(height);
}

void TfrmFontEdit::setStripVisible(bool visible) {
    m_stripScroll->setVisible(visible);
    m_waitLabel->setVisible(!visible);
}

// Clears the unsaved flag as well as the button.
void TfrmFontEdit::hideSaveButton() {
    m_unsaved = false;
    m_save->hide();
}

// At least 1 x 1 so the white picture is never a null pixmap, even before a glyph is shown.
void TfrmFontEdit::blankPictures() {
    m_grid->blank();
    QPixmap white(std::max(1, m_preview.width()), std::max(1, m_preview.height()));
    white.fill(Qt::white);
    m_previewPicture->setPixmap(white);
}

void TfrmFontEdit::selectFirst() {
    finishStroke();
    if (!m_strip.empty())
        PobierzZnak(m_strip.front());
}

// The question comes only when there are unsaved changes and another glyph was clicked; save runs
// when askQuestion returns true.
void TfrmFontEdit::onStripSelected(StripImage* image) {
    finishStroke();
    // Changes on the grid that were not saved into the strip are not dropped silently.
    if (m_unsaved && image->tag() != m_nrBmp) {
        const QString name = QString(QChar(static_cast<char16_t>(m_nrBmp)));
        if (askQuestion(tr("Save the changes of the glyph \u201C%1\u201D (%2) into "
                                       "the strip before showing another?")
                            .arg(name)
                            .arg(m_nrBmp)))
            save();
    }
    PobierzZnak(image);
}

// Loads the glyph into labels, preview and grid and treats it as saved; m_nrBmp is the code that
// save and restoreState look up.
void TfrmFontEdit::PobierzZnak(StripImage* image) {
    m_unsaved = false;
    m_save->hide();
    showLabels(image->tag(), image->picture());
    ShowGlyphInEditor(image->picture());
    m_nrBmp = image->tag();
}

void TfrmFontEdit::showLabels(int code, const LevelImage& glyph) {
    // The character is drawn at 12 points in m_faceName.
    QFont font(m_faceName, 12);
    m_charLabel->setFont(font);
    m_description->setText(tr("ASCII = (%1)").arg(code));
    // A plain-text label shows "&" as it is, the one ampersand the user should see.
    m_charLabel->setText(QString(QChar(static_cast<char16_t>(code))));
    m_widthLabel->setText(tr("width = %1").arg(glyph.width()));
    m_heightLabel->setText(tr("height = %1").arg(glyph.height()));
}

// The grid is hidden while its image is rebuilt, under a wait cursor.
void TfrmFontEdit::ShowGlyphInEditor(const LevelImage& bitmap) {
    m_preview = bitmap;
    showLevelPicker(bitmap.bits());
    m_previewPanel->setFixedSize(bitmap.width() + 2, bitmap.height() + 2);
    m_previewPicture->setPixmap(pixmapFromLevels(bitmap));
    m_previewPicture->resize(bitmap.width(), bitmap.height());
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_grid->hide();
    m_grid->showGlyph(bitmap);
    m_grid->show();
    QApplication::restoreOverrideCursor();
}

// Runs from the commit timer or finishStroke: the grid's working copy becomes the preview.
void TfrmFontEdit::CommitGridToPreview() {
    m_preview = m_grid->glyph();
    m_previewPicture->setPixmap(pixmapFromLevels(m_preview));
    markChanged();
}

// A pending stroke is pushed first, so a change only on the grid also counts.
bool TfrmFontEdit::hasUnsavedChanges() {
    finishStroke();
    return m_unsaved;
}

// True when the caller may go on: nothing unsaved, Yes (saved) or No (dropped); Cancel or any
// other answer gives false. action is put into the question text.
bool TfrmFontEdit::settleUnsavedGlyph(const QString& action) {
    if (!hasUnsavedChanges())
        return true;
    const int answer = MsgBox(tr("The glyph being edited in Pixel Font Edit has changes that are not "
                                             "saved into the strip.\n\nSave them before %1?")
                                  .arg(action),
                              questionCaption(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES)
        save();
    return answer == IDYES || answer == IDNO;
}

void TfrmFontEdit::markChanged() {
    m_unsaved = true;
    m_save->show();
}

// An empty preview changes nothing, and pushStep then finds both states equal and pushes no step.
void TfrmFontEdit::moveBy(int dx, int dy, const QString& name) {
    edit(name, [this, dx, dy] {
        if (m_preview.width() == 0 || m_preview.height() == 0)
            return;
        ShowGlyphInEditor(rotatedLevels(m_preview, dx, dy));
        markChanged();
    });
}
void TfrmFontEdit::moveUp() {
    moveBy(0, -1, tr("move up"));
}
void TfrmFontEdit::moveDown() {
    moveBy(0, 1, tr("move down"));
}
void TfrmFontEdit::moveLeft() {
    moveBy(-1, 0, tr("move left"));
}
void TfrmFontEdit::moveRight() {
    moveBy(1, 0, tr("move right"));
}

void TfrmFontEdit::clearAll() {
    edit(tr("clear all"), [this] {
        ShowGlyphInEditor(LevelImage(m_preview.width(), m_preview.height(), m_preview.bits()));
        markChanged();
    });
}

void TfrmFontEdit::setAll() {
    edit(tr("set all"), [this] {
        ShowGlyphInEditor(filledLevels(m_preview.width(), m_preview.height(), m_preview.bits()));
        markChanged();
    });
}

void TfrmFontEdit::invertAll() {
    edit(tr("invert all"), [this] {
        ShowGlyphInEditor(invertedLevels(m_preview));
        markChanged();
    });
}

// Nothing happens when no glyph is shown or its code is no longer in the strip. The before state
// holds the strip glyph, so undo puts the old picture back.
void TfrmFontEdit::save() {
    finishStroke();
    const int index = m_nrBmp < 0 ? -1 : m_doc->indexOf(static_cast<char16_t>(m_nrBmp));
    if (index < 0)
        return;
    const EditState before = state(index);
    m_doc->setPicture(index, m_preview);
    m_unsaved = false;
    pushStep(tr("save"), before);
}

// Only fills the shared clipboard, so no undo step.
void TfrmFontEdit::copyFrom(StripImage* image) {
    PictureClipboard::picture() = rasterFromLevels(image->picture());
}

void TfrmFontEdit::copyPreview() {
    PictureClipboard::picture() = rasterFromLevels(m_preview);
}

// The label is found by pointer; when it is not in m_strip, the index equals the size and nothing
// happens. The label's size equals its glyph's, set in setPicture.
void TfrmFontEdit::pasteTo(StripImage* image) {
    finishStroke();
    if (PictureClipboard::isEmpty())
        return;
    const int index = static_cast<int>(std::find(m_strip.begin(), m_strip.end(), image) -
                                       m_strip.begin());
    if (index >= static_cast<int>(m_strip.size()))
        return;
    const EditState before = state(index);
    m_doc->setPicture(index, pastedLevels(image->picture(), *PictureClipboard::picture(),
                                          image->width(), image->height()));
    ShowGlyphInEditor(m_doc->picture(index));
    markChanged();
    pushStep(tr("paste"), before);
}

// The target size is the preview panel's, the glyph size plus its frame.
void TfrmFontEdit::pastePreview() {
    edit(tr("paste"), [this] {
        if (PictureClipboard::isEmpty())
            return;
        ShowGlyphInEditor(pastedLevels(m_preview, *PictureClipboard::picture(),
                                      m_previewPanel->width(), m_previewPanel->height()));
        markChanged();
    });
}

// exec blocks until the menu closes, while the actions still use image.
void TfrmFontEdit::showStripMenu(StripImage* image, const QPoint& pos) {
    QMenu menu;
    menu.addAction(tr("copy"), this, [this, image] { copyFrom(image); });
    menu.addAction(tr("paste"), this, [this, image] { pasteTo(image); });
    menu.exec(pos);
}

// SavePos runs on each hide, before the base handler.
void TfrmFontEdit::hideEvent(QHideEvent* event) {
    VxFormSR1->SavePos();
    QWidget::hideEvent(event);
}


} // namespace glyphmill::gui
