// How long the windows take from an action to a finished repaint (offscreen). One frame
// of a 60 Hz screen is 16 ms.
#include "common/vx_tools.h"
#include "gui/app/main_window.h"
#include "gui/common/raster_views.h"
#include "gui/common/tab_frame.h"
#include "gui/mono/graphics_frame.h"
#include "gui/mono/mono_preview_window.h"
#include "gui/rgb/rgb_frame.h"
#include "gui/sfg/glyph_views.h"
#include "gui/sfg/sfg_window.h"
#include "render/text_renderer.h"
#include "sfg/sfg_import.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

using namespace glyphmill;
using namespace glyphmill::gui;

// The main window on the "Grafika" page with a picture of the given size and scale.
struct GraphicsPage {
    // HOME and XDG_CONFIG_HOME are pointed at the temporary directory before any setting is
    // written, and kw and kh are stored before TForm1 is constructed, so the window starts with
    // them already in place.
    GraphicsPage(int side, int height, int scale) {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        RegWriteStr("kw", std::to_string(side));
        RegWriteStr("kh", std::to_string(height));
        window = std::make_unique<TForm1>();
        window->resize(1280, 900);
        window->show();
        window->findChild<QTabWidget*>("PageControl1")->setCurrentIndex(TForm1::kPageGrafika);
        // The frame is taken from the window's tab frames at the page index just selected; the
        // static_cast relies on that page holding a TframeGrafika.
        frame = static_cast<TframeGrafika*>(window->tabFrames()->frame(TForm1::kPageGrafika));
        frame->findChild<QSlider*>("tbScale")->setValue(scale);
        QTest::qWait(150); // the scale takes effect after the slider stops
        QApplication::processEvents();
    }
    // The window is closed here; the unique_ptr then destroys it before home, which is declared
    // first and so is removed last.
    ~GraphicsPage() { window->close(); }
    void repaint() {
        // repaint() paints at once instead of queuing an update; processEvents then runs whatever
        // the action and the paint left queued, so each timed step ends idle.
        frame->zoomView()->repaint();
        QApplication::processEvents();
    }
    QTemporaryDir home;
    std::unique_ptr<TForm1> window;
    TframeGrafika* frame = nullptr;
};

void BM_InvertAllRepaint128x64Scale20(benchmark::State& state) {
    // Built outside the timed loop, so only the action and the repaint are measured, at 128 x 64
    // and scale 20.
    GraphicsPage page(128, 64, 20);
    for (auto _ : state) {
        page.frame->invertPicture();
        page.repaint();
    }
}
BENCHMARK(BM_InvertAllRepaint128x64Scale20)->Unit(benchmark::kMillisecond);

void BM_MoveUpRepaint128x64Scale20(benchmark::State& state) {
    GraphicsPage page(128, 64, 20);
    for (auto _ : state) {
        page.frame->movePicture(mono::MoveDirection::Up);
        page.repaint();
    }
}
BENCHMARK(BM_MoveUpRepaint128x64Scale20)->Unit(benchmark::kMillisecond);

// One mouse move of a stroke across a 1024 x 1024 picture at scale 1, painted.
void BM_StrokeStep1024Scale1(benchmark::State& state) {
    GraphicsPage page(1024, 1024, 1);
    ZoomView* view = page.frame->zoomView();
    // The left button is pressed once before the loop, so every timed move is a drag step within
    // one stroke.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(0, 300));
    int x = 1;
    for (auto _ : state) {
        // x runs through 1..1000 and y through 300..499 (x = 250 gives y = 350), so consecutive
        // moves go to different points.
        const QPointF at(x, 300 + (x % 200));
        // The event changes no button but lists LeftButton among those held, as a mouse move
        // during a drag does.
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        page.repaint();
        // Wraps 1000 back to 1 and otherwise adds one: 999 becomes 1000.
        x = x % 1000 + 1;
    }
    // Releases the button after timing, which ends the stroke.
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(x, 300));
}
BENCHMARK(BM_StrokeStep1024Scale1)->Unit(benchmark::kMillisecond);

