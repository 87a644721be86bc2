// The "Grafika" page driven through the main window by object names: start state, drawing,
// undo, scheme switches, the text stamp, HEX import and export, compared with the core and
// with glyphmill-cli for the same picture.
#include "common/atomic_file.h"
#include "common/mono_image_ops.h"
#include "common/vx_tools.h"
#include "gui/app/main_window.h"
#include "gui/common/c_editor.h"
#include "gui/common/picture_clipboard.h"
#include "gui/common/raster_views.h"
#include "gui/common/tab_frame.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/mono/c_source_view.h"
#include "gui/mono/graphics_document.h"
#include "gui/common/panel_preview_window.h"
#include "gui/mono/graphics_frame.h"
#include "gui/mono/hex_from_c_window.h"
#include "gui_test_support.h"
#include "imageio/picture_io.h"
#include "mono/mono_export.h"
#include "mono/picture_editor.h"
#include "render/text_renderer.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QStatusBar>
#include <QUndoStack>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

// Lit cells take the scheme's colour for their row. The tests expect rows 0 to 15 of the 64 x 32
// start picture to turn yellow and lower rows aqua: after SET all, 64 * 16 pixels are yellow.
const ColorRef kAqua = makeColorRef(0, 255, 255);
const ColorRef kYellow = makeColorRef(255, 255, 0);

// Builds a main window, makes the Grafika tab current and keeps a pointer to its frame. The frame
// exists only while its tab is current, so after any tab switch f must be fetched again from
// tabFrames().
struct Page {
    // Pass show = true only where a test needs real visibility: window activation, screenshots or
    // isVisible checks on other windows.
    explicit Page(bool show = false) {
        // This setting is written before TForm1 is constructed, so anything the window reads from
        // this key while it starts already sees the local value.
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        w = std::make_unique<TForm1>();
        if (show)
            w->show();
        // Selecting the tab has to come first. tabFrames()->frame() returns null for a page that
        // is not current, as the first test checks after switching to tab 0.
        child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(TForm1::kPageGrafika);
        // The cast is unchecked, and f stays null if no frame was made. The first test verifies
        // page.f before using it.
        f = static_cast<TframeGrafika*>(w->tabFrames()->frame(TForm1::kPageGrafika));
    }
    // An unsaved drawing makes closing ask a question. closeAnsweringYes answers it, so teardown
    // never stops on a dialog.
    ~Page() {
        if (w)
            closeAnsweringYes(w.get());
    }
    // Looks up a child of the cached frame by object name. After a tab switch this reads from a
    // freed frame unless f has been refreshed.
    template <typename T> T* get(const char* name) { return child<T>(f, name); }
    // A click on the cell (cx, cy) of the zoomed view.
    void click(int cx, int cy, Qt::MouseButton b = Qt::LeftButton,
               Qt::KeyboardModifiers m = Qt::NoModifier) {
        // The pitch is one cell plus its grid line. At the start scale "x 5" the view is 64 * 6 +
        // 1 wide, so p is 6, and cell (3, 20) is hit at (3*6+3, 20*6+3) = (21, 123), well inside
        // the cell and off the grid line.
        const int p = f->zoomView()->geometry().pitch();
        const QPoint at(cx * p + p / 2, cy * p + p / 2);
        // A press and a release at the same point make a one-cell stroke, which is one undo step.
        QTest::mousePress(f->zoomView(), b, m, at);
        QTest::mouseRelease(f->zoomView(), b, m, at);
    }
    // Types a size into a box and presses Enter there.
    void typeSize(const char* box, const QString& text) {
        // Setting the edit text alone applies nothing: the size fields act only on Enter, as
        // sizeFieldsRefuseBadTextAndUndo shows.
        get<QComboBox>(box)->setEditText(text);
        QTest::keyClick(get<QComboBox>(box)->lineEdit(), Qt::Key_Return);
    }
    // The width is only typed, and Enter goes to the height box. That Enter applies both fields as
    // one step, which is why "kw" reads "128" afterwards.
    void setSize(const char* width, const char* height) {
        get<QComboBox>("cboxPicWidth")->setEditText(QString::fromLatin1(width));
        typeSize("cboxPicHeight", QString::fromLatin1(height));
    }
    // FileDialogAnswer answers the next file dialog with path. If the file cannot be opened
    // afterwards, the marker text is returned instead of an empty array, so a failed write never
    // compares equal to an empty export.
    QByteArray saveAs(const QString& path) {
        FileDialogAnswer answer(path);
        get<QPushButton>("btnSaveToFile")->click();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<not written>");
    }
    // The page owns the window. f points into the window's tab frames and is not owned here.
    std::unique_ptr<TForm1> w;
    TframeGrafika* f = nullptr;
};

// Counts the pixels exactly equal to c by a full scan of width * height. It is used to check
// whole-picture effects such as 64 * 32 for all black.
int count(const Raster& p, ColorRef c) {
    int n = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x)
            n += p.pixel(x, y) == c;
    return n;
}

} // namespace

