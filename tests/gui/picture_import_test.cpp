// "Picture preview" (import with a threshold or dithering) and the desktop capture frame.
// The capture cases that read the screen run when the test runs on X11 (CTest starts it a
// second time under Xvfb for them); offscreen they check the refusal instead.
#include "common/vx_tools.h"
#include "gui/app/main_window.h"
#include "gui/common/picture_clipboard.h"
#include "gui/common/raster_views.h"
#include "gui/common/tab_frame.h"
#include "gui/mono/desktop_capture.h"
#include "gui/mono/graphics_frame.h"
#include "gui/mono/mono_preview_window.h"
#include "gui_test_support.h"
#include "imageio/picture_io.h"
#include "mono/picture_editor.h"
#include "mono/threshold.h"
#include "rgb/rgb_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QUndoStack>

#include <functional>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

const ColorRef kAqua = makeColorRef(0, 255, 255);

// A picture with something in every corner, saved where the test can open it.
QString writePicture(const QTemporaryDir& dir, const QString& name, const Raster& picture) {
    // The file lives inside the temporary directory, so it is removed when the caller's
    // QTemporaryDir goes out of scope. Callers therefore keep that QTemporaryDir alive for as long
    // as the path is used.
    const QString path = dir.filePath(name);
    imageio::savePicture(picture, path);
    return path;
}

// Red rises with x and green with y, and neither reaches 255. Blue is (x + y) wrapped at 256. For
// 640 x 480, the pixel (320, 240) is (127, 127, 48), so each corner differs from the others.
Raster gradient(int w, int h) {
    Raster r(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            r.setPixel(x, y, makeColorRef(x * 255 / w, y * 255 / h, (x + y) % 256));
    return r;
}

// Builds and shows the main window and switches its tab control to the graphics page. It keeps
// that page's frame in `f`, cast to the frame type.
struct Page {
    Page() {
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        w = std::make_unique<TForm1>();
        w->show();
        child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(TForm1::kPageGrafika);
        f = static_cast<TframeGrafika*>(w->tabFrames()->frame(TForm1::kPageGrafika));
    }
    // `w` is tested first because the destructor runs even when the constructor fails part way.
    ~Page() {
        if (w)
            closeAnsweringYes(w.get());
    }
    // "Open", with `act` run on the modal window once it is up.
    void open(const std::function<void(TfrmMonoPreview*)>& act, const QString& file = {}) {
        // The zero-delay timer is queued before `openImport`, which does not return while the
        // modal window is up. The lambda therefore runs from inside that modal loop, with the
        // window already shown.
        QTimer::singleShot(0, [this, act] {
            TfrmMonoPreview* dlg = f->importWindow();
            // A failed QVERIFY here returns only from the lambda. The window is then left open,
            // and closing it is up to the caller.
            QVERIFY(dlg);
            act(dlg);
            // Closing a window that `act` left open lets `openImport` return, so the test goes on.
            if (dlg->isVisible())
                dlg->close();
        });
        f->openImport(file);
    }
    std::unique_ptr<TForm1> w;
    TframeGrafika* f = nullptr;
};

} // namespace

class PictureImportTest : public QObject {
    Q_OBJECT
private slots:
    // Each test gets a fresh GuiTestHome, so stored settings do not carry over from one test to
    // the next.
    void init() { m_home = std::make_unique<GuiTestHome>(); }
    void cleanup() {
        // The picture clipboard is emptied between tests so that none of them sees another's copy.
        PictureClipboard::clear();
        m_home.reset();
    }

