/*
 * Drives the TfrmFontEdit glyph editor through its public calls and simulated mouse and key input.
 * DrawImage appends glyph images to a strip of clickable controls; selecting one loads it into a
 * preview shown on a zoomed ZoomGrid, where buttons and painting change only the preview until
 * save writes it back to the strip. The tests also cover pasting through the program-wide
 * PictureClipboard, the QUndoStack that records every edit, and strips whose pixels have several
 * grey levels. init builds a fresh home and editor for each test, and cleanup destroys the editor
 * and clears the clipboard so no copy leaks into the next test.
 */
#include "../mono_art.h"
#include "gui/common/picture_clipboard.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/fontconv/glyph_strip_document.h"
#include "gui_test_support.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUndoStack>

#include <functional>

using namespace glyphmill;
using namespace glyphmill::gui;

using glyphmill::test::art;
using glyphmill::test::toArt;

namespace {} // namespace

class FontEditTest : public QObject {
    Q_OBJECT
private slots:
    // The face name is set before any test draws glyphs into the strip.
    void init() {
        m_home = std::make_unique<GuiTestHome>();
        m_edit = std::make_unique<TfrmFontEdit>();
        m_edit->setFaceName("DejaVu Sans");
    }
    void cleanup() {
        m_edit.reset();
        // The clipboard outlives the window, as the end of copyAndPasteThroughThePictureClipboard
        // shows, so it has to be cleared explicitly here.
        PictureClipboard::clear();
    }

    void stripLaysImagesOutSideBySide() {
        m_edit->DrawImage(art({"#.#", "###"}), u'a');
        m_edit->DrawImage(art({"#####", "....."}), u'b');
        m_edit->DrawImage(art({"#", "#"}), u'c');
        QCOMPARE(m_edit->stripControl(0)->pos(), QPoint(5, 5));
        // Each control starts 5 pixels after the previous one ends: 'a' sits at x 5 and is 3 wide,
        // so 'b' starts at 5 + 3 + 5 = 13; 'b' is 5 wide, so 'c' starts at 13 + 5 + 5 = 23.
        QCOMPARE(m_edit->stripControl(1)->pos(), QPoint(13, 5));
        QCOMPARE(m_edit->stripControl(2)->pos(), QPoint(23, 5));
        QCOMPARE(m_edit->stripControl(1)->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(m_edit->stripControl(1), Qt::LeftButton);
        // Clicking the second control selects 'b', so NrBmp holds its character code, 98.
        QCOMPARE(m_edit->NrBmp(), int('b'));
        QCOMPARE(child<QLabel>(m_edit.get(), "lblAscii")->text(), QStringLiteral("ASCII = (98)"));
        QCOMPARE(child<QLabel>(m_edit.get(), "lblWidth")->text(), QStringLiteral("width = 5"));
        QCOMPARE(child<QLabel>(m_edit.get(), "lblHeight")->text(), QStringLiteral("height = 2"));
        // Each cell takes 11 pixels including one grid line, plus a closing line: the 5 x 2 glyph
        // gives 5 * 11 + 1 = 56 by 2 * 11 + 1 = 23.
        QCOMPARE(m_edit->grid()->picture().size(), QSize(56, 23));
        // Pixel (0, 0) is on a grid line, which is drawn in this light grey rather than in ink or
        // paper.
        QCOMPARE(m_edit->grid()->picture().pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));
        // Clearing empties the strip and restarts the layout, so the next glyph is placed at (5,
        // 5) again.
        m_edit->clearStrip();
        QCOMPARE(m_edit->stripCount(), 0);
        m_edit->DrawImage(art({"#"}), u'z');
        QCOMPARE(m_edit->stripControl(0)->pos(), QPoint(5, 5));
    }

    void ampersandShowsOnce() {
        m_edit->DrawImage(art({"#"}), u'&');
        m_edit->selectFirst();
        QCOMPARE(child<QLabel>(m_edit.get(), "lblChar")->text(), QStringLiteral("&"));
        // Plain text format makes the label show the '&' literally instead of interpreting it.
        QCOMPARE(child<QLabel>(m_edit.get(), "lblChar")->textFormat(), Qt::PlainText);
    }

