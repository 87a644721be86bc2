// Every window as a Wayland client of a compositor (a headless weston started by
// wayland/run_under_weston.sh): it is mapped (exposed), takes the size the compositor
// configured, paints again when asked (which needs the compositor's frame callbacks), and
// takes input. Sizes are kept as under X11; positions, which a Wayland client cannot know, are
// neither restored nor stored; the tool windows are transient children of the main window.
#include "common/vx_tools.h"
#include "common/window_placement.h"
#include "gui/app/about_window.h"
#include "gui/app/main_window.h"
#include "gui/common/tab_frame.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/firmware_preview_window.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui/mono/c_source_view.h"
#include "gui/mono/graphics_frame.h"
#include "gui/mono/mono_preview_window.h"
#include "gui/rgb/rgb_header_window.h"
#include "gui/sfg/sfg_window.h"
#include "gui_test_support.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QWindow>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

// Counts the paints a widget receives.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// Mapped by the compositor, at the size it configured, and painting again on request.
void checkMapped(QWidget* w, const char* what) {
    w->show();
    QVERIFY2(QTest::qWaitForWindowExposed(w, 10000), what);
    QWindow* window = w->windowHandle();
    QVERIFY2(window, what);
    QTRY_VERIFY2(window->size() == w->size(), what);
    QVERIFY2(window->size().width() > 0 && window->size().height() > 0, what);
    PaintCounter counter;
    w->installEventFilter(&counter);
    w->update();
    QTRY_VERIFY2_WITH_TIMEOUT(counter.paints > 0, what, 10000);
    w->removeEventFilter(&counter);
}

} // namespace

class WaylandWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<GuiTestHome>(); }
    void cleanup() { m_home.reset(); }

    void runsAsAWaylandClient() {
        QVERIFY2(QGuiApplication::platformName().startsWith("wayland"), qPrintable(QGuiApplication::platformName()));
        QVERIFY(TVxFormSR::compositorPlacesWindows());
    }

    void everyWindowMapsPaintsAndTakesInput() {
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        TForm1 w;
        checkMapped(&w, "main window");
        // Input through the widgets: typing into the memo, then the font's windows.
        auto* memo = child<QPlainTextEdit>(&w, "Memo1");
        memo->setFocus();
        memo->clear();
        QTest::keyClicks(memo, "AB");
        QCOMPARE(memo->toPlainText(), QStringLiteral("AB"));
        w.refreshPreview();
        checkMapped(w.fontEditWindow(), "Pixel Font Edit");
        QCOMPARE(w.fontEditWindow()->windowHandle()->transientParent(), w.windowHandle());
        checkMapped(w.rgbHeaderWindow(), "RGB header");
        QCOMPARE(w.rgbHeaderWindow()->windowHandle()->transientParent(), w.windowHandle());
        checkMapped(w.cSourceView(), "C source view");
        checkMapped(w.aboutWindow(), "About");
        w.aboutWindow()->hide();
        QTimer::singleShot(0, [&w] {
            checkMapped(w.settingsDialog(), "settings dialog");
            w.settingsDialog()->reject();
        });
        w.openSettings();
        w.Generuj();
        w.showFirmwarePreview();
        QVERIFY(w.firmwarePreview());
        checkMapped(w.firmwarePreview(), "firmware preview");
        w.sfgGo();
        QTRY_VERIFY(w.sfgWindow());
        checkMapped(w.sfgWindow(), "SFG");
        // The picture import window (modal) on the Grafika page.
        child<QTabWidget>(&w, "PageControl1")->setCurrentIndex(TForm1::kPageGrafika);
        auto* page = static_cast<TframeGrafika*>(w.tabFrames()->frame(TForm1::kPageGrafika));
        QTimer::singleShot(0, [page] {
            TfrmMonoPreview* dlg = page->importWindow();
            QVERIFY(dlg);
            checkMapped(dlg, "picture import");
            dlg->close();
        });
        page->openImport({});
        closeAnsweringYes(&w);
    }

    // Sizes come back; a position stored under X11 is kept, never replaced by one the window
    // cannot know.
    void sizesAreKeptPositionsLeftAlone() {
        const std::string key = windowPlacementKey(
            programBaseName(QCoreApplication::applicationFilePath().toStdString()), "frmCview");
        writePlacement(key, WindowState::Normal, 500, 300, 45, 123);
        {
            TfrmCview view;
            view.showText("one");
            QVERIFY(QTest::qWaitForWindowExposed(&view, 10000));
            QCOMPARE(view.size(), QSize(500, 300));
            view.resize(420, 260);
            QTRY_COMPARE(view.windowHandle()->size(), QSize(420, 260));
            view.hide();
        }
        const StoredPlacement stored = readStoredPlacement(key);
        QCOMPARE(stored.width, std::optional<int>(420));
        QCOMPARE(stored.height, std::optional<int>(260));
        QCOMPARE(stored.left, std::optional<int>(123));
        QCOMPARE(stored.top, std::optional<int>(45));
    }

private:
    std::unique_ptr<GuiTestHome> m_home;
};

QTEST_MAIN(WaylandWindowsTest)
#include "wayland_windows_test.moc"