    void zoomFitAndHandOver() {
        QTemporaryDir dir;
        const QString photo = writePicture(dir, "photo.png", gradient(640, 480));
        Page page;
        const Raster before = page.f->picture();
        page.open([&](TfrmMonoPreview* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Picture preview"));
            dlg->loadFileNow(photo);
            // A 640 x 480 picture is zoomed to fit, which gives 160 x 120.
            QCOMPARE(dlg->zoomPicture().width(), 160); // 25 %
            QCOMPARE(dlg->zoomPicture().height(), 120);
            QCOMPARE(child<QLabel>(dlg, "lblZoom")->text(), QStringLiteral("25%"));
            // "btnDopasuj" copies the zoomed size into the page's width and height boxes.
            child<QPushButton>(dlg, "btnDopasuj")->click();
            QCOMPARE(child<QComboBox>(page.f, "cboxPicWidth")->currentText(),
                     QStringLiteral("160"));
            QCOMPARE(child<QComboBox>(page.f, "cboxPicHeight")->currentText(),
                     QStringLiteral("120"));
            child<QPushButton>(dlg, "btnConvert")->click();
            screenshot(dlg, "picture_preview");
            child<QPushButton>(dlg, "btnOK")->click();
        });
        // The converted picture, recoloured by the dark rule, is the frame's picture.
        Raster expected = gradient(640, 480);
        StretchBitmap(expected, 160, 120);
        mono::applyThreshold(expected, 0x8F8F8F);
        mono::applyDarkRule(expected, mono::ColourScheme::bluePanel(true));
        QCOMPARE(page.f->picture(), expected);
        // The "kw" setting is still unset after the fit.
        QCOMPARE(RegReadStr("kw", "unset"), std::string("unset")); // fitted, not stored
        // One undo step restores both the picture and the width box. The box goes back to 64, its
        // value on a fresh page.
        page.f->undoStack()->undo();
        QCOMPARE(page.f->picture(), before);
        QCOMPARE(child<QComboBox>(page.f, "cboxPicWidth")->currentText(), QStringLiteral("64"));
    }

    void smallPictureAtFullSizeAndSelection() {
        QTemporaryDir dir;
        const QString small = writePicture(dir, "small.bmp", gradient(100, 50));
        Page page;
        // The page size is set to 128 x 64 before opening. The selection marker then takes that
        // size, which is larger than the 100 x 50 picture.
        child<QComboBox>(page.f, "cboxPicWidth")->setEditText("128");
        child<QComboBox>(page.f, "cboxPicHeight")->setEditText("64");
        const Raster before = page.f->picture();
        page.open([&](TfrmMonoPreview* dlg) {
            dlg->loadFileNow(small);
            QCOMPARE(child<QSlider>(dlg, "tbZoom")->value(), 100);
            QCOMPARE(dlg->zoomPicture(), gradient(100, 50));
            dlg->selectAt(QPoint(0, 0), QPoint(5, 3));
            // The chosen area stays marked after the drag.
            QCOMPARE(child<PictureView>(dlg, "img1")->marker(), QRect(5, 3, 128, 64));
            // The result is the marked 128 x 64 area less one pixel on every side, so it is 126 x
            // 62. Its (0, 0) is the source's (5 + 1, 3 + 1).
            QCOMPARE(dlg->resultPicture().width(), 126);
            QCOMPARE(dlg->resultPicture().height(), 62);
            QCOMPARE(dlg->resultPicture().pixel(0, 0), gradient(100, 50).pixel(6, 4));
            // Result pixel (125, 61) maps to source (131, 65), which lies outside the 100 x 50
            // picture, so it is black.
            QCOMPARE(dlg->resultPicture().pixel(125, 61), kBlack); // beyond the picture
            child<QPushButton>(dlg, "btnOrgSize")->click();
            QCOMPARE(dlg->zoomPicture().width(), 100);
        });
        // Closed without "OK": the picture is unchanged.
        QCOMPARE(page.f->picture(), before);
    }