// The deferred re-application after a stroke on the same picture (every pixel recoloured,
// the view redrawn).
void BM_ClearAll1024Scale1(benchmark::State& state) {
    GraphicsPage page(1024, 1024, 1);
    for (auto _ : state) {
        page.frame->clearPicture();
        page.repaint();
    }
}
BENCHMARK(BM_ClearAll1024Scale1)->Unit(benchmark::kMillisecond);

// "Picture preview": a 4000 x 3000 photograph from opening the file to the converted
// result (decode, 25 % zoom, "dopasuj", threshold).
void BM_ImportPhoto4000x3000(benchmark::State& state) {
    QTemporaryDir dir;
    // The photograph is generated and saved as JPEG at quality 90 once, outside the timed loop;
    // each iteration repeats the decoding.
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x * 13 + y) & 0xFF, (x ^ y) & 0xFF, (y * 7) & 0xFF);
    }
    const QString path = dir.filePath("photo.jpg");
    photo.save(path, "JPEG", 90);
    // One dialog for 128 x 64 output serves all iterations; loadFileNow, dopasuj and convert run
    // in that order each time, and the result's width is read so the work is not dropped.
    TfrmMonoPreview dialog(nullptr, 128, 64, {});
    for (auto _ : state) {
        dialog.loadFileNow(path);
        dialog.dopasuj();
        dialog.convert();
        benchmark::DoNotOptimize(dialog.resultPicture().width());
    }
}
BENCHMARK(BM_ImportPhoto4000x3000)->Unit(benchmark::kMillisecond);

// "Save as RGB" of a 1920 x 1080 display picture to ".rg5" (conversion and atomic write).
void BM_RgbSaveRg5_1920x1080(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
    QImage picture(1920, 1080, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF));
    const QString path = home.filePath("hd.png");
    picture.save(path);
    TForm1 window;
    window.show();
    window.findChild<QTabWidget*>("PageControl1")->setCurrentIndex(TForm1::kPageRgb);
    auto* frame = static_cast<TframeKonwersjaRGB*>(window.tabFrames()->frame(TForm1::kPageRgb));
    frame->openFile(path);
    // The load can still be running after openFile; polling every 10 ms until isLoading is false
    // keeps the timed conversions from starting before the picture is in.
    while (frame->isLoading())
        QTest::qWait(10);
    frame->findChild<QSlider*>("TrackBar1")->setValue(100);
    frame->findChild<QCheckBox*>("CheckBox1")->click(); // the whole picture as it is
    frame->findChild<QComboBox*>("ComboBox3")->setCurrentIndex(1);
    // Every iteration converts to the same path under home.
    for (auto _ : state)
        frame->ConvertToRgb(home.filePath("out"));
    window.close();
}
BENCHMARK(BM_RgbSaveRg5_1920x1080)->Unit(benchmark::kMillisecond);

// The SFG window: one mouse move of a stroke on a 64 x 64 glyph at grid size 100, painted.
void BM_SfgStrokeStep64x64Grid100(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    TUserSmallFontGen sfg({});
    // Glyph size 64 x 64 and spinTo 40 are set before StartNewFont; the grid size spin is set only
    // after it.
    sfg.findChild<QSpinBox*>("spinCharWidth")->setValue(64);
    sfg.findChild<QSpinBox*>("spinHarHeight")->setValue(64);
    sfg.findChild<QSpinBox*>("spinTo")->setValue(40);
    sfg.resize(1280, 900);
    sfg.show();
    sfg.StartNewFont();
    sfg.findChild<QSpinBox*>("SpinEdit1")->setValue(100);
    GlyphView* grid = sfg.editorView();
    QApplication::processEvents();
    // Counts the cells wholly visible, dividing width and height by the 100-pixel cell before
    // multiplying: a 1150 x 820 visible area gives 11 × 8 = 88.
    state.counters["visible_cells"] =
        static_cast<double>(grid->visibleRegion().boundingRect().width() / 100) *
        (grid->visibleRegion().boundingRect().height() / 100);
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(50, 50));
    int i = 0;
    for (auto _ : state) {
        // Moves go to cell centres at 50 + 100k: i walks 60 columns per row over 60 rows, so i =
        // 61 lands at (150, 150), and the pattern repeats after 3600 moves.
        const QPointF at(50 + (i % 60) * 100, 50 + (i / 60 % 60) * 100);
        QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        grid->repaint();
        ++i;
    }
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(50, 50));
}
BENCHMARK(BM_SfgStrokeStep64x64Grid100)->Unit(benchmark::kMillisecond);

