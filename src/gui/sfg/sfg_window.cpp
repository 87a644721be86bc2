/*
 * The SFG main window: it builds the menus, the toolbar, the character list, the glyph editor, the
 * tool panels and the status bar, and it routes every edit through the SfgDocument it creates.
 * Tools run inside runTool, which wraps the edit in a document step and then refreshes the boxes,
 * the list and the pictures. A mouse stroke opens a step on press and closes it on release.
 * Choosing a character, replacing the font and closing the window all go through settlePendingChar
 * or the pending-edit question first. The export window and the import tool are created on demand
 * and updated through refreshExport and refreshExportBoxes.
 */
#include "gui/sfg/sfg_window.h"

#include "common/app_settings.h"
#include "common/mono_image_ops.h"

#include "common/vx_tools.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/sfg/char_import_window.h"
#include "gui/sfg/font_export_window.h"
#include "gui/sfg/glyph_views.h"
#include "common/atomic_file.h"
#include "libfonts/bdf.h"
#include "sfg/sfg_bdf.h"
#include "sfg/sfg_file.h"
#include "sfg/sfg_import.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

namespace glyphmill::gui {

namespace {

// These texts are marked for translation under the window's context and translated with tr where
// they are used.
const char* const kUnsavedContinue =
    QT_TRANSLATE_NOOP("glyphmill::gui::TUserSmallFontGen", "There are unsaved data, would you like to continue ?   ");
const char* const kUnsavedExit =
    QT_TRANSLATE_NOOP("glyphmill::gui::TUserSmallFontGen", "There is unsaved data, would you like to EXIT without save ?   ");
// File filters are written as "description|pattern" pairs joined by '|' and passed to the window's
// file dialog helpers.
const char* const kVxfSaveFilter =
    QT_TRANSLATE_NOOP("glyphmill::gui::TUserSmallFontGen", "( vxFont file *.VXF )|*.vxf");
const char* const kVxfOpenFilter =
    QT_TRANSLATE_NOOP("glyphmill::gui::TUserSmallFontGen", "( vxFont file *.VXF )|*.vxf|( text files *.TXT )|*.txt");
// The height of the preview panel; recomputePreviewMultiply keeps the enlarged glyph smaller than
// this.
constexpr int kPreviewPanelHeight = 100;

struct NamedColour {
    const char* name;
    QColor colour;
};
// Each entry gives the name printed on the swatch and the colour stored as the item's data; the
// activated handlers read that data back.
const NamedColour kPixelColours[] = {
    {"clBlack", QColor(0, 0, 0)},       {"clRed", QColor(255, 0, 0)},
    {"clMaroon", QColor(128, 0, 0)},    {"clPurple", QColor(128, 0, 128)},
    {"clFuchsia", QColor(255, 0, 255)}, {"clTeal", QColor(0, 128, 128)},
    {"clNavy", QColor(0, 0, 128)},      {"clBlue", QColor(0, 0, 255)},
    {"$00FF8000", QColor(0, 128, 255)}, {"clGreen", QColor(0, 128, 0)},
};
const NamedColour kBackgroundColours[] = {
    {"clWhite", QColor(255, 255, 255)},
    {"clYellow", QColor(255, 255, 0)},
    {"clAqua", QColor(0, 255, 255)},
};
const NamedColour kFrameColours[] = {
    {"clWhite", QColor(255, 255, 255)},  {"clGray", QColor(128, 128, 128)},
    {"clSilver", QColor(192, 192, 192)}, {"$00E0E0E0", QColor(224, 224, 224)},
    {"clOlive", QColor(128, 128, 0)},    {"$00FFDFFF", QColor(255, 223, 255)},
};
struct PreviewScheme {
    const char* name;
    QColor back;
    QColor pixel;
};
// ComboBox1 lists these in this order, and its handler uses the chosen index directly as an index
// into this array.
const PreviewScheme kPreviewSchemes[] = {
    {"Blue", QColor(0, 0, 128), QColor(0, 255, 255)},
    {"Green", QColor(0, 91, 46), QColor(0, 255, 0)},
    {"Red", QColor(89, 0, 0), QColor(255, 0, 0)},
};

// A colour list entry: a box filled with the colour and its name written on it.
QPixmap colourSwatch(const QColor& colour, const QString& name, const QColor& ink) {
    // 110 x 16 is the icon size colourList sets, so the swatch is shown at its own size.
    QPixmap p(110, 16);
    p.fill(colour);
    QPainter painter(&p);
    painter.setPen(ink);
    painter.drawText(QRect(5, 0, 105, 16), Qt::AlignVCenter | Qt::AlignLeft, name);
    return p;
}

template <size_t N>
QComboBox* colourList(const NamedColour (&entries)[N], const QColor& ink, const char* objectName,
                      QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setIconSize(QSize(110, 16));
    for (const auto& e : entries)
        box->addItem(QIcon(colourSwatch(e.colour, QString::fromLatin1(e.name), ink)), QString(),
                     e.colour);
    return box;
}

// The rows of the character list, drawn as the list's styles say (Part of the editor).
class CharRowDelegate : public QStyledItemDelegate {
public:
    explicit CharRowDelegate(QObject* parent) : QStyledItemDelegate(parent) {}
    // Set by rebuildList from the font; it changes how characters outside the text are drawn.
    bool extRange = false;

    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        p->save();
        p->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
        // The inText flag is stored as UserRole on the column 0 item and read for every column of
        // the row.
        const bool inText = index.siblingAtColumn(0).data(Qt::UserRole).toBool();
        if (index.column() == 2) {
            const QPixmap thumb = index.data(Qt::DecorationRole).value<QPixmap>();
            // At offset 5, 5: the 4x thumbnail is 4h + 1 high, and refreshRowHeights adds 10, so
            // the row keeps 5 pixels of margin at the top and at the bottom.
            p->drawPixmap(option.rect.topLeft() + QPoint(5, 5), thumb);
        } else if (index.column() <= 1) {
            QFont f = option.font;
            QColor colour;
            if (index.column() == 0) {
                f.setFamily(QStringLiteral("Verdana"));
                // In an extended-range font, characters that are not in the text are drawn small
                // and grey, so the text's own characters stand out.
                const bool small = extRange && !inText;
                f.setPointSize(small ? 8 : 12);
                // A selected row is bold unless its character is drawn small; an unselected row is
                // bold only when its character is in the text.
                f.setBold(selected ? !small : inText);
                colour = selected
                             ? (inText ? QColor(128, 255, 0) : QColor(Qt::white))
                             : (inText ? QColor(Qt::red)
                                       : (extRange ? QColor(192, 192, 192) : QColor(Qt::blue)));
            } else {
                f.setPointSize(8);
                f.setBold(selected);
                colour = selected ? QColor(Qt::yellow) : QColor(Qt::gray);
            }
            p->setFont(f);
            p->setPen(colour);
            p->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
        }
        // Restores the painter state, so the next item starts from the list's own settings.
        p->restore();
    }
};

} // namespace

// The editor area's backdrop: a picture stretched over the whole area behind the grid.
class WallpaperArea : public QWidget {
public:
    explicit WallpaperArea(QWidget* parent) : QWidget(parent) {
        // The built-in picture: soft diagonal bands with a faint pixel grid.
        QImage built(240, 160, QImage::Format_RGB32);
        for (int y = 0; y < built.height(); ++y)
            for (int x = 0; x < built.width(); ++x) {
                // The shading alternates every 24 pixels along the diagonals, and every eighth row
                // and column is 10 levels darker to form the grid.
                const int band = ((x + y) / 24) % 2;
                const int grid = (x % 8 == 0 || y % 8 == 0) ? 10 : 0;
                built.setPixel(x, y,
                               qRgb(214 - grid - band * 8, 226 - grid - band * 6, 240 - grid));
            }
        m_builtIn = QPixmap::fromImage(built);
    }
    void setPicture(const QPixmap& picture) {
        m_picture = picture;
        update();
    }
    void setShown(bool shown) {
        m_shown = shown;
        update();
    }
    bool shown() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (!m_shown) {
            p.fillRect(rect(), palette().window());
            return;
        }
        // The picture is stretched over the whole area; the built-in one is used until a picture
        // has been loaded.
        p.drawPixmap(rect(), m_picture.isNull() ? m_builtIn : m_picture);
    }

private:
    QPixmap m_builtIn;
    QPixmap m_picture;
    bool m_shown = true;
};