    void okHandsOverTheResultBoxConverted() {
        QTemporaryDir dir;
        const Raster source = gradient(640, 480);
        const QString photo = writePicture(dir, "photo.png", source);
        Raster zoom = source;
        // The test builds the same 25 % zoom the window shows (160 x 120) so it can cut the
        // expected selection from it.
        ZoomBitmap(zoom, 25);
        // A dragged 128 x 64 selection, dithered: "OK" hands over exactly what the box shows.
        {
            Page page;
            child<QComboBox>(page.f, "cboxPicWidth")->setEditText("128");
            child<QComboBox>(page.f, "cboxPicHeight")->setEditText("64");
            Raster shown;
            page.open([&](TfrmMonoPreview* dlg) {
                dlg->loadFileNow(photo);
                dlg->selectAt(QPoint(0, 0), QPoint(9, 7));
                dlg->setDither(mono::Dither::Atkinson);
                shown = dlg->resultPicture();
                child<QPushButton>(dlg, "btnOK")->click();
            });
            // A drag ending at (9, 7) gives a result starting one pixel further in, at (10, 8),
            // with size 126 x 62. Any part outside the zoom is filled black.
            Raster expected = copyArea(zoom, 10, 8, 126, 62, kBlack);
            mono::convertToMono(expected, 0x8F8F8F, mono::Dither::Atkinson);
            // `shown` is taken before "OK", so it holds the dithered result without the dark rule.
            // The page alone gets the dark rule.
            QCOMPARE(shown, expected);
            mono::applyDarkRule(expected, mono::ColourScheme::bluePanel(true));
            QCOMPARE(page.f->picture(), expected);
        }
        // A selection never converted: converted with the current threshold at "OK", so the
        // page never receives colour pixels.
        {
            Page page;
            child<QComboBox>(page.f, "cboxPicWidth")->setEditText("128");
            child<QComboBox>(page.f, "cboxPicHeight")->setEditText("64");
            page.open([&](TfrmMonoPreview* dlg) {
                dlg->loadFileNow(photo);
                dlg->selectAt(QPoint(0, 0), QPoint(20, 30));
                child<QPushButton>(dlg, "btnOK")->click();
            });
            // Here the drag ends at (20, 30), so the result starts at (21, 31). It ends at (147,
            // 93), inside the 160 x 120 zoom, so no black fill appears.
            Raster expected = copyArea(zoom, 21, 31, 126, 62, kBlack);
            mono::applyThreshold(expected, 0x8F8F8F);
            mono::applyDarkRule(expected, mono::ColourScheme::bluePanel(true));
            QCOMPARE(page.f->picture(), expected);
        }
    }

