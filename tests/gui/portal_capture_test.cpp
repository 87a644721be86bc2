// Desktop capture outside X11: the desktop portal's screenshot. The test runs on a private
// session bus (dbus-run-session) with a stand-in portal that answers with a known picture or
// with "cancelled"; the capture lands in the picture pixel for pixel, and a cancel changes
// nothing.
#include "common/vx_tools.h"
#include "gui/app/main_window.h"
#include "gui/common/tab_frame.h"
#include "gui/mono/desktop_capture.h"
#include "gui/mono/graphics_frame.h"
#include "gui/mono/mono_preview_window.h"
#include "gui/mono/portal_screenshot.h"
#include "gui_test_support.h"
#include "imageio/picture_io.h"
#include "mono/picture_editor.h"

#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QUndoStack>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

// The stand-in portal, owning its bus name until the test ends.
struct Portal {
    Portal(const QString& picture, int response) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(FAKE_PORTAL, {picture, QString::number(response)});
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        QTRY_VERIFY_WITH_TIMEOUT(bus && bus->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")), 10000);
    }
    ~Portal() {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

struct Page {
    Page() {
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        w = std::make_unique<TForm1>();
        w->show();
        child<QTabWidget>(w.get(), "PageControl1")->setCurrentIndex(TForm1::kPageGrafika);
        f = static_cast<TframeGrafika*>(w->tabFrames()->frame(TForm1::kPageGrafika));
        child<QComboBox>(f, "cboxPicWidth")->setEditText("32");
        child<QComboBox>(f, "cboxPicHeight")->setEditText("16");
    }
    ~Page() {
        if (w)
            closeAnsweringYes(w.get());
    }
    void open(const std::function<void(TfrmMonoPreview*)>& act) {
        QTimer::singleShot(0, [this, act] {
            TfrmMonoPreview* dlg = f->importWindow();
            QVERIFY(dlg);
            act(dlg);
            if (dlg->isVisible())
                dlg->close();
        });
        f->openImport({});
    }
    std::unique_ptr<TForm1> w;
    TframeGrafika* f = nullptr;
};

// Black and white already: the threshold keeps every pixel as it is.
Raster shotPicture() {
    Raster r(32, 16, kWhite);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            if (x == 0 || y == 15 || (x + y) % 5 == 0)
                r.setPixel(x, y, kBlack);
    return r;
}

} // namespace

class PortalCaptureTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<GuiTestHome>(); }
    void cleanup() { m_home.reset(); }

    void theShotLandsInThePicture() {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        QVERIFY(desktopCaptureUnavailable().has_value()); // offscreen: not X11
        QTemporaryDir dir;
        const QString file = dir.filePath("Screenshot.png");
        imageio::savePicture(shotPicture(), file);
        Portal portal(file, 0);
        Page page;
        const int steps = page.f->document()->undoStack()->count();
        MessageLog log;
        page.open([&](TfrmMonoPreview* dlg) {
            child<QPushButton>(dlg, "btnCapture")->click();
            QVERIFY(dlg->portalScreenshot() && dlg->portalScreenshot()->pending());
            QTRY_VERIFY_WITH_TIMEOUT(dlg->original().has_value(), 10000);
            QCOMPARE(*dlg->original(), shotPicture());
            QVERIFY(dlg->openedFile().isEmpty()); // a capture, not a file opened
            child<QPushButton>(dlg, "btnOK")->click();
        });
        QVERIFY2(log.texts.isEmpty(), qPrintable(log.texts.join('|')));
        Raster expected = shotPicture();
        mono::applyDarkRule(expected, mono::ColourScheme::bluePanel(true));
        QCOMPARE(page.f->picture(), expected);
        QCOMPARE(page.f->document()->undoStack()->count(), steps + 1); // one step
    }

    void aCancelChangesNothing() {
        Portal portal(QString(), 1);
        Page page;
        const Raster before = page.f->picture();
        MessageLog log;
        page.open([&](TfrmMonoPreview* dlg) {
            child<QPushButton>(dlg, "btnCapture")->click();
            QTRY_VERIFY_WITH_TIMEOUT(!dlg->portalScreenshot()->pending(), 10000);
            QVERIFY(!dlg->original().has_value());
        });
        QVERIFY2(log.texts.isEmpty(), qPrintable(log.texts.join('|')));
        QCOMPARE(page.f->picture(), before);
    }

    void noPortalIsSaidClearly() {
        // Nobody owns the portal's name on this bus: the call fails, and the message says
        // what to install and why the live frame cannot help.
        Page page;
        MessageLog log;
        page.open([&](TfrmMonoPreview* dlg) {
            child<QPushButton>(dlg, "btnCapture")->click();
            QTRY_COMPARE_WITH_TIMEOUT(log.texts.size(), 1, 30000);
        });
        QVERIFY2(log.texts.front().contains("xdg-desktop-portal") && log.texts.front().contains("X11"),
                 qPrintable(log.texts.front()));
    }

private:
    std::unique_ptr<GuiTestHome> m_home;
};

QTEST_MAIN(PortalCaptureTest)
#include "portal_capture_test.moc"