    void moveButtonsWrapAround() {
        m_edit->DrawImage(art({"#..#", "....", ".#.."}), u'x');
        m_edit->selectFirst();
        // Rows shift up with wrap-around: the top row "#..#" reappears at the bottom.
        m_edit->moveUp();
        QCOMPARE(toArt(m_edit->preview()), (std::vector<std::string>{"....", ".#..", "#..#"}));
        m_edit->moveDown();
        // moveDown undoes the upward shift, then moveRight rotates each row one cell: "#..#"
        // becomes "##.." and ".#.." becomes "..#.".
        m_edit->moveRight();
        QCOMPARE(toArt(m_edit->preview()), (std::vector<std::string>{"##..", "....", "..#."}));
        // Four moves left on a 4-wide glyph rotate each row all the way round, so the preview must
        // be unchanged.
        for (int i = 0; i < 4; ++i)
            m_edit->moveLeft();
        QCOMPARE(toArt(m_edit->preview()), (std::vector<std::string>{"##..", "....", "..#."}));
        QVERIFY(child<QPushButton>(m_edit.get(), "btnSave")->isVisibleTo(m_edit.get()));
        // Nothing reaches the strip until "Save".
        QCOMPARE(toArt(m_edit->stripImage(0)), (std::vector<std::string>{"#..#", "....", ".#.."}));

        m_edit->DrawImage(art({"#.#"}), u'y');
        // Passing the second control makes 'y' the previewed glyph, as the "#.#" checks below
        // confirm.
        m_edit->PobierzZnak(m_edit->stripControl(1));
        // With a single row, shifting up wraps the row onto itself, so nothing changes.
        m_edit->moveUp();
        QCOMPARE(toArt(m_edit->preview()), std::vector<std::string>{"#.#"});
        m_edit->invertAll();
        QCOMPARE(toArt(m_edit->preview()), std::vector<std::string>{".#."});
        m_edit->setAll();
        QCOMPARE(toArt(m_edit->preview()), std::vector<std::string>{"###"});
        m_edit->clearAll();
        QCOMPARE(toArt(m_edit->preview()), std::vector<std::string>{"..."});
        // Save writes only the previewed glyph back; strip image 1 becomes "..." and strip image 0
        // keeps its original rows.
        m_edit->save();
        QCOMPARE(toArt(m_edit->stripImage(1)), std::vector<std::string>{"..."});
        QCOMPARE(toArt(m_edit->stripImage(0)), (std::vector<std::string>{"#..#", "....", ".#.."}));
    }