    void thresholdRuleAndRepeatedConversions() {
        QTemporaryDir dir;
        Raster colours(5, 1);
        colours.setPixel(0, 0, makeColorRef(143, 143, 143));
        colours.setPixel(1, 0, makeColorRef(142, 142, 142));
        colours.setPixel(2, 0, makeColorRef(0, 0, 255));
        colours.setPixel(3, 0, makeColorRef(255, 0, 0));
        colours.setPixel(4, 0, makeColorRef(0, 255, 0));
        const QString file = writePicture(dir, "c.png", colours);
        // The window is built directly with a 5 x 1 page size, so fitting keeps the five test
        // pixels one to one.
        TfrmMonoPreview dlg(nullptr, 5, 1, {});
        dlg.show();
        dlg.loadFileNow(file);
        dlg.dopasuj();
        dlg.convert();
        // Grey 143 turns white and grey 142 turns black, so the default threshold falls between
        // them. The three pure colours show which side the default mode puts each one on.
        const ColorRef expected[] = {kWhite, kBlack, kWhite, kBlack, kBlack};
        for (int x = 0; x < 5; ++x)
            QCOMPARE(dlg.resultPicture().pixel(x, 0), expected[x]);
        // Two threshold changes in a row must match a single threshold applied to the original
        // colours. Each change therefore reconverts from the unconverted picture, not from the
        // previous result.
        dlg.setThreshold(0x1F1F1F);
        dlg.setThreshold(0xFFFFFF);
        Raster once = colours;
        mono::applyThreshold(once, 0xFFFFFF);
        QCOMPARE(dlg.resultPicture(), once);
        // Dithering from the same unconverted result.
        dlg.setDither(mono::Dither::FloydSteinberg);
        Raster dithered = colours;
        mono::convertToMono(dithered, 0xFFFFFF, mono::Dither::FloydSteinberg);
        QCOMPARE(dlg.resultPicture(), dithered);
        // Brightness and the ordered dithers, chosen in the window's lists, as the command line's
        // --threshold-mode and --dither make them.
        dlg.setThreshold(0x8F8F8F);
        // `setCurrentIndex` does not emit `activated`, which Qt emits only for user choices, so
        // the signal is sent by hand to run the window's handler.
        auto choose = [&](const char* name, int index) {
            auto* box = dlg.findChild<QComboBox*>(QString::fromLatin1(name));
            QVERIFY(box);
            box->setCurrentIndex(index);
            emit box->activated(index);
        };
        // Index 0 of the dither list gives no dithering, and index 1 of the mode list gives the
        // luma mode, as the expected picture below shows.
        choose("cboxDither", 0);
        choose("cboxThresholdMode", 1);
        Raster bright = colours;
        mono::convertToMono(bright, 0x8F8F8F, mono::Dither::None, mono::ThresholdMode::Luma);
        QCOMPARE(dlg.resultPicture(), bright);
        QCOMPARE(dlg.resultPicture().pixel(3, 0), kBlack); // red is darker than 143
        // Index 4 of the dither list is expected to give Bayer4.
        choose("cboxDither", 4);
        Raster ordered = colours;
        mono::convertToMono(ordered, 0x8F8F8F, mono::Dither::Bayer4, mono::ThresholdMode::Luma);
        QCOMPARE(dlg.resultPicture(), ordered);
        screenshot(&dlg, "picture_preview_bayer");
    }