// Each slot gets a fresh GuiTestHome from init() and loses it in cleanup(), so the settings one
// test writes ("kw", save folders) do not reach the next.
class GraphicsFrameTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<GuiTestHome>(); }
    void cleanup() {
        // The picture clipboard is cleared first, so a copy made in copyAndPaste cannot be pasted
        // by a later test.
        PictureClipboard::clear();
        m_home.reset();
    }

    // The first window shows the 64 x 32 black default and stores a 128 x 64 size under "kw". The
    // second window, built after that, opens on mono::demoPicture(). It then checks that every
    // control, the picture and the history survive the frame being freed and rebuilt.
    void startStateAndTheDemoPicture() {
        {
            Page page;
            QVERIFY(page.f);
            QCOMPARE(page.f->picture().width(), 64);
            QCOMPARE(page.f->picture().height(), 32);
            // All 2048 pixels are black at the start.
            QCOMPARE(count(page.f->picture(), kBlack), 64 * 32);
            QCOMPARE(page.get<QLabel>("lblScale")->text(), QStringLiteral("x 5"));
            QCOMPARE(page.get<QComboBox>("cboxBrush")->currentText(), QStringLiteral("x1"));
            QVERIFY(page.get<QCheckBox>("cbTwoColor")->isChecked());
            // At "x 5" each cell is 5 pixels plus one grid line, plus a closing line: 64*6+1 = 385
            // by 32*6+1 = 193.
            QCOMPARE(page.f->zoomView()->size(), QSize(64 * 6 + 1, 32 * 6 + 1));
            // The width box offers 16 preset sizes.
            QCOMPARE(page.get<QComboBox>("cboxPicWidth")->count(), 16);
            page.setSize("128", "64");
            // Applying a size stores the width under "kw" at once. sizeFieldsRefuseBadTextAndUndo
            // relies on a refused size leaving this key untouched.
            QCOMPARE(RegReadStr("kw", ""), std::string("128"));
        }
        Page page;
        QCOMPARE(page.f->picture(), mono::demoPicture());
        // Leaving the page frees the frame; coming back finds the picture, its history and
        // the controls as they were.
        auto* tabs = child<QTabWidget>(page.w.get(), "PageControl1");
        page.get<QCheckBox>("cbWhiteBackground")->click();
        page.click(3, 20);
        page.get<QSlider>("tbScale")->setValue(9);
        // The scale is applied by a timer after the slider stops moving. Without the wait, the
        // view size checked below would still be the old one.
        QTest::qWait(150); // the scale change's timer
        page.get<QComboBox>("cboxBrush")->setCurrentIndex(2);
        page.get<QLineEdit>("edStampText")->setText("kept");
        page.get<QRadioButton>("rbL2R")->click();
        page.get<QRadioButton>("rbBinaryFile")->click();
        // The picture and the step count are taken before leaving the tab and compared against the
        // rebuilt frame.
        const Raster drawn = page.f->picture();
        const int steps = page.f->undoStack()->count();
        QVERIFY(drawn != mono::demoPicture());
        tabs->setCurrentIndex(0);
        // Leaving the tab frees the frame, so frame() returns null here and the old page.f now
        // dangles.
        QVERIFY(!page.w->tabFrames()->frame(TForm1::kPageGrafika));
        tabs->setCurrentIndex(TForm1::kPageGrafika);
        // This is a new frame object. Every later call goes through again, not page.f.
        auto* again = static_cast<TframeGrafika*>(page.w->tabFrames()->frame(TForm1::kPageGrafika));
        QCOMPARE(again->picture(), drawn);
        QVERIFY(again->model().controls.whiteBackground);
        QCOMPARE(again->undoStack()->count(), steps);
        QCOMPARE(child<QSlider>(again, "tbScale")->value(), 9);
        QCOMPARE(child<QLabel>(again, "lblScale")->text(), QStringLiteral("x 9"));
        // Slider value 9 gives a pitch of 10, so the 128 x 64 demo picture's view is 128*10+1 by
        // 64*10+1.
        QCOMPARE(again->zoomView()->size(), QSize(128 * 10 + 1, 64 * 10 + 1));
        QCOMPARE(child<QComboBox>(again, "cboxBrush")->currentIndex(), 2);
        QCOMPARE(child<QLineEdit>(again, "edStampText")->text(), QStringLiteral("kept"));
        QVERIFY(child<QRadioButton>(again, "rbL2R")->isChecked());
        QVERIFY(child<QRadioButton>(again, "rbBinaryFile")->isChecked());
        // With binary-file output restored, the preview button is not shown.
        QVERIFY(!child<QPushButton>(again, "btnPreview")->isVisibleTo(again));
        // Ctrl+Z on the page undoes the steps made before leaving it.
        while (again->undoStack()->canUndo())
            again->undoStack()->undo();
        QCOMPARE(again->picture(), mono::demoPicture());
        QVERIFY(!again->model().controls.whiteBackground);
    }

    // A 1-bit display preset sets the picture's size, the orientation and the inversion; a field
    // changed afterwards is named.
    void presetsSetSizeAndLayout() {
        Page page;
        auto* presets = page.get<QComboBox>("cboxPreset");
        // choosePreset takes a combo index, found here from the preset's item data.
        page.f->choosePreset(presets->findData(QStringLiteral("ssd1306-128x32")));
        QCOMPARE(page.f->picture().width(), 128);
        QCOMPARE(page.f->picture().height(), 32);
        QVERIFY(page.get<QRadioButton>("rbT2B")->isChecked());
        auto* note = page.get<QLabel>("lblPresetNote");
        QVERIFY(!note->isVisibleTo(page.f));
        page.get<QCheckBox>("cbInverted")->setChecked(true);
        page.get<QRadioButton>("rbR2L")->setChecked(true);
        QVERIFY(note->isVisibleTo(page.f));
        // Two fields now differ, and the note names both in that order.
        QCOMPARE(note->text(), QStringLiteral("differs from the preset: orientation, inversion"));
        // A second preset sets orientation and inversion to its own values, which clears the
        // differences and hides the note again.
        page.f->choosePreset(presets->findData(QStringLiteral("st7920-128x64")));
        QVERIFY(page.get<QRadioButton>("rbR2L")->isChecked());
        QVERIFY(!page.get<QCheckBox>("cbInverted")->isChecked());
        QCOMPARE(page.f->picture().height(), 64);
        QVERIFY(!note->isVisibleTo(page.f));
        screenshot(page.w.get(), "grafika_preset");
    }

    // "Add to project…" on this page: the picture saved beside the project and the page's save
    // settings as keys; glyphmill-cli build writes the bytes " Save to file " writes.
    void addToProjectBuildsWhatSaveWrites() {
        QTemporaryDir dir;
        Page page;
        page.click(3, 2);
        page.get<QRadioButton>("rbL2R")->setChecked(true);
        page.get<QCheckBox>("cbInverted")->setChecked(true);
        page.get<QCheckBox>("cbRle")->setChecked(true);
        // The bytes are computed before the project is written, from the same model and settings
        // that addToProject uses.
        const mono::SavedFile saved = mono::saveContent(page.f->model().picture, page.f->exportSettings());
        // Any text question asked during addToProject is answered "splash", which becomes the
        // asset's name.
        setTextQuestionInterceptor([](const QString&, const QString&, const QString&) {
            return std::optional<QString>(QStringLiteral("splash"));
        });
        {
            // The file dialog answer selects the project file inside the temporary folder.
            FileDialogAnswer answer(dir.filePath("glyphmill.toml"));
            MessageLog log;
            page.w->addToProject();
            // One message is expected, naming the [mono.splash] section and the picture file saved
            // beside the project.
            QVERIFY2(log.texts.size() == 1 && log.texts.front().contains("[mono.splash]") &&
                         log.texts.front().contains("splash.bmp"),
                     qPrintable(log.texts.join('|')));
            // The picture file is not replaced by a second asset of the name.
            page.w->addToProject();
            QVERIFY2(log.texts.size() == 2 && log.texts.back().contains("already has an asset named splash"),
                     qPrintable(log.texts.join('|')));
        }
        // The interceptor is reset so later tests get no automatic "splash" answer.
        setTextQuestionInterceptor({});
        QProcess cli;
        // The build writes generated/splash.c under the project's folder. The wait allows up to a
        // minute for the process.
        cli.start(GLYPHMILL_CLI, {"build", dir.filePath("glyphmill.toml")});
        QVERIFY(cli.waitForFinished(60000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        const auto built = readWholeFile(dir.filePath("generated/splash.c").toStdString());
        QVERIFY(built);
        // The built file is compared as raw bytes with the core's output.
        QCOMPARE(*built, std::string(saved.bytes.begin(), saved.bytes.end()));
    }

    // unsavedWork() decides whether quitting asks. A drawn picture counts even when another tab is
    // current, and the saved state follows the undo history.
    void quittingAsksWhenAPagesPictureWasNotSaved() {
        Page page;
        // The picture as made at the start: nothing to ask.
        QVERIFY(page.w->unsavedWork().isEmpty());
        page.click(3, 20);
        // Another page is current: the picture still counts.
        child<QTabWidget>(page.w.get(), "PageControl1")->setCurrentIndex(0);
        {
            MessageLog log;
            // Answering No to the confirmation keeps the window open, so close() returns false.
            log.answer = IDNO;
            QVERIFY(!page.w->close());
            QCOMPARE(log.captions, QStringList{QStringLiteral("Confirmation")});
            // The question names the page by its caption in quotes.
            QVERIFY(log.texts.front().contains("\"Grafika\""));
        }
        child<QTabWidget>(page.w.get(), "PageControl1")->setCurrentIndex(TForm1::kPageGrafika);
        // The frame was rebuilt by returning to the tab, so f is fetched again before use.
        page.f = static_cast<TframeGrafika*>(page.w->tabFrames()->frame(TForm1::kPageGrafika));
        // Saved: nothing to ask; undone back to the start picture: nothing to ask either.
        QTemporaryDir dir;
        // The answer stays in force for the duration of saveToFile below.
        FileDialogAnswer answer(dir.filePath("pic.c"));
        page.f->saveToFile();
        QVERIFY(page.w->unsavedWork().isEmpty());
        // Undoing the stroke after saving makes the work unsaved again, and redo returns to the
        // saved point. The check is against the position in the history, not against the picture's
        // look.
        page.f->undoStack()->undo();
        QVERIFY(!page.w->unsavedWork().isEmpty());
        page.f->undoStack()->redo();
        QVERIFY(page.w->unsavedWork().isEmpty());
    }

    // The hex window opened from the page is its own top-level window, yet it closes with the main
    // window. No top-level widget may stay visible afterwards.
    void closingTheMainWindowClosesTheHexWindow() {
        Page page(true);
        page.f->openHex();
        TfrmHexfromC* hex = page.f->hexWindow();
        QVERIFY(hex && hex->isVisible());
        QCOMPARE(hex->windowType(), Qt::Window); // a window of its own, with its task-bar entry
        closeAnsweringYes(page.w.get());
        QVERIFY(!page.w->isVisible());
        QVERIFY(!hex->isVisible());
        // Every top-level widget is checked. The failing one's object name is printed.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }

    // One move event jumps from cell (2, 20) to (8, 23). The page paints the straight line between
    // them: dx = 6 and dy = 3, so max(6, 3) + 1 = 7 cells, each matching lineCells.
    void aFastDragPaintsEveryCellOnItsWay() {
        Page page;
        // Points at cell * p + 1 fall just past the grid line inside each cell.
        const int p = page.f->zoomView()->geometry().pitch();
        // One move event six cells away: the cells between are painted too.
        QTest::mousePress(page.f->zoomView(), Qt::LeftButton, {}, QPoint(2 * p + 1, 20 * p + 1));
        // The move is sent directly with the left button held. QTest has no single call that moves
        // the mouse with a button down.
        QMouseEvent move(QEvent::MouseMove, QPointF(8 * p + 1, 23 * p + 1),
                         page.f->zoomView()->mapToGlobal(QPointF(8 * p + 1, 23 * p + 1)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(page.f->zoomView(), &move);
        QTest::mouseRelease(page.f->zoomView(), Qt::LeftButton, {}, QPoint(8 * p + 1, 23 * p + 1));
        QCOMPARE(count(page.f->picture(), kAqua), 7);
        for (const auto& [x, y] : lineCells(2, 20, 8, 23))
            QCOMPARE(page.f->picture().pixel(x, y), kAqua);
    }

    // Left paints, right erases, and each press-to-release stroke is one undo step. It also shows
    // that brush "x10" grows right and down from the clicked cell and is clipped at the picture's
    // edges.
    void drawingEraseAndUndo() {
        Page page;
        page.click(2, 3);
        QCOMPARE(page.f->picture().pixel(2, 3), kYellow);
        page.click(2, 20);
        // QTRY_COMPARE polls until the step is recorded rather than requiring it at once.
        QTRY_COMPARE(page.f->undoStack()->count(), 2); // one step per stroke
        QCOMPARE(page.f->picture().pixel(2, 20), kAqua);
        // Right button erases to black: this is the third step.
        page.click(2, 3, Qt::RightButton);
        QCOMPARE(page.f->picture().pixel(2, 3), kBlack);
        // A stroke across several cells is one step.
        const int p = page.f->zoomView()->geometry().pitch();
        QTest::mousePress(page.f->zoomView(), Qt::LeftButton, {}, QPoint(10 * p + 1, 25 * p + 1));
        // Moves across cells x = 11 to 19 in row 25 extend one stroke that began at x = 10, so ten
        // cells are lit.
        for (int x = 11; x < 20; ++x) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x * p + 1, 25 * p + 1),
                             page.f->zoomView()->mapToGlobal(QPointF(x * p + 1, 25 * p + 1)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page.f->zoomView(), &move);
        }
        QTest::mouseRelease(page.f->zoomView(), Qt::LeftButton, {}, QPoint(19 * p + 1, 25 * p + 1));
        // There are four steps: the two clicks, the erase and the one stroke.
        QTRY_COMPARE(page.f->undoStack()->count(), 4);
        // The 1 is cell (2, 20) and the 10 are the stroke's cells. Cell (2, 3) is no longer aqua
        // and was erased anyway.
        QCOMPARE(count(page.f->picture(), kAqua), 1 + 10);
        QCOMPARE(page.get<QLabel>("lblPosX")->text(), QStringLiteral("x: 19"));

        // The first undo removes the whole stroke at once, and the second brings back the erased
        // yellow cell.
        page.f->undoStack()->undo();
        QCOMPARE(count(page.f->picture(), kAqua), 1);
        page.f->undoStack()->undo();
        QCOMPARE(page.f->picture().pixel(2, 3), kYellow);
        page.f->undoStack()->redo();
        page.f->undoStack()->redo();
        QCOMPARE(count(page.f->picture(), kAqua), 11);

        // Brush "x10" paints 9 x 9, clipped at the corner.
        page.get<QComboBox>("cboxBrush")->setCurrentIndex(8);
        page.click(60, 28);
        // At (60, 28) the block would cover columns 60..68 and rows 28..36. The 64 x 32 picture
        // clips it to 60..63 by 28..31, so 4 * 4 new aqua cells.
        QTRY_COMPARE(count(page.f->picture(), kAqua), 11 + 4 * 4);
        page.click(0, 0);
        // At (0, 0) the block covers rows 0..8, all in the yellow band, so 9 * 9 yellow. It
        // already includes the yellow cell (2, 3).
        QTRY_COMPARE(count(page.f->picture(), kYellow), 9 * 9);
    }

    // Covers SET all, INVERT, shifts with wrap-around, the undo budget's status message, scheme
    // changes that are themselves undo steps, and Ctrl+Z / Ctrl+Y.
    void wholePictureActionsAndSchemesUndo() {
        Page page(true);
        // The window must be active for the key clicks at the end to reach the page.
        QVERIFY(QTest::qWaitForWindowActive(page.w.get()));
        page.get<QPushButton>("btnSetPicture")->click();
        // SET all lights every pixel: the top 16 rows show yellow and the rest aqua, so 64 * 16
        // are yellow.
        QCOMPARE(count(page.f->picture(), kYellow), 64 * 16);
        page.get<QPushButton>("btnInvertPicture")->click();
        QCOMPARE(count(page.f->picture(), kBlack), 64 * 32);
        {
            // Past the history's budget the oldest step goes, and the status line says so.
            page.w->grafikaDocument()->setUndoBudget(1);
            page.get<QPushButton>("btnInvertPicture")->click();
            page.get<QPushButton>("btnInvertPicture")->click();
            auto* bar = page.w->findChild<QStatusBar*>(QStringLiteral("StatusBarBottom"));
            QVERIFY(bar);
            QVERIFY2(bar->currentMessage().contains(QStringLiteral("dropped")),
                     qPrintable(bar->currentMessage()));
            // The normal budget is restored before the later undo checks. Two inverts leave the
            // picture all black again.
            page.w->grafikaDocument()->setUndoBudget(GraphicsDocument::kUndoBudget);
            QCOMPARE(count(page.f->picture(), kBlack), 64 * 32);
        }
        page.click(0, 0);
        // Moving up wraps row 0 to row 31. The lit pixel takes that row's colour, aqua.
        page.get<QPushButton>("btnMoveUp")->click();
        QCOMPARE(page.f->picture().pixel(0, 31), kAqua);
        // Moving left wraps column 0 to column 63.
        page.get<QPushButton>("btnMoveLeft")->click();
        QCOMPARE(page.f->picture().pixel(63, 31), kAqua);

        // A white background greys out the two-colour and white-ink choices and draws lit pixels
        // black on white: one black and 64 * 32 - 1 white.
        page.get<QCheckBox>("cbWhiteBackground")->click();
        QVERIFY(!page.get<QCheckBox>("cbTwoColor")->isEnabled());
        QVERIFY(!page.get<QRadioButton>("rbWhite")->isEnabled());
        QCOMPARE(page.f->picture().pixel(63, 31), kBlack);
        QCOMPARE(count(page.f->picture(), kWhite), 64 * 32 - 1);
        // The scheme change is an undo step. Undoing it re-enables the controls and brings the
        // aqua pixel back.
        page.f->undoStack()->undo();
        QVERIFY(page.get<QCheckBox>("cbTwoColor")->isEnabled());
        QCOMPARE(page.f->picture().pixel(63, 31), kAqua);
        // White ink draws the lit pixel white and clears the two-colour box.
        page.get<QRadioButton>("rbWhite")->click();
        QCOMPARE(page.f->picture().pixel(63, 31), kWhite);
        QVERIFY(!page.get<QCheckBox>("cbTwoColor")->isChecked());
        // Ctrl+Z and Ctrl+Y on the page.
        page.f->setFocus();
        QTest::keyClick(page.f, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(page.f->picture().pixel(63, 31), kAqua);
        QTest::keyClick(page.f, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(page.f->picture().pixel(63, 31), kWhite);
    }

    // Undo steps hold what changed, not two copies of the picture: ten "INVERT all" steps on
    // a 4096 x 4096 picture take well under a megabyte (two full copies a step took 96 MB).
    // Past the budget the oldest steps are dropped and the user is told; the rest still undo.
    void undoHistoryIsBoundedByBytes() {
        // Every third diagonal pixel is black, 1366 of them, so each inversion changes the whole
        // picture. Ten steps must still stay under 1 MB.
        GraphicsDocument doc;
        doc.started = true;
        doc.model.picture = Raster(4096, 4096, kWhite);
        for (int x = 0; x < 4096; x += 3)
            doc.model.picture.setPixel(x, x, kBlack);
        const Raster start = doc.model.picture;
        for (int i = 0; i < 10; ++i) {
            // pushStep needs the snapshot taken before the change. The order is snapshot, change,
            // then push.
            const auto before = doc.snapshot();
            InvertBitmap(doc.model.picture);
            doc.pushStep(QStringLiteral("invert"), before);
        }
        QCOMPARE(doc.undoStack()->count(), 10);
        QVERIFY2(doc.undoBytes() < 1024 * 1024, qPrintable(QString::number(doc.undoBytes())));
        while (doc.undoStack()->canUndo())
            doc.undoStack()->undo();
        // Undoing all ten steps must restore the picture exactly.
        QVERIFY(doc.model.picture == start);

        // Noise steps (each a few hundred kilobytes) against a small budget.
        GraphicsDocument small;
        small.started = true;
        // With a 2 MB budget the twelve noise steps do not all fit, so older ones are dropped and
        // stepsDropped fires.
        small.setUndoBudget(2 * 1024 * 1024);
        small.model.picture = Raster(512, 512, kWhite);
        QStringList said;
        connect(&small, &GraphicsDocument::stepsDropped, this,
                [&](const QString& message) { said << message; });
        // A fixed seed keeps the noise the same on every run. Each byte takes the top 8 bits of
        // the next state of a linear congruential sequence.
        std::uint32_t seed = 1;
        // states holds the start plus each step's result, 13 rasters. states[size - 2] is the
        // picture before the last step.
        std::vector<Raster> states{small.model.picture};
        for (int i = 0; i < 12; ++i) {
            const auto before = small.snapshot();
            for (auto& b : small.model.picture.bytes())
                b = static_cast<std::uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
            small.pushStep(QStringLiteral("noise"), before);
            states.push_back(small.model.picture);
        }
        QVERIFY(!said.isEmpty());
        QVERIFY(said.last().contains(QStringLiteral("under 2 MB")));
        // After dropping, the recorded history stays within the budget.
        QVERIFY(small.undoBytes() <= 2 * 1024 * 1024);
        // The newest steps still undo, exactly.
        small.undoStack()->undo();
        QVERIFY(small.model.picture == states[states.size() - 2]);
        small.undoStack()->undo();
        QVERIFY(small.model.picture == states[states.size() - 3]);
    }

    // Size text is checked only on Enter. A bad number gives one message and no change. A good one
    // is one undo step that crops or pads at the chosen anchor, and both presets and typed sizes
    // follow the anchor.
    void sizeFieldsRefuseBadTextAndUndo() {
        Page page;
        page.click(1, 1);
        // The stroke's step is waited for, so later step counts start from a known value.
        QTRY_COMPARE(page.f->undoStack()->count(), 1); // the stroke's step
        const Raster before = page.f->picture();
        MessageLog log;
        // Typing says nothing and makes nothing; the size applies on Enter.
        for (const char* typed : {"", "1", "12", "12a"})
            page.get<QComboBox>("cboxPicWidth")->setEditText(typed);
        QVERIFY(log.texts.isEmpty());
        QCOMPARE(page.f->picture(), before);
        QTest::keyClick(page.get<QComboBox>("cboxPicWidth")->lineEdit(), Qt::Key_Return);
        // Enter on "12a" gives the conversion message.
        QCOMPARE(log.texts.value(0), QStringLiteral("'12a' is not a valid integer value"));
        page.typeSize("cboxPicWidth", "0");
        // Zero passes conversion but fails the range check, giving the second message.
        QVERIFY(log.texts.value(1).contains("from 1 to"));
        page.typeSize("cboxPicWidth", "-4");
        QCOMPARE(log.texts.size(), 3);
        // The platform's conversion message keeps the classic caption; the program's own
        // refusal of the range is titled in English.
        QCOMPARE(log.captions, (QStringList{" BŁĄD !", "Error", "Error"}));
        QCOMPARE(page.f->picture(), before);
        // A refused size never reaches the stored "kw".
        QCOMPARE(RegReadStr("kw", "none"), std::string("none"));

        const int steps = page.f->undoStack()->count();
        // The box is changed to "1" without Enter first, then "16" is applied. Only the applied
        // value makes a step.
        page.get<QComboBox>("cboxPicWidth")->setEditText("1");
        page.typeSize("cboxPicWidth", "16");
        QCOMPARE(page.f->undoStack()->count(), steps + 1); // one step, not two
        QCOMPARE(page.f->picture().width(), 16);
        // The drawing stays: cropped at the top left, the anchor's default.
        QCOMPARE(count(page.f->picture(), kBlack), 16 * 32 - 1);
        QCOMPARE(page.f->picture().pixel(1, 1), before.pixel(1, 1));
        QCOMPARE(RegReadStr("kw", ""), std::string("16"));
        page.f->undoStack()->undo();
        QCOMPARE(page.f->picture(), before);
        // Undo also puts the width box back to "64".
        QCOMPARE(page.get<QComboBox>("cboxPicWidth")->currentText(), QStringLiteral("64"));

        // Padded at the anchor chosen (bottom right): 96 x 48 keeps the 64 x 32 drawing in
        // its bottom right corner; a display preset of another size does the same.
        page.get<QComboBox>("cboxAnchor")->setCurrentIndex(8);
        page.setSize("96", "48");
        QCOMPARE(page.f->picture().width(), 96);
        // Padding 64 x 32 to 96 x 48 at the bottom right shifts the drawing by (96 - 64, 48 - 32)
        // = (32, 16), so (1, 1) lands at (33, 17).
        QCOMPARE(page.f->picture().pixel(1 + 32, 1 + 16), before.pixel(1, 1));
        // The added area is black, so all but the one lit pixel are black.
        QCOMPARE(count(page.f->picture(), kBlack), 96 * 48 - 1);
        page.f->undoStack()->undo();
        QCOMPARE(page.f->picture(), before);
        auto* presets = page.get<QComboBox>("cboxPreset");
        for (int i = 0; i < presets->count(); ++i)
            if (presets->itemText(i).contains(QStringLiteral("128x64")) ||
                presets->itemText(i).contains(QStringLiteral("128 x 64"))) {
                presets->setCurrentIndex(i);
                // setCurrentIndex does not emit activated, which is the signal the page answers.
                // It is emitted by hand, as a user's choice would.
                emit presets->activated(i);
                break;
            }
        QCOMPARE(page.f->picture().width(), 128);
        // A 128 x 64 preset shifts by (64, 32) at the same anchor.
        QCOMPARE(page.f->picture().pixel(1 + 64, 1 + 32), before.pixel(1, 1));
        page.f->undoStack()->undo();
        QCOMPARE(page.f->picture(), before);
    }

    // The label follows the slider at once, and the view resizes after the timer. Value 3 draws
    // without grid lines (64 * 3 wide), while value 4 has them: pitch 5, 64 * 5 + 1.
    void scaleChangeRedrawsAfterTheSliderStops() {
        Page page;
        page.get<QSlider>("tbScale")->setValue(3);
        QCOMPARE(page.get<QLabel>("lblScale")->text(), QStringLiteral("x 3"));
        QTRY_COMPARE(page.f->zoomView()->size(), QSize(64 * 3, 32 * 3));
        page.get<QSlider>("tbScale")->setValue(4);
        QTRY_COMPARE(page.f->zoomView()->size(), QSize(64 * 5 + 1, 32 * 5 + 1));
        // Grid lines in the grid colour, cells in the picture's colours.
        page.click(1, 1);
        // At pitch 5, pixels 0 and 5 are grid lines, cell 0 spans 1..4 and cell 1 spans 6..9. So
        // (5, 7) is a line, (7, 7) is inside the lit cell (1, 1) and (2, 2) is inside black cell
        // (0, 0).
        const QImage view = page.f->zoomView()->render();
        QCOMPARE(view.pixel(5, 7), qRgb(0x42, 0x42, 0x51));
        QCOMPARE(view.pixel(7, 7), qRgb(0xFF, 0xFF, 0x00));
        QCOMPARE(view.pixel(2, 2), qRgb(0, 0, 0));
    }

    // A Ctrl+click places the stamp as a preview in the working copy only. Inserting makes it one
    // step, and the result must match the core renderer's text drawn at the same cell and colour.
    void textStampIsTheRenderersText() {
        Page page;
        page.get<QComboBox>("cboxStampFont")->setEditText("DejaVu Sans");
        page.get<QLineEdit>("edStampText")->setText("Ab");
        page.click(10, 20, Qt::LeftButton, Qt::ControlModifier);
        QTRY_VERIFY(page.f->workingCopy() != page.f->picture()); // the preview
        // The preview adds no undo step.
        QCOMPARE(page.f->undoStack()->count(), 0);
        page.get<QPushButton>("btnWstaw")->click();

        // The renderer is set up with the font named in the box and 8 points converted to pixels.
        render::TextRenderer renderer({"DejaVu Sans", render::pointsToPixels(8), 0});
        mono::PictureModel expected;
        mono::newPicture(expected, 64, 32);
        mono::drawStamp(expected.picture, mono::renderStampText(renderer, u"Ab"), 10, 20, kAqua);
        // mono::OdrysujKolory is applied to the expected model before the comparison, as the
        // page's picture is.
        mono::OdrysujKolory(expected);
        QCOMPARE(page.f->picture(), expected.picture);
        // More than ten aqua pixels means the stamp drew real glyphs, not a blank.
        QVERIFY(count(page.f->picture(), kAqua) > 10);
        page.f->undoStack()->undo();
        // One undo removes the inserted stamp entirely.
        QCOMPARE(count(page.f->picture(), kBlack), 64 * 32);
    }

    // Each export format the page writes is compared against the core's function or against
    // glyphmill-cli for the same picture and options, and the save dialog's proposals and
    // extensions are checked too.
    void exportEqualsTheCoreAndTheCommandLine() {
        Page page;
        page.setSize("40", "24");
        page.get<QComboBox>("cboxBrush")->setCurrentIndex(2);
        page.click(1, 1);
        page.click(30, 18);
        // There are three steps: the resize and the two clicks.
        QTRY_COMPARE(page.f->undoStack()->count(), 3);
        QTemporaryDir dir;

        // C text, RLE with the header: the statistics fill in, the clipboard gets the data.
        page.get<QCheckBox>("cbRle")->click();
        page.get<QRadioButton>("rbL2R")->click();
        const QByteArray c = page.saveAs(dir.filePath("pic.c"));
        // The settings are read back from the page, so the expected bytes use exactly the options
        // the controls chose.
        mono::ExportSettings s = page.f->exportSettings();
        const auto expected = mono::saveContent(page.f->picture(), s).bytes;
        QCOMPARE(c, QByteArray(reinterpret_cast<const char*>(expected.data()),
                               static_cast<qsizetype>(expected.size())));
        QVERIFY(c.contains("(RLE compressed)"));
        QVERIFY(!page.get<QLabel>("lblCompressedSize")->text().contains("---"));
        // Saving also puts the data on the system clipboard, starting with the resolution comment.
        QVERIFY(QApplication::clipboard()->text().startsWith("\t// res: 40x24"));

        // The same picture and options through glyphmill-cli give the same bytes.
        page.get<QRadioButton>("rbBmpFile")->click();
        // BMP output has no byte orientation, so the group is hidden.
        QVERIFY(!page.get<QWidget>("gbOrientation")->isVisibleTo(page.f));
        page.saveAs(dir.filePath("pic.bmp"));
        QCOMPARE(imageio::loadPicture(dir.filePath("pic.bmp")), page.f->picture());
        // A 1-bit bitmap, as --bmp-bits 1 writes it.
        QVERIFY(page.get<QComboBox>("cboxBmpBits")->isVisibleTo(page.f));
        // Index 3 of the depth box is the 1-bit choice, matched below by --bmp-bits 1.
        page.get<QComboBox>("cboxBmpBits")->setCurrentIndex(3);
        screenshot(page.w.get(), "grafika_bmp_bits");
        const QByteArray oneBit = page.saveAs(dir.filePath("one.bmp"));
        {
            QProcess same;
            // The "-" output name makes the command line write to standard output, which is
            // compared with the page's file.
            same.start(GLYPHMILL_CLI, {"mono", dir.filePath("pic.bmp"), "-", "--format", "bmp", "--bmp-bits", "1"});
            QVERIFY(same.waitForFinished(30000));
            QCOMPARE(same.readAllStandardOutput(), oneBit);
        }
        // The depth is reset so later saves use the default depth.
        page.get<QComboBox>("cboxBmpBits")->setCurrentIndex(0);
        QProcess cli;
        cli.start(GLYPHMILL_CLI,
                  {"mono", dir.filePath("pic.bmp"), dir.filePath("cli.c"), "-o", "L2R", "--rle"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QFile cliFile(dir.filePath("cli.c"));
        QVERIFY(cliFile.open(QIODevice::ReadOnly));
        // The command line's C file from the BMP equals the page's earlier C file, so the BMP
        // round trip lost nothing.
        QCOMPARE(cliFile.readAll(), c);

        // The compressed table with its decoder, as --decoder writes it; only a compressed C
        // table offers it.
        page.get<QRadioButton>("rbAvrGcc")->click();
        // The decoder option is enabled only for a compressed C table. Switching to BMP below
        // disables it.
        QVERIFY(page.get<QCheckBox>("cbRleDecoder")->isEnabled());
        page.get<QCheckBox>("cbRleDecoder")->click();
        const QByteArray withDecoder = page.saveAs(dir.filePath("dec.c"));
        QVERIFY(withDecoder.contains("uint16_t picture_unpack(void (*put)(uint8_t byte, void* context), void* context)"));
        cli.start(GLYPHMILL_CLI,
                  {"mono", dir.filePath("pic.bmp"), dir.filePath("cli_dec.c"), "-o", "L2R", "--rle", "--decoder"});
        QVERIFY(cli.waitForFinished(30000));
        QFile cliDecoder(dir.filePath("cli_dec.c"));
        QVERIFY(cliDecoder.open(QIODevice::ReadOnly));
        QCOMPARE(cliDecoder.readAll(), withDecoder);
        // The decoder is unticked before leaving C output so later C saves leave it out.
        page.get<QCheckBox>("cbRleDecoder")->click();
        page.get<QRadioButton>("rbBmpFile")->click();
        QVERIFY(!page.get<QCheckBox>("cbRleDecoder")->isEnabled());

        // Binary, inverted: the C table's bytes.
        page.get<QRadioButton>("rbBinaryFile")->click();
        page.get<QCheckBox>("cbRle")->click();
        page.get<QCheckBox>("cbInverted")->click();
        const QByteArray bin = page.saveAs(dir.filePath("pic.bin"));
        // packPicture with L2R and inversion gives the raw bytes, equal to the binary file when
        // RLE is off.
        const auto packed = mono::packPicture(page.f->picture(), mono::ByteOrientation::L2R, true);
        QCOMPARE(bin, QByteArray(reinterpret_cast<const char*>(packed.data()),
                                 static_cast<qsizetype>(packed.size())));
        // The folder of the last save is remembered, with a trailing slash.
        QCOMPARE(RegReadStr("frmGrafikaSaveDLG", ""), (dir.path() + "/").toStdString());

        // The dialog proposes the table's name with the chosen format's file type, and a name
        // typed without an extension gets it.
        {
            page.get<QLineEdit>("edTableName")->setText("logo");
            // One answer object serves all saves in this block. Its proposals and filters collect
            // each dialog's values in order.
            FileDialogAnswer answer(dir.filePath("typed"));
            page.get<QPushButton>("btnSaveToFile")->click();
            QCOMPARE(answer.proposals.value(0), QStringLiteral("logo"));
            QCOMPARE(answer.filters.value(0), QStringLiteral("Binary file (*.bin)|*.bin"));
            // A name typed without an extension gets the current format's one: .bin here.
            QVERIFY(QFile::exists(dir.filePath("typed.bin")));
            page.get<QRadioButton>("rbAvrGcc")->click();
            page.get<QPushButton>("btnSaveToFile")->click();
            QVERIFY(answer.filters.value(1).startsWith(QStringLiteral("C source file (*.c)|*.c|")));
            QVERIFY(QFile::exists(dir.filePath("typed.c")));
            // The libraries' bitmaps by their file type, as the command line writes them.
            for (const auto& [file, format] : {std::pair<QString, QString>{"typed.xbm", "xbm"}, {"typed.h", "gfx"}}) {
                answer.answer = dir.filePath(file);
                page.get<QPushButton>("btnSaveToFile")->click();
                QFile saved(dir.filePath(file));
                QVERIFY(saved.open(QIODevice::ReadOnly));
                QProcess same;
                same.start(GLYPHMILL_CLI, {"mono", dir.filePath("pic.bmp"), "-", "--format", format, "-n", "logo",
                                           "--inverted"});
                QVERIFY(same.waitForFinished(30000));
                QCOMPARE(same.readAllStandardOutput(), saved.readAll());
            }
            // Binary output is restored for the unwritable-target check.
            page.get<QRadioButton>("rbBinaryFile")->click();
        }

        // An unwritable target: a message, nothing written.
        MessageLog log;
        // The missing folder makes the write fail: one message and no file. saveAs returns its
        // marker text.
        page.saveAs(dir.filePath("missing/pic.bin"));
        QCOMPARE(log.texts.size(), 1);
        QVERIFY(!QFile::exists(dir.filePath("missing/pic.bin")));
    }

    // The preview opens the C source view with the header for the start picture. lblNormalSize
    // shows 64 * 32 / 8 = 256, the packed data's size.
    void previewShowsTheCSourceView() {
        Page page;
        page.get<QPushButton>("btnPreview")->click();
        TfrmCview* view = page.w->cSourceView();
        QVERIFY(view->isVisible());
        QVERIFY(view->editor()->text().contains("\t// res: 64x32   - 261 bytes"));
        QCOMPARE(page.get<QLabel>("lblNormalSize")->text(), QStringLiteral("256")); // what the file holds
        // The view is hidden so it is not left open for the window's close.
        view->hide();
    }

    // "Panel…" draws the output from the bytes it writes: every lit pixel of the picture in
    // the panel's ink, and it follows the settings, the picture and an undo.
    void panelPreviewIsDecodedFromTheWrittenBytes() {
        Page page(true);
        for (const QPoint c : {QPoint(3, 4), QPoint(10, 20), QPoint(63, 31), QPoint(0, 9)})
            page.click(c.x(), c.y());
        page.get<QPushButton>("btnPanelPreview")->click();
        TfrmPanelPreview* panel = page.f->panelPreview();
        QVERIFY(panel && panel->isVisible());
        const Raster& p = page.f->picture();
        // A pixel is lit when it is not black, flipped when inverted. Lit pixels must show the
        // row's ink and unlit ones the paper, and a size mismatch fails at once.
        auto agrees = [&](bool inverted) {
            const QImage& shown = panel->panel();
            if (shown.size() != QSize(p.width(), p.height()))
                return false;
            for (int y = 0; y < p.height(); ++y)
                for (int x = 0; x < p.width(); ++x) {
                    const bool lit = (p.pixel(x, y) != kBlack) != inverted;
                    const ColorRef c = lit ? page.f->model().scheme.inkOfRow(y) : page.f->model().scheme.paper;
                    if (shown.pixel(x, y) != qRgb(redOf(c), greenOf(c), blueOf(c)))
                        return false;
                }
            return true;
        };
        QVERIFY(agrees(false));
        // One lit and one unlit pixel are checked, so agreement is not trivially true.
        QCOMPARE(page.f->picture().pixel(3, 4) != kBlack, true); // the picture is not all one
        QCOMPARE(page.f->picture().pixel(4, 4) != kBlack, false);
        QCOMPARE(panel->info(), QStringLiteral("64 x 32, decoded from the written bytes \u2014 flash: 256 bytes"));
        page.get<QCheckBox>("cbInverted")->click();
        QVERIFY(agrees(true));
        page.get<QCheckBox>("cbRle")->click();
        QVERIFY(agrees(true));
        QVERIFY(panel->info().contains(QStringLiteral("flash: ")));
        // With RLE the flash size changes from 256.
        QVERIFY(!panel->info().contains(QStringLiteral("flash: 256 bytes")));
        page.get<QRadioButton>("rbBinaryFile")->click();
        // Binary output reports a file size instead of a flash size.
        QVERIFY(panel->info().contains(QStringLiteral("file: ")));
        page.get<QPushButton>("btnSetPicture")->click(); // SET all
        QVERIFY(agrees(true));
        page.f->undoStack()->undo();
        QVERIFY(agrees(true));
        screenshot(panel, "panel_preview");
    }

    // Bytes saved as C text are read back through the hex window in every orientation. It checks
    // which orientation the window opens with, a bad value's report, and that the window goes with
    // the frame.
    void hexRoundTrip() {
        Page page;
        page.setSize("128", "64");   // the demo picture's size, a fresh black picture
        page.f->undoStack()->undo(); // back to 64 x 32
        // The size is set again after the undo, so the drawing below is on a 128 x 64 picture.
        page.setSize("128", "64");
        // Draw something, export it as R2L without a header, read the values back.
        page.click(3, 3);
        page.click(100, 40);
        page.get<QRadioButton>("rbR2L")->click();
        // The header box starts ticked, so this click leaves only the value lines to collect.
        page.get<QCheckBox>("cbIncludeHeader")->click();
        QTemporaryDir dir;
        const QByteArray c = page.saveAs(dir.filePath("t.c"));
        const Raster drawn = page.f->picture();
        QString values;
        // Only lines starting with a tab and "0x" hold values. They are joined and the final comma
        // removed.
        for (const QByteArray& line : c.split('\n'))
            if (line.startsWith("\t0x"))
                values += QString::fromLatin1(line);
        values = values.trimmed();
        values.chop(1); // the last ","

        page.get<QPushButton>("btnClearPicture")->click();
        page.get<QPushButton>("btnHex")->click();
        TfrmHexfromC* hex = page.f->hexWindow();
        QVERIFY(hex && hex->isVisible());
        QCOMPARE(hex->textBox()->toPlainText(),
                 QStringLiteral("Paste here HEX data of desired picture"));
        QCOMPARE(child<QLineEdit>(hex, "edWidth")->text(), QStringLiteral("128"));
        hex->textBox()->setPlainText(values);
        child<QPushButton>(hex, "btnConvert")->click();
        QVERIFY(hex->textBox()->toPlainText() != "error");
        QCOMPARE(page.f->picture(), drawn);
        // The conversion is one step. Undoing it gives the cleared picture, 128 * 64 black.
        page.f->undoStack()->undo();
        QCOMPARE(count(page.f->picture(), kBlack), 128 * 64);

        // A second undo reverses the clear and brings back the drawing.
        page.f->undoStack()->undo(); // the drawing again
        QCOMPARE(page.f->picture(), drawn);
        // The saved file as it stands reads back too, in every orientation the box offers:
        // the window opens with the orientation the page exports.
        const std::pair<const char*, bool> orientations[] = {
            {"rbT2B", false}, {"rbB2T", true}, {"rbL2R", true}, {"rbR2L", false}};
        for (auto [button, reversed] : orientations) {
            page.get<QRadioButton>(button)->click();
            const QByteArray saved = page.saveAs(dir.filePath("o.c"));
            page.get<QPushButton>("btnClearPicture")->click();
            page.get<QPushButton>("btnHex")->click();
            hex = page.f->hexWindow();
            const bool vertical = QByteArray(button) == "rbT2B" || QByteArray(button) == "rbB2T";
            QVERIFY2(child<QRadioButton>(hex, vertical ? "rbHexVertical" : "rbHexHorizontal")->isChecked(), button);
            QCOMPARE(child<QCheckBox>(hex, "cbT2B")->isChecked(), reversed);
            hex->textBox()->setPlainText(QString::fromLatin1(saved));
            child<QPushButton>(hex, "btnConvert")->click();
            // Each value packs 8 pixels: 128 * 64 / 8 = 1024 values.
            QCOMPARE(child<QLabel>(hex, "lblHexResult")->text(),
                     QStringLiteral("%1 values painted.").arg(128 * 64 / 8));
            QVERIFY2(page.f->picture() == drawn, button);
        }

        // A bad value: named, selected, and the text stays.
        hex->textBox()->setPlainText("0x80,\n0x8G");
        child<QPushButton>(hex, "btnConvert")->click();
        // The text is kept, and the label names the value's position and text.
        QCOMPARE(hex->textBox()->toPlainText(), QStringLiteral("0x80,\n0x8G"));
        QVERIFY(child<QLabel>(hex, "lblHexResult")->text().startsWith("Value 2, \"0x8G\""));
        QCOMPARE(hex->textBox()->textCursor().selectedText(), QStringLiteral("0x8G"));
        screenshot(hex, "hex_from_c");
        // (0, 0) was unlit in the drawing, so its yellow shows the value before the bad one was
        // painted.
        QCOMPARE(page.f->picture().pixel(0, 0), kYellow);

        // Leaving the page closes the window with the frame.
        QPointer<TfrmHexfromC> guard(hex);
        child<QTabWidget>(page.w.get(), "PageControl1")->setCurrentIndex(0);
        QVERIFY(guard.isNull());
    }

    // A copy made before a resize is pasted twice. The clipboard's picture keeps its 64 x 32 size
    // between pastes.
    void copyAndPaste() {
        Page page;
        page.click(0, 0);
        // SET all after the click leaves every pixel lit for the copy.
        page.get<QPushButton>("btnSetPicture")->click();
        page.f->copyPicture();
        page.setSize("32", "16");
        page.f->pastePicture(); // 64 x 32 into fields of 32 x 16: stretched to 30 x 14
        QCOMPARE(page.f->picture().width(), 30);
        QCOMPARE(page.f->picture().height(), 14);
        QCOMPARE(PictureClipboard::picture()->width(), 64); // the copy stays as it was
        // The second paste starts from the unchanged 64 x 32 copy, not from the 30 x 14 result.
        page.setSize("128", "64");
        page.f->pastePicture();
        QCOMPARE(page.f->picture().pixel(100, 50), kWhite);
        QCOMPARE(page.f->picture().pixel(10, 10), kYellow);
    }

    void looksRightOnScreen() {
        // The size is stored before the window is built, so the page opens at 128 x 64.
        RegWriteStr("kw", "128");
        RegWriteStr("kh", "64");
        Page page(true);
        page.w->resize(1200, 760);
        screenshot(page.w.get(), "graphics_page");
        page.get<QCheckBox>("cbWhiteBackground")->click();
        page.get<QSlider>("tbScale")->setValue(3);
        // The wait lets the scale timer apply before the second screenshot.
        QTest::qWait(150);
        screenshot(page.w.get(), "graphics_page_white_scale3");
    }

private:
    // Created in init() and reset in cleanup(), so it lives for exactly one test slot.
    std::unique_ptr<GuiTestHome> m_home;
};

// Creates the application object that the widgets need and runs every private slot between init()
// and cleanup().
QTEST_MAIN(GraphicsFrameTest)
#include "graphics_frame_test.moc"