TUserSmallFontGen::TUserSmallFontGen(SfgHost host)
    : QMainWindow(nullptr), m_host(std::move(host)), m_doc(new SfgDocument(this)),
      m_ed(m_doc->editor), m_undo(m_doc->undoStack()) {
    setObjectName(QStringLiteral("UserSmallFontGen"));
    // The window is deleted when it closes, and the destructor then deletes the export and import
    // windows.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(930, 650);
    resize(1060, 720);
    setWindowTitle(tr("SFG"));
    VxFormSR1 = new TVxFormSR(this, QStringLiteral("UserSmallFontGen"));
    connect(m_doc, &SfgDocument::restored, this, &TUserSmallFontGen::showRestored);
    connect(m_doc, &SfgDocument::glyphChanged, this, &TUserSmallFontGen::showGlyphEdited);
    connect(m_doc, &SfgDocument::fontChanged, this, &TUserSmallFontGen::showFontEdited);
    connect(m_doc, &SfgDocument::exportRequested, this, &TUserSmallFontGen::refreshExport);

    // Creation, in the order the window is made.
    if (m_host.hideFontEdit)
        m_host.hideFontEdit();
    buildMenus();
    auto* central = new QWidget(this);
    auto* root = new QHBoxLayout(central);
    root->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(Qt::Horizontal, central);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    QWidget* left = buildLeftPanel();
    left->setMinimumWidth(100);
    left->setMaximumWidth(300);
    splitter->addWidget(left);
    splitter->addWidget(buildCentre());
    splitter->addWidget(buildRightPanel());
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({200, 600, 200});
    root->addWidget(splitter);
    setCentralWidget(central);
    buildStatusBar();

    // With no font yet, the font actions and the tool groups stay disabled until StartNewFont or
    // showOpenedFont turns them on.
    setActionsEnabled(false, false);
    updateStatus();
    // The stored hide-on-start choice is applied to the host's main window at once, and the menu
    // check shows it.
    const bool hide = settings::read(settings::kHideOnStart, false);
    actHideGlyphmill->setChecked(hide);
    if (m_host.mainWindow)
        m_host.mainWindow->setVisible(!hide);
    // The AVR option is read from the window's stored settings, on by default; closeEvent writes
    // it back.
    SetCheckedNoClick(cbxAVR, VxFormSR1->ReadRegINI(QStringLiteral("forAVR"), true));
}

TFontExport* TUserSmallFontGen::exportWindow() const {
    return m_export;
}

TCharImport* TUserSmallFontGen::importTool() const {
    return m_import;
}

TUserSmallFontGen::~TUserSmallFontGen() {
    // This body runs before QObject deletes the window's children, so the two tool windows go
    // first.
    if (m_export)
        delete m_export;
    if (m_import)
        delete m_import;
}

// --- layout -------------------------------------------------------------------------------