    void badFilesAndEmptyOkChangeNothing() {
        QTemporaryDir dir;
        QFile notPicture(dir.filePath("fake.png"));
        QVERIFY(notPicture.open(QIODevice::WriteOnly));
        notPicture.write("not a picture at all");
        notPicture.close();
        // A valid PNG is written once and read back so that a third of its bytes can form the
        // truncated file.
        const QByteArray png = [&] {
            QFile f(writePicture(dir, "ok.png", gradient(64, 64)));
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        QFile truncated(dir.filePath("cut.png"));
        QVERIFY(truncated.open(QIODevice::WriteOnly));
        truncated.write(png.left(png.size() / 3));
        truncated.close();
        QFile shortRaw(dir.filePath("short.rg5"));
        QVERIFY(shortRaw.open(QIODevice::WriteOnly));
        // The raw file is nine bytes long, too short for any picture it might describe.
        // "missing.bmp" below is never written at all.
        shortRaw.write(QByteArray("\x40\x00\x40\x00hi\x00\x01\x02", 9));
        shortRaw.close();

        Page page;
        const Raster before = page.f->picture();
        MessageLog log;
        page.open([&](TfrmMonoPreview* dlg) {
            // Each bad file must log a message and leave `original()` empty. The log is then
            // cleared so the next file is checked on its own.
            for (const char* name : {"fake.png", "cut.png", "short.rg5", "missing.bmp"}) {
                dlg->loadFileNow(dir.filePath(name));
                QVERIFY2(!log.texts.isEmpty(), name);
                QVERIFY(!dlg->original());
                log.texts.clear();
            }
            child<QPushButton>(dlg, "btnOK")->click(); // nothing loaded: a warning, still open
            QCOMPARE(log.texts.size(), 1);
            QVERIFY(dlg->isVisible());
            // "Convert mono 1bit" with nothing to convert says why, first without a picture,
            // then with one but no area chosen.
            child<QPushButton>(dlg, "btnConvert")->click();
            // `value()` returns an empty string for a missing index, so a missing message fails
            // the check instead of crashing. Index 0 is the warning from "OK".
            QVERIFY(log.texts.value(1).startsWith("There is no picture yet"));
            dlg->loadFileNow(dir.filePath("ok.png"));
            child<QPushButton>(dlg, "btnConvert")->click();
            QVERIFY(log.texts.value(2).startsWith("Nothing to convert yet"));
            QCOMPARE(log.captions.last(), QStringLiteral(" OSTRZEŻENIE"));
            QVERIFY(dlg->resultPicture().isEmpty());
        });
        QCOMPARE(page.f->picture(), before);
        // An undo count of zero shows the failed import pushed no step onto the undo stack.
        QCOMPARE(page.f->undoStack()->count(), 0);
    }

    void backgroundLoadKeepsTheWindowAnswering() {
        QTemporaryDir dir;
        const QString big = writePicture(dir, "big.jpg", gradient(3000, 2000));
        const QString rg5 = dir.filePath("pic.rg5");
        {
            const auto bytes = rgb::rawFile(gradient(40, 30), rgb::RgbFormat::Rgb565,
                                            rgb::ByteOrder::LittleEndian, u"x");
            QFile f(rg5);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        }
        Page page;
        page.open(
            [&](TfrmMonoPreview* dlg) {
                // The file passed to `open` starts loading in the background, so it is still
                // loading when the window first answers.
                QVERIFY(dlg->isLoading()); // the dropped or given file loads in the background
                QVERIFY(child<QProgressBar>(dlg, "pbLoading")->isVisible());
                QTRY_VERIFY_WITH_TIMEOUT(!dlg->isLoading(), 20000);
                // 3000 pixels at 25 % gives 750.
                QCOMPARE(dlg->zoomPicture().width(), 750);
                dlg->loadFile(rg5);
                QTRY_VERIFY_WITH_TIMEOUT(!dlg->isLoading(), 20000);
                QCOMPARE(dlg->original()->width(), 40);
                child<QPushButton>(dlg, "btnOK")->click();
            },
            big);
        // The page takes the 40-pixel width of the last file loaded, not of the large picture
        // loaded first.
        QCOMPARE(page.f->picture().width(), 40);
    }

    void cancelledImportLeavesAWhiteBackgroundPictureAlone() {
        Page page;
        // The white background option is switched on before the import window opens, and closing
        // that window without "OK" must keep the picture.
        child<QCheckBox>(page.f, "cbWhiteBackground")->click();
        const Raster before = page.f->picture();
        page.open([](TfrmMonoPreview*) {});
        QCOMPARE(page.f->picture(), before);
    }

    void captureFrameGeometryAndGrab() {
        // Off X11 the capture cannot read the screen. The button must report this, and both
        // windows must stay shown.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            // No screen to read: a clear message, and nothing is hidden.
            QVERIFY(desktopCaptureUnavailable().has_value());
            Page page;
            MessageLog log;
            page.open([&](TfrmMonoPreview* dlg) {
                child<QPushButton>(dlg, "btnCapture")->click();
                // The message is awaited with a timeout because it is expected to arrive only
                // after the capture has been tried.
                QTRY_COMPARE_WITH_TIMEOUT(log.texts.size(), 1, 30000);
                QVERIFY(log.texts.front().contains("X11"));
                // Without a portal to reach either, the message says what to install.
                QVERIFY2(log.texts.front().contains("xdg-desktop-portal"), qPrintable(log.texts.front()));
                QVERIFY(dlg->isVisible());
                QVERIFY(page.w->isVisible());
            });
            return;
        }
        QVERIFY(!desktopCaptureUnavailable());
        // A window with a known pattern, and the capture frame over part of it.
        Raster pattern(300, 200);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x)
                pattern.setPixel(x, y, makeColorRef((x * 7) % 256, (y * 5) % 256, (x ^ y) % 256));
        QLabel under;
        under.setWindowFlags(Qt::FramelessWindowHint);
        under.setPixmap(QPixmap::fromImage(imageio::imageFromRaster(pattern)));
        // The patterned window sits at (200, 150), so screen pixel (200 + x, 150 + y) shows
        // pattern pixel (x, y).
        under.setGeometry(200, 150, 300, 200);
        under.show();
        QVERIFY(QTest::qWaitForWindowExposed(&under));

