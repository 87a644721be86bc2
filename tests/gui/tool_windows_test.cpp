/*
 * Tests two tool windows through their public calls: the C source view and the RGB header window.
 * Qt Test calls init before each test slot, so every test starts with a new GuiTestHome. The view
 * test follows how text is replaced, how Escape and close hide the window, and how the placement
 * is stored. The header test follows copy, paste, undo and the hand-edit flag.
 */
#include "common/vx_tools.h"
#include "common/window_placement.h"
#include "gui/common/c_editor.h"
#include "gui/mono/c_source_view.h"
#include "gui/rgb/rgb_header_window.h"
#include "gui_test_support.h"

#include <QApplication>
#include <QClipboard>

using namespace glyphmill;
using namespace glyphmill::gui;

class ToolWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_home = std::make_unique<GuiTestHome>(); }

    void cSourceViewShowsHidesAndKeepsItsPlace() {
        TfrmCview view;
        QCOMPARE(view.windowTitle(), QStringLiteral("C source view"));
        view.showText("one\r\ntwo");
        // showText replaces the earlier text rather than appending to it, so only "three" remains.
        view.showText("three");
        QVERIFY(view.isVisible());
        QCOMPARE(view.editor()->text(), QStringLiteral("three"));
        view.move(30, 40);
        // Events are processed so the move takes effect before the geometry is read.
        QCoreApplication::processEvents();
        const int clientLeft = view.geometry().left(); // what is kept: the client area
        view.editor()->setFocus();
        QTest::keyClick(view.editor(), Qt::Key_Escape);
        QVERIFY(!view.isVisible());
        const std::string key = windowPlacementKey(
            programBaseName(QCoreApplication::applicationFilePath().toStdString()), "frmCview");
        QCOMPARE(readStoredPlacement(key).left, std::optional<int>(clientLeft));
        view.showText("four");
        // Showing the window again brings it back to the position it was moved to.
        QCOMPARE(view.pos(), QPoint(30, 40));
        view.close(); // closing only hides
        QVERIFY(!view.isVisible());
        QCOMPARE(view.editor()->text(), QStringLiteral("four"));
    }

    void rgbHeaderWindowMenuActions() {
        TfrmRgbHeader w;
        QCOMPARE(w.windowTitle(), QStringLiteral("RGB header file"));
        w.showLines({"uint8_t empty[] PROGMEM = {", "0x00,", "};"});
        QVERIFY(w.isVisible());
        QCOMPARE(w.editor()->lines().size(), size_t(3));
        w.selectAll();
        w.copy();
        // The three lines come back joined by CRLF.
        QCOMPARE(QApplication::clipboard()->text(),
                 QStringLiteral("uint8_t empty[] PROGMEM = {\r\n0x00,\r\n};"));
        // "Paste" inserts at the cursor, as one undo step; an empty clipboard changes nothing.
        QApplication::clipboard()->setText(QStringLiteral("FF"));
        w.editor()->setCursorPosition(1, 2);
        w.paste();
        QCOMPARE(w.editor()->text(), QStringLiteral("uint8_t empty[] PROGMEM = {\r\n0xFF00,\r\n};"));
        QVERIFY(w.editor()->editedByHand());
        w.editor()->undo();
        QCOMPARE(w.editor()->text(), QStringLiteral("uint8_t empty[] PROGMEM = {\r\n0x00,\r\n};"));
        QApplication::clipboard()->clear();
        w.paste();
        // An empty clipboard leaves all three lines unchanged.
        QCOMPARE(w.editor()->lines().size(), size_t(3));
        w.showLines({"x"}); // a generated text is not a hand edit
        QVERIFY(!w.editor()->editedByHand());
    }

private:
    std::unique_ptr<GuiTestHome> m_home;
};

QTEST_MAIN(ToolWindowsTest)
#include "tool_windows_test.moc"