void TUserSmallFontGen::buildMenus() {
    // Each action is also added to the window itself, so its shortcut works while the window is
    // active, even where no menu or toolbar shows it.
    auto action = [this](const QString& text, const char* name, auto slot) {
        auto* a = new QAction(text, this);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    actOpen = action(tr("Open Font"), "actOpenFont", [this] { openFont(); });
    actOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    actOpen->setToolTip(tr("Open Font from disc"));
    actNew = action(tr("&New font"), "actNewFont", [this] { newFont(); });
    actNew->setToolTip(tr("Start New Font"));
    actSave = action(tr("Save font"), "actSaveFont", [this] { saveFont(); });
    actSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    actSave->setToolTip(tr("Save Font into a file *.VXF"));
    actCopy = action(tr("&Copy"), "actCopy", [this] { copyGlyph(); });
    actCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    actCut = action(tr("Cut"), "actCut", [this] { cutGlyph(); });
    actCut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    actPaste = action(tr("Paste"), "actPaste", [this] { pasteGlyph(); });
    actPaste->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
    actDelete = action(tr("&Delete"), "actDelete", [this] { EraseChar(); });
    actDelete->setShortcut(QKeySequence(Qt::Key_Delete));
    // Guarded with canUndo, so the shortcut on an empty history does nothing.
    actUndo = action(tr("Undo"), "actUndo", [this] {
        if (m_undo->canUndo())
            m_undo->undo();
    });
    actUndo->setShortcuts(QKeySequence::Undo);
    actRedo = action(tr("Redo"), "actRedo", [this] {
        if (m_undo->canRedo())
            m_undo->redo();
    });
    // Redo is bound to both Ctrl+Shift+Z and Ctrl+Y.
    actRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    actImport = action(tr("import"), "actImport", [this] { FontImport(); });
    actImport->setToolTip(tr("Import characters from an installed font"));
    actWrite = action(tr("write"), "actWrite", [this] { SaveCharToFont(); });
    actWrite->setToolTip(tr("Write preview char into a font"));
    actErase = action(tr("Erase"), "actErase", [this] { EraseChar(); });
    actErase->setToolTip(tr("Erase preview character"));
    // Four export orientations: each action passes its own orientation to exportC, which remembers
    // it in the run state.
    const std::pair<const char*, sfg::RFontOrientation> orientations[] = {
        {"T2B", sfg::RFontOrientation::foT2b},
        {"B2T", sfg::RFontOrientation::foB2t},
        {"L2R", sfg::RFontOrientation::foL2r},
        {"R2L", sfg::RFontOrientation::foR2l}};
    QAction** orientationActions[] = {&actT2B, &actB2T, &actL2R, &actR2L};
    for (int i = 0; i < 4; ++i) {
        const auto [caption, o] = orientations[i];
        *orientationActions[i] =
            action(QString::fromLatin1(caption), (std::string("act") + caption).c_str(),
                   [this, o = o] { exportC(o); });
        (*orientationActions[i])->setToolTip(tr("C source export, %1").arg(caption));
    }

    auto* file = menuBar()->addMenu(tr("File"));
    file->addAction(actOpen);
    file->addAction(actSave);
    file->addSeparator();
    file->addAction(tr("Import &BDF font\u2026"), this, &TUserSmallFontGen::importBdf)
        ->setObjectName(QStringLiteral("actImportBdf"));
    file->addSeparator();
    file->addAction(tr("E&xit"), this, &QWidget::close)
        ->setObjectName(QStringLiteral("actExit"));
    auto* edit = menuBar()->addMenu(tr("Edit"));
    edit->addAction(actUndo);
    edit->addAction(actRedo);
    edit->addSeparator();
    edit->addAction(actCopy);
    edit->addAction(actCut);
    edit->addAction(actPaste);
    edit->addSeparator();
    edit->addAction(actDelete);
    auto* settings = menuBar()->addMenu(tr("Settings"));
    actUseWallpaper = settings->addAction(tr("Use wallpaper"));
    actUseWallpaper->setObjectName(QStringLiteral("actUseWallpaper"));
    actUseWallpaper->setCheckable(true);
    // The check state is saved to the settings and shows or hides the backdrop at once.
    connect(actUseWallpaper, &QAction::triggered, this, [this](bool on) {
        settings::write(settings::kWallpaperVisible, on);
        m_wallpaper->setShown(on);
    });
    settings->addAction(tr("Load wallpaper"), this, &TUserSmallFontGen::loadWallpaper)
        ->setObjectName(QStringLiteral("actLoadWallpaper"));
    settings->addSeparator();
    actHideGlyphmill = settings->addAction(tr("Hide Glyphmill on start"));
    actHideGlyphmill->setObjectName(QStringLiteral("HideGlyphmillonstart1"));
    actHideGlyphmill->setCheckable(true);
    connect(actHideGlyphmill, &QAction::triggered, this, [this](bool on) {
        settings::write(settings::kHideOnStart, on);
        if (m_host.mainWindow)
            m_host.mainWindow->setVisible(!on);
    });
    auto* help = menuBar()->addMenu(tr("Help"));
    help->addAction(tr("About"), this, [this] {
        if (m_host.showAbout)
            m_host.showAbout();
    });
    actMouseHelp = help->addAction(tr("Mouse help"));
    actMouseHelp->setObjectName(QStringLiteral("actMouseHelp"));
    actMouseHelp->setCheckable(true);
    // The menu check sets the checkbox, and the checkbox's handler sets the check back; setting a
    // check to the value it already has emits nothing, so the two do not loop.
    connect(actMouseHelp, &QAction::triggered, this,
            [this](bool on) { CheckBox1->setChecked(on); });

    auto* bar = addToolBar(tr("Tools"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addAction(actOpen);
    // A second New action, so the toolbar can show its shorter caption; it follows actNew's
    // enabled state through the changed signal.
    auto* newButton = new QAction(tr("&New"), this);
    newButton->setToolTip(tr("Start New Font"));
    connect(newButton, &QAction::triggered, this, [this] { newFont(); });
    connect(actNew, &QAction::changed, newButton,
            [this, newButton] { newButton->setEnabled(actNew->isEnabled()); });
    bar->addAction(newButton);
    bar->addAction(actSave);
    bar->addSeparator();
    bar->addAction(actCopy);
    bar->addAction(actCut);
    bar->addAction(actPaste);
    bar->addSeparator();
    bar->addAction(actImport);
    bar->addAction(actWrite);
    bar->addSeparator();
    bar->addAction(actErase);
    bar->addSeparator();
    // The export label sits just before the four orientation actions added below.
    auto* exportLabel = new QLabel(tr("C source\nEXPORT"), bar);
    exportLabel->setStyleSheet(QStringLiteral("font-size: 7pt; color: #404040; padding: 0 4px;"));
    bar->addWidget(exportLabel);
    for (QAction* a : {actT2B, actB2T, actL2R, actR2L})
        bar->addAction(a);
    // The expanding spacer pushes the title to the toolbar's right end.
    auto* spacer = new QWidget(bar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    auto* title = new QLabel(bar);
    title->setTextFormat(Qt::RichText);
    title->setText(tr(
        "<span style='font-size:15pt; font-weight:bold; color:silver;'>Vered<span "
        "style='color:#2050e0;'>A</span>zez Izevazure</span><br><span style='font-size:7pt; "
        "color:gray;'>Glyphmill part &nbsp;<b style='color:#2050e0;'>S F G</b></span>"));
    title->setObjectName(QStringLiteral("lblTitle"));
    bar->addWidget(title);
}

QWidget* TUserSmallFontGen::buildLeftPanel() {
    auto* panel = new QWidget(this);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(2, 2, 2, 2);
    auto* header = new QLabel(tr("Choosen charset/range"), panel);
    header->setStyleSheet(QStringLiteral("font-weight: bold;"));
    v->addWidget(header);
    cbxHEX = new QCheckBox(QStringLiteral("HEX"), panel);
    cbxHEX->setObjectName(QStringLiteral("cbxHEX"));
    // Rebuilding the list switches the code column between decimal and "x"-prefixed hex.
    connect(cbxHEX, &QCheckBox::clicked, this, [this] { rebuildList(); });
    v->addWidget(cbxHEX);
    m_list = new QTableWidget(panel);
    m_list->setObjectName(QStringLiteral("StringGrid1"));
    // Five columns: character, code, thumbnail, marker and the in-text flag. The last two are
    // hidden and only hold data that refreshThumbnail and rebuildList keep current.
    m_list->setColumnCount(5);
    m_list->setHorizontalHeaderLabels(
        {tr("Char"), QStringLiteral("DEC"), tr("pattern"), {}, {}});
    m_list->verticalHeader()->hide();
    m_list->setShowGrid(false);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setColumnWidth(0, 40);
    m_list->setColumnWidth(1, 30);
    m_list->setColumnHidden(3, true);
    m_list->setColumnHidden(4, true);
    // The delegate is created with the list as its parent and draws every cell.
    m_list->setItemDelegate(new CharRowDelegate(m_list));
    // A press with the mouse loads the row, and so does moving the highlight with the keys
    // (eventFilter), so write, erase and paste act on the glyph the list shows.
    connect(m_list, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { selectCharacter(index.row()); });
    m_list->installEventFilter(this);
    v->addWidget(m_list, 1);
    return panel;
}

QWidget* TUserSmallFontGen::buildCentre() {
    auto* centre = new QWidget(this);
    auto* v = new QVBoxLayout(centre);
    v->setContentsMargins(2, 2, 2, 2);
    auto* boxes = new QGridLayout;
    // Each call puts a label at (row, col) and the box at col + 1, and routes the box's changes to
    // onBoxChanged.
    auto spin = [&](const QString& caption, const char* name, int lo, int hi, int value, int row,
                    int col) {
        boxes->addWidget(new QLabel(caption, centre), row, col);
        auto* box = new QSpinBox(centre);
        box->setObjectName(QString::fromLatin1(name));
        box->setRange(lo, hi);
        box->setValue(value);
        boxes->addWidget(box, row, col + 1);
        connect(box, qOverload<int>(&QSpinBox::valueChanged), this,
                [this, box] { onBoxChanged(box); });
        return box;
    };
    // A new window starts with the range 33..128 and an 8 x 8 size.
    spinFrom = spin(tr("Font range - from:"), "spinFrom", 0, 255, 33, 0, 0);
    spinTo = spin(tr("to:"), "spinTo", 1, 255, 128, 0, 2);
    spinCharWidth = spin(tr("Font size - width:"), "spinCharWidth", 1, 64, 8, 1, 0);
    spinHarHeight = spin(tr("height:"), "spinHarHeight", 5, 64, 8, 1, 2);
    boxes->addWidget(new QLabel(tr("Font name:"), centre), 0, 4);
    Edit2 = new QLineEdit(tr("Untitled"), centre);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // The font file ends the name at a ':' and at the line's end: the box takes neither, and
    // spaces at its ends (which the file would drop) go when the box is left.
    Edit2->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^:\\r\\n]*")), Edit2));
    Edit2->setToolTip(tr("The font's name (no ':')"));
    connect(Edit2, &QLineEdit::editingFinished, this, [this] {
        if (Edit2->text() != Edit2->text().trimmed())
            Edit2->setText(Edit2->text().trimmed());
    });
    // A typed name goes straight into the font, the status bar, the dirty flag and the export
    // window, with no undo step; restore keeps the current name across undo for that reason.
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_ed.font.fontName = text.toStdString();
        m_panels[1]->setText(text);
        m_ed.fontDirty = fontDiffers();
        if (m_export)
            m_export->showName(false);
    });
    boxes->addWidget(Edit2, 0, 5);
    cbxAVR = new QCheckBox(QStringLiteral("AVR"), centre);
    cbxAVR->setObjectName(QStringLiteral("cbxAVR"));
    // Checked by default; the constructor then sets it from the stored settings.
    cbxAVR->setChecked(true);
    boxes->addWidget(cbxAVR, 1, 4);
    auto* grid = new QHBoxLayout;
    grid->addWidget(new QLabel(tr("Grid size:"), centre));
    SpinEdit1 = new QSpinBox(centre);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(6, 100);
    SpinEdit1->setValue(25);
    // The grid size is the editor's zoom: redrawGlyph gives it to imgEdit, which resizes itself.
    connect(SpinEdit1, qOverload<int>(&QSpinBox::valueChanged), this, [this] { redrawGlyph(); });
    grid->addWidget(SpinEdit1);
    CheckBox1 = new QCheckBox(tr("Show mouse help"), centre);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) {
        m_mouseHelp->setVisible(on);
        actMouseHelp->setChecked(on);
    });
    grid->addWidget(CheckBox1);
    boxes->addLayout(grid, 1, 5);
    v->addLayout(boxes);

    m_mouseHelp = new QLabel(centre);
    m_mouseHelp->setObjectName(QStringLiteral("pnlMouseHelp"));
    m_mouseHelp->setText(tr(
        "<table><tr><td><b>Left click</b></td><td>: Set pixel</td><td>&nbsp;&nbsp;<b>Ctrl + Left "
        "click</b></td><td>: Set full column</td><td>&nbsp;&nbsp;<b>Alt + Left click</b></td><td>: "
        "Set full row</td></tr><tr><td><b>Right click</b></td><td>: Clear "
        "pixel</td><td>&nbsp;&nbsp;"
        "<b>Ctrl + Right click</b></td><td>: Clear full column</td><td>&nbsp;&nbsp;<b>Alt + Right "
        "click</b></td><td>: Clear full row</td></tr><tr><td colspan=\"6\"><i>Shift works as "
        "Alt (window managers often keep Alt + drag for moving windows)</i></td></tr></table>"));
    m_mouseHelp->setStyleSheet(QStringLiteral("background: #FFFFE0; border: 1px solid #C0C0A0;"));
    m_mouseHelp->hide();
    v->addWidget(m_mouseHelp);

    m_wallpaper = new WallpaperArea(centre);
    auto* wl = new QVBoxLayout(m_wallpaper);
    wl->setContentsMargins(0, 0, 0, 0);
    m_editorScroll = new QScrollArea(m_wallpaper);
    m_editorScroll->setObjectName(QStringLiteral("sbEditor"));
    m_editorScroll->setAlignment(Qt::AlignCenter);
    m_editorScroll->setFrameShape(QFrame::NoFrame);
    // The scroll area and its viewport are left unpainted, so the wallpaper behind them shows
    // around the glyph.
    m_editorScroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_editorScroll->viewport()->setAutoFillBackground(false);
    imgEdit = new GlyphView(m_editorScroll);
    imgEdit->setObjectName(QStringLiteral("imgEdit"));
    imgEdit->setCursor(Qt::CrossCursor);
    // Hidden until a font exists; redrawGlyph shows it.
    imgEdit->hide();
    m_editorScroll->setWidget(imgEdit);
    m_editorScroll->widget()->setAutoFillBackground(false);
    wl->addWidget(m_editorScroll);
    connect(imgEdit, &GlyphView::pressed, this, &TUserSmallFontGen::onEditorPressed);
    connect(imgEdit, &GlyphView::moved, this, &TUserSmallFontGen::onEditorMoved);
    // The release position is not needed: the stroke ends wherever the button comes up.
    connect(imgEdit, &GlyphView::released, this, [this](QPoint) { onEditorReleased(); });
    v->addWidget(m_wallpaper, 1);

    m_textPanel = new QPlainTextEdit(centre);
    m_textPanel->setObjectName(QStringLiteral("memoText"));
    m_textPanel->setReadOnly(true);
    m_textPanel->setFont(QFont(QStringLiteral("Courier New"), 13));
    // Two lines high; shown only for fonts made from a text (setHandOver, showOpenedFont).
    m_textPanel->setMaximumHeight(48);
    m_textPanel->hide();
    v->addWidget(m_textPanel);

    auto* sampleRow = new QHBoxLayout;
    sampleRow->addWidget(new QLabel(tr("sample text:"), centre));
    edSample = new QLineEdit(centre);
    edSample->setObjectName(QStringLiteral("edSample"));
    edSample->setPlaceholderText(tr("the font's own characters"));
    // Each edit of the sample box redraws the sample from the font as it is now.
    connect(edSample, &QLineEdit::textChanged, this, [this] { updateSampleText(); });
    sampleRow->addWidget(edSample, 1);
    v->addLayout(sampleRow);
    auto* sampleScroll = new QScrollArea(centre);
    sampleScroll->setMaximumHeight(80);
    sampleScroll->setStyleSheet(QStringLiteral("QScrollArea { background: #000040; }"));
    m_sample = new SampleTextView(sampleScroll);
    m_sample->setObjectName(QStringLiteral("imgSample"));
    sampleScroll->setWidget(m_sample);
    v->addWidget(sampleScroll);
    return centre;
}