// "Try import all" for the codes 0..255 at 64 points into 64 x 64 glyphs.
void BM_SfgTryImportAll0to255Size64(benchmark::State& state) {
    sfg::SfgEditor editor;
    // The empty 0..255 font of 64 x 64 glyphs is made once; each iteration builds a fresh renderer
    // at 64 pt and imports into the same editor.
    editor.setFont(sfg::BuildEmptyFont(0, 255, 64, 64, false, {}));
    for (auto _ : state) {
        render::TextRenderer renderer({"DejaVu Sans", render::pointsToPixels(64), 0});
        sfg::tryImportAll(editor, renderer, 0);
        // Reading the last glyph's marker keeps the import observable.
        benchmark::DoNotOptimize(editor.font.tbmp_buf.back().marker);
    }
}
BENCHMARK(BM_SfgTryImportAll0to255Size64)->Unit(benchmark::kMillisecond);

// The text tab: "odśwież" and then "Generuj" in the real main window, each timed from the
// click until the event queue is idle.
struct TextTab {
    TextTab(const char* size, int first, int last) {
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        window = std::make_unique<TForm1>();
        window->show();
        window->findChild<QComboBox*>("FontCombo")->setEditText("DejaVu Sans");
        window->findChild<QComboBox*>("cboxFontSize")->setEditText(size);
        QString text;
        // The memo text is the codes first..last inclusive: 33..255 gives 223 characters.
        for (int c = first; c <= last; ++c)
            text += QChar(c);
        window->findChild<QPlainTextEdit*>("Memo1")->setPlainText(text);
        QApplication::processEvents();
    }
    ~TextTab() { window->close(); }
    void click(const char* button) {
        // processEvents after the click drains what its handler queued, so each timed step ends
        // idle.
        window->findChild<QPushButton*>(button)->click();
        QApplication::processEvents();
    }
    QTemporaryDir home;
    std::unique_ptr<TForm1> window;
};

void BM_RefreshThenGenerujLatin72pt(benchmark::State& state) {
    TextTab tab("72", 33, 255);
    for (auto _ : state) {
        tab.click("btnRefresh");
        tab.click("btnGeneruj");
    }
}
// A fixed count of 5 iterations, instead of the count Google Benchmark would choose by time.
BENCHMARK(BM_RefreshThenGenerujLatin72pt)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RefreshLatin72pt(benchmark::State& state) {
    TextTab tab("72", 33, 255);
    for (auto _ : state)
        tab.click("btnRefresh");
}
BENCHMARK(BM_RefreshLatin72pt)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RefreshThenGenerujAscii12pt(benchmark::State& state) {
    TextTab tab("12", 32, 126);
    for (auto _ : state) {
        tab.click("btnRefresh");
        tab.click("btnGeneruj");
    }
}
BENCHMARK(BM_RefreshThenGenerujAscii12pt)->Unit(benchmark::kMillisecond)->Iterations(10);

// Starting the program's window: from construction to a drawn main window (the fonts
// list, profiles, editors and the first paint), offscreen.
void BM_StartMainWindow(benchmark::State& state) {
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toLocal8Bit());
    RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
    // The whole window is constructed, shown, painted and closed inside each iteration, so every
    // iteration measures a full start-up.
    for (auto _ : state) {
        TForm1 window;
        window.show();
        window.repaint();
        QApplication::processEvents();
        window.close();
    }
}
BENCHMARK(BM_StartMainWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication exists, because the platform is chosen when QApplication is
    // constructed; QApplication also takes its own arguments out of argc and argv before
    // benchmark::Initialize reads the rest.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