        std::optional<Raster> grabbed;
        TfrmGetDesktop capture(nullptr, 128, 64, {[&](const Raster& r) { grabbed = r; }, {}, {}});
        // For a 128 x 64 grab the frame starts at (10, 10) and measures 188 x 124, which is 60
        // pixels more each way than the area it grabs.
        QCOMPARE(capture.pos(), QPoint(10, 10));
        QCOMPARE(capture.size(), QSize(188, 124));
        capture.show();
        QVERIFY(QTest::qWaitForWindowExposed(&capture));
        // Moving the window to (235, 175) puts the grab at (240, 180). That is 40 across and 30
        // down inside the pattern, which the pixel loop below checks.
        capture.move(200 + 40 - 5, 150 + 30 - 5); // the grab starts at (240, 180)
        QTRY_COMPARE(capture.grabArea().topLeft(), QPoint(240, 180));
        // The short wait gives the move time to reach the screen before the grab reads it.
        QTest::qWait(200);
        capture.grab();
        QVERIFY(grabbed);
        QCOMPARE(grabbed->width(), 128);
        QCOMPARE(grabbed->height(), 64);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 128; ++x)
                QCOMPARE(grabbed->pixel(x, y), pattern.pixel(40 + x, 30 + y));
        QCOMPARE(capture.shotText(), QStringLiteral("128 x 64  CAPTURE"));
        screenshotScreen("capture_frame");

        // Ctrl over the handle resizes: a window of 260 x 160 grabs 200 x 100.
        const QPoint handle(capture.width() - 40, capture.height() - 40);
        QMouseEvent move(QEvent::MouseMove, QPointF(handle),
                         QPointF(capture.pos() + QPoint(220, 120)), Qt::NoButton, Qt::NoButton,
                         Qt::ControlModifier);
        QApplication::sendEvent(&capture, &move);
        QCOMPARE(capture.size(), QSize(260, 160));
        // The new grab is awaited because `grabbed` does not change at once when the window is
        // resized.
        QTRY_COMPARE(grabbed->width(), 200);
        QCOMPARE(grabbed->height(), 100);
        capture.close();

        // Through the import window: a picture shown at 25 %, then a grab, drawn one screen
        // pixel a pixel, and the zoom says 100 %.
        QTemporaryDir dir;
        const QString photo = writePicture(dir, "photo.png", gradient(640, 480));
        Page page;
        page.open([&](TfrmMonoPreview* dlg) {
            dlg->loadFileNow(photo);
            QCOMPARE(child<QLabel>(dlg, "lblZoom")->text(), QStringLiteral("25%"));
            child<QPushButton>(dlg, "btnCapture")->click();
            // The capture hides this window: whatever happens, it ends.
            const auto finish = qScopeGuard([dlg] { dlg->reject(); });
            QTRY_VERIFY(dlg->captureWindow() && dlg->captureWindow()->isVisible());
            QTest::qWait(200);
            dlg->captureWindow()->grab();
            QCOMPARE(child<QLabel>(dlg, "lblZoom")->text(), QStringLiteral("100%"));
            QCOMPARE(child<QSlider>(dlg, "tbZoom")->value(), 100);
            // After a grab, the zoom shows the grabbed area at 100 %, so its size equals the grab
            // area.
            QCOMPARE(QSize(dlg->zoomPicture().width(), dlg->zoomPicture().height()),
                     dlg->captureWindow()->grabArea().size());
        });
    }

private:
    // Created in `init` and reset in `cleanup`, it keeps the settings of one test apart from the
    // next.
    std::unique_ptr<GuiTestHome> m_home;
};

QTEST_MAIN(PictureImportTest)
#include "picture_import_test.moc"