QWidget* TUserSmallFontGen::buildRightPanel() {
    auto* panel = new QWidget(this);
    panel->setFixedWidth(200);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(3);
    m_previewPanel = new QWidget(panel);
    m_previewPanel->setObjectName(QStringLiteral("pnlPreview"));
    m_previewPanel->setFixedHeight(kPreviewPanelHeight);
    m_previewPanel->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(m_previewPanel);
    pl->setContentsMargins(0, 0, 0, 0);
    imgPreview = new GlyphView(m_previewPanel);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    pl->addWidget(imgPreview, 0, Qt::AlignCenter);
    v->addWidget(m_previewPanel);
    ComboBox1 = new QComboBox(panel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    for (const auto& s : kPreviewSchemes)
        ComboBox1->addItem(QString::fromLatin1(s.name));
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        // Only the two preview colours change; redrawGlyph applies them to the panel and to the
        // preview glyph.
        cl_prev_back = kPreviewSchemes[i].back;
        cl_prev_pixel = kPreviewSchemes[i].pixel;
        redrawGlyph();
    });
    v->addWidget(ComboBox1);

    m_tools = new QGroupBox(tr("Tools"), panel);
    m_tools->setObjectName(QStringLiteral("pnlTools"));
    m_tools->setStyleSheet(QStringLiteral("QPushButton { padding: 1px 2px; font-size: 8pt; }"));
    auto* tg = new QGridLayout(m_tools);
    tg->setSpacing(2);
    // Each tool button runs its function through runTool, and its hint becomes the name of the
    // undo step.
    auto tool = [&](const QString& text, const QString& hint, const char* name, int row, int col,
                    std::function<void(sfg::SfgEditor&)> fn, int span = 1) {
        auto* b = new QPushButton(text, m_tools);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, hint, fn] { runTool(hint, fn); });
        tg->addWidget(b, row, col, 1, span);
        return b;
    };
    using sfg::Side;
    tg->addWidget(new QLabel(tr("move"), m_tools), 0, 0);
    tool(QStringLiteral("↑"), tr("Shift up"), "BitBtn5", 0, 2,
         [](auto& e) { e.shift(Side::Up); });
    tool(QStringLiteral("←"), tr("Shift left"), "BitBtn3", 1, 1,
         [](auto& e) { e.shift(Side::Left); });
    tool(QStringLiteral("→"), tr("Shift right"), "BitBtn2", 1, 3,
         [](auto& e) { e.shift(Side::Right); });
    tool(QStringLiteral("↓"), tr("Shift down"), "BitBtn4", 2, 2,
         [](auto& e) { e.shift(Side::Down); });
    tg->addWidget(new QLabel(tr("snap"), m_tools), 3, 0);
    tool(QStringLiteral("⤒"), tr("Snap up"), "BitBtn9", 3, 2,
         [](auto& e) { e.snap(Side::Up); });
    tool(QStringLiteral("⇤"), tr("Snap left"), "BitBtn7", 4, 1,
         [](auto& e) { e.snap(Side::Left); });
    tool(QStringLiteral("⇥"), tr("Snap right"), "BitBtn6", 4, 3,
         [](auto& e) { e.snap(Side::Right); });
    tool(QStringLiteral("⤓"), tr("Snap down"), "BitBtn8", 5, 2,
         [](auto& e) { e.snap(Side::Down); });
    tool(
        tr("Invert"), tr("Invert"), "BitBtn10", 6, 0,
        [](auto& e) { e.invert(); }, 2);
    tool(
        tr("Mirror"), tr("Mirror"), "BitBtn14", 6, 2,
        [](auto& e) { e.flip(sfg::FlipKind::Both); }, 2);
    tool(
        tr("Flip ↔"), tr("Flip horizontal"), "BitBtn12", 7, 0,
        [](auto& e) { e.flip(sfg::FlipKind::Horizontal); }, 2);
    tool(
        tr("Flip ↕"), tr("Flip vertical"), "BitBtn11", 7, 2,
        [](auto& e) { e.flip(sfg::FlipKind::Vertical); }, 2);
    tool(
        tr("Rotate left"), tr("Rotate left"), "BitBtn15", 8, 0,
        [](auto& e) { e.rotateLeft(); }, 2);
    tool(
        tr("Rotate right"), tr("Rotate right"), "BitBtn16", 8, 2,
        [](auto& e) { e.rotateRight(); }, 2);
    auto* add = new QPushButton(tr("Add char"), m_tools);
    add->setObjectName(QStringLiteral("BitBtn25"));
    add->setToolTip(tr("Add new character at the end of charset"));
    connect(add, &QPushButton::clicked, this, &TUserSmallFontGen::addChar);
    tg->addWidget(add, 9, 0, 1, 2);
    auto* del = new QPushButton(tr("Del char"), m_tools);
    del->setObjectName(QStringLiteral("BitBtn13"));
    del->setToolTip(tr("Delete character at the end of charset"));
    connect(del, &QPushButton::clicked, this, &TUserSmallFontGen::delChar);
    tg->addWidget(del, 9, 2, 1, 2);
    v->addWidget(m_tools);

    auto* columns = new QGroupBox(tr(" Columns "), panel);
    gbColumns = columns;
    columns->setObjectName(QStringLiteral("gbColumns"));
    columns->setStyleSheet(QStringLiteral("QPushButton, QRadioButton { font-size: 8pt; }"));
    auto* cg = new QGridLayout(columns);
    cg->setSpacing(2);
    RadioButton2 = new QRadioButton(tr("All chars"), columns);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setChecked(true);
    RadioButton1 = new QRadioButton(tr("One char"), columns);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    cg->addWidget(RadioButton2, 0, 0, 1, 2);
    cg->addWidget(RadioButton1, 0, 2, 1, 2);
    // The scope is read when a button is clicked, not when the buttons are built.
    auto scope = [this] {
        return RadioButton1->isChecked() ? sfg::ColumnScope::OneChar : sfg::ColumnScope::AllChars;
    };
    auto columnTool = [&](const QString& text, const QString& hint, const char* name, int col,
                          void (sfg::SfgEditor::*op)(sfg::ColumnScope)) {
        auto* b = new QPushButton(text, columns);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, [this, hint, op, scope] {
            // The scope is copied into the inner lambda, so the tool uses the radio choice from
            // the moment of the click.
            runTool(hint, [op, s = scope()](auto& e) { (e.*op)(s); });
        });
        cg->addWidget(b, 1, col);
    };
    columnTool(QStringLiteral("+|"), tr("Insert one column at left"), "BitBtn17", 0,
               &sfg::SfgEditor::insertColumnLeft);
    columnTool(QStringLiteral("|+"), tr("Insert one column at right"), "BitBtn18", 1,
               &sfg::SfgEditor::insertColumnRight);
    columnTool(QStringLiteral("-|"), tr("Delete first column"), "BitBtn21", 2,
               &sfg::SfgEditor::deleteFirstColumn);
    columnTool(QStringLiteral("|-"), tr("Delete last column"), "BitBtn22", 3,
               &sfg::SfgEditor::deleteLastColumn);
    v->addWidget(columns);

    auto* rows = new QGroupBox(tr(" Rows "), panel);
    gbRows = rows;
    rows->setObjectName(QStringLiteral("gbRows"));
    rows->setStyleSheet(QStringLiteral("QPushButton { font-size: 8pt; }"));
    auto* rg = new QHBoxLayout(rows);
    rg->setSpacing(2);
    auto rowTool = [&](const QString& text, const QString& hint, const char* name,
                       void (sfg::SfgEditor::*op)()) {
        auto* b = new QPushButton(text, rows);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this,
                [this, hint, op] { runTool(hint, [op](auto& e) { (e.*op)(); }); });
        rg->addWidget(b);
    };
    rowTool(QStringLiteral("+‾"), tr("Insert one row at top"), "BitBtn19",
            &sfg::SfgEditor::insertRowTop);
    rowTool(QStringLiteral("+_"), tr("Insert one row at bottom"), "BitBtn20",
            &sfg::SfgEditor::insertRowBottom);
    rowTool(QStringLiteral("-‾"), tr("Delete first row"), "BitBtn23",
            &sfg::SfgEditor::deleteFirstRow);
    rowTool(QStringLiteral("-_"), tr("Delete last row"), "BitBtn24",
            &sfg::SfgEditor::deleteLastRow);
    v->addWidget(rows);

    auto* colours = new QGroupBox(tr(" User colors "), panel);
    gbColors = colours;
    colours->setObjectName(QStringLiteral("gbUserColors"));
    auto* ug = new QGridLayout(colours);
    ug->setSpacing(2);
    ComboBox2 = colourList(kPixelColours, Qt::white, "ComboBox2", colours);
    ComboBox3 = colourList(kBackgroundColours, Qt::black, "ComboBox3", colours);
    ComboBox4 = colourList(kFrameColours, Qt::black, "ComboBox4", colours);
    // The frame list starts on its third entry.
    ComboBox4->setCurrentIndex(2);
    ug->addWidget(new QLabel(tr("pixel"), colours), 0, 0);
    ug->addWidget(ComboBox2, 0, 1);
    ug->addWidget(new QLabel(tr("background"), colours), 1, 0);
    ug->addWidget(ComboBox3, 1, 1);
    ug->addWidget(new QLabel(tr("frame"), colours), 2, 0);
    ug->addWidget(ComboBox4, 2, 1);
    // The chosen colour is stored only; it is used at the next redraw and the next thumbnail
    // refresh.
    connect(ComboBox2, qOverload<int>(&QComboBox::activated), this,
            [this] { cl_pixel_color = ComboBox2->currentData().value<QColor>(); });
    connect(ComboBox3, qOverload<int>(&QComboBox::activated), this,
            [this] { cl_pixel_backroud = ComboBox3->currentData().value<QColor>(); });
    connect(ComboBox4, qOverload<int>(&QComboBox::activated), this,
            [this] { cl_pixel_frame = ComboBox4->currentData().value<QColor>(); });
    auto* defaults = new QPushButton(tr("set defaults"), colours);
    defaults->setObjectName(QStringLiteral("btnSetDefaults"));
    // Resets the three editor colours to the same values GlyphView starts with.
    connect(defaults, &QPushButton::clicked, this, [this] {
        cl_pixel_color = Qt::black;
        cl_pixel_backroud = Qt::white;
        cl_pixel_frame = QColor(192, 192, 192);
    });
    ug->addWidget(defaults, 3, 0, 1, 2);
    v->addWidget(colours);
    v->addStretch(1);
    return panel;
}