    void gridPaintingAndGridLines() {
        m_edit->DrawImage(art({"...", "..."}), u'g');
        m_edit->selectFirst();
        ZoomGrid* grid = m_edit->grid();
        // A press acts on a grid line too: x = 11 is the line left of column 1.
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(11, 5));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(11, 5));
        QTRY_COMPARE(toArt(m_edit->preview()), (std::vector<std::string>{".#.", "..."}));
        // A drag along the grid line between rows changes neither side.
        QMouseEvent move(QEvent::MouseMove, QPointF(5, 11), QPointF(5, 11), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move);
        QMouseEvent move2(QEvent::MouseMove, QPointF(27, 11), QPointF(27, 11), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move2);
        QTest::qWait(30);
        QCOMPARE(toArt(m_edit->preview()), (std::vector<std::string>{".#.", "..."}));
        // Inside a square it paints; the right button paints white.
        QMouseEvent move3(QEvent::MouseMove, QPointF(27, 15), QPointF(27, 15), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &move3);
        QTest::mousePress(grid, Qt::RightButton, {}, QPoint(15, 3));
        QTRY_COMPARE(toArt(m_edit->preview()), (std::vector<std::string>{"...", "..#"}));
        // Selecting another glyph discards the unsaved edit.
        m_edit->selectFirst();
        QCOMPARE(toArt(m_edit->preview()), (std::vector<std::string>{"...", "..."}));
        // A fast drag paints the cells between two mouse events too.
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(5, 5));
        // Pressing in cell (0, 0) and then moving straight to cell (2, 1) must also paint cell (1,
        // 1) between them, giving "#.." over ".##".
        QMouseEvent far(QEvent::MouseMove, QPointF(27, 15), QPointF(27, 15), Qt::NoButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &far);
        QTRY_COMPARE(toArt(m_edit->preview()), (std::vector<std::string>{"#..", ".##"}));
    }

    void copyAndPasteThroughThePictureClipboard() {
        QVERIFY(PictureClipboard::isEmpty());
        // Three glyphs of different sizes: 'T' is 4 x 12, 's' 6 x 10 and 'w' 10 x 4, so each paste
        // below has to resize the copy to its target.
        std::vector<std::string> tall(12, "####");
        m_edit->DrawImage(art(tall), u'T');
        m_edit->DrawImage(art(std::vector<std::string>(10, "......")), u's');
        m_edit->DrawImage(art({"..........", "..........", "..........", ".........."}), u'w');
        m_edit->selectFirst();                    // NrBmp = 'T'
        m_edit->pasteTo(m_edit->stripControl(1)); // empty clipboard: nothing
        QCOMPARE(m_edit->stripImage(1).height(), 10);

        // The copy takes 'T', the glyph in strip control 0.
        m_edit->copyFrom(m_edit->stripControl(0));
        QVERIFY(!PictureClipboard::isEmpty());
        // 12 high onto a 10-high glyph: stretched to the glyph's own 6 x 10, so the module
        // keeps its height and widths.
        m_edit->pasteTo(m_edit->stripControl(1));
        QCOMPARE(m_edit->stripImage(1).width(), 6);
        QCOMPARE(m_edit->stripImage(1).height(), 10);
        QVERIFY(m_edit->stripImage(1).ink(0, 0));
        // Pasting changes only the target strip image, not the selected glyph.
        QCOMPARE(m_edit->NrBmp(), int('T'));
        // The copy stays as it was: onto the 10 x 4 glyph it is stretched to 10 x 4.
        QCOMPARE(PictureClipboard::picture()->height(), 12);
        m_edit->pasteTo(m_edit->stripControl(2));
        QCOMPARE(m_edit->stripImage(2).width(), 10);
        QCOMPARE(m_edit->stripImage(2).height(), 4);

        // A smaller copy lands at the top-left corner of the whitened target.
        PictureClipboard::picture() = Raster(2, 1, kBlack);
        m_edit->pasteTo(m_edit->stripControl(1));
        QCOMPARE(toArt(m_edit->stripImage(1))[0], std::string("##...."));
        QCOMPARE(toArt(m_edit->stripImage(1))[1], std::string("......"));

        // Closing the window leaves the program-wide copy for the other windows.
        m_edit->show();
        m_edit->close();
        QVERIFY(!PictureClipboard::isEmpty());
    }

    // Every edit is one undo step that puts the editor and the strip back exactly, and
    // redoes exactly; Ctrl+Z and Ctrl+Y in the window do the same.
    void everyEditUndoesAndRedoes() {
        m_edit->DrawImage(art({"#..#", "....", ".#.."}), u'x');
        m_edit->DrawImage(art({"##", ".."}), u'y');
        m_edit->selectFirst();
        // A one-pixel black copy gives the two paste cases something to paste; the earlier test
        // shows that pasting from an empty clipboard leaves the strip as it was.
        PictureClipboard::picture() = Raster(1, 1, kBlack);
        struct Case {
            const char* name;
            std::function<void()> act;
        };
        ZoomGrid* grid = m_edit->grid();
        // The cases run in order on the same editor, each starting from the state the previous
        // case left after its redo.
        const Case cases[] = {
            {"stroke",
             [&] {
                 // On the 4 x 3 'x' glyph, (16, 16) is cell (1, 1) and (38, 16) is cell (3, 1), so
                 // this stroke paints across row 1.
                 QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(16, 16));
                 QMouseEvent drag(QEvent::MouseMove, QPointF(38, 16), QPointF(38, 16),
                                  Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                 QApplication::sendEvent(grid, &drag);
                 QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(38, 16));
             }},
            {"move", [&] { m_edit->moveRight(); }},
            {"clear", [&] { m_edit->clearAll(); }},
            {"set", [&] { m_edit->setAll(); }},
            {"invert", [&] { m_edit->invertAll(); }},
            {"paste preview", [&] { m_edit->pastePreview(); }},
            {"save",
             [&] {
                 // This case pushes two steps, the invert and the save, which is why the undo loop
                 // below runs until the index drops back to where it started rather than undoing
                 // once.
                 m_edit->invertAll();
                 m_edit->save();
             }},
            {"paste to strip", [&] { m_edit->pasteTo(m_edit->stripControl(1)); }},
        };
        auto strip = [&] {
            std::vector<MonoImage> images;
            for (int i = 0; i < m_edit->stripCount(); ++i)
                images.push_back(m_edit->stripImage(i));
            return images;
        };
        for (const auto& c : cases) {
            const MonoImage preview = m_edit->preview();
            const auto images = strip();
            // The unsaved flag is recorded too, because undo must also restore whether the Save
            // button is visible.
            const bool unsaved = m_edit->hasUnsavedChanges();
            const int steps = m_edit->undoStack()->index();
            c.act();
            QVERIFY2(m_edit->undoStack()->index() > steps, c.name);
            const MonoImage previewAfter = m_edit->preview();
            const auto imagesAfter = strip();
            // Undoing down to the recorded index must restore the preview, every strip image and
            // the unsaved state exactly.
            while (m_edit->undoStack()->index() > steps)
                m_edit->undoStack()->undo();
            QVERIFY2(m_edit->preview() == preview, c.name);
            QVERIFY2(strip() == images, c.name);
            QCOMPARE(m_edit->hasUnsavedChanges(), unsaved);
            QCOMPARE(child<QPushButton>(m_edit.get(), "btnSave")->isVisibleTo(m_edit.get()),
                     unsaved);
            // Redoing everything that can be redone must reproduce the state captured right after
            // the action.
            while (m_edit->undoStack()->canRedo())
                m_edit->undoStack()->redo();
            QVERIFY2(m_edit->preview() == previewAfter, c.name);
            QVERIFY2(strip() == imagesAfter, c.name);
        }
        // At least one case changed the strip, and the document now reports touch-ups.
        QVERIFY(m_edit->document()->hasTouchUps());
        // The window's keys.
        m_edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
        const MonoImage last = m_edit->preview();
        m_edit->invertAll();
        QVERIFY(!(m_edit->preview() == last));
        // Ctrl+Z on the shown window must undo the invert just made, and Ctrl+Y must redo it.
        QTest::keyClick(m_edit.get(), Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(m_edit->preview() == last);
        QTest::keyClick(m_edit.get(), Qt::Key_Y, Qt::ControlModifier);
        QVERIFY(!(m_edit->preview() == last));
        screenshot(m_edit.get(), "pixel_font_edit_after_redo");
        // A new rendering starts a new history.
        m_edit->clearStrip();
        QCOMPARE(m_edit->undoStack()->count(), 0);
        QVERIFY(!m_edit->document()->hasTouchUps());
    }

    // An anti-aliased strip: the grid shows each level's grey, the picker chooses what the
    // left button paints, the right button paints paper, and each stroke is one undo step.
    void greyLevelsWithThePicker() {
        // A 3 x 2 image with 2 bits per pixel, so levels run from 0 to 3; only (0, 0) = 3 and (1,
        // 0) = 1 are inked.
        LevelImage a(3, 2, 2);
        a.setLevel(0, 0, 3);
        a.setLevel(1, 0, 1);
        m_edit->DrawImage(a, u'a');
        m_edit->DrawImage(LevelImage(2, 2, 2), u'b');
        m_edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_edit.get()));
        m_edit->selectFirst();
        QWidget* picker = child<QWidget>(m_edit.get(), "pnlLevels");
        QVERIFY(picker->isVisible());
        // The picker starts on the top level, 3 for 2 bits.
        QCOMPARE(m_edit->chosenLevel(), 3); // the top level to start with
        ZoomGrid* grid = m_edit->grid();
        // Squares in their level's grey: 3 black, 1 two thirds white, 0 white.
        QCOMPARE(grid->picture().pixel(5, 5), qRgb(0, 0, 0));
        QCOMPARE(grid->picture().pixel(16, 5), qRgb(170, 170, 170));
        QCOMPARE(grid->picture().pixel(27, 5), qRgb(255, 255, 255));

        QTest::mouseClick(child<QToolButton>(m_edit.get(), "btnLevel2"), Qt::LeftButton);
        QCOMPARE(m_edit->chosenLevel(), 2);
        // (27, 16) is cell (2, 1); with level 2 chosen it becomes level 2 and is drawn in grey 85.
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(27, 16));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(27, 16));
        QTRY_COMPARE(m_edit->previewPicture().level(2, 1), 2);
        QCOMPARE(grid->picture().pixel(27, 16), qRgb(85, 85, 85));
        QTest::mouseClick(child<QToolButton>(m_edit.get(), "btnLevel1"), Qt::LeftButton);
        // A drag from cell (0, 1) to cell (1, 1) with level 1 chosen sets both cells to level 1 in
        // one stroke.
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(5, 16));
        QMouseEvent drag(QEvent::MouseMove, QPointF(16, 16), QPointF(16, 16), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid, &drag);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(16, 16));
        QTRY_COMPARE(m_edit->previewPicture().level(1, 1), 1);
        QCOMPARE(m_edit->previewPicture().level(0, 1), 1);
        // The right button paints paper, level 0, whatever level the picker holds.
        QTest::mousePress(grid, Qt::RightButton, {}, QPoint(5, 5)); // paper
        QTest::mouseRelease(grid, Qt::RightButton, {}, QPoint(5, 5));
        QTRY_COMPARE(m_edit->previewPicture().level(0, 0), 0);
        screenshot(m_edit.get(), "pixel_font_edit_grey");
        m_edit->save();
        QCOMPARE(m_edit->stripPicture(0).level(1, 1), 1);
        // Saving keeps the strip at 2 bits per pixel rather than reducing it to black and white.
        QCOMPARE(m_edit->stripPicture(0).bits(), 2);

        // Undo: the save, then the three strokes one by one; redo brings them back.
        const LevelImage edited = m_edit->previewPicture();
        QUndoStack* undo = m_edit->undoStack();
        // Four steps: the level-2 click, the level-1 drag, the right-button click, and the save.
        QCOMPARE(undo->count(), 4);
        undo->undo();
        QCOMPARE(m_edit->stripPicture(0), a);
        undo->undo();
        // After undoing the save and then the paper click, cell (0, 0) is back at level 3.
        QCOMPARE(m_edit->previewPicture().level(0, 0), 3);
        undo->undo();
        // Undoing the drag clears cell (0, 1) but leaves the earlier level-2 cell at (2, 1).
        QCOMPARE(m_edit->previewPicture().level(0, 1), 0);
        QCOMPARE(m_edit->previewPicture().level(2, 1), 2);
        undo->undo();
        QCOMPARE(m_edit->previewPicture(), a);
        for (int i = 0; i < 4; ++i)
            undo->redo();
        QCOMPARE(m_edit->previewPicture(), edited);
        QCOMPARE(m_edit->stripPicture(0), edited);

        // Invert mirrors the levels; the picker leaves with a 1-bit strip.
        m_edit->invertAll();
        QCOMPARE(m_edit->previewPicture().level(0, 0), 3);
        QCOMPARE(m_edit->previewPicture().level(1, 1), 2);
        m_edit->clearStrip();
        m_edit->DrawImage(art({"#."}), u'c');
        m_edit->selectFirst();
        // A 1-bit glyph hides the picker, and the left button paints black again, turning cell (1,
        // 0) of "#." into ink.
        QVERIFY(!picker->isVisible());
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(16, 5));
        QTRY_COMPARE(toArt(m_edit->preview()), std::vector<std::string>{"##"});
    }

private:
    // Declared before m_edit, so when the test object is destroyed the editor goes before the home
    // it was created under.
    std::unique_ptr<GuiTestHome> m_home;
    std::unique_ptr<TfrmFontEdit> m_edit;
};

QTEST_MAIN(FontEditTest)
#include "font_edit_test.moc"
