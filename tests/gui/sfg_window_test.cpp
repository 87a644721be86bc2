// The Vered Azez Izevazure window, its export window and its import tool, driven through
// the main window by object names.
#include "common/atomic_file.h"
#include "common/mono_image_ops.h"
#include "common/vx_tools.h"
#include "gui/app/main_window.h"
#include "gui/common/c_editor.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/common/firmware_preview_window.h"
#include "gui/sfg/char_import_window.h"
#include "gui/sfg/font_export_window.h"
#include "gui/sfg/glyph_views.h"
#include "gui/sfg/sfg_document.h"
#include "gui/sfg/sfg_window.h"
#include "gui_test_support.h"
#include "libfonts/bdf.h"
#include "sfg/sfg_bdf.h"
#include "sfg/sfg_file.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QUndoStack>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

struct App {
    App() {
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        w = std::make_unique<TForm1>();
        w->show();
    }
    ~App() {
        if (w) {
            MessageLog yes; // leave without the questions
            yes.answer = IDYES;
            w->close();
        }
    }
    // "SFG Go !" without an import.
    TUserSmallFontGen* launch() {
        child<QPushButton>(w.get(), "btnSfgGo")->click();
        return w->sfgWindow();
    }
    std::unique_ptr<TForm1> w;
};

QAction* action(QWidget* w, const char* name) {
    auto* a = w->findChild<QAction*>(QString::fromLatin1(name));
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// A press, moves and a release on the editor grid, in grid pixels.
void stroke(GlyphView* view, Qt::MouseButton button, const std::vector<QPoint>& points,
            Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(view, button, mods, points.front());
    for (size_t i = 1; i < points.size(); ++i) {
        QMouseEvent move(QEvent::MouseMove, QPointF(points[i]),
                         view->mapToGlobal(QPointF(points[i])), Qt::NoButton, button, mods);
        QApplication::sendEvent(view, &move);
    }
    QTest::mouseRelease(view, button, mods, points.back());
}

} // namespace

class SfgWindowTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        m_home = std::make_unique<GuiTestHome>();
        sfgRunState() = SfgRunState{};
    }
    void cleanup() { m_home.reset(); }

    void launchNewFontAndTheStatusBar() {
        App app;
        app.w->fontEditWindow()->show();
        TUserSmallFontGen* sfg = app.launch();
        QVERIFY(sfg && sfg->isVisible());
        QVERIFY(!app.w->fontEditWindow()->isVisible());
        QVERIFY(sfg->windowTitle().startsWith("SFG     [ Glyphmill XE "));
        QVERIFY(sfg->windowTitle().endsWith(" ]"));
        QVERIFY(action(sfg, "actOpenFont")->isEnabled());
        QVERIFY(!action(sfg, "actSaveFont")->isEnabled());
        QVERIFY(!action(sfg, "actT2B")->isEnabled());

        // Before any New font the range boxes drive the status bar.
        child<QSpinBox>(sfg, "spinTo")->setValue(90);
        QCOMPARE(child<QLabel>(sfg, "StatusPanel5")->text(), QStringLiteral(" 33 - 90"));
        QCOMPARE(child<QLabel>(sfg, "StatusPanel7")->text(), QStringLiteral(" 58"));
        child<QSpinBox>(sfg, "spinTo")->setValue(128);

        action(sfg, "actNewFont")->trigger();
        QVERIFY(sfg->editor().hasFont);
        QCOMPARE(sfg->editor().font.charCount, 96);
        QCOMPARE(sfg->characterList()->rowCount(), 96);
        QVERIFY(action(sfg, "actSaveFont")->isEnabled());
        QVERIFY(!action(sfg, "actPaste")->isEnabled());
        QCOMPARE(child<QLabel>(sfg, "StatusPanel3")->text(), QStringLiteral(" fixed 8 x 8"));
        QCOMPARE(child<QLabel>(sfg, "StatusPanel9")->text(), QStringLiteral(" 8"));
        QCOMPARE(sfg->characterList()->rowHeight(0), 4 * 8 + 11);
        // After New font a box only turns yellow.
        child<QSpinBox>(sfg, "spinFrom")->setValue(40);
        QVERIFY(child<QSpinBox>(sfg, "spinFrom")->styleSheet().contains("yellow"));
        QCOMPARE(sfg->editor().font.rangeFrom, 33);
        // A first code above the last is refused with a message; the font stays.
        MessageLog log;
        child<QSpinBox>(sfg, "spinFrom")->setValue(200);
        action(sfg, "actNewFont")->trigger();
        QCOMPARE(log.texts.size(), 1);
        QCOMPARE(sfg->editor().font.rangeFrom, 33);
    }

    void mouseRulesAndStrokesAreOneStepEach() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        action(sfg, "actNewFont")->trigger();
        GlyphView* grid = sfg->editorView();
        // Grid 25: a press at (50, 10) sets pixel (2, 0) and lies on a grid line (ix = 1),
        // so the drag that follows paints nothing further.
        stroke(grid, Qt::LeftButton, {QPoint(50, 10), QPoint(80, 10), QPoint(110, 10)});
        QVERIFY(sfg->editor().editGlyph.ink(2, 0));
        QVERIFY(!sfg->editor().editGlyph.ink(3, 0));
        // Inside a cell the drag paints.
        stroke(grid, Qt::LeftButton, {QPoint(12, 62), QPoint(37, 62), QPoint(62, 62)});
        for (int x = 0; x < 3; ++x)
            QVERIFY(sfg->editor().editGlyph.ink(x, 2));
        QVERIFY(sfg->editor().charDirty);
        QCOMPARE(sfg->undoStack()->count(), 2);
        // The right button clears, also from a grid line and left of the picture.
        stroke(grid, Qt::RightButton, {QPoint(25, 62), QPoint(-10, 62)});
        QVERIFY(!sfg->editor().editGlyph.ink(0, 2));
        QVERIFY(!sfg->editor().editGlyph.ink(1, 2));
        // Ctrl sets a whole column, Alt a whole row.
        stroke(grid, Qt::LeftButton, {QPoint(112, 12)}, Qt::ControlModifier);
        for (int y = 0; y < 8; ++y)
            QVERIFY(sfg->editor().editGlyph.ink(4, y));
        stroke(grid, Qt::LeftButton, {QPoint(12, 162)}, Qt::AltModifier);
        for (int x = 0; x < 8; ++x)
            QVERIFY(sfg->editor().editGlyph.ink(x, 6));
        // Shift does the same, for window managers that keep Alt + click for themselves.
        stroke(grid, Qt::RightButton, {QPoint(12, 162)}, Qt::ShiftModifier);
        for (int x = 0; x < 8; ++x)
            QVERIFY(!sfg->editor().editGlyph.ink(x, 6));
        QVERIFY(child<QLabel>(sfg, "pnlMouseHelp")->text().contains("Shift works as Alt"));
        QCOMPARE(sfg->undoStack()->count(), 6);
        while (sfg->undoStack()->canUndo())
            sfg->undoStack()->undo();
        QCOMPARE(sfg->editor().editGlyph, MonoImage(8, 8));
        screenshot(sfg, "sfg_grid25_wallpaper");
    }

    void undoRestoresEveryKindOfAction() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        action(sfg, "actNewFont")->trigger();
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12), QPoint(37, 37)});
        action(sfg, "actWrite")->trigger();
        action(sfg, "actCopy")->trigger();
        struct Case {
            const char* name;
            std::function<void()> act;
        };
        const Case cases[] = {
            {"write",
             [&] {
                 stroke(sfg->editorView(), Qt::LeftButton, {QPoint(62, 62)});
                 action(sfg, "actWrite")->trigger();
             }},
            {"erase", [&] { action(sfg, "actErase")->trigger(); }},
            {"cut", [&] { action(sfg, "actCut")->trigger(); }},
            {"paste",
             [&] {
                 action(sfg, "actErase")->trigger();
                 action(sfg, "actPaste")->trigger();
             }},
            {"shift", [&] { child<QPushButton>(sfg, "BitBtn2")->click(); }},
            {"snap", [&] { child<QPushButton>(sfg, "BitBtn6")->click(); }},
            {"invert", [&] { child<QPushButton>(sfg, "BitBtn10")->click(); }},
            {"rotate", [&] { child<QPushButton>(sfg, "BitBtn15")->click(); }},
            {"column all", [&] { child<QPushButton>(sfg, "BitBtn17")->click(); }},
            {"column one",
             [&] {
                 child<QRadioButton>(sfg, "RadioButton1")->click();
                 child<QPushButton>(sfg, "BitBtn22")->click();
                 child<QRadioButton>(sfg, "RadioButton2")->click();
             }},
            {"row", [&] { child<QPushButton>(sfg, "BitBtn19")->click(); }},
            {"add char", [&] { child<QPushButton>(sfg, "BitBtn25")->click(); }},
            {"del char", [&] { child<QPushButton>(sfg, "BitBtn13")->click(); }},
        };
        MessageLog yes;
        yes.answer = IDYES;
        for (const auto& c : cases) {
            const sfg::SfgEditor before = sfg->editor();
            const int steps = sfg->undoStack()->index();
            c.act();
            QVERIFY2(sfg->undoStack()->index() > steps, c.name);
            const sfg::SfgEditor after = sfg->editor();
            while (sfg->undoStack()->index() > steps)
                sfg->undoStack()->undo();
            QVERIFY2(sfg->editor().font == before.font, c.name);
            QVERIFY2(sfg->editor().editGlyph == before.editGlyph, c.name);
            QCOMPARE(child<QSpinBox>(sfg, "spinCharWidth")->value(), before.font.charWidth);
            while (sfg->undoStack()->canRedo())
                sfg->undoStack()->redo();
            QVERIFY2(sfg->editor().font == after.font, c.name);
            while (sfg->undoStack()->index() > steps)
                sfg->undoStack()->undo();
            QVERIFY2(sfg->editor().font == before.font, c.name);
        }
        // The name box is not part of the history: a name typed after a step stays, in the
        // box and in the font, when the step is undone and redone.
        auto* name = child<QLineEdit>(sfg, "Edit2");
        name->setText(QStringLiteral("Before"));
        action(sfg, "actErase")->trigger();
        name->setText(QStringLiteral("Typed later"));
        sfg->undoStack()->undo();
        QCOMPARE(name->text(), QStringLiteral("Typed later"));
        QCOMPARE(sfg->editor().font.fontName, std::string("Typed later"));
        sfg->undoStack()->redo();
        QCOMPARE(sfg->editor().font.fontName, std::string("Typed later"));
    }

    // The history is bounded by bytes: past the budget the oldest steps are dropped, and the
    // newest still undo exactly.
    void historyIsBoundedByBytes() {
        SfgDocument doc;
        doc.editor.setFont(sfg::BuildEmptyFont(0, 255, 64, 64, false, u""));
        doc.setUndoBudget(1024 * 1024); // a step of this font holds about 300 KB
        for (int i = 0; i < 10; ++i)
            doc.change(QStringLiteral("pixel"),
                       [&] { doc.editor.font.tbmp_buf[static_cast<size_t>(i)].pixels.setInk(0, 0, true); });
        QVERIFY(doc.undoBytes() <= 1024 * 1024);
        QCOMPARE(doc.undoStack()->count(), 10);
        doc.undoStack()->undo();
        QVERIFY(!doc.editor.font.tbmp_buf[9].pixels.ink(0, 0));
        QVERIFY(doc.editor.font.tbmp_buf[8].pixels.ink(0, 0));
        doc.undoStack()->undo();
        QVERIFY(!doc.editor.font.tbmp_buf[8].pixels.ink(0, 0));
        doc.undoStack()->redo();
        doc.undoStack()->redo();
        QVERIFY(doc.editor.font.tbmp_buf[9].pixels.ink(0, 0));
    }

    void saveReopenAndTheUnsavedQuestions() {
        QTemporaryDir dir;
        App app;
        TUserSmallFontGen* sfg = app.launch();
        action(sfg, "actNewFont")->trigger();
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12)});
        // A changed but unwritten glyph: New asks the "Save char" question (No leaves it out;
        // the font itself is unchanged, so nothing more is asked).
        {
            MessageLog log;
            log.answer = IDNO;
            action(sfg, "actNewFont")->trigger();
            QCOMPARE(log.texts.size(), 1);
            QCOMPARE(log.texts.value(0), QStringLiteral("Save char (  [ ! ]  -  ascii: 33  ) ?   "));
        }
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12)});
        action(sfg, "actWrite")->trigger();
        QVERIFY(sfg->fontDiffers());
        {
            MessageLog log;
            log.answer = IDNO;
            action(sfg, "actNewFont")->trigger();
            QCOMPARE(log.texts.value(0),
                     QStringLiteral("There are unsaved data, would you like to continue ?   "));
            QVERIFY(sfg->editor().font.tbmp_buf[0].pixels.ink(0, 0)); // kept
            QVERIFY(!sfg->close());
            QCOMPARE(
                log.texts.value(1),
                QStringLiteral("There is unsaved data, would you like to EXIT without save ?   "));
            app.w->close(); // the main window asks too, and stays
            QVERIFY(app.w->isVisible());
            QCOMPARE(log.texts.size(), 3);
        }
        // Undo back to the created font: nothing to ask any more.
        sfg->undoStack()->undo();
        QVERIFY(!sfg->fontDiffers());
        sfg->undoStack()->redo();

        FileDialogAnswer answer(dir.filePath("myfont"));
        action(sfg, "actSaveFont")->trigger();
        QCOMPARE(answer.proposals.value(0), QStringLiteral("Untitled_8x8_range_33-128"));
        const auto saved = readWholeFile(dir.filePath("myfont.vxf").toStdString());
        QVERIFY(saved);
        QCOMPARE(*saved, sfg::fontFileText(sfg->editor().font));
        QVERIFY(!sfg->fontDiffers());
        QCOMPARE(RegReadStr("savefontdialog", ""), (dir.path() + "/").toStdString());

        // Reopened and saved again: the same bytes.
        action(sfg, "actNewFont")->trigger();
        QVERIFY(sfg->openFontFile(dir.filePath("myfont.vxf")));
        QVERIFY(action(sfg, "actPaste")->isEnabled());
        QVERIFY(sfg->saveFontFile(dir.filePath("again.vxf")));
        QCOMPARE(readWholeFile(dir.filePath("again.vxf").toStdString()), saved);

        // A damaged file: the message, and the font stays as it was.
        writeFileAtomically(dir.filePath("bad.vxf").toStdString(),
                            std::string("-,5,65,8,8,fixed,X: //\r\n. ,1000000,65 -\r\n"));
        MessageLog log;
        QVERIFY(!sfg->openFontFile(dir.filePath("bad.vxf")));
        QCOMPARE(log.texts.value(0), QStringLiteral("Open file problem ! "));
        QCOMPARE(log.captions.value(0), QStringLiteral(" BŁĄD !"));
        QCOMPARE(sfg->editor().font.charCount, 96);
    }

    void aFontOpenedFirstHasNothingToPasteAndOldZeroWidthRecordsOpen() {
        QTemporaryDir dir;
        // A file an earlier version wrote after pasting nothing: "- ,0,66" in the middle.
        sfg::SfgFont f = sfg::BuildEmptyFont(65, 67, 5, 7, false, u"", "Old");
        f.tbmp_buf[2].pixels.setInk(4, 6, true);
        f.tbmp_buf[2].marker = '.';
        std::string text = sfg::fontFileText(f);
        const size_t at = text.find("- ,5,66");
        text.replace(at, 7, "- ,0,66");
        for (int y = 0; y < 7; ++y)
            text.replace(text.find("00000\r\n", at), 7, "\r\n");
        writeFileAtomically(dir.filePath("old.vxf").toStdString(), text);
        App app;
        TUserSmallFontGen* sfg = app.launch();
        MessageLog log;
        QVERIFY(sfg->openFontFile(dir.filePath("old.vxf")));
        QVERIFY(log.texts.isEmpty());
        QVERIFY(!action(sfg, "actPaste")->isEnabled()); // nothing copied yet
        QCOMPARE(sfg->editor().font.tbmp_buf[1].width(), 5);
        QVERIFY(sfg->editor().font.tbmp_buf[2].pixels.ink(4, 6));
        // Saved again, the file reads back as it was opened.
        QVERIFY(sfg->saveFontFile(dir.filePath("again.vxf")));
        QVERIFY(sfg::LoadFontFile(dir.filePath("again.vxf").toStdString()) == sfg->editor().font);
    }

    void aFileGivenToTheProgramOpensInTheSfgWindow() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("given.vxf").toStdString();
        sfg::SaveFontFile(sfg::BuildEmptyFont(48, 57, 5, 7, false, u"", "Given"), path);
        App app;
        app.w->openFile(QString::fromStdString(path));
        TUserSmallFontGen* sfg = app.w->sfgWindow();
        QVERIFY(sfg && sfg->isVisible());
        QCOMPARE(sfg->editor().font.fontName, std::string("Given"));
        QCOMPARE(sfg->editor().font.rangeFrom, 48);
    }

    void anUnwrittenGlyphIsAskedAboutBeforeItCouldBeLost() {
        QTemporaryDir dir;
        App app;
        TUserSmallFontGen* sfg = app.launch();
        action(sfg, "actNewFont")->trigger();
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12)}); // pixel (0, 0) of '!'
        // A column tool ("One char" insert at left) keeps the edit pending, transformed with
        // the glyph.
        child<QRadioButton>(sfg, "RadioButton1")->click();
        child<QPushButton>(sfg, "BitBtn17")->click();
        QVERIFY(sfg->editor().charDirty);
        QVERIFY(!sfg->editor().font.tbmp_buf[0].pixels.ink(1, 0));
        QVERIFY(sfg->editor().editGlyph.ink(1, 0));

        const QString question = QStringLiteral("Save char (  [ ! ]  -  ascii: 33  ) ?   ");
        FileDialogAnswer answer(dir.filePath("pending.vxf"));
        {
            // Cancel stops the save: no file.
            MessageLog log;
            log.answer = IDCANCEL;
            action(sfg, "actSaveFont")->trigger();
            QCOMPARE(log.texts, QStringList{question});
            QVERIFY(answer.proposals.isEmpty());
            QVERIFY(!QFile::exists(dir.filePath("pending.vxf")));
            // Closing and opening ask the same, and Cancel keeps the window and the edit.
            QVERIFY(!sfg->close());
            action(sfg, "actOpenFont")->trigger();
            QCOMPARE(log.texts.size(), 3);
            QVERIFY(sfg->isVisible() && sfg->editor().charDirty);
        }
        {
            // No: saved without it, and the edit stays pending (still asked about later).
            MessageLog log;
            log.answer = IDNO;
            action(sfg, "actSaveFont")->trigger();
            const sfg::SfgFont onDisk = sfg::LoadFontFile(dir.filePath("pending.vxf").toStdString());
            QVERIFY(!onDisk.tbmp_buf[0].pixels.ink(1, 0));
            QVERIFY(sfg->editor().charDirty);
        }
        {
            // Yes: written first, then saved.
            MessageLog log;
            log.answer = IDYES;
            action(sfg, "actSaveFont")->trigger();
            QCOMPARE(log.texts.value(0), question);
            const sfg::SfgFont onDisk = sfg::LoadFontFile(dir.filePath("pending.vxf").toStdString());
            QVERIFY(onDisk.tbmp_buf[0].pixels.ink(1, 0));
            QVERIFY(!sfg->editor().charDirty);
            QVERIFY(!sfg->fontDiffers());
        }
    }

    void aFastStrokeLeavesNoGaps() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        action(sfg, "actNewFont")->trigger();
        // Cells are 25 pixels: one move from cell (0, 0) to cell (5, 3).
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12), QPoint(137, 87)});
        int inked = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                inked += sfg->editor().editGlyph.ink(x, y);
        QCOMPARE(inked, 6);
        for (const auto& [x, y] : lineCells(0, 0, 5, 3))
            QVERIFY(sfg->editor().editGlyph.ink(x, y));
    }

    void theNameBoxTakesOnlyWhatTheFontFileKeeps() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        auto* name = child<QLineEdit>(sfg, "Edit2");
        name->clear();
        QTest::keyClicks(name, " My:font ");
        QCOMPARE(name->text(), QStringLiteral(" Myfont "));
        emit name->editingFinished();
        QCOMPARE(name->text(), QStringLiteral("Myfont"));
    }

    void keysDeleteAndTheSizeBoxesDoWhatTheyShow() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        action(sfg, "actNewFont")->trigger();
        // Del erases the glyph in the editor, as "Erase" does.
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12)});
        QVERIFY(sfg->editor().editGlyph.ink(0, 0));
        action(sfg, "actDelete")->trigger();
        QVERIFY(!sfg->editor().editGlyph.ink(0, 0));
        // The arrow keys load the row they move to (asking about the changed glyph first).
        {
            MessageLog no;
            no.answer = IDNO;
            sfg->selectCharacter(0);
        }
        QTableWidget* list = sfg->characterList();
        list->setCurrentCell(0, 0);
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12)});
        {
            MessageLog log;
            log.answer = IDYES;
            QTest::keyClick(list, Qt::Key_Down);
            QCOMPARE(log.texts.size(), 1);
        }
        QCOMPARE(sfg->editor().char_idx, 1);
        QVERIFY(sfg->editor().font.tbmp_buf[0].pixels.ink(0, 0)); // written on Yes
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(sfg->editor().char_idx, sfg->editor().font.charCount - 1);
        // A tool that changes the font's width leaves the width box white; a box changed by
        // hand turns yellow until it matches the font again.
        auto* width = child<QSpinBox>(sfg, "spinCharWidth");
        child<QPushButton>(sfg, "BitBtn18")->click();
        QCOMPARE(width->value(), 9);
        QVERIFY(width->styleSheet().isEmpty());
        width->setValue(12);
        QVERIFY(width->styleSheet().contains("yellow"));
        width->setValue(9);
        QVERIFY(width->styleSheet().isEmpty());
    }

    void switchingCharactersAsksAboutTheChangedOne() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        child<QSpinBox>(sfg, "spinFrom")->setValue(32);
        action(sfg, "actNewFont")->trigger();
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12)});
        MessageLog log;
        log.answer = IDYES;
        sfg->selectCharacter(33);
        QCOMPARE(log.texts.value(0),
                 QStringLiteral("Save char (  [ space ]  -  ascii: 32  ) ?   "));
        QVERIFY(sfg->editor().font.tbmp_buf[0].pixels.ink(0, 0));
        QCOMPARE(sfg->editor().char_idx, 33);
        QCOMPARE(sfg->editor().currentCode(), 65);
        stroke(sfg->editorView(), Qt::LeftButton, {QPoint(12, 12)});
        log.answer = IDNO;
        sfg->selectCharacter(0);
        QCOMPARE(log.texts.value(1), QStringLiteral("Save char (  [ A ]  -  ascii: 65  ) ?   "));
        QVERIFY(!sfg->editor().font.tbmp_buf[33].pixels.ink(0, 0));
    }

    void handedOverTextBuildsAnExtRangeFont() {
        App app;
        child<QPlainTextEdit>(app.w.get(), "Memo1")->setPlainText("abca\nc");
        child<QCheckBox>(app.w.get(), "cbImportTo")->click();
        child<QLineEdit>(app.w.get(), "edX")->setText("6");
        child<QLineEdit>(app.w.get(), "edY")->setText("9");
        RegWriteBool("hideglyphmillonstart", true);
        TUserSmallFontGen* sfg = app.launch();
        QVERIFY(sfg);
        QVERIFY(!app.w->isVisible()); // "Hide Glyphmill on start"
        const sfg::SfgFont& f = sfg->editor().font;
        QVERIFY(f.extRange);
        QCOMPARE(f.rangeFrom, int('a'));
        QCOMPARE(f.rangeTo(), int('c'));
        QCOMPARE(f.charWidth, 6);
        QCOMPARE(f.charHeight, 9);
        QVERIFY(f.tbmp_buf[0].inText && f.tbmp_buf[1].inText && f.tbmp_buf[2].inText);
        QVERIFY(child<QPlainTextEdit>(sfg, "memoText")->isVisible());
        QCOMPARE(child<QPlainTextEdit>(sfg, "memoText")->toPlainText(), QStringLiteral("abcac"));
        sfg->close();
        QTRY_VERIFY(!app.w->sfgWindow());
        QVERIFY(app.w->isVisible()); // back when the SFG closes
    }

    void exportTextsEqualTheCommandLineAndCompile() {
        QTemporaryDir dir;
        App app;
        TUserSmallFontGen* sfg = app.launch();
        child<QSpinBox>(sfg, "spinFrom")->setValue(39); // starts at ' (escaped in C)
        child<QSpinBox>(sfg, "spinTo")->setValue(50);
        action(sfg, "actNewFont")->trigger();
        action(sfg, "actImport")->trigger();
        TCharImport* tool = sfg->importTool();
        QVERIFY(tool && tool->isVisible());
        child<QComboBox>(tool, "FontCombo")->setEditText("DejaVu Sans");
        child<QPushButton>(tool, "btnTryImportAll")->click();
        QVERIFY(sfg->editor().font.tbmp_buf[2].marker == '.'); // ( has ink
        QVERIFY(sfg->saveFontFile(dir.filePath("f.vxf")));

        action(sfg, "actL2R")->trigger();
        TFontExport* ex = sfg->exportWindow();
        QVERIFY(ex && ex->isVisible());
        QCOMPARE(ex->windowTitle(), QStringLiteral("Font Export "));
        child<QPushButton>(ex, "BitBtn4")->click(); // Refresh
        QVERIFY(child<QLabel>(ex, "lbFlash")->text().startsWith("flash: "));

        QProcess cli;
        cli.start(GLYPHMILL_CLI,
                  {"sfg", dir.filePath("f.vxf"), "-o", "L2R", "--single", dir.filePath("single.c"),
                   "--source", dir.filePath("ll.c"), "--header", dir.filePath("ll.h")});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(ex->texts().singleFile, *readWholeFile(dir.filePath("single.c").toStdString()));
        QCOMPARE(ex->texts().larchleafSource, *readWholeFile(dir.filePath("ll.c").toStdString()));
        QCOMPARE(ex->texts().larchleafHeader, *readWholeFile(dir.filePath("ll.h").toStdString()));

        // Saved from the window: the same bytes.
        {
            FileDialogAnswer answer(dir.filePath("gui_single"));
            child<QPushButton>(ex, "BitBtn2")->click();
        }
        QCOMPARE(readWholeFile(dir.filePath("gui_single.c").toStdString()),
                 readWholeFile(dir.filePath("single.c").toStdString()));
        child<QTabWidget>(ex, "PageControl1")->setCurrentIndex(1);
        QVERIFY(!child<QWidget>(ex, "gbOtherOpt")->isVisibleTo(ex));
        {
            FileDialogAnswer answer(dir.filePath("gui_ll"));
            child<QPushButton>(ex, "BitBtn5")->click();
        }
        QCOMPARE(readWholeFile(dir.filePath("gui_ll.c").toStdString()),
                 readWholeFile(dir.filePath("ll.c").toStdString()));

        // The C text never replaces the font file it was made from.
        {
            MessageLog refused;
            FileDialogAnswer answer(dir.filePath("f.vxf"));
            child<QPushButton>(ex, "BitBtn5")->click();
            QCOMPARE(refused.texts.size(), 1);
            QVERIFY(sfg::LoadFontFile(dir.filePath("f.vxf").toStdString()).charCount == 12);
        }

        // The range boxes keep first <= last.
        child<QSpinBox>(ex, "spinTo")->setValue(45);
        child<QSpinBox>(ex, "spinFrom")->setValue(48);
        QCOMPARE(child<QSpinBox>(ex, "spinFrom")->value(), 45);
        ex->close();
        QTRY_VERIFY(!sfg->exportWindow());
        QCOMPARE(RegReadInt("fontExpActPage", 0), 1);
    }

    // A BDF font as a new font and into the range of an open one (one undo step); the export
    // window's library page writes what the command line writes, and its preview draws it.
    void bdfInAndLibraryFormatsOut() {
        QTemporaryDir dir;
        const QString bdf = dir.filePath("5x7.bdf");
        QProcess pcf;
        pcf.start("pcf2bdf", {"-o", bdf, "/usr/share/fonts/X11/misc/5x7-ISO8859-2.pcf.gz"});
        QVERIFY(pcf.waitForFinished(30000));
        QCOMPARE(pcf.exitCode(), 0);
        App app;
        TUserSmallFontGen* sfg = app.launch();
        {
            MessageLog log; // what was left out, if anything, is said
            QVERIFY(sfg->importBdfFile(bdf));
        }
        QCOMPARE(sfg->editor().font.charHeight, 7);
        QCOMPARE(sfg->editor().font.fontName, std::string("Fixed"));
        QVERIFY(sfg->lastImportSummary().contains("glyphs imported."));
        QVERIFY(sfg->fontDiffers()); // not saved as a .vxf yet
        QVERIFY(sfg->saveFontFile(dir.filePath("f.vxf")));

        // Into the range: a new font of blank glyphs, the BDF's letters come in, undo takes them out.
        child<QSpinBox>(sfg, "spinFrom")->setValue(65);
        child<QSpinBox>(sfg, "spinTo")->setValue(70);
        child<QSpinBox>(sfg, "spinCharWidth")->setValue(6);
        child<QSpinBox>(sfg, "spinHarHeight")->setValue(9);
        {
            MessageLog yes;
            yes.answer = IDYES;
            action(sfg, "actNewFont")->trigger();
        }
        const int steps = sfg->undoStack()->count();
        QVERIFY(sfg->importBdfFile(bdf, TUserSmallFontGen::BdfTarget::IntoRange));
        QCOMPARE(sfg->undoStack()->count(), steps + 1);
        QCOMPARE(sfg->editor().font.tbmp_buf[0].marker, '.');
        QCOMPARE(sfg->editor().font.charHeight, 9);
        sfg->undoStack()->undo();
        QCOMPARE(sfg->editor().font.tbmp_buf[0].marker, '-');

        // A malformed file is refused with its line; the font stays.
        writeFileAtomically(dir.filePath("bad.bdf").toStdString(), "STARTFONT 2.1\nSIZE x\n");
        {
            MessageLog log;
            QVERIFY(!sfg->importBdfFile(dir.filePath("bad.bdf"), TUserSmallFontGen::BdfTarget::NewFont));
            QCOMPARE(log.texts.size(), 1);
            QVERIFY2(log.texts.front().contains("BDF line 2"), qPrintable(log.texts.front()));
        }
        QCOMPARE(sfg->editor().font.charHeight, 9);

        // The saved BDF font, out through the export window's library page.
        {
            MessageLog yes;
            yes.answer = IDYES;
            QVERIFY(sfg->openFontFileAsking(dir.filePath("f.vxf")));
        }
        action(sfg, "actT2B")->trigger();
        TFontExport* ex = sfg->exportWindow();
        child<QTabWidget>(ex, "PageControl1")->setCurrentIndex(TFontExport::kLibraryPage);
        ex->chooseLibraryFormat(1); // BDF
        // The BDF's descent came with the font (kept in the .vxf): proposed, not asked for.
        QCOMPARE(child<QSpinBox>(ex, "spinDescent")->value(), 1);
        QProcess cli;
        cli.start(GLYPHMILL_CLI, {"sfg", dir.filePath("f.vxf"), "--format", "bdf"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const std::string fromCli = cli.readAllStandardOutput().toStdString();
        {
            FileDialogAnswer answer(dir.filePath("gui"));
            child<QPushButton>(ex, "BitBtn2")->click();
        }
        const std::string fromGui = *readWholeFile(dir.filePath("gui.bdf").toStdString());
        QCOMPARE(fromGui.substr(0, 300), fromCli.substr(0, 300));
        QCOMPARE(fromGui.size(), fromCli.size());
        QCOMPARE(fromGui, fromCli);
        // The same glyphs as the BDF it came from.
        const libfonts::BdfFont original = libfonts::readBdf(*readWholeFile(bdf.toStdString()));
        const libfonts::BdfFont back = libfonts::readBdf(fromCli);
        for (const libfonts::LibraryGlyph& g : back.font.glyphs)
            QVERIFY(*original.font.find(g.code) == g);

        ex->chooseLibraryFormat(2); // Adafruit GFX
        QVERIFY(ex->libraryEditor()->text().contains("const GFXfont Fixed8b PROGMEM")); // codes past 0x7F: 8b
        child<QPushButton>(ex, "btnPreview")->click();
        TfrmFirmwarePreview* preview = ex->firmwarePreview();
        QVERIFY(preview && preview->isVisible());
        preview->setSample(QString::fromUtf8("Łódź 42"));
        QVERIFY(preview->missingText().isEmpty());
        const fontmodel::Font model = sfg::libraryModel(sfg->editor().font, sfg->editor().font.rangeFrom,
                                                        sfg->editor().font.rangeTo(), 1);
        QCOMPARE(preview->line(), libfonts::drawLine(libfonts::libraryFont(model).font, U"Łódź 42", 2));
        screenshot(ex, "font_export_library");
        screenshot(preview, "sfg_firmware_preview");
        ex->close();
    }

    // A single-file array avr-gcc cannot compile: the window says why, and Save writes nothing.
    void exportTooLargeForTheAvrIsShownButNotSaved() {
        QTemporaryDir dir;
        App app;
        TUserSmallFontGen* sfg = app.launch();
        child<QSpinBox>(sfg, "spinFrom")->setValue(33);
        child<QSpinBox>(sfg, "spinTo")->setValue(96); // 64 codes of 64 x 64: 32,768 bytes
        child<QSpinBox>(sfg, "spinCharWidth")->setValue(64);
        child<QSpinBox>(sfg, "spinHarHeight")->setValue(64);
        action(sfg, "actNewFont")->trigger();
        action(sfg, "actT2B")->trigger();
        TFontExport* ex = sfg->exportWindow();
        QVERIFY(ex && ex->isVisible());
        child<QTabWidget>(ex, "PageControl1")->setCurrentIndex(0);
        auto* limit = child<QLabel>(ex, "lbLimit");
        QVERIFY(limit->isVisible());
        QVERIFY(limit->text().startsWith("The array Untitled64x64 would take 32,768 bytes"));
        screenshot(ex, "font_export_too_large");
        {
            MessageLog refused;
            FileDialogAnswer answer(dir.filePath("single"));
            child<QPushButton>(ex, "BitBtn2")->click();
            QCOMPARE(refused.texts.size(), 1);
            QVERIFY(refused.texts.front().contains("Nothing was saved"));
        }
        QVERIFY(!QFile::exists(dir.filePath("single.c")));
        child<QSpinBox>(ex, "spinTo")->setValue(95); // one code fewer fits
        child<QPushButton>(ex, "BitBtn4")->click();  // Refresh
        QVERIFY(!limit->isVisible());
        // The Larchleaf page offers the text drawing C.
        child<QTabWidget>(ex, "PageControl1")->setCurrentIndex(1);
        child<QCheckBox>(ex, "cbLookup")->click();
        QVERIFY(ex->lookupRoutine()); // (an empty font has no Larchleaf text to add it to)
        screenshot(ex, "font_export_larchleaf");
    }

    void importToolRendersAndNudges() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        child<QSpinBox>(sfg, "spinFrom")->setValue(65);
        child<QSpinBox>(sfg, "spinTo")->setValue(70);
        child<QSpinBox>(sfg, "spinCharWidth")->setValue(12);
        child<QSpinBox>(sfg, "spinHarHeight")->setValue(14);
        action(sfg, "actNewFont")->trigger();
        RegWriteStr("importfont", "DejaVu Sans");
        RegWriteInt("fontimportsize", 10);
        const MonoImage untouched = sfg->editor().editGlyph;
        action(sfg, "actImport")->trigger();
        // Opening the tool and typing a face import nothing; "Import" does, as one step.
        QCOMPARE(sfg->editor().editGlyph, untouched);
        child<QComboBox>(sfg->importTool(), "FontCombo")->setEditText("DejaVu Sa");
        child<QComboBox>(sfg->importTool(), "FontCombo")->setEditText("DejaVu Sans");
        QCOMPARE(sfg->undoStack()->count(), 0);
        child<QPushButton>(sfg->importTool(), "btnImportChar")->click();
        screenshot(sfg->importTool(), "char_import");
        const MonoImage placed = sfg->editor().editGlyph;
        bool topRow = false, leftColumn = false;
        for (int i = 0; i < 12; ++i) {
            topRow |= placed.ink(i, 0);
            leftColumn |= i < 14 && placed.ink(0, i);
        }
        QVERIFY(topRow && leftColumn); // automatic placement: ink from row 0 and column 0
        QCOMPARE(sfg->undoStack()->count(), 1);
        child<QPushButton>(sfg->importTool(), "btnShiftDown")->click();
        for (int x = 0; x < 12; ++x)
            QCOMPARE(sfg->editor().editGlyph.ink(x, 1), placed.ink(x, 0));
        sfg->undoStack()->undo();
        QCOMPARE(sfg->editor().editGlyph, placed);
        QCOMPARE(RegReadStr("importfont", ""), std::string("DejaVu Sans"));
        // A face that is not installed is named in the tool with its stand-in.
        MessageLog no;
        no.answer = IDNO;
        sfg->selectCharacter(0);
        child<QComboBox>(sfg->importTool(), "FontCombo")->setEditText("NoSuchFaceAtAll");
        child<QPushButton>(sfg->importTool(), "btnImportChar")->click();
        QVERIFY(sfg->importTool()->note().contains("stands in"));

        // "Try import all" over drawn glyphs asks first; No keeps every glyph.
        sfg->SaveCharToFont();
        const sfg::SfgFont drawn = sfg->editor().font;
        QVERIFY(sfg::inkedGlyphCount(drawn) > 0);
        child<QComboBox>(sfg->importTool(), "FontCombo")->setEditText("DejaVu Sans");
        const int questions = static_cast<int>(no.texts.size());
        child<QPushButton>(sfg->importTool(), "btnTryImportAll")->click();
        QCOMPARE(static_cast<int>(no.texts.size()), questions + 1);
        QVERIFY(no.texts.back().startsWith("Import every character from DejaVu Sans?"));
        QVERIFY(sfg->editor().font == drawn);
    }

    void looksRightOnScreen() {
        App app;
        TUserSmallFontGen* sfg = app.launch();
        child<QSpinBox>(sfg, "spinFrom")->setValue(48);
        child<QSpinBox>(sfg, "spinTo")->setValue(57);
        child<QSpinBox>(sfg, "spinCharWidth")->setValue(6);
        child<QSpinBox>(sfg, "spinHarHeight")->setValue(9);
        action(sfg, "actNewFont")->trigger();
        RegWriteStr("importfont", "DejaVu Sans Mono");
        RegWriteInt("fontimportsize", 7);
        action(sfg, "actImport")->trigger();
        child<QPushButton>(sfg->importTool(), "btnTryImportAll")->click();
        sfg->importTool()->close();
        sfg->resize(1100, 760);
        screenshot(sfg, "sfg_grid25");
        child<QSpinBox>(sfg, "SpinEdit1")->setValue(6);
        action(sfg, "actUseWallpaper")->trigger();
        screenshot(sfg, "sfg_grid6_no_wallpaper");
        action(sfg, "actT2B")->trigger();
        screenshot(sfg->exportWindow(), "font_export");
    }

private:
    std::unique_ptr<GuiTestHome> m_home;
};

QTEST_MAIN(SfgWindowTest)
#include "sfg_window_test.moc"