void TUserSmallFontGen::buildStatusBar() {
    // Eleven panels: captions at even indexes and values at odd ones, which updateStatus fills (1,
    // 3, 5, 7, 9). Panel 1, the name, takes the spare width, and panel 10 is centred.
    const int widths[11] = {75, 150, 65, 80, 75, 70, 80, 40, 70, 30, 50};
    const char* labels[11] = {"Font Name: ",  nullptr, "Font Size: ",   nullptr,
                              "Font Range: ", nullptr, "Chars Count: ", nullptr,
                              "Char Width:",  nullptr, "glyphmill.org"};
    for (int i = 0; i < 11; ++i) {
        auto* l = new QLabel(labels[i] ? QString::fromLatin1(labels[i]) : QString(), statusBar());
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        l->setMinimumWidth(widths[i]);
        l->setAlignment(i == 10 ? Qt::AlignCenter
                                : (labels[i] ? Qt::AlignRight | Qt::AlignVCenter
                                             : Qt::AlignLeft | Qt::AlignVCenter));
        statusBar()->addWidget(l, i == 1 ? 1 : 0);
        m_panels[i] = l;
    }
}

// --- state --------------------------------------------------------------------------------

void TUserSmallFontGen::setActionsEnabled(bool fontExists, bool pasteEnabled) {
    // Every font action follows fontExists; Paste also needs the caller's pasteEnabled.
    for (QAction* a : {actSave, actCopy, actCut, actImport, actWrite, actErase, actT2B, actB2T,
                       actL2R, actR2L, actDelete})
        a->setEnabled(fontExists);
    actPaste->setEnabled(fontExists && pasteEnabled);
    // The four tool groups are enabled or disabled child by child.
    for (QWidget* w : {m_tools, gbColors, gbColumns, gbRows})
        EnableChildControls(w, fontExists);
}

bool TUserSmallFontGen::fontDiffers() const {
    return m_doc->fontDiffers();
}

void TUserSmallFontGen::markClean() {
    m_doc->markClean();
}

QString TUserSmallFontGen::characterName(int code) const {
    // Code 32 is named "space"; codes 0..31 and 127..159 get no printable name.
    if (code == 32)
        return tr("space");
    if (code < 32 || (code >= 127 && code < 160))
        return QString();
    return QString(QChar(code));
}

void TUserSmallFontGen::updateStatus() {
    const bool font = m_ed.hasFont;
    // Without a font, the status bar shows what the boxes would build.
    const int w = font ? m_ed.font.charWidth : spinCharWidth->value();
    const int h = font ? m_ed.font.charHeight : spinHarHeight->value();
    const int from = font ? m_ed.font.rangeFrom : spinFrom->value();
    const int to = font ? m_ed.font.rangeTo() : spinTo->value();
    m_panels[1]->setText(Edit2->text());
    m_panels[3]->setText(font && m_ed.font.proportional
                             ? tr(" proportional")
                             : tr(" fixed %1 x %2").arg(w).arg(h));
    m_panels[5]->setText(QStringLiteral(" %1 - %2").arg(from).arg(to));
    // The count includes both ends: the range 33..128 gives 96.
    m_panels[7]->setText(QStringLiteral(" %1").arg(to - from + 1));
    // With a font, this is the width of the glyph in the editor, which may differ from the font's
    // width in a proportional font.
    m_panels[9]->setText(QStringLiteral(" %1").arg(font ? m_ed.editGlyph.width() : w));
}

bool TUserSmallFontGen::eventFilter(QObject* watched, QEvent* event) {
    // Navigation keys move the highlight and then load the new row, so the editor follows the
    // keyboard as it follows a mouse press.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End: {
            const int before = m_list->currentRow();
            // Called through QObject because the list's own event override is protected; virtual
            // dispatch still reaches it.
            static_cast<QObject*>(m_list)->event(event); // the list moves its highlight
            const int row = m_list->currentRow();
            if (row != before && row >= 0)
                selectCharacter(row);
            // Returning true keeps the key from being handled a second time.
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void TUserSmallFontGen::onBoxChanged(QSpinBox* box) {
    // Once a font is active, the boxes only mark a difference from the font: the font itself
    // changes only at the next New font.
    if (sfgRunState().fontActive) {
        // Yellow while the box holds a size or range other than the font's: it takes effect
        // at the next New font. A tool that changed the font itself leaves it white.
        int fontValue = -1;
        if (m_ed.hasFont)
            fontValue = box == spinFrom        ? m_ed.font.rangeFrom
                        : box == spinTo        ? m_ed.font.rangeTo()
                        : box == spinCharWidth ? m_ed.font.charWidth
                                               : m_ed.font.charHeight;
        // Example: the font is 8 wide and the box is set to 10, so the box turns yellow; back to
        // 8, it turns white again.
        box->setStyleSheet(box->value() == fontValue
                               ? QString()
                               : QStringLiteral("QSpinBox { background: yellow; }"));
        return;
    }
    // Before any font exists, the boxes drive the status bar, and the range boxes drive the export
    // window.
    box->setStyleSheet(QString());
    updateStatus();
    if ((box == spinFrom || box == spinTo) && m_export)
        refreshExportBoxes();
}

// --- the list and the pictures ------------------------------------------------------------

void TUserSmallFontGen::rebuildList() {
    // Blocked so that rebuilding the rows fires no selection or press handlers.
    const QSignalBlocker block(m_list);
    m_list->setHorizontalHeaderItem(
        1,
        new QTableWidgetItem(cbxHEX->isChecked() ? QStringLiteral("HEX") : QStringLiteral("DEC")));
    // The delegate draws from this flag, so it is set before the rows are filled.
    static_cast<CharRowDelegate*>(m_list->itemDelegate())->extRange = m_ed.font.extRange;
    m_list->setRowCount(m_ed.hasFont ? m_ed.font.charCount : 0);
    for (int i = 0; i < m_list->rowCount(); ++i) {
        // Row i holds code rangeFrom + i, so the row count equals charCount.
        const int code = m_ed.font.rangeFrom + i;
        const sfg::SfgGlyph& g = m_ed.font.tbmp_buf[static_cast<size_t>(i)];
        // The space gets an empty character cell rather than the word "space".
        auto* c = new QTableWidgetItem(code == 32 ? QString() : characterName(code));
        c->setData(Qt::UserRole, g.inText);
        m_list->setItem(i, 0, c);
        // Hex example: code 10 gives "0a", then upper case gives "X0A", and putting back the
        // lower-case prefix gives "x0A".
        m_list->setItem(i, 1,
                        new QTableWidgetItem(cbxHEX->isChecked()
                                                 ? QStringLiteral("x%1")
                                                       .arg(code, 2, 16, QLatin1Char('0'))
                                                       .toUpper()
                                                       .replace(QLatin1Char('X'), QLatin1Char('x'))
                                                 : QString::number(code)));
        m_list->setItem(i, 2, new QTableWidgetItem);
        m_list->setItem(i, 3, new QTableWidgetItem(QString(QLatin1Char(g.marker))));
        m_list->setItem(i, 4, new QTableWidgetItem(g.inText ? QStringLiteral("!") : QString()));
        refreshThumbnail(i);
    }
    refreshRowHeights();
    // The row of the editor's character is highlighted again after the rebuild.
    if (m_ed.hasFont)
        m_list->selectRow(m_ed.char_idx);
}

void TUserSmallFontGen::refreshThumbnail(int row) {
    // Safe to call for any row: with no font, or with a row outside the list, it does nothing.
    if (!m_ed.hasFont || row < 0 || row >= m_list->rowCount())
        return;
    const sfg::SfgGlyph& g = m_ed.font.tbmp_buf[static_cast<size_t>(row)];
    if (QTableWidgetItem* item = m_list->item(row, 2))
        item->setData(Qt::DecorationRole,
                      QPixmap::fromImage(
                          DrawChar1(g.pixels, 4, cl_pixel_color, cl_pixel_backroud, Qt::white)));
    if (QTableWidgetItem* item = m_list->item(row, 3))
        item->setText(QString(QLatin1Char(g.marker)));
}

void TUserSmallFontGen::refreshRowHeights() {
    if (!m_ed.hasFont)
        return;
    // The thumbnail column fits the widest glyph at zoom 4 plus 10 pixels of margin, and is never
    // narrower than 56.
    m_list->setColumnWidth(2, std::max(4 * sfg::widestGlyph(m_ed.font) + 10, 56));
    // Example: a font 8 high gives rows of 43 pixels, which is the 33-pixel thumbnail plus 5
    // pixels above and below.
    const int h = 4 * m_ed.font.charHeight + 11;
    for (int i = 0; i < m_list->rowCount(); ++i)
        m_list->setRowHeight(i, h);
}

// The preview zoom starts at h / 8 + 3 and shrinks until the glyph is below the panel height. h 16
// gives 5 (80 pixels); h 40 starts at 8 and ends at 2 (80); h 64 stops at 1.
void TUserSmallFontGen::recomputePreviewMultiply() {
    const int h = std::max(m_ed.editGlyph.height(), 1);
    int m = h / 8 + 3;
    while (m > 1 && m * h >= kPreviewPanelHeight)
        --m;
    m_previewMultiply = m;
}

void TUserSmallFontGen::redrawGlyph() {
    if (!m_ed.hasFont) {
        imgEdit->hide();
        return;
    }
    // The views keep a pointer to the editor glyph and read it at every paint, so changes to it
    // show at their next update.
    imgEdit->setGlyph(&m_ed.editGlyph, SpinEdit1->value(), cl_pixel_color, cl_pixel_backroud,
                      cl_pixel_frame);
    imgEdit->show();
    QPalette pal = m_previewPanel->palette();
    // The panel's background takes the scheme colour, so the area around the glyph matches its
    // background.
    pal.setColor(QPalette::Window, cl_prev_back);
    m_previewPanel->setPalette(pal);
    imgPreview->setGlyph(&m_ed.editGlyph, m_previewMultiply, cl_prev_pixel, cl_prev_back,
                         Qt::black);
    m_panels[9]->setText(QStringLiteral(" %1").arg(m_ed.editGlyph.width()));
    updateSampleText();
}

void TUserSmallFontGen::updateSampleText() {
    if (!m_ed.hasFont) {
        // With no font, the sample is an empty picture in the preview colours.
        m_sample->setText(
            {}, [](char16_t) { return nullptr; }, 0, 2, cl_prev_pixel, cl_prev_back);
        return;
    }
    std::u16string text;
    // The sample is the typed text if there is one, otherwise the font's sorted glyph string for a
    // font made from a text, otherwise the range codes.
    if (!edSample->text().isEmpty()) {
        const QString t = edSample->text();
        text = toU16(t);
    } else if (m_ed.font.extRange && !m_ed.font.sortedString.empty()) {
        text = m_ed.font.sortedString;
    } else {
        // At most 64 codes: the range 33..128 gives 33..96.
        for (int c = m_ed.font.rangeFrom; c <= m_ed.font.rangeTo() && text.size() < 64; ++c)
            text += static_cast<char16_t>(c);
    }
    // The font as it is now: the glyph in the editor counts with its pending changes.
    m_sample->setText(
        text,
        [this](char16_t c) -> const MonoImage* {
            // Codes outside the range have no glyph and are skipped. The character open in the
            // editor is drawn from editGlyph, so its pending changes show.
            const int i = static_cast<int>(c) - m_ed.font.rangeFrom;
            if (i < 0 || i >= m_ed.font.charCount)
                return nullptr;
            return i == m_ed.char_idx ? &m_ed.editGlyph
                                      : &m_ed.font.tbmp_buf[static_cast<size_t>(i)].pixels;
        },
        m_doc->interspacePixels, 2, cl_prev_pixel, cl_prev_back);
}

// --- font lifecycle -----------------------------------------------------------------------

void TUserSmallFontGen::setHandOver(const fontconv::SfgHandOver& h) {
    // A first code of 0 means no hand-over: only the sorted string is cleared, and the boxes keep
    // their values.
    if (h.firstCode == 0) {
        m_ed.font.sortedString.clear();
        return;
    }
    // The boxes take the handed-over range and size, which StartNewFont reads.
    spinFrom->setValue(h.firstCode);
    spinTo->setValue(h.lastCode);
    spinCharWidth->setValue(h.charWidth);
    spinHarHeight->setValue(h.charHeight);
    m_ed.font.sortedString = h.glyphSet;
    m_ed.font.unsortedString = h.text;
    m_textPanel->setPlainText(
        QString::fromUtf16(h.text.data(), static_cast<qsizetype>(h.text.size())));
    m_textPanel->show();
    // This flag makes showEvent start the new font as soon as the window is shown.
    m_ed.font.extRange = true;
}

void TUserSmallFontGen::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // A font handed over from a text is built on the first show, once the boxes hold its values.
    if (m_ed.font.extRange && !m_ed.hasFont)
        StartNewFont();
    applyWallpaper();
    setWindowTitle(tr("SFG     [ Glyphmill XE ") +
                   QString::fromStdString(GetVersionText()) + QStringLiteral(" ]"));
}

