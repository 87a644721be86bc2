/*
 * Checks that TVxFormSR, attached to a QWidget, sets the window's size, position and maximised
 * state from stored placement when the window is shown, centres the designed size when nothing is
 * stored, and stores the placement again when a shown window is destroyed. init points
 * XDG_CONFIG_HOME at a fresh temporary directory before each test. The tests write and read
 * placement through writePlacement, RegWriteStr and readStoredPlacement under the key built from
 * the program and form names, and also check the form's yes/no settings.
 */
#include "common/vx_tools.h"
#include "common/window_placement.h"
#include "gui/common/vx_form_sr.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {
// The placement key for form "Form1" of program "glyphmill", shared by every test below.
const std::string kKey = windowPlacementKey("glyphmill", "Form1");
}

class FormSRTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", m_home->path().toLocal8Bit());
    }

    void firstShowCentresTheDesignedSize() {
        QWidget w;
        w.resize(600, 400);
        // Attached before show, so showing the window is what applies the placement.
        new TVxFormSR(&w, QStringLiteral("Form1"), QStringLiteral("glyphmill"));
        w.show();
        QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(w.size(), QSize(600, 400));
        // Centred on the primary screen: on a 1920 x 1080 screen the top-left would be ((1920 -
        // 600) / 2, (1080 - 400) / 2) = (660, 340).
        QCOMPARE(w.geometry().topLeft(),
                 QPoint((screen.width() - 600) / 2, (screen.height() - 400) / 2));
    }

    void storedPlacementIsApplied() {
        // The values are width 320, height 240, top 15 and left 25, which is why the window ends
        // up at x 25, y 15.
        writePlacement(kKey, WindowState::Normal, 320, 240, 15, 25);
        QWidget w;
        w.resize(600, 400);
        new TVxFormSR(&w, QStringLiteral("Form1"), QStringLiteral("glyphmill"));
        w.show();
        QCOMPARE(w.size(), QSize(320, 240));
        QCOMPARE(w.geometry().topLeft(), QPoint(25, 15));
    }

    void badStoredWidthKeepsTheDesignedWidth() {
        writePlacement(kKey, WindowState::Normal, 320, 240, 15, 25);
        // A non-numeric Width makes only the width fall back to the designed 600; the stored
        // height and position are still applied.
        RegWriteStr("Width", "abc", kKey);
        QWidget w;
        w.resize(600, 400);
        new TVxFormSR(&w, QStringLiteral("Form1"), QStringLiteral("glyphmill"));
        w.show();
        QCOMPARE(w.size(), QSize(600, 240));
        QCOMPARE(w.geometry().topLeft(), QPoint(25, 15));
    }

    void storedMaximizedMaximizes() {
        writePlacement(kKey, WindowState::Maximized, 320, 240, 15, 25);
        QWidget w;
        w.resize(600, 400);
        new TVxFormSR(&w, QStringLiteral("Form1"), QStringLiteral("glyphmill"));
        w.show();
        QVERIFY(w.isMaximized());
    }

    void destroyingAShownWindowStoresItsPlacement() {
        {
            QWidget w;
            w.resize(600, 400);
            new TVxFormSR(&w, QStringLiteral("Form1"), QStringLiteral("glyphmill"));
            w.show();
            // Setting the geometry of the shown window, then running pending events before the
            // block destroys it, lets the destructor store exactly these values.
            w.setGeometry(40, 50, 300, 200); // the client area: that is what is kept
            QCoreApplication::processEvents();
        }
        StoredPlacement s = readStoredPlacement(kKey);
        // A window that is not maximised is stored with 0 in the maximized entry.
        QCOMPARE(s.maximized, std::optional<int>(0));
        QCOMPARE(s.width, std::optional<int>(300));
        QCOMPARE(s.height, std::optional<int>(200));
        QCOMPARE(s.top, std::optional<int>(50));
        QCOMPARE(s.left, std::optional<int>(40));
    }

    void aWindowNeverShownNeverOverwrites() {
        writePlacement(kKey, WindowState::Normal, 320, 240, 15, 25);
        {
            QWidget w;
            auto* sr = new TVxFormSR(&w, QStringLiteral("Form1"), QStringLiteral("glyphmill"));
            w.resize(111, 111);
            // Resizing and calling SavePos on a window that was never shown must keep the stored
            // width of 320.
            sr->SavePos();
        }
        QCOMPARE(readStoredPlacement(kKey).width, std::optional<int>(320));
        {
            QWidget w;
            new TVxFormSR(&w, QStringLiteral("Other"), QStringLiteral("glyphmill"));
        }
        // A never-shown form with no stored placement creates no key at all when destroyed.
        QVERIFY(!SettingsStore::currentUser().keyExists(windowPlacementKey("glyphmill", "Other")));
    }

    void yesNoSettingsLiveUnderTheProgramKey() {
        QWidget w;
        TVxFormSR sr(&w, QStringLiteral("UserSmallFontGen"), QStringLiteral("glyphmill"));
        // With nothing stored, the default passed in, true, is returned.
        QVERIFY(sr.ReadRegINI(QStringLiteral("forAVR"), true));
        QVERIFY(sr.SaveRegINI(QStringLiteral("forAVR"), false));
        QVERIFY(!sr.ReadRegINI(QStringLiteral("forAVR"), true));
        // The value written by SaveRegINI is read back through RegReadBool under the program key
        // rather than under the form's own appRegKey, so yes/no settings are kept per program, not
        // per form.
        QVERIFY(!RegReadBool("forAVR", true, "Software\\Glyphmill"));
        QCOMPARE(sr.appRegKey(), QStringLiteral("\\Software\\glyphmill\\UserSmallFontGen"));
    }

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

QTEST_MAIN(FormSRTest)
#include "form_sr_test.moc"
