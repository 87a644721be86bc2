// Window placement under a real window manager (openbox on Xvfb): frames have title bars
// there, which the offscreen platform does not show. CTest runs this with a window manager;
// without one (offscreen) it has nothing to check.
#include "common/vx_tools.h"
#include "common/window_placement.h"
#include "gui/app/main_window.h"
#include "gui/common/vx_form_sr.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/common/firmware_preview_window.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui/rgb/rgb_header_window.h"
#include "gui/sfg/sfg_window.h"
#include "gui_test_support.h"

#include <QPlainTextEdit>

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <QtTest>

using namespace glyphmill::gui;

namespace {

// The frame as the window reports it (QWidget::frameGeometry() can keep a stale frame size
// when the window manager's frame arrives late).
QRect frameOf(const QWidget& w) {
    return w.windowHandle() ? w.windowHandle()->frameGeometry() : w.frameGeometry();
}

// The window manager frames a window a little after it is mapped, and answers a move a
// little after it is asked: wait until the frame is there and stops changing.
void settle(QWidget& w) {
    QTRY_VERIFY_WITH_TIMEOUT(frameOf(w).top() < w.geometry().top(), 10000);
    QRect last;
    for (int i = 0; i < 80 && last != frameOf(w); ++i) {
        last = frameOf(w);
        QTest::qWait(100);
    }
}

// Shown, exposed and framed by the window manager.
[[nodiscard]] bool shown(QWidget& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w))
        return false;
    settle(w);
    return true;
}

// True when one side of the owner (within the screen) holds the frame whole.
bool roomBeside(const QRect& area, const QRect& owner, const QRect& frame) {
    return area.right() - owner.right() >= frame.width() || owner.left() - area.left() >= frame.width() ||
           area.bottom() - owner.bottom() >= frame.height() || owner.top() - area.top() >= frame.height();
}

// A BDF font generated from the main window and its firmware preview opened.
void generateAndPreview(TForm1& w) {
    child<QPlainTextEdit>(&w, "Memo1")->setPlainText("Ab");
    w.refreshPreview();
    w.chooseFormat(1); // BDF
    w.Generuj();
    w.showFirmwarePreview();
}

// A window with its placement kept, shown until the window manager has framed it.
struct Placed {
    Placed() {
        w.resize(500, 300);
        new TVxFormSR(&w, QStringLiteral("Placed"), QStringLiteral("glyphmill"));
        w.show();
        exposed = QTest::qWaitForWindowExposed(&w);
        settle(w);
    }
    QWidget w;
    bool exposed = false;
};

} // namespace

class PlacementWmTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server with a window manager");
        QVERIFY(m_home.isValid());
        qputenv("XDG_CONFIG_HOME", m_home.path().toLocal8Bit());
        // The window manager may still be starting: wait until it frames a window.
        QWidget probe;
        probe.resize(100, 100);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        QTRY_VERIFY_WITH_TIMEOUT(frameOf(probe).top() < probe.geometry().top(), 10000);
    }

    void threeRestartsLeaveTheWindowWhereItWas() {
        QRect frame;
        {
            Placed first;
            first.w.move(230, 170);
            settle(first.w);
            frame = frameOf(first.w);
            QVERIFY(frame.top() < first.w.geometry().top()); // a title bar is there
        }
        for (int restart = 0; restart < 3; ++restart) {
            Placed again;
            QCOMPARE(frameOf(again.w), frame);
        }
    }

    void aTitleBarNeverEndsUpOffTheScreen() {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        {
            Placed first;
            first.w.move(40, available.top()); // the frame at the top edge
            settle(first.w);
        }
        for (int restart = 0; restart < 3; ++restart) {
            Placed again;
            QVERIFY2(frameOf(again.w).top() >= available.top(),
                     qPrintable(QStringLiteral("frame top %1").arg(frameOf(again.w).top())));
        }
        // A stored position above the screen (by hand, or from another screen) is clamped.
        glyphmill::writePlacement(glyphmill::windowPlacementKey("glyphmill", "Placed"),
                                  glyphmill::WindowState::Normal, 500, 300, -200, -900);
        Placed clamped;
        QVERIFY(frameOf(clamped.w).top() >= available.top());
        QVERIFY(frameOf(clamped.w).right() > available.left());
    }

    void theMainWindowAndPixelFontEditAfterThreeRestarts() {
        qputenv("HOME", m_home.path().toLocal8Bit());
        glyphmill::RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        QRect mainFrame, editFrame;
        for (int start = 0; start < 4; ++start) {
            TForm1 w;
            QVERIFY(shown(w));
            child<QPlainTextEdit>(&w, "Memo1")->setPlainText("Ab");
            w.refreshPreview(); // shows Pixel Font Edit where it was left
            settle(*w.fontEditWindow());
            if (start == 0) {
                // Put where the user wants it: a refresh while it is shown leaves it there.
                w.fontEditWindow()->move(40, 60);
                settle(*w.fontEditWindow());
                const QRect placed = frameOf(*w.fontEditWindow());
                w.refreshPreview();
                settle(*w.fontEditWindow());
                QCOMPARE(frameOf(*w.fontEditWindow()), placed);
                w.move(120, 90);
                settle(w);
                mainFrame = frameOf(w);
                editFrame = frameOf(*w.fontEditWindow());
            } else {
                QCOMPARE(frameOf(w), mainFrame);
                QCOMPARE(frameOf(*w.fontEditWindow()), editFrame);
            }
            if (start == 3)
                screenshotScreen("after_three_restarts");
            w.close();
        }
    }

    // The RGB header window and the firmware preview open whole on the screen, beside the
    // main window where the screen has room for them (not over its buttons).
    void toolWindowsOpenWholeBesideTheirOwner() {
        qputenv("HOME", m_home.path().toLocal8Bit());
        glyphmill::RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        TForm1 w;
        QVERIFY(shown(w));
        const QRect area = w.screen()->availableGeometry();
        const QRect owner = frameOf(w);
        auto check = [&](QWidget& tool, const char* what) {
            QVERIFY(QTest::qWaitForWindowExposed(&tool));
            settle(tool);
            const QRect frame = frameOf(tool);
            QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 off the screen %6x%7")
                                                          .arg(QLatin1String(what)).arg(frame.x()).arg(frame.y())
                                                          .arg(frame.width()).arg(frame.height())
                                                          .arg(area.width()).arg(area.height())));
            if (roomBeside(area, owner, frame))
                QVERIFY2(!frame.intersects(owner), what);
        };
        w.rgbHeaderWindow()->showLines({"// a header"});
        check(*w.rgbHeaderWindow(), "the RGB header window");
        generateAndPreview(w);
        QVERIFY(w.firmwarePreview());
        check(*w.firmwarePreview(), "the firmware preview");
        screenshotScreen(QStringLiteral("tool_windows_%1x%2").arg(area.width()).arg(area.height()));
        w.rgbHeaderWindow()->hide();
        MessageLog quit; // "Not saved: ..." answered Yes
        quit.answer = IDYES;
        w.close();
    }

    // Opened the first time (nothing stored), Pixel Font Edit comes up beside the main window,
    // not over its character box; "SFG Go !" brings the SFG window up in front, and Pixel
    // Font Edit comes back when it closes.
    void pixelFontEditAndTheSfgWindowComeUpWhereTheyAreSeen() {
        QTemporaryDir fresh; // no placement stored yet
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", fresh.path().toLocal8Bit());
        qputenv("HOME", fresh.path().toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", config);
            qputenv("HOME", m_home.path().toLocal8Bit());
        });
        glyphmill::RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        TForm1 w;
        QVERIFY(shown(w));
        child<QPlainTextEdit>(&w, "Memo1")->setPlainText("Ab");
        w.addCharacters(); // the first "+" draws the strip and shows Pixel Font Edit
        TfrmFontEdit& edit = *w.fontEditWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        settle(edit);
        const QRect area = w.screen()->availableGeometry();
        const QRect owner = frameOf(w), frame = frameOf(edit);
        QVERIFY(area.contains(frame));
        const QRect memo(child<QPlainTextEdit>(&w, "Memo1")->mapToGlobal(QPoint(0, 0)),
                         child<QPlainTextEdit>(&w, "Memo1")->size());
        // Where the screen has room beside the box, the window leaves it clear.
        if (roomBeside(area, memo, frame))
            QVERIFY2(!frame.intersects(memo), "Pixel Font Edit over the character box");
        else
            QVERIFY2(frame.intersected(memo).width() < memo.width() / 2 ||
                         frame.intersected(memo).height() < memo.height() / 2,
                     "Pixel Font Edit over most of the character box");
        if (roomBeside(area, owner, frame))
            QVERIFY(!frame.intersects(owner));
        screenshotScreen("pixel_font_edit_first_open");

        w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        w.sfgGo();
        QTRY_VERIFY(w.sfgWindow());
        QWidget& sfg = *w.sfgWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&sfg));
        QTRY_VERIFY_WITH_TIMEOUT(sfg.isActiveWindow(), 5000);
        QVERIFY(!edit.isVisible());
        screenshotScreen("sfg_in_front");
        MessageLog quit; // any unsaved-font question: Yes
        quit.answer = IDYES;
        sfg.close();
        QTRY_VERIFY(edit.isVisible());
        w.close();
    }

    // The firmware preview is a window of its own: minimising it leaves its owner on the screen
    // (a window manager minimises a transient window's owner with it).
    void minimisingThePreviewLeavesItsOwner() {
        qputenv("HOME", m_home.path().toLocal8Bit());
        glyphmill::RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        TForm1 w;
        QVERIFY(shown(w));
        generateAndPreview(w);
        QWidget& preview = *w.firmwarePreview();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        settle(preview);
        preview.showMinimized();
        QTRY_VERIFY_WITH_TIMEOUT(!preview.windowHandle()->isExposed(), 5000);
        QTest::qWait(500); // the window manager's answer to the owner, if any
        QVERIFY(!w.isMinimized());
        QVERIFY(w.windowHandle()->isExposed());
        MessageLog quit; // "Not saved: ..." answered Yes
        quit.answer = IDYES;
        w.close();
    }

    void theSettingsDialogOpensWhereItWasLeft() {
        qputenv("HOME", m_home.path().toLocal8Bit());
        glyphmill::RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        TForm1 w;
        QVERIFY(shown(w));
        QList<QRect> frames;
        for (int i = 0; i < 3; ++i) {
            QTimer::singleShot(0, [&] {
                settle(*w.settingsDialog());
                frames << frameOf(*w.settingsDialog());
                w.settingsDialog()->reject();
            });
            w.openSettings();
        }
        QCOMPARE(frames.size(), 3);
        QCOMPARE(frames[1], frames[0]);
        QCOMPARE(frames[2], frames[0]);
        w.close();
    }

private:
    QTemporaryDir m_home;
};

QTEST_MAIN(PlacementWmTest)
#include "placement_wm_test.moc"