void TUserSmallFontGen::StartNewFont() {
    sfg::SfgFont font;
    try {
        // BuildEmptyFont may throw; the error is shown and the current font stays as it was.
        font = sfg::BuildEmptyFont(spinFrom->value(), spinTo->value(), spinCharWidth->value(),
                                   spinHarHeight->value(), m_ed.font.extRange,
                                   m_ed.font.sortedString, Edit2->text().toStdString());
    } catch (const std::exception& e) {
        showError(e);
        return;
    }
    // The source text is carried over from the old font, so the text panel's content still belongs
    // to the new font.
    font.unsortedString = m_ed.font.unsortedString;
    m_doc->setFileName({});
    m_ed.setFont(std::move(font));
    // The history is cleared, so undo cannot return to the previous font; markClean makes this
    // empty font the baseline.
    m_undo->clear();
    markClean();
    recomputePreviewMultiply();
    rebuildList();
    redrawGlyph();
    setActionsEnabled(true, false);
    // Set in the shared run state: from now on, onBoxChanged only marks differences.
    sfgRunState().fontActive = true;
    updateStatus();
    // The yellow marks are cleared, because the font now matches the boxes.
    for (QSpinBox* b : {spinFrom, spinTo, spinCharWidth, spinHarHeight})
        b->setStyleSheet(QString());
    if (m_export)
        refreshExportBoxes();
}

void TUserSmallFontGen::newFont() {
    if (!mayReplaceFont())
        return;
    // A plain New font drops the text-based range, so the font is built from the range boxes
    // alone.
    m_ed.font.extRange = false;
    m_ed.font.sortedString.clear();
    m_ed.font.unsortedString.clear();
    m_textPanel->hide();
    StartNewFont();
}

void TUserSmallFontGen::openFont() {
    if (!mayReplaceFont())
        return;
    const QString folder = QString::fromStdString(
        settings::read(settings::kOpenFontFolder, (QDir::homePath() + QLatin1Char('/')).toStdString()));
    const QString path = getOpenFileName(this, QString(), folder, tr(kVxfOpenFilter));
    if (path.isEmpty())
        return;
    settings::write(settings::kOpenFontFolder,
                (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    openFontFile(path);
}

// The same as openFontFile, but it first settles the pending character and asks about unsaved
// data.
bool TUserSmallFontGen::openFontFileAsking(const QString& path) {
    if (!mayReplaceFont())
        return false;
    return openFontFile(path);
}

bool TUserSmallFontGen::openFontFile(const QString& path) {
    sfg::SfgFont font;
    try {
        font = sfg::LoadFontFile(path.toStdString());
    } catch (const std::exception&) {
        // The font in the window stays as it was.
        showClassicError(tr("Open file problem ! "));
        return false;
    }
    showOpenedFont(std::move(font), path);
    return true;
}

void TUserSmallFontGen::importBdf() {
    const QString folder = QString::fromStdString(
        settings::read(settings::kOpenFontFolder, (QDir::homePath() + QLatin1Char('/')).toStdString()));
    const QString path = getOpenFileName(this, QString(), folder,
                                         tr("BDF font (*.bdf)|*.bdf|All files (*)|*"));
    if (path.isEmpty())
        return;
    settings::write(settings::kOpenFontFolder,
                    (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    importBdfFile(path);
}

bool TUserSmallFontGen::importBdfFile(const QString& path, BdfTarget target) {
    libfonts::BdfFont bdf;
    try {
        bdf = libfonts::readBdfFile(path.toStdString());
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    // Without a font, the BDF is always opened as a new font. With one, the user chooses Yes (into
    // the range), No (new font) or Cancel.
    if (target == BdfTarget::Ask) {
        target = BdfTarget::NewFont;
        if (m_ed.hasFont) {
            const int answer = MsgBox(
                tr("Put the characters of %1 into this font's range %2..%3 (Yes), or "
                               "open it as a new font (No)?")
                    .arg(QFileInfo(path).fileName())
                    .arg(m_ed.font.rangeFrom)
                    .arg(m_ed.font.rangeTo()),
                questionCaption(), MB_YESNOCANCEL | MB_ICONQUESTION);
            if (answer == IDCANCEL)
                return false;
            target = answer == IDYES ? BdfTarget::IntoRange : BdfTarget::NewFont;
        }
    }
    sfg::LibraryImport result;
    try {
        if (target == BdfTarget::IntoRange) {
            // The pending character is settled first; Cancel there stops the import.
            if (!m_ed.hasFont || !settlePendingChar())
                return false;
            result = sfg::importIntoFont(m_ed.font, bdf.font);
            // The merged font and the editor's reload of its current character form one undo step.
            m_doc->change(tr("import BDF"), [&] {
                m_ed.font = result.font;
                m_ed.ZapiszZnakDoFontu(m_ed.char_idx);
            });
            // Every thumbnail is redrawn from the merged font.
            m_doc->fontEdited();
        } else {
            if (!mayReplaceFont())
                return false;
            result = sfg::fontFromLibrary(bdf.font, bdf.family);
            showOpenedFont(result.font, QString());
            // A BDF opened as a new font counts as modified until it is saved, so closing or
            // replacing it asks first.
            m_doc->forgetCleanFont(); // not saved as a .vxf yet
        }
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    // Repeated characters are reported by the reader, not by the import, so they are copied into
    // the result for the summary.
    result.repeated = bdf.repeated;
    m_lastImportSummary = QString::fromStdString(sfg::importSummary(result));
    // The first line of the summary shows in the status bar for 8 seconds; the full text appears
    // in a box only when something was skipped, clipped or repeated.
    statusBar()->showMessage(m_lastImportSummary.section(QLatin1Char('\n'), 0, 0), 8000);
    if (!result.skipped.empty() || !result.clipped.empty() || !result.repeated.empty())
        MsgBox(m_lastImportSummary, tr("Import BDF"), MB_OK | MB_ICONINFORMATION);
    return true;
}

void TUserSmallFontGen::showOpenedFont(sfg::SfgFont font, const QString& path) {
    m_doc->setFileName(path);
    // The glyph in the editor goes to the copy buffer, as the busy notice leaves it.
    m_ed.tbmp_cp = m_ed.editGlyph;
    m_ed.setFont(std::move(font));
    m_undo->clear();
    markClean();
    {
        // Blocked so the textChanged handler does not write the name back or recompute the dirty
        // flag.
        const QSignalBlocker bn(Edit2);
        Edit2->setText(QString::fromStdString(m_ed.font.fontName));
    }
    // The boxes take the opened font's values; their handler runs for each one, and the highlights
    // are cleared just below.
    spinFrom->setValue(m_ed.font.rangeFrom);
    spinTo->setValue(m_ed.font.rangeTo());
    spinCharWidth->setValue(m_ed.font.charWidth);
    spinHarHeight->setValue(m_ed.font.charHeight);
    for (QSpinBox* b : {spinFrom, spinTo, spinCharWidth, spinHarHeight})
        b->setStyleSheet(QString());
    m_textPanel->setPlainText(QString::fromUtf16(
        m_ed.font.unsortedString.data(), static_cast<qsizetype>(m_ed.font.unsortedString.size())));
    // The text panel is shown only for a font made from a text.
    m_textPanel->setVisible(m_ed.font.extRange);
    rebuildList();
    redrawGlyph();
    // Paste is enabled only when the editor holds something to paste.
    setActionsEnabled(true, m_ed.canPaste());
    updateStatus();
}

void TUserSmallFontGen::saveFont() {
    // Cancel on the pending-character question also cancels the save.
    if (!m_ed.hasFont || !settlePendingChar())
        return;
    const QString folder = QString::fromStdString(
        settings::read(settings::kSaveFontFolder, (QDir::homePath() + QLatin1Char('/')).toStdString()));
    QString path =
        getSaveFileName(this, QString(), folder,
                        QString::fromStdString(sfg::suggestedFileName(m_ed.font)), tr(kVxfSaveFilter));
    if (path.isEmpty())
        return;
    // A name typed without a suffix gets ".vxf": "font" becomes "font.vxf".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".vxf"); // the dialog's default extension
    settings::write(settings::kSaveFontFolder,
                (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    saveFontFile(path);
}

bool TUserSmallFontGen::saveFontFile(const QString& path) {
    // The override cursor is restored on the success path and on the error path.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_doc->save(path);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        showError(e);
        return false;
    }
    QApplication::restoreOverrideCursor();
    markClean(); // an edit left out stays pending in the editor
    return true;
}

// --- steps --------------------------------------------------------------------------------

void TUserSmallFontGen::beginStep() {
    m_doc->beginStep();
}

void TUserSmallFontGen::endStep(const QString& name) {
    m_doc->endStep(name);
}

void TUserSmallFontGen::showRestored(bool shapeChanged) {
    {
        // Blocked so onBoxChanged does not compare the restored values and colour the boxes.
        const QSignalBlocker b1(spinTo), b2(spinCharWidth), b3(spinHarHeight);
        spinTo->setValue(m_ed.font.rangeTo());
        spinCharWidth->setValue(m_ed.font.charWidth);
        spinHarHeight->setValue(m_ed.font.charHeight);
    }
    // A restore that changed the range or height rebuilds the list; otherwise only the thumbnails
    // are redrawn.
    if (shapeChanged)
        rebuildList();
    else
        for (int i = 0; i < m_ed.font.charCount; ++i)
            refreshThumbnail(i);
    refreshRowHeights();
    recomputePreviewMultiply();
    redrawGlyph();
    updateStatus();
}

// The font's count, height, width and proportional flag are read before the tool runs. Afterwards
// the boxes, the list, the pictures and the status bar are updated from whatever changed, and
// endStep comes last, so the step holds the final state.
void TUserSmallFontGen::runTool(const QString& name,
                                const std::function<void(sfg::SfgEditor&)>& tool) {
    if (!m_ed.hasFont)
        return;
    beginStep();
    const int count = m_ed.font.charCount;
    const int height = m_ed.font.charHeight;
    const int width = m_ed.font.charWidth;
    const bool proportional = m_ed.font.proportional;
    tool(m_ed);
    // The boxes show what the column, row and character operations made of the font.
    if (width != m_ed.font.charWidth)
        spinCharWidth->setValue(m_ed.font.charWidth);
    if (height != m_ed.font.charHeight)
        spinHarHeight->setValue(m_ed.font.charHeight);
    // A different count or height changes the rows, so the list is rebuilt; otherwise only the
    // thumbnails are redrawn.
    if (count != m_ed.font.charCount || height != m_ed.font.charHeight)
        rebuildList();
    else
        for (int i = 0; i < m_ed.font.charCount; ++i)
            refreshThumbnail(i);
    refreshRowHeights();
    recomputePreviewMultiply();
    redrawGlyph();
    updateStatus();
    // The export window's name carries a size suffix, which depends on the width and the
    // proportional flag.
    if (m_export && (proportional != m_ed.font.proportional || width != m_ed.font.charWidth))
        m_export->showName(false);
    endStep(name);
}

void TUserSmallFontGen::SaveCharToFont() {
    if (!m_ed.hasFont)
        return;
    beginStep();
    const int written = m_ed.char_idx;
    // The glyph goes to the highlighted row if there is one, otherwise to the editor's own index.
    m_ed.write(m_list->currentRow() >= 0 ? m_list->currentRow() : written);
    // The thumbnail refreshed is the one at the editor's index taken before the write.
    refreshThumbnail(written);
    refreshRowHeights();
    redrawGlyph();
    endStep(tr("write"));
}

void TUserSmallFontGen::EraseChar() {
    runTool(tr("Erase"), [](sfg::SfgEditor& e) { e.erase(); });
}

void TUserSmallFontGen::copyGlyph() {
    if (!m_ed.hasFont)
        return;
    // Copying changes no font data, so it opens no undo step.
    m_ed.copy();
    actPaste->setEnabled(true);
}

void TUserSmallFontGen::cutGlyph() {
    runTool(tr("Cut"), [](sfg::SfgEditor& e) { e.cut(); });
    // Paste is enabled even though Cut runs through runTool, which leaves the action states alone.
    actPaste->setEnabled(true);
}

void TUserSmallFontGen::pasteGlyph() {
    runTool(tr("Paste"), [](sfg::SfgEditor& e) { e.paste(); });
}

void TUserSmallFontGen::selectCharacter(int row) {
    if (!m_ed.hasFont || row < 0 || row >= m_ed.font.charCount)
        return;
    // This path asks a plain yes/no question: there is no Cancel, and the new row loads either
    // way.
    if (m_ed.charDirty && askQuestion(saveCharQuestion()))
        writePendingChar();
    m_ed.ZapiszZnakDoFontu(row);
    recomputePreviewMultiply();
    redrawGlyph();
}

QString TUserSmallFontGen::saveCharQuestion() const {
    // Example: code 65 gives "Save char (  [ A ]  -  ascii: 65  ) ?   ".
    const int code = m_ed.currentCode();
    return tr("Save char (  [ ") + characterName(code) +
           tr(" ]  -  ascii: ") + QString::number(code) + QStringLiteral("  ) ?   ");
}

void TUserSmallFontGen::writePendingChar() {
    beginStep();
    m_ed.SaveOneChar();
    m_ed.charDirty = false;
    // Set directly here; endStep then recomputes it from the clean copy.
    m_ed.fontDirty = true;
    refreshThumbnail(m_ed.char_idx);
    endStep(tr("write"));
}

bool TUserSmallFontGen::mayReplaceFont() {
    // The pending character is settled first; the unsaved question comes only when the font
    // differs from its clean copy.
    return settlePendingChar() && (!fontDiffers() || askQuestion(tr(kUnsavedContinue)));
}

bool TUserSmallFontGen::settlePendingChar() {
    if (!m_ed.hasFont || !m_ed.charDirty)
        return true;
    // Yes writes the glyph, No keeps it pending, and Cancel, or closing the box, stops the caller.
    switch (MsgBox(saveCharQuestion(), questionCaption(), MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        writePendingChar();
        return true;
    case IDNO:
        return true; // left out of what follows, still pending in the editor
    default:
        return false;
    }
}

void TUserSmallFontGen::addChar() {
    // The step is opened even if addChar refuses; endStep then finds no difference and pushes
    // nothing.
    beginStep();
    if (m_ed.addChar()) {
        spinTo->setValue(m_ed.font.rangeTo());
        rebuildList();
        m_list->selectRow(m_ed.font.charCount - 1); // the editor keeps its character
        updateStatus();
        if (m_export)
            refreshExportBoxes();
    }
    endStep(tr("Add char"));
}

void TUserSmallFontGen::delChar() {
    beginStep();
    // The editor asks for confirmation through the callback; the step still closes when the user
    // declines.
    const bool removed =
        m_ed.delChar([] { return askQuestion(tr("Delete last char ? ")); });
    if (removed) {
        spinTo->setValue(m_ed.font.rangeTo());
        rebuildList();
        m_list->selectRow(m_ed.font.charCount - 1);
        redrawGlyph();
        updateStatus();
        if (m_export)
            refreshExportBoxes();
    }
    endStep(tr("Del char"));
}

// --- the mouse on the editor --------------------------------------------------------------

void TUserSmallFontGen::onEditorPressed(QPoint pos, Qt::MouseButton button,
                                        Qt::KeyboardModifiers mods) {
    // Only the left button sets and only the right button clears; other buttons start no stroke.
    if (!m_ed.hasFont || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    const int v = SpinEdit1->value();
    // Example at zoom 25: a press at (60, 30) hits column 2, row 1, with m_ix 11 and m_iy 6.
    const int column = pos.x() / v, row = pos.y() / v; // truncated toward zero
    // The position inside the cell, plus 1: 1 means the press landed on a frame line.
    m_ix = pos.x() % v + 1;
    m_iy = pos.y() % v + 1;
    m_lastCell = QPoint(column, row);
    // The stroke's step opens here and closes at release, so a whole drag undoes in one step.
    beginStep();
    m_stroke = true;
    const bool on = button == Qt::LeftButton;
    // Ctrl sets or clears a whole column; Alt or Shift does the same for a row; otherwise one
    // pixel changes.
    if (mods & Qt::ControlModifier) {
        m_ed.setColumn(column, on);
        redrawGlyph();
    } else if (mods & (Qt::AltModifier | Qt::ShiftModifier)) {
        // Shift as well as Alt: most window managers take Alt + click for moving windows.
        m_ed.setRow(row, on);
        redrawGlyph();
    } else {
        m_ed.setPixel(column, row, on);
        // Only that one cell is repainted, which keeps large zooms responsive.
        imgEdit->updateCell(column, row);
        imgPreview->update();
        updateSampleText();
    }
}

void TUserSmallFontGen::onEditorMoved(QPoint pos, Qt::MouseButtons buttons) {
    // Moves outside a stroke, or with no font, are ignored.
    if (!m_ed.hasFont || !m_stroke)
        return;
    const int v = SpinEdit1->value();
    const int column = pos.x() / v, row = pos.y() / v;
    bool on = true;
    if (buttons & Qt::LeftButton) {
        // A left drag goes on only when the press was inside a cell (offset at least 1 pixel past
        // the frame); a right drag always clears.
        if (m_ix <= 1 || m_iy <= 1)
            return; // a drag begun on a grid line paints nothing further
    } else if (buttons & Qt::RightButton) {
        on = false;
    } else {
        return;
    }
    // A fast drag skips cells between two mouse events: the line between them is painted.
    for (const auto& [x, y] : lineCells(m_lastCell.x(), m_lastCell.y(), column, row)) {
        // Example: from cell (1, 1) to (4, 1) sets cells 1 through 4 of that row.
        m_ed.setPixel(x, y, on);
        imgEdit->updateCell(x, y);
    }
    // The end of this segment is where the next one starts.
    m_lastCell = QPoint(column, row);
    // Tall glyphs follow in the preview when the button is released.
    if ((buttons & Qt::RightButton) || m_ed.font.charHeight <= 16)
        imgPreview->update();
}

void TUserSmallFontGen::onEditorReleased() {
    if (!m_stroke)
        return;
    // Cleared before endStep, so a second release does nothing.
    m_stroke = false;
    imgPreview->update();
    updateSampleText();
    endStep(tr("pixels"));
}

// --- wallpaper ----------------------------------------------------------------------------

void TUserSmallFontGen::applyWallpaper() {
    // Visible by default; a stored picture is loaded only when it is shown and its file still
    // exists.
    const bool visible = settings::read(settings::kWallpaperVisible, true);
    actUseWallpaper->setChecked(visible);
    m_wallpaper->setShown(visible);
    const QString file = QString::fromStdString(settings::read(settings::kWallpaperFile, ""));
    if (visible && !file.isEmpty() && QFileInfo::exists(file))
        m_wallpaper->setPicture(QPixmap(file));
}

void TUserSmallFontGen::loadWallpaper() {
    const QString stored = QString::fromStdString(settings::read(settings::kWallpaperFile, ""));
    // The dialog opens in the folder of the last picture, or in the home folder.
    const QString folder =
        QFileInfo::exists(stored) ? QFileInfo(stored).absolutePath() : QDir::homePath();
    const QString path = getOpenFileName(
        this, QString(), folder,
        tr("JPEG Image File (*.jpg)|*.jpg|Portable Network Graphics (*.png)|*.png"));
    if (path.isEmpty()) {
        // Cancelling the dialog unchecks the wallpaper action.
        actUseWallpaper->setChecked(false);
        return;
    }
    const QPixmap picture(path);
    // A file that does not load as a picture is reported, and the settings stay as they were.
    if (picture.isNull()) {
        showError(tr("Cannot open picture %1").arg(path));
        return;
    }
    settings::write(settings::kWallpaperFile, path.toStdString());
    actUseWallpaper->setChecked(true);
    settings::write(settings::kWallpaperVisible, true);
    m_wallpaper->setPicture(picture);
    m_wallpaper->setShown(true);
}

// --- export and import --------------------------------------------------------------------

sfg::SfgExportSettings TUserSmallFontGen::exportSettings() const {
    // The orientation and width options come from the run state, the spacing from the document,
    // AVR from its box, and the syntax, lookup and down-space options from the export window when
    // it is open.
    sfg::SfgExportSettings s;
    s.orientation = sfgRunState().orientation;
    s.interspacePixels = m_doc->interspacePixels;
    s.spacePixels = m_doc->spacePixels;
    s.includeWidth = sfgRunState().includeWidth;
    s.avr = cbxAVR->isChecked();
    s.exportWindowOpen = m_export != nullptr;
    if (m_export) {
        s.delphiSyntax = m_export->delphiSyntax();
        s.lookup = m_export->lookupRoutine();
        s.downSpaceText = m_export->downSpaceText();
    }
    return s;
}

void TUserSmallFontGen::exportC(sfg::RFontOrientation orientation) {
    if (!m_ed.hasFont)
        return;
    // Stored in the run state, so later refreshes use the same orientation.
    sfgRunState().orientation = orientation;
    // An action exports the whole font range; refreshExport uses the export window's own range
    // instead.
    const sfg::SfgExportTexts texts = sfg::GenerateCsources(
        m_ed.font, exportSettings(), m_ed.font.rangeFrom, m_ed.font.rangeTo());
    showExport(texts, true);
    refreshExportBoxes();
}

void TUserSmallFontGen::showExport(const sfg::SfgExportTexts& texts, bool fromAction) {
    if (!m_export) {
        // Created on first use with the font's range; after that the window keeps the range it
        // has.
        m_export = new TFontExport(m_doc, this);
        m_export->setRange(m_ed.font.rangeFrom, m_ed.font.rangeTo());
    }
    m_export->showTexts(texts);
    // Only an export action shows and raises the window; a refresh just replaces its texts.
    if (fromAction) {
        m_export->showName(true);
        m_export->show();
        m_export->setWindowState(m_export->windowState() & ~Qt::WindowMinimized);
        m_export->raise();
    }
}

void TUserSmallFontGen::refreshExport() {
    if (!m_ed.hasFont || !m_export)
        return;
    // The texts are generated for the range set in the export window.
    const auto [first, last] = m_export->range();
    showExport(sfg::GenerateCsources(m_ed.font, exportSettings(), first, last), false);
}

void TUserSmallFontGen::refreshExportBoxes() {
    if (m_export)
        m_export->pokaz_rozmiar();
}

void TUserSmallFontGen::FontImport() {
    if (!m_ed.hasFont)
        return;
    // The tool opens without touching the glyph: it imports when the user asks.
    if (m_import)
        m_import->close();
    m_import = new TCharImport(m_doc, this);
    m_import->show();
}

void TUserSmallFontGen::showGlyphEdited() {
    redrawGlyph();
}

void TUserSmallFontGen::showFontEdited() {
    for (int i = 0; i < m_ed.font.charCount; ++i)
        refreshThumbnail(i);
    refreshRowHeights();
    recomputePreviewMultiply();
    // The list shows the current character a few rows down from its top.
    const int k = std::max(m_list->currentRow(), 0);
    m_list->selectRow(k - std::min(k, 3));
    m_list->selectRow(k);
    redrawGlyph();
}

// --- closing ------------------------------------------------------------------------------

void TUserSmallFontGen::closeEvent(QCloseEvent* event) {
    // Closing is refused when the pending-character question is cancelled, or when the user
    // declines to leave unsaved data.
    if (!settlePendingChar() || (fontDiffers() && !askQuestion(tr(kUnsavedExit)))) {
        event->ignore();
        return;
    }
    // The AVR choice is stored, the tool windows are closed, and the host's windows come back.
    VxFormSR1->SaveRegINI(QStringLiteral("forAVR"), cbxAVR->isChecked());
    if (m_export)
        m_export->close();
    if (m_import)
        m_import->close();
    if (m_host.mainWindow)
        m_host.mainWindow->show();
    if (m_host.showFontEdit)
        m_host.showFontEdit();
    QMainWindow::closeEvent(event);
}

} // namespace glyphmill::gui
