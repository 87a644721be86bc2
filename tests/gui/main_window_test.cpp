/*
 * Drives the font converter's main window through its widgets, found by object name, and checks
 * what it shows, what it writes and what it asks. Every test gets a fresh GuiTestHome from init.
 * Each test builds its TForm1 inside a Window wrapper, or directly when a setting must be written
 * first. Many tests compare the generated module with a golden file or with glyphmill-cli output
 * for the same face, size and options. Modal steps are answered ahead of time: MessageLog answers
 * message boxes, FileDialogAnswer answers file dialogs, and single-shot timers queued before
 * openSettings or showAbout act inside those dialogs' own event loops. The update-check tests
 * point UpdateManifestUrl at a local QTcpServer before the window is built.
 */
#include "../mono_art.h"
#include "common/atomic_file.h"
#include "common/vx_tools.h"
#include "fontconv/font_codegen.h"
#include "fontconv/font_module.h"
#include "fontconv/glyph_rasterizer.h"
#include "fontconv/output_profile.h"
#include "fontconv/module_decode.h"
#include "gui/app/about_window.h"
#include "gui/app/main_window.h"
#include "gui/app/update_check.h"
#include "gui/common/c_editor.h"
#include "gui/common/tab_frame.h"
#include "gui/common/firmware_preview_window.h"
#include "gui/fontconv/font_edit_window.h"
#include "libfonts/font_preview.h"
#include "libfonts/gfxfont.h"
#include "libfonts/lvgl_font.h"
#include "gui/fontconv/glyph_strip_document.h"
#include "gui/fontconv/text_frame.h"
#include "gui/fontconv/text_page_document.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui_test_support.h"
#include "render/text_renderer.h"

#include <QProcess>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUndoStack>
#include <QTemporaryDir>
#include <QTimer>
#include <QClipboard>
#include <QApplication>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

// Owns one main window for the length of a test. The constructor writes the manifest address
// before building the window. The destructor closes the window answering Yes, so a question about
// unsaved work cannot keep a test from ending.
struct Window {
    Window() {
        // This must come before TForm1 is constructed: the update tests show the window reads
        // UpdateManifestUrl when it is built. A loopback address keeps any check on this machine.
        RegWriteStr("UpdateManifestUrl", "http://127.0.0.1:9/manifest.txt");
        w = std::make_unique<TForm1>();
    }
    // The check is needed because several tests call w.reset() themselves to simulate a restart,
    // and then there is no window left to close.
    ~Window() {
        if (w)
            closeAnsweringYes(w.get());
    }
    // Looks a child widget up by its object name and type under the owned window. The accessors
    // below name the widgets that most tests touch.
    template <typename T> T* get(const char* name) { return child<T>(w.get(), name); }
    QPlainTextEdit* memo() { return get<QPlainTextEdit>("Memo1"); }
    CEditor* source() { return get<CEditor>("SynEditSource"); }
    CEditor* header() { return get<CEditor>("SynEditHeader"); }
    CEditor* companion() { return get<CEditor>("SynEditCompanion"); }
    // Sets the edit text of both boxes, as if typed, rather than choosing list items. This lets
    // faces that are not installed and sizes such as "16px" or "x" reach the window exactly as
    // given.
    void useFont(const char* face, const char* size) {
        get<QComboBox>("FontCombo")->setEditText(QString::fromLatin1(face));
        get<QComboBox>("cboxFontSize")->setEditText(QString::fromLatin1(size));
    }
    std::unique_ptr<TForm1> w;
};

// The vector is taken by value, and every line containing "Created on:" is erased before it is
// returned. Two outputs that differ only in that line then compare equal.
std::vector<std::string> withoutDateLines(std::vector<std::string> lines) {
    std::erase_if(lines,
                  [](const std::string& l) { return l.find("Created on:") != std::string::npos; });
    return lines;
}

// A reference module kept under tests/data/golden (written by glyphmill-cli), as lines.
std::vector<std::string> goldenLines(const char* name) {
    // A golden file that cannot be read becomes the single line "<missing>". The comparison then
    // fails with a readable difference instead of dereferencing an empty optional.
    const auto text = readWholeFile(std::string(GLYPHMILL_GOLDEN_DIR) + "/" + name);
    return text ? fontconv::splitListLines(*text) : std::vector<std::string>{"<missing>"};
}

} // namespace

// Qt Test runs each private slot as one test. init and cleanup run around every slot, so each test
// starts with a new GuiTestHome, and windows live only as long as the Window locals in the slot.
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The home is built before the test body runs. startState relies on its documents() folder to
    // find the Profile folder the window creates.
    void init() { m_home = std::make_unique<GuiTestHome>(); }
    void cleanup() { m_home.reset(); }

    // Checks the window as it first comes up, with no profile and nothing chosen: the placeholder
    // editor texts, the default face, size, style and range, the greyed quick settings, and the
    // update label.
    void startState() {
        Window win;
        // One version text in every window.
        QVERIFY(win.w->windowTitle().startsWith(
            "Glyphmill XE   " + QString::fromStdString(GetVersionText()) + " "));
        // Before any generation, each editor's first line is the placeholder comment.
        // emptyMemoPaths relies on this to tell that nothing was generated.
        QCOMPARE(win.source()->lines().front(), std::string("/* source file */"));
        QCOMPARE(win.header()->lines().front(), std::string("/* header file */"));
        QCOMPARE(win.get<QComboBox>("FontCombo")->currentText(), QStringLiteral("Arial"));
        QCOMPARE(win.get<QComboBox>("cboxFontSize")->currentText(), QStringLiteral("12"));
        QCOMPARE(win.get<QComboBox>("cboxFontStyle")->currentText(), QStringLiteral("brak"));
        QCOMPARE(win.get<QComboBox>("cboxRange")->currentText(), QStringLiteral("Wszystkie"));
        // Without a profile the greyed quick settings show the settings "Generuj" uses (not
        // the designed start captions "Tighest", 2, 3).
        const auto& record = win.w->textPage()->outputSettings();
        // The width box's index is compared with WidthMode directly, because the index is the
        // setting's value. "Fixed" is the caption at that index.
        QCOMPARE(win.get<QComboBox>("cboxWidth")->currentIndex(), record.WidthMode);
        QCOMPARE(win.get<QComboBox>("cboxWidth")->currentText(), QStringLiteral("Fixed"));
        QCOMPARE(win.get<QLineEdit>("edInterspace")->text(),
                 QString::number(record.InterspacePixels));
        QCOMPARE(win.get<QLineEdit>("edSpace")->text(), QString::number(record.SpacePixels));
        // The quick-setting fields stay disabled until cbQuickSettings is ticked;
        // refreshAndGenerateMatchTheCoreGenerator ticks it and then finds edInterspace enabled.
        QVERIFY(!win.get<QLineEdit>("edInterspace")->isEnabled());
        QVERIFY(win.get<QCheckBox>("cbShowBitmap")->isChecked());
        // edX belongs to the SFG hand-over. sfgHandOver shows it is enabled only once cbImportTo
        // is ticked.
        QVERIFY(!win.get<QLineEdit>("edX")->isEnabled());
        QVERIFY(win.get<QRadioButton>("rbHorizontal")->isChecked());
        // isVisibleTo asks whether the panel would show once the window is shown, so the check
        // works even though this test never shows the window.
        QVERIFY(!win.get<QFrame>("pnlCompanion")->isVisibleTo(win.w.get()));
        QCOMPARE(win.get<QLabel>("lblHeight")->text(), QStringLiteral("..."));
        // The update check is off until the user turns it on.
        QCOMPARE(win.get<QLabel>("pnlUpdate")->text(),
                 QStringLiteral("Update check is off (Help > Check for updates)"));
        // The Profile folder under the home's documents is created at start-up, even though no
        // profile file exists yet.
        QVERIFY(QDir(m_home->documents() + "/Glyphmill/Profile").exists());
        // With no profile chosen, the settings used for generation equal a default-constructed
        // OutputSettings.
        QCOMPARE(win.w->textPage()->outputSettings(), fontconv::OutputSettings{});
        QCOMPARE(win.w->aboutWindow()->versionText(), QString::fromStdString(GetVersionText()));


    }

    void updateCheckTurnedOnSaysWhyItFailed() {
        // On, with no server: the check failed, and why.
        RegWriteBool("UpdateCheck", true);
        // UpdateCheck is stored as true before the window exists, so the window starts its check
        // while it is being built.
        Window on;
        // This is read right after construction: the waiting text must already be set before any
        // reply or failure can arrive.
        QCOMPARE(on.get<QLabel>("pnlUpdate")->text(), QStringLiteral("wait for update check ..."));
        // QTRY_VERIFY_WITH_TIMEOUT keeps processing events and re-checks for up to 15000 ms, which
        // gives the failed connection time to report back.
        QTRY_VERIFY_WITH_TIMEOUT(
            on.get<QLabel>("pnlUpdate")->text().startsWith("Update check failed: "), 15000);
        // "Update check failed: " is 21 characters, so a longer text means some reason follows the
        // prefix.
        QVERIFY(on.get<QLabel>("pnlUpdate")->text().size() > 21);
    }

    // A local server answers with a manifest that offers version 99.0.0.1. The test checks the
    // label's markup, the release page taken from the manifest, and which headers the request
    // carried.
    void updateCheckOffersANewerVersion() {
        QTcpServer server;
        // Collects every byte the window sends, so the headers can be checked after the answer has
        // been shown.
        QByteArray request;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        RegWriteBool("UpdateCheck", true);
        // For each connection, whatever arrives is appended to request. A fixed HTTP answer is
        // written and the socket is then closed.
        connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::readyRead, [s, &request] {
                request += s->readAll();
                // The manifest is key=value lines: version, description and page. Only the
                // description appears in the label below, and the page is read back through
                // UpdateCheck::answer().
                const QByteArray body =
                    "version=99.0.0.1\ndescription=99.0.1 (new)\npage=https://example.org/rel\n";
                // Content-Length is computed from the body, and "Connection: close" is sent, so
                // the client can tell where the manifest ends.
                s->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) +
                         "\r\nConnection: close\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        });
        // listen() picked a free port, so the address is built from serverPort(). It has to be
        // written before the window is constructed.
        RegWriteStr(
            "UpdateManifestUrl",
            QStringLiteral("http://127.0.0.1:%1/m.txt").arg(server.serverPort()).toStdString());
        // Built directly rather than through Window: Window's constructor would overwrite
        // UpdateManifestUrl with its own loopback address.
        auto w = std::make_unique<TForm1>();
        auto* panel = child<QLabel>(w.get(), "pnlUpdate");
        QTRY_VERIFY_WITH_TIMEOUT(panel->text().contains("get update"), 15000);
        // The markup shows "ver." followed by the manifest's description, "99.0.1 (new)", not by
        // its version field 99.0.0.1. The "&&" is passed through as written.
        QCOMPARE(
            panel->property("html").toString(),
            QStringLiteral("<FONT size=\"14\" face=\"Consolas\" color=\"#ff0044\"><B><blink>Click "
                           "&& get update: ver.99.0.1 (new)</blink></B></font>"));
        QCOMPARE(UpdateCheck::answer().releasePage, QUrl("https://example.org/rel"));
        // Nothing about the user: the program's own agent, no language of the system.
        const QByteArray lower = request.toLower();
        QVERIFY2(lower.contains("user-agent: glyphmill/"), request.constData());
        QVERIFY2(!lower.contains("mozilla"), request.constData());
        // The whole header, including its CRLF, must be exactly "accept-language: *", which leaves
        // no room for a language list.
        QVERIFY2(lower.contains("accept-language: *\r\n"), request.constData());
        QVERIFY(UpdateCheck::isNewer("99.0.0.0"));
        QVERIFY(!UpdateCheck::isNewer("0.0.0.1"));
        // mid(4) drops the first four characters of GetVersionText(). What remains must not count
        // as newer, so an equal version is not offered as an update.
        QVERIFY(!UpdateCheck::isNewer(QString::fromStdString(GetVersionText()).mid(4)));
        w->close();
    }

    // With the check off, no connection may reach the server. Turning the menu action on stores
    // the setting and starts a check at once.
    void updateCheckTurnedOffMakesNoRequest() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        RegWriteStr(
            "UpdateManifestUrl",
            QStringLiteral("http://127.0.0.1:%1/m.txt").arg(server.serverPort()).toStdString());
        // The setting is stored before the window is built, so the window starts with the check
        // off.
        RegWriteBool("UpdateCheck", false);
        auto w = std::make_unique<TForm1>();
        QCOMPARE(child<QLabel>(w.get(), "pnlUpdate")->text(),
                 QStringLiteral("Update check is off (Help > Check for updates)"));
        // 1500 ms without a connection is taken as "no request was made".
        QVERIFY(!server.waitForNewConnection(1500));
        // Turned on from the menu, it checks at once.
        auto* action = w->findChild<QAction*>(QStringLiteral("actCheckUpdates"));
        // actCheckUpdates is checkable and starts unchecked here because UpdateCheck was stored as
        // false.
        QVERIFY(action && !action->isChecked());
        // trigger() toggles the checkable action to checked. The registry then holds true, and a
        // connection must follow within 10000 ms.
        action->trigger();
        QVERIFY(RegReadBool("UpdateCheck", false));
        QVERIFY(server.waitForNewConnection(10000));
        w->close();
    }

    // The server sends a valid manifest head and then never ends the body. The window must still
    // offer the update, abort the download and stop well short of the server's own limit.
    void updateCheckStopsReadingAnEndlessManifest() {
        // A server that answers with a manifest that never ends.
        RegWriteBool("UpdateCheck", true);
        // The update check is enabled before this server is created, so the window built later
        // checks at once.
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        // sent counts the filler bytes written after the first chunk. closedByClient turns true
        // when the window drops the connection.
        qint64 sent = 0;
        bool closedByClient = false;
        connect(&server, &QTcpServer::newConnection, [&] {
            QTcpSocket* s = server.nextPendingConnection();
            connect(s, &QTcpSocket::disconnected, [&] { closedByClient = true; });
            connect(s, &QTcpSocket::readyRead, [&, s] {
                s->readAll();
                // No Content-Length is sent, so the body has no declared end. The version and
                // description lines arrive in the first chunk.
                s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\n"
                         "version=99.0.0.1\ndescription=endless\n");
                // One filler chunk is 64 × 1024 = 65,536 bytes.
                const QByteArray filler(64 * 1024, '#');
                // Keep sending as long as the client reads.
                connect(s, &QTcpSocket::bytesWritten, [&, s, filler] {
                    // Each bytesWritten signal writes one more chunk while the socket is connected
                    // and sent stays under 64 << 20 = 67,108,864 bytes. The stream therefore stops
                    // only when the client closes or that limit is reached.
                    if (s->state() == QAbstractSocket::ConnectedState && sent < (64LL << 20)) {
                        sent += filler.size();
                        s->write(filler);
                    }
                });
                // The first filler write starts the bytesWritten chain above.
                s->write(filler);
            });
        });
        RegWriteStr(
            "UpdateManifestUrl",
            QStringLiteral("http://127.0.0.1:%1/m.txt").arg(server.serverPort()).toStdString());
        auto w = std::make_unique<TForm1>();
        auto* panel = child<QLabel>(w.get(), "pnlUpdate");
        // The offer appears even though the body never ends, so the window acts on the manifest
        // lines it has received.
        QTRY_VERIFY_WITH_TIMEOUT(panel->text().contains("get update"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(closedByClient, 15000); // the request was aborted
        // 32 << 20 = 33,554,432 bytes, which is 512 chunks of 65,536. The client must have aborted
        // before the server sent that much.
        QVERIFY(sent < (32LL << 20));
        w->close();
    }

    // Refreshes, then generates DejaVu Sans 12 pt. The editors must match the golden horizontal
    // module with date lines removed, and the quick settings must reach the output settings.
    void refreshAndGenerateMatchTheCoreGenerator() {
        Window win;
        win.useFont("DejaVu Sans", "12");
        // The memo holds repeats, a space and a line break. Only A, b, g and Å get strips, which
        // is why stripCount is 4.
        win.memo()->setPlainText("Abg\nÅ Ab");
        win.get<QPushButton>("btnRefresh")->click();
        TfrmFontEdit* edit = win.w->fontEditWindow();
        // The refresh opens Pixel Font Edit, so it is visible right after the button click.
        QCOMPARE(edit->stripCount(), 4);
        QVERIFY(edit->isVisible());
        // Shown by the refresh (its stored placement applies); a refresh while it is
        // visible leaves it where the user put it.
        edit->move(123, 45);
        // The position is read back with pos() rather than assumed to be (123, 45), because the
        // window system may adjust where the window lands.
        const QPoint placed = edit->pos();
        win.w->refreshPreview();
        QCOMPARE(edit->pos(), placed);
        QVERIFY(edit->isVisible());
        // NrBmp is compared with a character code. Here it is 65 ('A'), the lowest code among A
        // (65), b (98), g (103) and Å (197).
        QCOMPARE(edit->NrBmp(), int('A'));
        // At start this label shows "..."; after a refresh it gives a height ending in " px".
        QVERIFY(win.get<QLabel>("lblHeight")->text().endsWith(" px"));
        screenshot(edit, "pixel_font_edit");

        // Generation goes through the button, as a user would trigger it, rather than through
        // Generuj().
        win.get<QPushButton>("btnGeneruj")->click();
        // The memo holds the characters of the reference modules.
        QCOMPARE(withoutDateLines(win.source()->lines()),
                 withoutDateLines(goldenLines("text_horizontal/DejaVuSans12pt.c")));
        // The header must match the golden vx_fonts.h, which is the name the header save dialog
        // proposes in saveDialogsProposeNamesAndAddExtensions.
        QCOMPARE(withoutDateLines(win.header()->lines()),
                 withoutDateLines(goldenLines("text_horizontal/vx_fonts.h")));
        // The label shows the face name without its space, the size and "pt", followed by ".c".
        QCOMPARE(win.get<QLabel>("lblSourceFile")->text(), QStringLiteral("DejaVuSans12pt.c"));
        // The companion panel appears only in binary mode (see binaryModeChosenAndCancelled), so
        // it stays hidden for a plain module.
        QVERIFY(!win.get<QFrame>("pnlCompanion")->isVisibleTo(win.w.get()));
        win.w->show();
        screenshot(win.w.get(), "main_window_generated");

        // Quick settings reach the generation.
        win.get<QCheckBox>("cbQuickSettings")->click();
        // Ticking cbQuickSettings enables the fields that startState found greyed.
        QVERIFY(win.get<QLineEdit>("edInterspace")->isEnabled());
        // "x" is not a number and the space field is left empty. The assertions below expect
        // interspace 0 and space 3 from those inputs.
        win.get<QLineEdit>("edInterspace")->setText("x");
        win.get<QLineEdit>("edSpace")->setText("");
        win.get<QPushButton>("btnGeneruj")->click();
        QCOMPARE(win.w->textPage()->outputSettings().InterspacePixels, 0);
        QCOMPARE(win.w->textPage()->outputSettings().SpacePixels, 3);
        // The width box's current index is the WidthMode used, with no translation between them.
        QCOMPARE(win.w->textPage()->outputSettings().WidthMode,
                 win.get<QComboBox>("cboxWidth")->currentIndex());
    }

    // Pastes through the source editor's context menu, undoes it and pastes with an empty
    // clipboard. Then it edits by hand, refuses to quit, and saves the edited source and the
    // generated header.
    void editorPasteInsertsAtTheCursorAndHandEditsAreAskedAboutAtQuit() {
        Window win;
        win.useFont("DejaVu Sans", "10");
        win.memo()->setPlainText("AB");
        win.get<QPushButton>("btnGeneruj")->click();
        const QString generated = win.source()->text();
        // Text the program wrote into the editor does not count as edited by hand.
        QVERIFY(!win.source()->editedByHand());
        // The context menu's "Paste", picked as soon as the menu is up (it runs its own loop).
        auto pasteFromMenu = [&] {
            // A 10 ms timer polls for the active popup, because emitting
            // customContextMenuRequested opens a menu that runs its own loop and does not return
            // until it closes. Once found, the timer stops and deletes itself, "Paste" is
            // triggered and the menu is closed.
            auto* poll = new QTimer;
            poll->setInterval(10);
            QObject::connect(poll, &QTimer::timeout, [poll] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu)
                    return;
                poll->stop();
                poll->deleteLater();
                for (QAction* a : menu->actions())
                    if (a->text() == QStringLiteral("Paste"))
                        a->trigger();
                menu->close();
            });
            poll->start();
            // The signal is emitted directly instead of simulating a right click; the position
            // only has to lie within the editor.
            emit win.source()->customContextMenuRequested(QPoint(10, 10));
        };
        QApplication::clipboard()->setText(QStringLiteral("/* mine */"));
        win.source()->setCursorPosition(0, 0);
        pasteFromMenu();
        QCOMPARE(win.source()->text(), QStringLiteral("/* mine */") + generated);
        // One undo removes the whole paste, giving back exactly the generated text.
        win.source()->undo();
        QCOMPARE(win.source()->text(), generated);
        // After the clipboard is cleared, Paste from the menu leaves the text unchanged.
        QApplication::clipboard()->clear();
        pasteFromMenu();
        QCOMPARE(win.source()->text(), generated); // nothing to paste: nothing changes

        // Edited by hand and not saved: quitting asks, No keeps the program running.
        win.source()->insertAt(QStringLiteral("// note\r\n"), 0, 0);
        {
            // MessageLog answers every message box with its answer field and records the texts.
            // With IDNO, close() returns false and one message naming the source file text was
            // shown.
            MessageLog log;
            log.answer = IDNO;
            QVERIFY(!win.w->close());
            QCOMPARE(log.texts.size(), 1);
            QVERIFY(log.texts.front().contains("source file text"));
        }
        QTemporaryDir dir;
        {
            // FileDialogAnswer answers the save dialog with this path while it is in scope.
            FileDialogAnswer answer(dir.filePath("mine.c"));
            win.w->saveSourceFile();
        }
        // Saving clears the hand-edited mark, and nothing is left in unsavedWork.
        QVERIFY(!win.source()->editedByHand());
        QVERIFY(win.w->unsavedWork().isEmpty());
        // The edited text is the output; the header, not edited, is saved as it was generated.
        const std::string saved = readWholeFile(dir.filePath("mine.c").toStdString()).value_or("");
        // The inserted "// note\r\n" begins the file, so the hand edit was written rather than the
        // generated text.
        QVERIFY(saved.starts_with("// note\r\n"));
        // The file holds the editor's lines joined by fontconv::joinLines, with nothing added.
        QCOMPARE(saved, fontconv::joinLines(win.source()->lines()));
        // written is the output record the text page keeps. Its sourceText must equal the bytes
        // just saved.
        const auto& written = *win.w->textPage()->written;
        QCOMPARE(written.sourceText(), saved);
        {
            FileDialogAnswer answer(dir.filePath("mine.h"));
            win.w->saveHeaderFile();
        }
        // The unedited header is saved from written.headerLines, not from the editor.
        QCOMPARE(readWholeFile(dir.filePath("mine.h").toStdString()).value_or(""),
                 fontconv::joinLines(written.headerLines));
    }

    // A face that is not installed is named in both the status label and the output panel. An
    // installed face clears both. A character the face lacks is named but still gets a strip.
    void aStandInFaceIsNamedInTheStatusLineAndTheOutputPanel() {
        Window win;
        win.memo()->setPlainText("Ab");
        win.useFont("NoSuchFaceAtAll", "10");
        // refreshPreview() is called directly, the same work the Refresh button does in other
        // tests.
        win.w->refreshPreview();
        QVERIFY(win.get<QLabel>("lblStandIn")->text().startsWith(
            "\"NoSuchFaceAtAll\" is not installed; "));
        // The output panel's label repeats the status label word for word and is shown.
        QCOMPARE(win.get<QLabel>("lblOutputStandIn")->text(),
                 win.get<QLabel>("lblStandIn")->text());
        QVERIFY(win.get<QLabel>("lblOutputStandIn")->isVisibleTo(win.w.get()));
        win.useFont("DejaVu Sans", "10");
        win.w->refreshPreview();
        QVERIFY(win.get<QLabel>("lblStandIn")->text().isEmpty());
        QVERIFY(!win.get<QLabel>("lblOutputStandIn")->isVisibleTo(win.w.get()));
        // Characters the face lacks are named there too (they are still drawn).
        win.memo()->setPlainText(QStringLiteral("Ab\u4E00"));
        // The message counts the characters the face lacks ("1 of the characters") and lists each
        // as U+ code and character.
        win.w->refreshPreview();
        QCOMPARE(win.get<QLabel>("lblStandIn")->text(),
                 QStringLiteral("DejaVu Sans has no glyph for 1 of the characters: U+4E00 \u4E00."));
        QVERIFY(win.get<QLabel>("lblOutputStandIn")->isVisibleTo(win.w.get()));
        // Three strips: A, b and U+4E00, which is drawn although DejaVu Sans has no glyph for it.
        QCOMPARE(win.w->fontEditWindow()->stripCount(), 3);
    }

    // A pixel painted in Pixel Font Edit and not saved reaches the module only after "Generuj" is
    // answered Yes. Cancel changes nothing, and No generates from the strip as it was.
    void savedEditsReachTheBytesUnsavedOnesDoNot() {
        Window win;
        win.useFont("DejaVu Sans", "10");
        win.memo()->setPlainText("l-");
        win.w->refreshPreview();
        TfrmFontEdit* edit = win.w->fontEditWindow();
        // NrBmp is '-' (45), which comes before 'l' (108) in the memo "l-".
        QCOMPARE(edit->NrBmp(), int('-'));
        const MonoImage before = edit->stripImage(0);
        // Paint the top-left pixel black on the grid (it is paper in an "l").
        QVERIFY(!before.ink(0, 0));
        // A press at (5, 5) in grid coordinates paints the cell that preview() reports as pixel
        // (0, 0).
        QTest::mousePress(edit->grid(), Qt::LeftButton, {}, QPoint(5, 5));
        // QTRY_VERIFY re-checks while processing events, since the preview may update after the
        // press is handled.
        QTRY_VERIFY(edit->preview().ink(0, 0));
        // The Save button shows while the grid holds an unsaved change.
        QVERIFY(child<QPushButton>(edit, "btnSave")->isVisibleTo(edit));
        const QString startText = win.source()->text();
        {
            // "Generuj" asks about the unsaved touch-up: Cancel generates nothing, No
            // generates without it.
            MessageLog log;
            // With Cancel, one question names Pixel Font Edit, and the source text stays exactly
            // as before.
            log.answer = IDCANCEL;
            win.w->Generuj();
            QCOMPARE(log.texts.size(), 1);
            QVERIFY(log.texts.front().contains("Pixel Font Edit"));
            QCOMPARE(win.source()->text(), startText);
            // With No, a module with byte values is written while strip 0's pixel (0, 0) stays
            // paper, so the touch-up is left out.
            log.answer = IDNO;
            win.w->Generuj();
            QVERIFY(win.source()->text().contains("0x") && !edit->stripImage(0).ink(0, 0));
        }
        MessageLog yes;
        yes.answer = IDYES;
        // This MessageLog lives to the end of the test, so the Yes answer covers this single
        // Generuj.
        win.w->Generuj(); // Yes saves the touch-up into the strip first
        QVERIFY(edit->stripImage(0).ink(0, 0));
        QVERIFY(!edit->hasUnsavedChanges());
        const auto lines = win.source()->lines();
        // Finds the first line containing "// @0". The line after it must contain "//   #", which
        // is the check that the saved pixel reached the written module.
        auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("// @0") != std::string::npos;
        });
        QVERIFY(first != lines.end());
        QVERIFY2((first + 1)->find("//   #") != std::string::npos, (first + 1)->c_str());
    }

    // DejaVu Sans 72 pt over range index 8 gives 223 strips, which is 255 − 33 + 1. The time is
    // only logged with qInfo; no limit is asserted.
    void bigRefreshCompletes() {
        Window win;
        win.useFont("DejaVu Sans", "72");
        win.get<QComboBox>("cboxRange")->setCurrentIndex(8);
        QElapsedTimer t;
        t.start();
        win.w->addCharacters(); // appends 33..255 and refreshes
        QCOMPARE(win.w->fontEditWindow()->stripCount(), 223);
        qInfo("refresh of 223 glyphs at 72 pt: %lld ms", static_cast<long long>(t.elapsed()));
    }

    // A memo holding only spaces and a line break gives no strips. "Generuj" then tints the memo
    // and writes nothing, and typing removes the tint. Text with no strip yet is drawn first and
    // then generated.
    void emptyMemoPaths() {
        Window win;
        win.memo()->setPlainText("  \n ");
        win.w->refreshPreview();
        QCOMPARE(win.w->fontEditWindow()->stripCount(), 0);
        win.get<QPushButton>("btnGeneruj")->click();
        // The memo's style sheet carries the tint rgb(255, 223, 223) as the sign that there was
        // nothing to generate.
        QVERIFY(win.memo()->styleSheet().contains("rgb(255, 223, 223)"));
        QCOMPARE(win.source()->lines().front(), std::string("/* source file */"));
        win.memo()->setPlainText("a");
        // Any edit of the memo clears the tint, so "223" is gone from its style sheet.
        QVERIFY(!win.memo()->styleSheet().contains("223"));
        // Text but no strip yet: "Generuj" draws the characters first, then generates.
        win.useFont("DejaVu Sans", "10");
        // No refresh ran for "a" at 10 pt; the click itself produces the single strip and the
        // module.
        win.get<QPushButton>("btnGeneruj")->click();
        QCOMPARE(win.w->fontEditWindow()->stripCount(), 1);
        QVERIFY(win.source()->text().contains("DejaVuSans10pt"));
    }

    // An invalid size "x" gives exactly one error box, with the generator's message after the
    // Polish heading and the caption " BŁĄD !".
    void badSizeShowsTheGeneratorError() {
        Window win;
        MessageLog log;
        win.useFont("DejaVu Sans", "x");
        win.memo()->setPlainText("a");
        win.w->refreshPreview();
        // This counts every message box during the refresh, so a second report of the same failure
        // would fail the test.
        QCOMPARE(log.texts.size(), 1); // one error box, not one per step
        QCOMPARE(
            log.texts.last(),
            QStringLiteral(
                "Wystąpił błąd!\r\n\r\n'x' is not a valid integer value"));
        QCOMPARE(log.captions.last(), QStringLiteral(" BŁĄD !"));
    }

    // A module avr-gcc cannot compile is refused with the reason before anything can be saved.
    void generujRefusesAModuleTheAvrCannotHold() {
        // All 94 printable ASCII characters at 54 pt: the refresh draws without a message, but
        // "Generuj" refuses the module with its size, and nothing with "Bitmaps" is written.
        Window win;
        MessageLog log;
        win.useFont("DejaVu Sans", "54");
        QString ascii;
        // The loop goes from 0x21 to 0x7E inclusive, which is 126 − 33 + 1 = 94 characters.
        for (char16_t c = 0x21; c <= 0x7E; ++c)
            ascii += QChar(c);
        win.memo()->setPlainText(ascii);
        win.w->refreshPreview();
        QVERIFY(log.texts.isEmpty());
        win.w->Generuj();
        QCOMPARE(log.texts.size(), 1);
        QVERIFY2(log.texts.front().contains("would take") &&
                     log.texts.front().contains("at most 32,767 bytes"),
                 qPrintable(log.texts.front()));
        QVERIFY(!win.source()->text().contains("Bitmaps"));
    }

    // The flash size set in the settings dialog: "Generuj" shows the module's flash, and a
    // warning once it is more than that size.
    void flashSizeFromTheDialogWarnsAfterGeneruj() {
        // After "Generuj", lblFlash gives the module's size in bytes. With a 20-byte flash set in
        // the dialog, the label and its tool tip add the warning.
        Window win;
        win.useFont("DejaVu Sans", "12");
        win.memo()->setPlainText("ABC");
        win.w->refreshPreview();
        win.w->Generuj();
        auto* flash = win.get<QLabel>("lblFlash");
        QVERIFY2(flash->text().startsWith("flash: ") && flash->text().endsWith(" bytes"),
                 qPrintable(flash->text()));
        // openSettings runs the dialog modally, so the timer queued just before it edits the flash
        // field and applies from inside the dialog's loop.
        TForm2* dlg = win.w->settingsDialog();
        QTimer::singleShot(0, [&] {
            child<QLineEdit>(dlg, "edFlashSize")->setText("20");
            child<QPushButton>(dlg, "btnApply")->click();
        });
        win.w->openSettings();
        // The applied flash size is stored in OutputSettings as a 64-bit count, hence the
        // comparison with 20LL.
        QCOMPARE(win.w->textPage()->outputSettings().FlashBytes, 20LL);
        win.w->Generuj();
        QVERIFY2(flash->text().endsWith(" bytes, more than the 20 set"), qPrintable(flash->text()));
        QVERIFY2(flash->toolTip().startsWith("The module takes ") &&
                     flash->toolTip().contains("more than the 20 bytes set as the flash size.\n\n"
                                               "flash on AVR (contiguous, Unicode): "),
                 qPrintable(flash->toolTip()));
        screenshot(win.w.get(), "main_window_flash_warning");
    }

    // Characters the face lacks, left out: the module equals the command line's, with an empty
    // descriptor where the missing box would be.
    void skipMissingLeavesThemOutLikeTheCommandLine() {
        // Leaving out characters the face lacks must give the same module as glyphmill-cli with
        // --skip-missing.
        Window win;
        win.useFont("DejaVu Sans", "12");
        // SkipMissing is set on the settings directly, without the dialog; changeOutputSettings
        // takes a function that edits them in place.
        win.w->textPage()->changeOutputSettings(
            [](fontconv::OutputSettings& s) { s.SkipMissing = true; });
        // U+0378 is unassigned, between A and the omega that DejaVu Sans has.
        win.memo()->setPlainText(QString::fromUtf8("A\xCD\xB8\xCE\xA9"));
        // After the refresh, the status note says the missing characters are left out with empty
        // descriptors.
        win.w->refreshPreview();
        QVERIFY(win.get<QLabel>("lblStandIn")->text().endsWith("They are left out (empty descriptors)."));
        win.w->Generuj();
        QProcess cli;
        // The CLI gets the same face, size and text, so its standard output can be compared line
        // by line with the source editor.
        cli.start(GLYPHMILL_CLI, {"font", "-f", "DejaVu Sans", "-s", "12", "-t",
                                  QString::fromUtf8("A\xCD\xB8\xCE\xA9"), "--skip-missing"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        const std::vector<std::string> fromCli =
            fontconv::splitListLines(cli.readAllStandardOutput().toStdString());
        QCOMPARE(withoutDateLines(win.source()->lines()), withoutDateLines(fromCli));
        const QString text = win.source()->text();
        // 937 is 0x3A9, the omega, and 888 is 0x378, the unassigned code between A and omega.
        QVERIFY(text.contains("(937) "));  // the omega's descriptor
        QVERIFY(!text.contains("(888) ")); // an empty one for U+0378
    }

    // The size box takes pixels as the command line does: "16px" gives the CLI's bytes.
    void aSizeInPixels() {
        // "16px" in the size box must give glyphmill-cli's bytes for -s 16px. The same glyphs come
        // from 12 pt, since 12 pt × 4/3 = 16 px.
        Window win;
        win.useFont("DejaVu Sans", "16px");
        win.memo()->setPlainText("Ab");
        win.w->Generuj();
        QProcess cli;
        cli.start(GLYPHMILL_CLI, {"font", "-f", "DejaVu Sans", "-s", "16px", "-t", "Ab"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(withoutDateLines(win.source()->lines()),
                 withoutDateLines(fontconv::splitListLines(cli.readAllStandardOutput().toStdString())));
        // The Pixel Font Edit header keeps the size as typed, in pixels.
        QVERIFY(win.w->fontEditWindow()->headerText().contains("16px"));
        // 16 px is 12 pt: the same glyphs.
        const MonoImage px = win.w->fontEditWindow()->stripImage(0);
        // Switching to "12" and refreshing must give a strip 0 image equal to the one drawn at
        // 16px.
        win.useFont("DejaVu Sans", "12");
        win.w->refreshPreview();
        QCOMPARE(win.w->fontEditWindow()->stripImage(0), px);
    }

    // A display library's format from the output panel: "Generuj" writes what the command
    // line writes, the module-only controls are off, a profile shows its format in the list,
    // and the preview draws, from the written bytes, the pixels of the font model.
    void libraryFormatsFromTheOutputPanel() {
        // Picks the library formats through chooseFormat. The indices this test relies on are 0
        // for the module, 1 for BDF, 2 for Adafruit GFX and 3 for GFX with GfxWideRange, as the
        // profile check at the end shows.
        Window win;
        win.useFont("DejaVu Sans", "12");
        const QString chars = QString::fromUtf8("Agją");
        win.memo()->setPlainText(chars);
        win.w->refreshPreview();
        auto* format = win.get<QComboBox>("cboxFormat");
        QCOMPARE(format->currentIndex(), 0);
        // The preview button stays disabled until some output has been generated.
        QVERIFY(!win.get<QPushButton>("btnPreview")->isEnabled());
        win.w->chooseFormat(2); // Adafruit GFX
        QCOMPARE(win.w->textPage()->outputSettings().FontFormat, std::string("gfxfont"));
        // Binary mode belongs to the module format only, so cbBinary is disabled under GFX.
        QVERIFY(!win.get<QCheckBox>("cbBinary")->isEnabled());
        win.w->textPage()->changeOutputSettings([](fontconv::OutputSettings& s) { s.CodePage = "windows-1250"; });
        win.w->Generuj();
        QProcess cli;
        cli.start(GLYPHMILL_CLI, {"font", "-f", "DejaVu Sans", "-s", "12", "-t", chars, "--format",
                                  "gfxfont", "--codes", "windows-1250"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        // The GFX output is compared whole, joined with "\n", with no date lines removed.
        std::string fromGui;
        for (const std::string& line : win.source()->lines())
            fromGui += line + "\n";
        QCOMPARE(fromGui, cli.readAllStandardOutput().toStdString());
        // The GFX file name adds "8b" and ends in .h rather than .c.
        QCOMPARE(win.get<QLabel>("lblSourceFile")->text(), QStringLiteral("DejaVuSans12pt8b.h"));
        QVERIFY(win.get<QLabel>("lblFlash")->text().startsWith("flash: "));
        // Either accepted state, no lines or an empty text, means the library format writes
        // nothing to the header editor.
        QVERIFY(win.header()->lines().empty() || win.header()->text().isEmpty());

        QVERIFY(win.get<QPushButton>("btnPreview")->isEnabled());
        win.w->showFirmwarePreview();
        TfrmFirmwarePreview* preview = win.w->firmwarePreview();
        QVERIFY(preview && preview->isVisible());
        // The sample contains 'b', which "Agją" never drew, so the preview draws "gąja A" and
        // reports the 'b' as missing.
        preview->setSample(QString::fromUtf8("gąja Ab"));
        // The same line from the model, drawn the library's way.
        render::TextRenderer renderer({"DejaVu Sans", 16, 0});
        // The model is rebuilt from the same face, text and settings at 16 px, which is 12 pt.
        // drawLine on it must equal the preview's line.
        fontconv::FontModuleRequest request;
        request.faceName = "DejaVu Sans";
        request.text = chars.toStdU16String();
        request.settings = win.w->textPage()->outputSettings();
        const libfonts::LibraryFont model =
            libfonts::libraryFont(fontconv::renderFont(request, renderer)).font;
        QCOMPARE(preview->line(), libfonts::drawLine(model, U"gąja A", 2));
        QVERIFY2(preview->missingText().endsWith("b"), qPrintable(preview->missingText()));
        QVERIFY(preview->infoText().contains("flash: "));
        screenshot(preview, "firmware_preview");

        // BDF, then back to the module: the controls and the output follow.
        win.w->chooseFormat(1);
        // After switching to BDF, "Generuj" writes text beginning with the BDF header line.
        win.w->Generuj();
        QVERIFY(win.source()->text().startsWith("STARTFONT 2.1"));
        {
            // Saved as the writer made it (not through the editor's lines); once edited by
            // hand, as the editor holds it.
            QProcess bdf;
            // This CLI run's BDF text must equal the saved file byte for byte, as long as the
            // editor has not been touched.
            bdf.start(GLYPHMILL_CLI, {"font", "-f", "DejaVu Sans", "-s", "12", "-t", chars, "--format", "bdf",
                                      "--codes", "windows-1250"});
            QVERIFY(bdf.waitForFinished(30000));
            QTemporaryDir saved;
            {
                FileDialogAnswer answer(saved.filePath("as_written.bdf"));
                win.w->saveSourceFile();
            }
            QCOMPARE(*readWholeFile(saved.filePath("as_written.bdf").toStdString()),
                     bdf.readAllStandardOutput().toStdString());
            // After the append the editor text counts as edited, so the next save writes what the
            // editor holds, including the comment line.
            win.source()->append(QStringLiteral("COMMENT by hand\n"));
            {
                FileDialogAnswer answer(saved.filePath("edited.bdf"));
                win.w->saveSourceFile();
            }
            QVERIFY(readWholeFile(saved.filePath("edited.bdf").toStdString())->find("COMMENT by hand") !=
                    std::string::npos);
        }
        win.w->chooseFormat(0);
        // Back on the module format, binary mode can be chosen again.
        QVERIFY(win.get<QCheckBox>("cbBinary")->isEnabled());
        // RangesLayout and HeightMode 1 are set directly. The generated module must then contain
        // FONT_INFO, and the preview reads its tables back from the editors.
        win.w->textPage()->changeOutputSettings([](fontconv::OutputSettings& s) {
            s.RangesLayout = true;
            s.HeightMode = 1;
        });
        win.w->Generuj();
        QVERIFY(win.source()->text().contains("FONT_INFO"));
        // The module's own tables, read back from the editors: the pen moves by each glyph's
        // width and the interspace, the cell's top on the pen's row.
        QVERIFY(win.get<QPushButton>("btnPreview")->isEnabled());
        win.w->showFirmwarePreview();
        QVERIFY(preview->infoText().contains("Glyphmill module"));
        preview->setSample(QString::fromUtf8("Agą jA"));
        const fontmodel::Font cells = fontconv::renderFont(request, renderer);
        // Builds the expected line by hand: 2 blank pixels on the left. Each space moves the pen
        // by SpacePixels. Each glyph ORs its ink in at the pen, then the pen moves by its advance
        // plus the interspace.
        const int interspace = win.w->textPage()->outputSettings().InterspacePixels;
        const int space = win.w->textPage()->outputSettings().SpacePixels;
        // The image starts 4 pixels wide: the 2-pixel left margin plus the 2-pixel right margin.
        MonoImage expected(2 + 2, cells.height);
        int pen = 2;
        for (char32_t c : std::u32string(U"Agą jA")) {
            if (c == U' ') {
                pen += space;
                continue;
            }
            const fontmodel::Glyph* g = cells.find(c);
            // The image grows to cover the glyph, the interspace and the 2-pixel margin. For
            // example, with the pen at 2, advance 8 and interspace 1, the width is max(4, 2 + 8 +
            // 1 + 2) = 13 and the pen moves to 11.
            MonoImage wider(std::max(expected.width(), pen + g->advance + interspace + 2), cells.height);
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x)
                    wider.setInk(x, y, expected.ink(x, y));
            // Only ink is copied, so a glyph never clears pixels already set by an earlier one.
            for (int y = 0; y < cells.height; ++y)
                for (int x = 0; x < g->advance; ++x)
                    if (g->pixels.ink(x, y))
                        wider.setInk(pen + x, y, true);
            expected = wider;
            pen += g->advance + interspace;
        }
        QCOMPARE(preview->line(), expected);

        // A profile's format shows in the list.
        QTemporaryDir dir;
        // A written and re-read profile with gfxfont and GfxWideRange must select list entry 3.
        const QString profile = dir.filePath("p.ini");
        fontconv::OutputSettings s;
        s.FontFormat = "gfxfont";
        s.GfxWideRange = true;
        fontconv::writeProfile(profile.toStdString(), s);
        win.w->textPage()->setOutputSettings(fontconv::readProfile(profile.toStdString()));
        QCOMPARE(format->currentIndex(), 3);
        win.w->show();
        screenshot(win.w.get(), "main_window_format");
    }

    // Anti-aliased glyphs from a profile: written as LVGL at 4 bits a pixel and previewed with
    // their levels; the module format refuses them with a message naming LVGL.
    void antiAliasedGlyphsGoToLvgl() {
        // With 4 bits a pixel from the dialog, the module format refuses with a message naming
        // LVGL. LVGL writes ".bpp = 4," and decodes back with the strip's levels. The firmware
        // preview blends each pixel by its coverage.
        Window win;
        win.useFont("DejaVu Sans", "18");
        win.memo()->setPlainText("Ag");
        win.w->refreshPreview();
        TForm2* dlg = win.w->settingsDialog();
        // The timer acts inside the modal dialog that openSettings opens below: index 2 of cboxBpp
        // gives BitsPerPixel 4.
        QTimer::singleShot(0, [&] {
            child<QComboBox>(dlg, "cboxBpp")->setCurrentIndex(2);
            screenshot(dlg, "settings_dialog_bpp");
            child<QPushButton>(dlg, "btnApply")->click();
        });
        win.w->openSettings();
        QCOMPARE(win.w->textPage()->outputSettings().BitsPerPixel, 4);
        {
            MessageLog log;
            win.w->Generuj();
            QCOMPARE(log.texts.size(), 1);
            QVERIFY2(log.texts.front().contains("only the LVGL format"), qPrintable(log.texts.front()));
        }
        win.w->chooseFormat(4); // LVGL
        win.w->Generuj();
        QVERIFY(win.source()->text().contains(".bpp = 4,"));
        // The strip was drawn afresh in levels; a touch-up there reaches the LVGL font.
        TfrmFontEdit* edit = win.w->fontEditWindow();
        // The strip was redrawn in 4-bit levels for LVGL, and the levels panel shows in Pixel Font
        // Edit.
        QCOMPARE(win.w->textPage()->strip()->bits(), 4);
        edit->selectFirst();
        QVERIFY(child<QWidget>(edit, "pnlLevels")->isVisibleTo(edit));
        edit->show();
        QVERIFY(QTest::qWaitForWindowExposed(edit));
        screenshot(edit, "pixel_font_edit_grey_strip");
        edit->setAll();
        edit->save();
        win.w->Generuj();
        {
            // decodeLvglFont reads the generated text back. After setAll and save, the A glyph has
            // the size of strip 0's picture and every level is 15, the top of a 4-bit scale.
            const libfonts::LibraryFont font = libfonts::decodeLvglFont(win.source()->text().toStdString());
            const libfonts::LibraryGlyph* a = font.find(U'A');
            QVERIFY(a);
            QCOMPARE(a->ink.width(), edit->stripPicture(0).width());
            QCOMPARE(a->ink.height(), edit->stripPicture(0).height());
            QVERIFY(std::all_of(a->levels.begin(), a->levels.end(), [](std::uint8_t v) { return v == 15; }));
        }
        // After two undo steps and a new "Generuj", A again has some level strictly between 0 and
        // 15.
        edit->undoStack()->undo();
        edit->undoStack()->undo();
        win.w->Generuj();
        {
            const libfonts::LibraryFont font = libfonts::decodeLvglFont(win.source()->text().toStdString());
            const libfonts::LibraryGlyph* a = font.find(U'A');
            QVERIFY(a && std::any_of(a->levels.begin(), a->levels.end(), [](std::uint8_t v) { return v > 0 && v < 15; }));
        }
        win.w->showFirmwarePreview();
        TfrmFirmwarePreview* preview = win.w->firmwarePreview();
        QVERIFY(preview && !preview->coverage().empty());
        QVERIFY(std::any_of(preview->coverage().begin(), preview->coverage().end(),
                            [](std::uint8_t v) { return v > 0 && v < 255; }));
        // Blended on the chosen panel colours: each pixel ink over paper by its coverage.
        const QColor ink(255, 255, 0), paper(0, 0, 128);
        // With these colours, red runs from 0 to 255 and blue from 128 to 0 as coverage grows.
        preview->setColours(ink, paper);
        const QImage shown = preview->shownLine();
        const int w = preview->line().width();
        QCOMPARE(shown.width(), w);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < w; ++x) {
                // The coverage array is row by row, width w, so pixel (x, y) is at y × w + x. The
                // product is taken in size_t.
                const int c = preview->coverage()[static_cast<size_t>(y) * w + x];
                const QRgb px = shown.pixel(x, y);
                // Each channel is (ink × c + paper × (255 − c) + 127) / 255, where the +127 rounds
                // to the nearest value. For example, c = 128 gives red (32640 + 127) / 255 = 128
                // and blue (16256 + 127) / 255 = 64.
                QCOMPARE(qRed(px), (255 * c + 0 * (255 - c) + 127) / 255);
                QCOMPARE(qBlue(px), (0 * c + 128 * (255 - c) + 127) / 255);
            }
        screenshot(preview, "firmware_preview_grey");
    }

    // The output panel's T2B: page controllers' column bytes (top row in bit 0), the same
    // glyphs as the vertical module when read back.
    void pageColumnsFromTheOutputPanel() {
        // With rbPages, the source carries the T2B orientation line. Decoding it gives the same
        // glyphs as the vertical module.
        Window win;
        win.useFont("DejaVu Sans", "14");
        win.memo()->setPlainText("Ag");
        win.get<QRadioButton>("rbPages")->setChecked(true);
        win.w->Generuj();
        const std::string pages = win.source()->text().toStdString();
        // The exact line, with its four spaces and comment, is looked for in the source text.
        QVERIFY(pages.find("    0,// bits and byte orientation 0-T2B: columns, the top row in bit 0") != std::string::npos);
        // decodeModuleText needs both the source and the header to rebuild the glyphs.
        const auto pageGlyphs = fontconv::decodeModuleText(pages, win.header()->text().toStdString()).font.glyphs;
        win.get<QRadioButton>("rbVertical")->setChecked(true);
        win.w->Generuj();
        const auto verticalGlyphs =
            fontconv::decodeModuleText(win.source()->text().toStdString(), win.header()->text().toStdString()).font.glyphs;
        QVERIFY(pageGlyphs == verticalGlyphs);
    }

    // The output panel's display list: a page controller chooses T2B, a horizontal one rows;
    // the note names the orientation once it is changed by hand, and the library formats,
    // which have no orientation, leave the list and the note out.
    void displayPresetChoosesTheOrientation() {
        // Choosing a display preset sets the orientation buttons. A later hand change shows the
        // note. Library formats disable the list and hide the note, and "no preset" keeps the
        // orientation with no note.
        Window win;
        win.useFont("DejaVu Sans", "14");
        win.memo()->setPlainText("Ag");
        auto* list = win.get<QComboBox>("cboxFontPreset");
        auto* note = win.get<QLabel>("lblFontPresetNote");
        // Finds the preset by its item data and expects an index above 0, since index 0 is "no
        // preset". It sets the index and also calls chooseFontPreset directly.
        auto choose = [&](const char* key) {
            const int i = list->findData(QString::fromLatin1(key));
            QVERIFY(i > 0);
            list->setCurrentIndex(i);
            win.w->chooseFontPreset(i);
        };
        choose("st7920-128x64");
        QVERIFY(win.get<QRadioButton>("rbHorizontal")->isChecked());
        choose("ssd1306-128x64");
        QVERIFY(win.get<QRadioButton>("rbPages")->isChecked());
        QVERIFY(note->isHidden());
        win.w->Generuj();
        QVERIFY(win.source()->text().contains("0-T2B: columns, the top row in bit 0"));

        // Vertical differs from the ssd1306 preset's T2B, so the note appears naming the
        // orientation. Going back to pages hides it.
        win.get<QRadioButton>("rbVertical")->setChecked(true);
        QVERIFY(!note->isHidden());
        QCOMPARE(note->text(), QStringLiteral("differs from the preset: orientation"));
        win.w->show();
        QVERIFY(QTest::qWaitForWindowExposed(win.w.get()));
        screenshot(win.w.get(), "output_panel_preset_note");
        win.get<QRadioButton>("rbPages")->setChecked(true);
        QVERIFY(note->isHidden());

        win.get<QRadioButton>("rbVertical")->setChecked(true);
        // Under GFX the preset list is disabled and the note hidden. Back on the module format,
        // both return, because vertical still differs from the preset.
        win.w->chooseFormat(2); // Adafruit GFX
        QVERIFY(!list->isEnabled());
        QVERIFY(note->isHidden());
        win.w->chooseFormat(0);
        QVERIFY(list->isEnabled());
        QVERIFY(!note->isHidden());
        // Index 0 means no preset: rbVertical stays checked and there is nothing to compare with,
        // so the note hides.
        list->setCurrentIndex(0);
        win.w->chooseFontPreset(0); // no preset: the orientation stays, nothing to note
        QVERIFY(win.get<QRadioButton>("rbVertical")->isChecked());
        QVERIFY(note->isHidden());
        win.get<QRadioButton>("rbPages")->setChecked(true);
        screenshot(win.w.get(), "output_panel_t2b");
    }

    // "Add to project…": the font and its settings as a project asset; glyphmill-cli build then
    // makes the module "Generuj" made (the same tables; the names are the asset's).
    void addToProjectBuildsWhatGenerujMakes() {
        // Adds the font as an asset named "clock" to a glyphmill.toml and runs glyphmill-cli
        // build. The built tables must decode to the glyphs "Generuj" made, with the same
        // interspace, code page and 16-bit type.
        Window win;
        win.useFont("DejaVu Sans", "14");
        // The text includes ą, a double quote, a backslash, a colon and two digits, all of which
        // must survive into the asset.
        win.memo()->setPlainText(QStringLiteral("Ab\u0105\"\\:09"));
        win.w->textPage()->changeOutputSettings([](fontconv::OutputSettings& s) {
            s.InterspacePixels = 1;
            s.WidthMode = fontconv::kWidthTighest;
            s.CodePage = "windows-1250";
            s.Type16Bit = "uint32_t"; // a profile beside the project holds it
        });
        win.get<QRadioButton>("rbVertical")->setChecked(true);
        win.w->Generuj();
        const std::string source = win.source()->text().toStdString();
        const std::string header = win.header()->text().toStdString();

        QTemporaryDir dir;
        const QString project = dir.filePath("fw/glyphmill.toml");
        QDir().mkpath(dir.filePath("fw"));
        QString asked;
        // The interceptor answers the name question with "clock" and records the proposed name.
        // The proposal is the face in lower case without its space, then the size and "pt".
        setTextQuestionInterceptor([&asked](const QString&, const QString&, const QString& proposed) {
            asked = proposed;
            return std::optional<QString>(QStringLiteral("clock"));
        });
        {
            FileDialogAnswer answer(project);
            MessageLog log;
            win.w->addToProject();
            QCOMPARE(asked, QStringLiteral("dejavusans14pt"));
            // One message confirms the asset: it names the [font.clock] table and the clock.ini
            // file written for it.
            QCOMPARE(log.texts.size(), 1);
            QVERIFY2(log.texts.front().contains("[font.clock]") && log.texts.front().contains("clock.ini"),
                     qPrintable(log.texts.front()));
        }
        QProcess cli;
        // The build writes generated/clock.c and clock.h under the project's folder, and the .c
        // includes "clock.h".
        cli.start(GLYPHMILL_CLI, {"build", project});
        QVERIFY(cli.waitForFinished(60000));
        QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
        const auto built = readWholeFile(dir.filePath("fw/generated/clock.c").toStdString());
        const auto builtHeader = readWholeFile(dir.filePath("fw/generated/clock.h").toStdString());
        QVERIFY(built && builtHeader);
        const fontconv::DecodedModule gui = fontconv::decodeModuleText(source, header);
        const fontconv::DecodedModule cmd = fontconv::decodeModuleText(*built, *builtHeader);
        QVERIFY(gui.font.glyphs == cmd.font.glyphs);
        QCOMPARE(cmd.interspacePixels, 1);
        QCOMPARE(cmd.codePage, std::string("windows-1250"));
        QVERIFY(builtHeader->find("uint32_t") != std::string::npos);
        QVERIFY(built->find("#include \"clock.h\"") != std::string::npos);

        // A name the project has is refused, and nothing is written.
        {
            FileDialogAnswer answer(project);
            MessageLog log;
            // The project file is read before the second attempt, so the refusal can be shown to
            // leave it unchanged byte for byte.
            const auto before = readWholeFile(project.toStdString());
            win.w->addToProject();
            QCOMPARE(asked, QStringLiteral("dejavusans14pt"));
            QVERIFY2(log.texts.size() == 1 && log.texts.front().contains("already has an asset named clock"),
                     qPrintable(log.texts.join('|')));
            QCOMPARE(readWholeFile(project.toStdString()), before);
        }
        // An empty function removes the interceptor, so the name question is no longer answered
        // for the tests that follow.
        setTextQuestionInterceptor({});
        auto* plik = win.w->findChild<QMenu*>(QStringLiteral("mnuPlik"));
        QVERIFY(plik && plik->actions().contains(win.w->findChild<QAction*>(QStringLiteral("actAddToProject"))));
        win.w->show();
        // The menu is opened only for the screenshot, then hidden again.
        plik->popup(win.w->mapToGlobal(QPoint(10, 30)));
        QVERIFY(QTest::qWaitForWindowExposed(plik));
        screenshot(plik, "plik_menu_add_to_project");
        plik->hide();
    }

    // The Tekst page is kept for the run: a visit to the picture pages leaves the memo, the
    // boxes, the strip with its touch-ups and their undo history, and the editors as they were.
    void theTekstPageSurvivesAVisitToThePicturePages() {
        // Draws, touches up, saves and generates on the Tekst page, then visits both picture pages
        // and returns. The same frame object, memo, boxes, strip, undo history and editor lines
        // must still be there.
        Window win;
        win.useFont("DejaVu Sans", "14");
        win.get<QComboBox>("cboxFontStyle")->setCurrentIndex(1);
        win.memo()->setPlainText("AB");
        win.w->refreshPreview();
        TfrmFontEdit* edit = win.w->fontEditWindow();
        edit->invertAll();
        edit->save();
        QVERIFY(win.w->textPage()->strip()->hasTouchUps());
        // The invert and its save left at least one undo step; the count must be the same after
        // the visit.
        const int undoSteps = edit->undoStack()->count();
        QVERIFY(undoSteps > 0);
        win.w->Generuj();
        const std::vector<std::string> source = win.source()->lines();
        const MonoImage touched = edit->stripImage(0);
        // The frame for kPageText is kept in the TabFrame registry and is the same object
        // textFrame() returns.
        TabFrame* page = win.w->tabFrames()->frame(TForm1::kPageText);
        QVERIFY(page && page == win.w->textFrame());

        auto* tabs = win.get<QTabWidget>("PageControl1");
        // After each tab switch, the Tekst frame pointer is unchanged, which shows it is not
        // rebuilt as the picture pages' frames are.
        for (int visit : {TForm1::kPageGrafika, TForm1::kPageRgb, TForm1::kPageText}) {
            tabs->setCurrentIndex(visit);
            QCOMPARE(win.w->tabFrames()->frame(TForm1::kPageText), page);
        }
        QCOMPARE(win.memo()->toPlainText(), QStringLiteral("AB"));
        QCOMPARE(win.get<QComboBox>("FontCombo")->currentText(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(win.get<QComboBox>("cboxFontSize")->currentText(), QStringLiteral("14"));
        QCOMPARE(win.get<QComboBox>("cboxFontStyle")->currentIndex(), 1);
        QCOMPARE(edit->stripCount(), 2);
        QCOMPARE(edit->stripImage(0), touched);
        QVERIFY(win.w->textPage()->strip()->hasTouchUps());
        QCOMPARE(edit->undoStack()->count(), undoSteps);
        QCOMPARE(win.source()->lines(), source);
        // Generuj after the visit uses the kept strip: the same module.
        win.w->Generuj();
        // A new "Generuj" after the visit gives the same module, date lines aside, so the kept
        // strip with its touch-up was used.
        QCOMPARE(withoutDateLines(win.source()->lines()), withoutDateLines(source));
    }

    // The character codes and the table index chosen in the settings dialog: the module equals
    // the command line's with --codes and --layout, and a Polish set's ranges start at its
    // Windows-1250 bytes.
    void codePageFromTheDialogMatchesTheCommandLine() {
        // windows-1250 codes, ranges layout and lookup chosen in the dialog must give
        // glyphmill-cli's module for --codes windows-1250 --layout ranges --lookup.
        Window win;
        win.useFont("DejaVu Sans", "12");
        win.memo()->setPlainText(QStringLiteral("ąę"));
        TForm2* dlg = win.w->settingsDialog();
        QTimer::singleShot(0, [&] {
            auto* codes = child<QComboBox>(dlg, "cboxCodes");
            codes->setCurrentIndex(codes->findText("windows-1250"));
            child<QComboBox>(dlg, "cboxLayout")->setCurrentIndex(1);
            child<QCheckBox>(dlg, "cbLookup")->setChecked(true);
            screenshot(dlg, "settings_dialog_codes");
            child<QPushButton>(dlg, "btnApply")->click();
        });
        win.w->openSettings();
        QCOMPARE(win.w->textPage()->outputSettings().CodePage, std::string("windows-1250"));
        QVERIFY(win.w->textPage()->outputSettings().RangesLayout);
        win.w->refreshPreview();
        win.w->Generuj();
        // 185 is 0xB9, ą's byte in Windows-1250, so the range entry for ą starts at that byte.
        QVERIFY(win.source()->text().contains("    { 185,1,0 },\t\t// ą .. ą "));
        QVERIFY(win.source()->text().contains("int DejaVuSans12pt_drawString("));
        QProcess cli;
        cli.start(GLYPHMILL_CLI, {"font", "-f", "DejaVu Sans", "-s", "12", "-t",
                                  QStringLiteral("ąę"), "--codes", "windows-1250", "--layout",
                                  "ranges", "--lookup"});
        QVERIFY(cli.waitForFinished(30000));
        QCOMPARE(cli.exitCode(), 0);
        QCOMPARE(withoutDateLines(win.source()->lines()),
                 withoutDateLines(fontconv::splitListLines(cli.readAllStandardOutput().toStdString())));
    }

    // "…" beside the face box: a bitmap font file's strike becomes the strip, pixel for pixel,
    // and the module is named after its family; typing another face leaves the file.
    void aFaceFromAFontFile() {
        // A one-glyph BDF file, with family "Tiny" and an 8-pixel strike, is chosen with the
        // button beside the face box. Its A must be the strip pixel for pixel, and the module is
        // named after the family.
        QTemporaryDir dir;
        QFile bdf(dir.filePath("tiny.bdf"));
        QVERIFY(bdf.open(QIODevice::WriteOnly));
        // The file gives PIXEL_SIZE 8 and a single A whose bitmap box is 4 pixels wide and 7 high.
        bdf.write("STARTFONT 2.1\nFONT -test-tiny-medium-r-normal--8-80-75-75-c-50-iso10646-1\n"
                  "SIZE 8 75 75\nFONTBOUNDINGBOX 4 8 0 -1\nSTARTPROPERTIES 4\nFONT_ASCENT 7\n"
                  "FONT_DESCENT 1\nFAMILY_NAME \"Tiny\"\nPIXEL_SIZE 8\nENDPROPERTIES\nCHARS 1\n"
                  "STARTCHAR A\nENCODING 65\nSWIDTH 625 0\nDWIDTH 5 0\nBBX 4 7 0 0\nBITMAP\n"
                  "60\n90\n90\nF0\n90\n90\n90\nENDCHAR\nENDFONT\n");
        bdf.close();
        Window win;
        // 6 pt × 4/3 = 8 px, which matches the file's only strike, so the typed size is kept.
        win.get<QComboBox>("cboxFontSize")->setEditText("6"); // 6 pt: the 8 px strike
        win.memo()->setPlainText("A");
        {
            FileDialogAnswer answer(bdf.fileName());
            win.get<QPushButton>("btnFontFile")->click();
        }
        QCOMPARE(win.get<QComboBox>("FontCombo")->currentText(), QStringLiteral("Tiny"));
        // The size list offers the file's strikes, in pixels.
        auto* size = win.get<QComboBox>("cboxFontSize");
        // The size list is replaced by the file's strikes, given in pixels: one item, "8px".
        QCOMPARE(size->count(), 1);
        QCOMPARE(size->itemText(0), QStringLiteral("8px"));
        // The typed "6" stays, because 6 pt already selects the 8 px strike.
        QCOMPARE(size->currentText(), QStringLiteral("6")); // 6 pt is the 8 px strike: kept
        win.w->refreshPreview();
        QCOMPARE(glyphmill::test::toArt(win.w->fontEditWindow()->stripImage(0)),
                 (std::vector<std::string>{".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"}));
        // The module name is the family and the typed point size: Tiny6pt.
        win.w->Generuj();
        QVERIFY(win.source()->text().contains("const FONT_INFO Tiny6pt PROGMEM ="));
        screenshot(win.w.get(), "main_window_font_file");
        // Another size: the strikes the file has are named.
        {
            MessageLog log;
            win.get<QComboBox>("cboxFontSize")->setEditText("12");
            win.w->refreshPreview();
            QCOMPARE(log.texts.size(), 1);
            // 12 pt is 16 px, which the file lacks, so one message lists the strike it does have.
            QVERIFY(log.texts.front().contains("it has 8 px"));
        }
        // The strike by its pixels.
        size->setEditText("8px");
        // Typed in pixels, the strike gives a strip 7 pixels high, the height of the A's bitmap
        // box.
        win.w->refreshPreview();
        QCOMPARE(win.w->fontEditWindow()->stripImage(0).height(), 7);
        // A size the file lacks when the file is chosen: its first strike is taken.
        size->setEditText("20");
        {
            FileDialogAnswer answer(bdf.fileName());
            win.get<QPushButton>("btnFontFile")->click();
        }
        // The size "20" matches no strike when the file is chosen, so the first strike, "8px",
        // replaces it.
        QCOMPARE(size->currentText(), QStringLiteral("8px"));
        // Typing a face leaves the file, and the point sizes come back.
        win.useFont("DejaVu Sans", "6");
        // Typing an installed face leaves the file, and the list shows point sizes again.
        QCOMPARE(size->itemText(0), QStringLiteral("8"));
        win.w->refreshPreview();
        QVERIFY(win.w->fontEditWindow()->stripImage(0).width() > 0);
        QVERIFY(!win.w->textPage()->renderedWith->face.startsWith("file:"));
    }

    void binaryModeChosenAndCancelled() {
        // Binary mode asks where to write the font file, fills the companion panel, and lets the
        // preview draw from the file's bytes. Cancelling the dialog writes no file and falls back
        // to the flash module.
        Window win;
        win.useFont("DejaVu Sans", "12");
        win.memo()->setPlainText("AB");
        win.w->refreshPreview();
        win.get<QCheckBox>("cbBinary")->click();
        // The folder is created first so the dialog's answer can be written.
        const QString bin = m_home->dir.path() + "/fonts/mine.bin";
        QDir().mkpath(m_home->dir.path() + "/fonts");
        {
            FileDialogAnswer answer(bin);
            win.w->Generuj();
            // The first dialog proposes DejaV12.bin and starts in the home folder, since no
            // FontDir is stored yet.
            QCOMPARE(answer.proposals.value(0), QStringLiteral("DejaV12.bin"));
            QCOMPARE(answer.folders.value(0), QDir::homePath());
        }
        QVERIFY(QFile::exists(bin));
        // The folder of the chosen file is stored as FontDir.
        QCOMPARE(QString::fromStdString(RegReadStr("FontDir", "")), m_home->dir.path() + "/fonts");
        QVERIFY(win.get<QFrame>("pnlCompanion")->isVisibleTo(win.w.get()));
        QVERIFY(win.companion()->text().contains("{\"DejaV12.bin\"},"));
        const auto bytes = readWholeFile(bin.toStdString());
        QVERIFY(bytes && bytes->size() > 8);
        // The test expects the file's first byte to be 8, written as 2 + 3 × 2.
        QCOMPARE(int(static_cast<unsigned char>((*bytes)[0])), 2 + 3 * 2);
        // The preview draws a module for the card from its font file, as the module in flash.
        QVERIFY(win.get<QPushButton>("btnPreview")->isEnabled());
        win.w->showFirmwarePreview();
        TfrmFirmwarePreview* preview = win.w->firmwarePreview();
        QVERIFY(preview && preview->isVisible());
        preview->setSample(QStringLiteral("ABBA"));
        const auto fromCard = preview->line();
        QVERIFY(fromCard.width() > 20);
        QVERIFY(preview->missingText().isEmpty());
        QVERIFY2(preview->infoText().contains(QStringLiteral("font file: %1 bytes").arg(bytes->size())),
                 qPrintable(preview->infoText()));
        screenshot(preview, "firmware_preview_card");

        // The file is removed so that the cancelled run can be shown to write nothing.
        QFile::remove(bin);
        {
            // An empty path answers the dialog as Cancel. The dialog now starts in the stored
            // FontDir.
            FileDialogAnswer cancel{QString()};
            win.w->Generuj();
            QCOMPARE(cancel.folders.value(0), m_home->dir.path() + "/fonts");
        }
        QVERIFY(!QFile::exists(bin));
        QVERIFY(!win.get<QFrame>("pnlCompanion")->isVisibleTo(win.w.get()));
        QVERIFY(win.source()->text().contains("Bitmaps[] PROGMEM"));
        // Cancelling writes a flash module instead but leaves binary mode ticked.
        QVERIFY(win.get<QCheckBox>("cbBinary")->isChecked());
        win.w->showFirmwarePreview();
        // The preview of the flash module draws the same line as the one drawn from the file.
        QVERIFY(preview->line() == fromCard);
        QVERIFY(!preview->infoText().contains(QStringLiteral("font file")));
    }

    void savingTheSourceFile() {
        // Lines are saved joined by CRLF with no line break after the last. The save folder is
        // stored, and a path in a missing folder gives one "Unable to write to" message.
        Window win;
        win.source()->setLines({"line one", "", "ąę"});
        const QString path = m_home->dir.path() + "/out.c";
        {
            FileDialogAnswer answer(path);
            win.w->saveSourceFile();
            // The filter string alternates a description and a pattern, separated by '|'.
            QCOMPARE(answer.filters.value(0),
                     QStringLiteral("Pliki źródłowe (*.C)|*.c|Pliki nagłówkowe (*.H)|*.h"));
        }
        QCOMPARE(QString::fromStdString(readWholeFile(path.toStdString()).value_or("")),
                 QStringLiteral("line one\r\n\r\nąę"));
        // The folder of the saved file becomes SaveInitDir.
        QCOMPARE(QString::fromStdString(RegReadStr("SaveInitDir", "")), m_home->dir.path());

        MessageLog log;
        FileDialogAnswer bad(m_home->dir.path() + "/missing/dir/out.h");
        win.w->saveHeaderFile();
        QCOMPARE(log.texts.value(0),
                 "Unable to write to " + m_home->dir.path() + "/missing/dir/out.h");
    }

    // Face, size, style, the bitmap checkbox and the splitter position survive a restart. So does
    // a typed face that is not installed, stored as index -1 together with its name.
    void settingsSurviveARestart() {
        {
            Window win;
            win.useFont("DejaVu Serif", "14");
            win.get<QComboBox>("cboxFontStyle")->setCurrentIndex(2);
            win.get<QCheckBox>("cbShowBitmap")->click();
            // The checkbox writes ShowBitMap at once, while the first window is still open.
            QVERIFY(!RegReadBool("ShowBitMap", true));
        }
        Window again;
        QCOMPARE(again.get<QComboBox>("FontCombo")->currentText(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(again.get<QComboBox>("cboxFontSize")->currentText(), QStringLiteral("14"));
        QCOMPARE(again.get<QComboBox>("cboxFontStyle")->currentIndex(), 2);
        QVERIFY(!again.get<QCheckBox>("cbShowBitmap")->isChecked());
        // The splitter position was stored when the first window closed.
        QCOMPARE(RegReadInt("Spliter1", 0) > 0, true);

        // A typed face that is not installed is stored as -1 with its name: it comes back.
        again.useFont("No Such Face", "14");
        // The window is closed before reset so that closing stores the settings. The registry is
        // then read without a window.
        again.w->close();
        again.w.reset();
        QCOMPARE(RegReadInt("fontname", 0), -1);
        Window third;
        QCOMPARE(third.get<QComboBox>("FontCombo")->currentText(), QStringLiteral("No Such Face"));
    }

    void sfgHandOver() {
        Window win;
        std::vector<fontconv::SfgHandOver> launched;
        // LaunchSfg is replaced by a lambda that records each hand-over, so no program is started.
        win.w->LaunchSfg = [&](const fontconv::SfgHandOver& v) { launched.push_back(v); };
        // With cbImportTo unticked, one hand-over equal to a default-constructed SfgHandOver is
        // still launched.
        win.w->sfgGo(); // "import to:" unticked: no import
        QCOMPARE(launched.size(), size_t(1));
        QCOMPARE(launched[0], fontconv::SfgHandOver{});

        // Ticking cbImportTo enables edX and disables the face box and the refresh button.
        win.get<QCheckBox>("cbImportTo")->click();
        QVERIFY(win.get<QLineEdit>("edX")->isEnabled());
        QVERIFY(!win.get<QComboBox>("FontCombo")->isEnabled());
        QVERIFY(!win.get<QPushButton>("btnRefresh")->isEnabled());
        {
            MessageLog log;
            win.w->sfgGo();
            QCOMPARE(
                log.texts.value(0),
                QStringLiteral("Nothing to export, please put any text below to export to SFG "));
            QCOMPARE(log.captions.value(0), QStringLiteral(" OSTRZEŻENIE"));
        }
        win.memo()->setPlainText("b\na");
        win.get<QLineEdit>("edY")->setText("12");
        win.w->sfgGo();
        QCOMPARE(launched.size(), size_t(2));
        // Memo "b\na" gives "ba" with the line break dropped and "ab" in order, then 8 and the
        // typed 12, then 97 and 98, the codes of 'a' and 'b'.
        QCOMPARE(launched[1], (fontconv::SfgHandOver{u"ba", u"ab", 8, 12, 97, 98}));
        {
            MessageLog log;
            win.get<QLineEdit>("edX")->setText("eight");
            win.w->sfgGo();
            // A non-number in edX gives the generator's integer error text, and the launch count
            // stays at 2.
            QCOMPARE(log.texts.value(0), QStringLiteral("'eight' is not a valid integer value"));
        }
    }

    void addingCharacters() {
        // Adds range items to the memo, clears it, adds two other ranges, and then checks the list
        // while national characters are switched on.
        Window win;
        // With cbImportTo ticked, adding characters does not refresh the preview.
        win.get<QCheckBox>("cbImportTo")->click(); // no refresh while adding
        win.w->addCharacters();
        win.w->addCharacters();
        // The second add appends rather than replaces: the memo holds 188 characters after two
        // adds.
        QCOMPARE(win.memo()->toPlainText().size(), 188);
        win.w->clearCharacters();
        QVERIFY(win.memo()->toPlainText().isEmpty());
        auto* range = win.get<QComboBox>("cboxRange");
        range->setCurrentIndex(2);
        win.w->addCharacters();
        range->setCurrentIndex(4);
        win.w->addCharacters();
        QCOMPARE(win.memo()->toPlainText().size(), 84);
        // BuildGlyphSet returns 58 entries for the memo's 84 characters, so the set is checked
        // apart from the text length.
        QCOMPARE(fontconv::BuildGlyphSet(win.memo()->toPlainText().toStdU16String()).size(),
                 size_t(58));

        // National characters switched on during the run: the built-in items stay, and
        // the add button puts the item's own text into the memo.
        RegWriteBool("national_chars", true);
        // Switched on during the run, the built-in list stays. Adding item 1 leaves the memo
        // holding exactly that item's caption.
        range->setCurrentIndex(1);
        win.w->addCharacters();
        QCOMPARE(win.memo()->toPlainText(), QStringLiteral("Cyfry (0-9)"));
        // With no item chosen, adding shows one message and leaves the memo as it was.
        range->setCurrentIndex(-1);
        MessageLog log;
        win.w->addCharacters();
        QVERIFY(log.texts.value(0).startsWith("Choose a line of the list"));
        QCOMPARE(win.memo()->toPlainText(), QStringLiteral("Cyfry (0-9)"));
    }

    void firstStartWithNationalCharacters() {
        // On first start with national characters on, the list has 9 items with nothing chosen,
        // and the national_characters.txt file is created under the home's documents.
        RegWriteBool("national_chars", true);
        Window win;
        auto* range = win.get<QComboBox>("cboxRange");
        QCOMPARE(range->count(), 9);
        QCOMPARE(range->itemText(5), QStringLiteral("Polskie ogonki (Ą-ź) wszystkie"));
        QCOMPARE(range->currentIndex(), -1);
        const QString file = m_home->documents() + "/Glyphmill/national_characters.txt";
        QVERIFY(QFile::exists(file));
        win.w->close();
        win.w.reset();
        // A hand-written file with a byte-order mark replaces the list.
        writeFileAtomically(file.toStdString(), "\xEF\xBB\xBF"
                                                "abc\r\nĄĘ\r\n");
        // The written file has a byte-order mark, CRLF line ends and two lines, so the list has
        // two items. Item 1 adds exactly "ĄĘ".
        Window again;
        auto* r2 = again.get<QComboBox>("cboxRange");
        QCOMPARE(r2->count(), 2);
        r2->setCurrentIndex(1);
        again.get<QCheckBox>("cbImportTo")->click();
        again.w->addCharacters();
        QCOMPARE(again.memo()->toPlainText(), QStringLiteral("ĄĘ"));
    }

    void profileBoxChangesWhatGenerujProduces() {
        // Two profiles in the Profile folder: a.ini with interspace 7 and a FontInfoFormat
        // template, and b.ini with the defaults. ProfilNr 0 selects the first.
        const QString folder = m_home->documents() + "/Glyphmill/Profile/";
        QDir().mkpath(folder);
        fontconv::OutputSettings s;
        s.InterspacePixels = 7;
        // The {0} in the template is replaced by the module name, giving "const FONT_INFO
        // DejaVuSans8pt_info =".
        s.FontInfoFormat = "const FONT_INFO {0}_info";
        fontconv::writeProfile((folder + "a.ini").toStdString(), s);
        fontconv::writeProfile((folder + "b.ini").toStdString(), fontconv::OutputSettings{});
        RegWriteInt("ProfilNr", 0);
        Window win;
        auto* box = win.get<QComboBox>("cboxProfile");
        QCOMPARE(box->count(), 2);
        QCOMPARE(win.w->textPage()->outputSettings().InterspacePixels, 7);
        QCOMPARE(win.get<QLineEdit>("edInterspace")->text(), QStringLiteral("7"));
        win.useFont("DejaVu Sans", "8");
        win.memo()->setPlainText("!");
        win.w->refreshPreview();
        win.w->Generuj();
        QVERIFY(win.source()->text().contains("const FONT_INFO DejaVuSans8pt_info ="));
        QVERIFY(win.source()->text().contains("    7,  //  number of pixels of interspace"));

        box->setCurrentIndex(1);
        // Choosing item 1 and calling OdczytajUstawieniaZPliku loads b.ini, whose default settings
        // write interspace 3.
        win.w->OdczytajUstawieniaZPliku(box);
        win.w->Generuj();
        QVERIFY(win.source()->text().contains("    3,  //  number of pixels of interspace"));
        win.w->close();
        // The chosen profile index is stored at close. -5 as the fallback shows the read value
        // really came from the registry.
        QCOMPARE(RegReadInt("ProfilNr", -5), 1);
    }

    void settingsDialogPaths() {
        const QString folder = m_home->documents() + "/Glyphmill/Profile/";
        // Three openings of the settings dialog. The first loads defaults, saves a profile and
        // applies. The second rejects and keeps the applied settings. The third warns on an empty
        // profile box and applies cleared includes.
        Window win;
        TForm2* dlg = win.w->settingsDialog();
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Konfiguracja danych wyjściowych"));

        // Opening with no profile: the settings as they are (the includes template kept),
        // and Enter applies rather than reloading anything.
        QTimer::singleShot(0, [&] {
            screenshot(dlg, "settings_dialog");
            QCOMPARE(child<QLineEdit>(dlg, "edInterspace")->text(),
                     QString::number(fontconv::OutputSettings{}.InterspacePixels));
            QCOMPARE(child<CEditor>(dlg, "SynEditIncludes")->lines(),
                     fontconv::OutputSettings{}.OwnIncludes);
            QVERIFY(child<QPushButton>(dlg, "btnApply")->isDefault());
            // Load defaults, edit, save a profile, apply.
            child<QPushButton>(dlg, "btnLoadDefaults")->click();
            // Load defaults replaces the includes template; its second line is " *  {filename}".
            QCOMPARE(child<CEditor>(dlg, "SynEditIncludes")->lines()[1],
                     std::string(" *  {filename}"));
            child<QLineEdit>(dlg, "edInterspace")->setText("9");
            FileDialogAnswer answer(folder + "saved.ini");
            child<QPushButton>(dlg, "btnSaveProfile")->click();
            // Saving a profile proposes the Profile folder with the .ini filter.
            QCOMPARE(answer.filters.value(0), QStringLiteral("Plik profilu (*.INI)|*.ini"));
            QCOMPARE(answer.folders.value(0), folder);
            child<QPushButton>(dlg, "btnApply")->click();
        });
        // openSettings returns only when the dialog closes, so everything in the timer above has
        // run by now.
        win.w->openSettings();
        // Opening and closing the dialog leaves the main window fully opaque.
        QCOMPARE(win.w->windowOpacity(), 1.0);
        QCOMPARE(win.w->textPage()->outputSettings().InterspacePixels, 9);
        // The greyed quick settings follow what the dialog applied.
        QCOMPARE(win.get<QLineEdit>("edInterspace")->text(), QStringLiteral("9"));
        QCOMPARE(fontconv::readProfile((folder + "saved.ini").toStdString()).InterspacePixels, 9);
        // Applying after Load defaults stores the dialog's default includes template.
        QCOMPARE(win.w->textPage()->outputSettings().OwnIncludes, fontconv::dialogDefaultTemplate());

        // Closing without Apply keeps the settings read on opening; the edit is lost.
        auto* box = win.get<QComboBox>("cboxProfile");
        // The box is refilled so saved.ini is listed. Item 0 is what the dialog shows on opening.
        refillProfileBox(box, win.w->profileFolder());
        box->setCurrentIndex(0);
        QTimer::singleShot(0, [&] {
            QCOMPARE(dlg->profileBox()->currentText(), QStringLiteral("saved.ini"));
            child<QLineEdit>(dlg, "edInterspace")->setText("4");
            // cbNational is stored at once: national_chars is true afterwards, although the dialog
            // was rejected and the interspace stayed 9.
            child<QCheckBox>(dlg, "cbNational")->click();
            dlg->reject();
        });
        win.w->openSettings();
        QCOMPARE(win.w->textPage()->outputSettings().InterspacePixels, 9);
        QVERIFY(RegReadBool("national_chars", false));

        // The open button with an empty box warns.
        QTimer::singleShot(0, [&] {
            // Index -1 leaves the profile box empty, so Open warns with a Polish message that ends
            // in four spaces.
            dlg->profileBox()->setCurrentIndex(-1);
            MessageLog log;
            child<QPushButton>(dlg, "btnOpenProfile")->click();
            QCOMPARE(log.texts.value(0), QStringLiteral("Brak plików konfiguracyjnych    "));
            // The includes are cleared and applied, so OwnIncludes ends up empty.
            child<QPushButton>(dlg, "btnClearIncludes")->click();
            QVERIFY(child<CEditor>(dlg, "SynEditIncludes")->text().isEmpty());
            child<QPushButton>(dlg, "btnApply")->click();
        });
        win.w->openSettings();
        QVERIFY(win.w->textPage()->outputSettings().OwnIncludes.empty());
    }

    void aboutClosesOnAClick() {
        // The About window is visible and frameless while showAbout runs. A click on its version
        // label closes it, and showAbout returns.
        Window win;
        TfrmAbout* about = win.w->aboutWindow();
        QTimer::singleShot(0, [&] {
            QVERIFY(about->isVisible());
            QVERIFY(about->windowFlags().testFlag(Qt::FramelessWindowHint));
            QTest::mouseClick(child<QLabel>(about, "lblVersion"), Qt::LeftButton);
        });
        // showAbout does not return until the window closes, so the timer's checks run while it is
        // shown.
        win.w->showAbout();
        QVERIFY(!about->isVisible());
    }

    // In a larger desktop font every caption of the settings dialog is still whole.
    void theSettingsDialogShowsItsTextsWhole() {
        // Raises the application font by 4 points, opens the dialog, and lists every visible combo
        // box and checkbox narrower than its size hint. The list must be empty.
        const QFont before = QApplication::font();
        QFont larger = before;
        larger.setPointSize(before.pointSize() + 4);
        QApplication::setFont(larger);
        // qScopeGuard puts the old font back even if a check fails and returns early, so later
        // tests keep their font.
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        Window win;
        TForm2* dlg = win.w->settingsDialog();
        QStringList cut;
        QTimer::singleShot(0, [&] {
            // cboxCoding is set to index 1 before measuring. processEvents lets the layout settle
            // first.
            child<QComboBox>(dlg, "cboxCoding")->setCurrentIndex(1);
            QApplication::processEvents();
            for (QComboBox* box : dlg->findChildren<QComboBox*>())
                if (box->isVisible() && box->width() < box->sizeHint().width())
                    cut << box->objectName();
            for (QCheckBox* box : dlg->findChildren<QCheckBox*>())
                if (box->isVisible() && box->width() < box->sizeHint().width())
                    cut << box->objectName();
            screenshot(dlg, "settings_dialog_large_font");
            dlg->reject();
        });
        win.w->openSettings();
        QCOMPARE(cut, QStringList());
    }

    void unwritableProfileShowsTheWriteError() {
        // Saving a profile into a folder that does not exist gives "Unable to write to" with the
        // path and the caption " BŁĄD !".
        Window win;
        TForm2* dlg = win.w->settingsDialog();
        MessageLog log;
        const QString bad = m_home->dir.path() + "/no/such/folder/p.ini";
        // FileDialogAnswer is made inside the timer, so it answers the dialog that btnSaveProfile
        // opens there.
        QTimer::singleShot(0, [&] {
            FileDialogAnswer answer(bad);
            child<QLineEdit>(dlg, "edSpace")->setText("5");
            child<QPushButton>(dlg, "btnSaveProfile")->click();
            dlg->reject();
        });
        win.w->openSettings();
        QCOMPARE(log.texts.value(0), "Unable to write to " + bad);
        QCOMPARE(log.captions.value(0), QStringLiteral(" BŁĄD !"));
    }

    void framesLiveWhileTheirTabIsActive() {
        // Counts Init calls and live frames through pointers to the test's locals. It reports two
        // panel sizes under the Grafika or the RGB keys, chosen by its prefix.
        struct Frame : TabFrame {
            using TabFrame::TabFrame;
            int* inits = nullptr;
            int* alive = nullptr;
            std::string prefix;
            void Init() override { ++*inits; }
            std::vector<std::pair<settings::IntKey, int>> storedPanelSizes() const override {
                if (prefix == "frGR")
                    return {{settings::kGraphicsRightPanel, 123},
                            {settings::kGraphicsPreviewPanel, 45}};
                return {{settings::kRgbRightPanel, 123}, {settings::kRgbLeftPanel, 45}};
            }
            ~Frame() override { --*alive; }
        };
        // inits counts Init calls; alive rises in the maker and falls in ~Frame, so it counts
        // frames that exist.
        int inits = 0, alive = 0;
        Window win;
        // Returns a maker for one tab. prefix is captured by value, and the counters by reference.
        auto maker = [&](const char* prefix) {
            return [&, prefix](QWidget* tab) {
                auto* f = new Frame(tab);
                f->inits = &inits;
                f->alive = &alive;
                f->prefix = prefix;
                ++alive;
                return f;
            };
        };
        win.w->tabFrames()->setMaker(TForm1::kPageGrafika, maker("frGR"));
        win.w->tabFrames()->setMaker(TForm1::kPageRgb, maker("frkRGB"));
        auto* tabs = win.get<QTabWidget>("PageControl1");
        // Entering the Grafika tab builds its frame and calls Init once.
        tabs->setCurrentIndex(1);
        QVERIFY(win.w->tabFrames()->frame(TForm1::kPageGrafika));
        QCOMPARE(inits, 1);
        // Leaving Grafika for RGB destroys one frame and builds the other, so exactly one is
        // alive.
        tabs->setCurrentIndex(2); // the graphics frame goes, the RGB frame comes
        QVERIFY(!win.w->tabFrames()->frame(TForm1::kPageGrafika));
        QVERIFY(win.w->tabFrames()->frame(TForm1::kPageRgb));
        QCOMPARE(alive, 1);
        tabs->setCurrentIndex(1);
        // Grafika, then RGB, then Grafika again gives three Init calls: a new frame every time a
        // tab is entered.
        QCOMPARE(inits, 3); // a fresh frame each time its tab is entered
        win.w->close();
        // At close the Grafika frame is active, so its sizes 123 and 45 are stored as frGRpnl2 and
        // frGRpnl3.
        QCOMPARE(RegReadInt("frGRpnl2", 0), 123);
        QCOMPARE(RegReadInt("frGRpnl3", 0), 45);
        // No RGB frame exists at close, so its key keeps the fallback 0.
        QCOMPARE(RegReadInt("frkRGBpnl2", 0), 0); // no RGB frame at close
        win.w.reset();
        // Destroying the window destroys the last frame, so alive returns to 0.
        QCOMPARE(alive, 0);
    }

    void generujNeverMixesTwoRenderings() {
        // A size change without a refresh makes "Generuj" draw again at the new size. A saved
        // touch-up is not dropped without a Yes.
        Window win;
        win.useFont("DejaVu Sans", "10");
        win.memo()->setPlainText("Ab");
        win.w->refreshPreview();
        TfrmFontEdit* edit = win.w->fontEditWindow();
        const int smallHeight = edit->stripImage(0).height();
        // The size changes without a refresh: "Generuj" draws afresh first.
        win.useFont("DejaVu Sans", "16");
        // The button generates at 16 pt although the strip was drawn at 10 pt, so the strip grows
        // taller.
        win.get<QPushButton>("btnGeneruj")->click();
        QVERIFY(edit->stripImage(0).height() > smallHeight);
        // The reference glyphs are drawn at pointsToPixels(16) with the window's WidthMode. Strip
        // 0 must equal that fresh image.
        render::TextRenderer renderer({"DejaVu Sans", render::pointsToPixels(16), 0});
        const auto fresh = fontconv::RenderGlyphImages(renderer, u"Ab", "DejaVu Sans", "16", 0,
                                                       win.w->textPage()->outputSettings().WidthMode);
        QCOMPARE(edit->stripImage(0), fresh->strip.entries[0].image);
        QVERIFY(win.source()->text().contains("DejaVuSans16pt"));

        // A touch-up in Pixel Font Edit, then another change: asked before it is dropped.
        edit->show();
        // The press paints a pixel; the Save button then stores it, so this is a saved touch-up.
        QTest::mousePress(edit->grid(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(edit->hasUnsavedChanges());
        child<QPushButton>(edit, "btnSave")->click();
        const MonoImage touched = edit->stripImage(0);
        win.useFont("DejaVu Sans", "12");
        MessageLog log;
        log.answer = IDNO;
        const QString before = win.source()->text();
        win.get<QPushButton>("btnGeneruj")->click();
        QCOMPARE(log.texts.size(), 1);
        // No means nothing is generated: the source text and the touched strip stay as they were.
        QCOMPARE(win.source()->text(), before); // nothing generated, the touch-up kept
        QCOMPARE(edit->stripImage(0), touched);
        log.answer = IDYES;
        win.get<QPushButton>("btnGeneruj")->click();
        // Yes drops the touch-up and generates at 12 pt.
        QVERIFY(win.source()->text().contains("DejaVuSans12pt"));
    }

    // Touch-ups go over to the glyphs drawn afresh: a character taken out of the box does not
    // cost the others theirs, and a refresh that cannot keep one asks first.
    void touchUpsOutliveAChangedSet() {
        // LVGL at 4 bits a pixel: taking x out of the memo keeps A's unsaved touch-up once Yes
        // saves it. Moving to one bit a pixel asks once; after that, taking out j keeps the
        // touched pixel. A new size asks, naming A.
        Window win;
        win.useFont("DejaVu Sans", "18");
        win.w->textPage()->changeOutputSettings([](fontconv::OutputSettings& s) { s.BitsPerPixel = 4; });
        win.w->chooseFormat(4); // LVGL
        win.memo()->setPlainText("Agx");
        win.w->Generuj();
        TfrmFontEdit* edit = win.w->fontEditWindow();
        edit->selectFirst(); // A
        // setAll fills A in the grid without saving into the strip.
        edit->setAll();      // painted, not saved
        // x is removed before "Generuj", so the module must lack x but keep A's touch-up.
        win.memo()->setPlainText("Ag");
        {
            MessageLog log;
            log.answer = IDYES; // "Save them before generating?"
            win.w->Generuj();
            QCOMPARE(log.texts.size(), 1);
            QVERIFY(log.texts[0].contains("Save them before generating?"));
        }
        const libfonts::LibraryFont font = libfonts::decodeLvglFont(win.source()->text().toStdString());
        QVERIFY(!font.find(U'x'));
        const libfonts::LibraryGlyph* a = font.find(U'A');
        QVERIFY(a && std::all_of(a->levels.begin(), a->levels.end(), [](std::uint8_t v) { return v == 15; }));

        // One bit a pixel: the line cell shrinks without the descender, the touched pixel moves
        // with its glyph.
        win.w->textPage()->changeOutputSettings([](fontconv::OutputSettings& s) { s.BitsPerPixel = 1; });
        win.w->chooseFormat(0);
        win.memo()->setPlainText("Aj");
        {
            MessageLog levels; // the 4-bit touch-up cannot become one bit: asked, Yes
            levels.answer = IDYES;
            // refreshPreview() on the text frame returns true, with one question answered Yes
            // about the 4-bit touch-up that one bit cannot hold.
            QVERIFY(win.w->textFrame()->refreshPreview());
            QCOMPARE(levels.texts.size(), 1);
        }
        GlyphStripDocument* strip = win.w->textPage()->strip();
        const int tallHeight = strip->picture(0).height();
        LevelImage touched = strip->picture(0);
        // The point halfway down A's column 0, at the tall height that "Aj" gives.
        const QPoint dot(0, tallHeight / 2);
        // 1 − level flips the one-bit level: 0 becomes 1, and 1 becomes 0.
        touched.setLevel(dot.x(), dot.y(), 1 - touched.level(dot.x(), dot.y()));
        strip->setPicture(0, touched);
        // Without j the line cell is shorter. The refresh keeps the touch-up without a question.
        win.memo()->setPlainText("A");
        MessageLog log;
        QVERIFY(win.w->textFrame()->refreshPreview());
        QVERIFY(log.texts.isEmpty());
        QVERIFY(strip->picture(0).height() < tallHeight);
        QVERIFY(strip->touched(0));
        // The flipped pixel keeps its level at the same coordinates in the shorter picture.
        QCOMPARE(strip->picture(0).level(dot.x(), dot.y()), touched.level(dot.x(), dot.y()));

        // Another size draws another A: "odśwież" asks; No keeps the strip as it was.
        const LevelImage kept = strip->picture(0);
        // At 12 pt A is drawn anew, so Refresh asks once, naming "(A)".
        win.useFont("DejaVu Sans", "12");
        log.answer = IDNO;
        win.get<QPushButton>("btnRefresh")->click();
        QCOMPARE(log.texts.size(), 1);
        QVERIFY(log.texts[0].contains("(A)"));
        QCOMPARE(strip->picture(0), kept);
        log.answer = IDYES;
        // Yes drops every touch-up, and the 12 pt A is shorter than the kept picture.
        win.get<QPushButton>("btnRefresh")->click();
        QVERIFY(!strip->hasTouchUps());
        QVERIFY(strip->picture(0).height() < kept.height());
    }

    // Only hand edits and touch-ups are asked about at quit; what the program emptied is not.
    void quittingAsksOnlyAboutWorkThatWouldBeLost() {
        // An editor emptied by the u8g2 format is not unsaved work. A grid change, then a saved
        // but unwritten touch-up, each add one entry, and saving the source after "Generuj" clears
        // the list.
        Window win;
        win.useFont("DejaVu Sans", "12");
        win.memo()->setPlainText("ABC");
        win.w->Generuj();
        // Index 5 is u8g2, which leaves the header editor empty, and unsavedWork stays empty.
        win.w->chooseFormat(5); // u8g2: the header editor is emptied
        win.w->Generuj();
        QVERIFY(win.header()->text().isEmpty());
        QCOMPARE(win.w->unsavedWork(), QStringList());
        TfrmFontEdit* edit = win.w->fontEditWindow();
        edit->selectFirst();
        // The grid change alone gives the "not saved into the strip" entry.
        edit->setAll(); // not saved into the strip
        QCOMPARE(win.w->unsavedWork(),
                 QStringList{"a glyph changed in Pixel Font Edit, not saved into the strip"});
        // Once saved into the strip, the entry changes to touch-ups in no saved output.
        edit->save();
        QCOMPARE(win.w->unsavedWork(),
                 QStringList{"the glyphs touched up in Pixel Font Edit, in no saved output"});
        win.w->Generuj();
        const QString saved = m_home->dir.filePath("abc.c");
        {
            FileDialogAnswer answer(saved);
            win.w->saveSourceFile();
        }
        // Generating and saving the source puts the touch-ups into a saved output, so nothing is
        // left.
        QCOMPARE(win.w->unsavedWork(), QStringList());
    }

    // Nothing shown belongs to other settings than the ones shown: a change of format,
    // orientation, characters or glyphs marks the output out of date until "Generuj".
    void anOutputOfOtherSettingsIsMarkedOutOfDate() {
        // Five changes each mark the output out of date, disable the preview button and hide the
        // firmware preview. A save then asks first, and "Generuj" makes the output current again.
        Window win;
        win.useFont("DejaVu Sans", "12");
        win.memo()->setPlainText("Ab");
        win.w->Generuj();
        auto* flash = win.get<QLabel>("lblFlash");
        auto* preview = win.get<QPushButton>("btnPreview");
        const QString generated = flash->text();
        QVERIFY(generated.startsWith("flash:"));
        win.w->showFirmwarePreview();
        QVERIFY(win.w->firmwarePreview()->isVisible());
        // The changes run in order, each on top of the last. After the first, every later output
        // is u8g2.
        const std::function<void()> changes[] = {
            [&] { win.w->chooseFormat(5); },
            [&] { win.get<QRadioButton>("rbPages")->setChecked(true); },
            [&] { win.memo()->setPlainText("Abc"); },
            [&] { win.w->textPage()->strip()->setPicture(0, LevelImage(3, 3)); },
            [&] { win.get<QComboBox>("cboxFontSize")->setEditText("14"); },
        };
        int i = 0;
        for (const auto& change : changes) {
            // QTRY_VERIFY2 carries the change's index i, so a failure names which change did not
            // mark the output.
            change();
            QTRY_VERIFY2(flash->text().contains("out of date"), qPrintable(QString::number(i)));
            QVERIFY(!preview->isEnabled());
            QVERIFY(!win.w->firmwarePreview()->isVisible());
            {
                MessageLog log; // saving the old text asks; No writes nothing
                log.answer = IDNO;
                FileDialogAnswer answer(m_home->dir.filePath("stale.c"));
                win.w->saveSourceFile();
                QCOMPARE(log.texts.size(), 1);
                QVERIFY(!QFileInfo::exists(m_home->dir.filePath("stale.c")));
            }
            {
                MessageLog log; // the touch-up of the 3x3 glyph cannot go to a new size: Yes
                log.answer = IDYES;
                win.w->Generuj();
            }
            QTRY_VERIFY(!flash->text().contains("out of date"));
            QVERIFY(preview->isEnabled());
            ++i;
        }
        // Back to the settings the output was made with: current again, its figure back.
        win.w->chooseFormat(0);
        // The last output was generated as u8g2. Format 0 therefore differs from it, and the label
        // says out of date.
        QTRY_VERIFY(flash->text().contains("out of date"));
        win.w->chooseFormat(5);
        // Returning to format 5 matches the last output again, so the flash figure and the preview
        // button come back without a new "Generuj".
        QTRY_VERIFY(flash->text().startsWith("flash:"));
        QVERIFY(preview->isEnabled());
    }

    // What was said of a face (its stand-in, the height of its characters) goes when the face
    // changes; the characters come back after a restart with the face and size.
    void notesFollowTheFaceAndTheCharactersAreKept() {
        {
            // A face that is not installed is noted, and the height is shown. Typing an installed
            // face clears both notes and resets the height to "...".
            Window win;
            win.useFont("No Such Face At All", "12");
            win.memo()->setPlainText("Zażółć");
            win.w->refreshPreview();
            QVERIFY(win.get<QLabel>("lblStandIn")->text().contains("not installed"));
            QVERIFY(win.get<QLabel>("lblHeight")->text().endsWith("px"));
            // Only the face is typed here, with no refresh, and the notes are already cleared.
            win.get<QComboBox>("FontCombo")->setEditText("DejaVu Sans");
            QVERIFY(win.get<QLabel>("lblStandIn")->text().isEmpty());
            QVERIFY(!win.get<QLabel>("lblOutputStandIn")->isVisibleTo(win.w.get()));
            QCOMPARE(win.get<QLabel>("lblHeight")->text(), QStringLiteral("..."));
        }
        // A new window after the first closes shows the memo text, so the characters were stored.
        Window again;
        QCOMPARE(again.memo()->toPlainText(), QStringLiteral("Zażółć"));
    }

    void theFaceTypedComesBackAfterARestart() {
        {
            Window win;
            // Typing the face is enough; the Window destructor closes the window, and that stores
            // the typed name.
            win.get<QComboBox>("FontCombo")->setEditText("No Such Face Typed");
        }
        Window again;
        QCOMPARE(again.get<QComboBox>("FontCombo")->currentText(),
                 QStringLiteral("No Such Face Typed"));
    }

    void keyboardAndMenusBehaveAsOnADesktop() {
        // Tab moves the focus rather than typing a tab into the memo. Alt+X types nothing. Save
        // and Exit use the platform's standard shortcuts, and the Plik menu title has a mnemonic.
        Window win;
        win.w->show();
        QVERIFY(QTest::qWaitForWindowActive(win.w.get()));
        win.memo()->setFocus();
        win.memo()->setPlainText("ab");
        // The memo keeps "ab" and loses focus, so Tab was taken as focus movement.
        QTest::keyClick(win.memo(), Qt::Key_Tab);
        QCOMPARE(win.memo()->toPlainText(), QStringLiteral("ab")); // no TAB glyph
        QVERIFY(!win.memo()->hasFocus());
        win.memo()->setFocus();
        QTest::keyClick(win.memo(), Qt::Key_X, Qt::AltModifier);
        QCOMPARE(win.memo()->toPlainText(), QStringLiteral("ab"));
        QCOMPARE(win.w->findChild<QAction*>("actSaveSource")->shortcut(),
                 QKeySequence(QKeySequence::Save));
        QCOMPARE(win.w->findChild<QAction*>("actExit")->shortcut(),
                 QKeySequence(QKeySequence::Quit));
        // A leading "&" marks the title's first letter as the menu's Alt mnemonic.
        QVERIFY(win.get<QMenu>("mnuPlik")->title().startsWith("&"));
    }

    void saveDialogsProposeNamesAndAddExtensions() {
        QTemporaryDir dir;
        Window win;
        win.useFont("DejaVu Sans", "10");
        win.memo()->setPlainText("Ab");
        win.w->refreshPreview();
        win.w->Generuj();
        {
            // The path is answered without an extension. The file is written as module.c, and the
            // proposed name was DejaVuSans10pt.c.
            FileDialogAnswer answer(dir.filePath("module"));
            win.w->saveSourceFile();
            QCOMPARE(answer.proposals.value(0), QStringLiteral("DejaVuSans10pt.c"));
        }
        // The extension is added to a typed name that has none: .c for the source here, .h for the
        // header below.
        QVERIFY(QFile::exists(dir.filePath("module.c")));
        {
            FileDialogAnswer answer(dir.filePath("header"));
            win.w->saveHeaderFile();
            QCOMPARE(answer.proposals.value(0), QStringLiteral("vx_fonts.h"));
        }
        QVERIFY(QFile::exists(dir.filePath("header.h")));
        // A profile saved as "oled" is oled.ini, so the profile lists find it.
        TForm2* dlg = win.w->settingsDialog();
        // A profile saved as "oled" must exist as oled.ini, so the profile lists, which read .ini
        // files, can find it.
        QTimer::singleShot(0, [&] {
            FileDialogAnswer answer(win.w->profileFolder() + "oled");
            child<QPushButton>(dlg, "btnSaveProfile")->click();
            dlg->reject();
        });
        win.w->openSettings();
        QVERIFY(QFile::exists(win.w->profileFolder() + "oled.ini"));
    }

    void pixelFontEditAsksBeforeDroppingGridChanges() {
        // A grid change is unsaved when the user clicks strip 1. The question answered Yes saves
        // into strip 0 and moves on to 'm'.
        Window win;
        win.useFont("DejaVu Sans", "10");
        // "lm" gives strip 0 for 'l' (108) and strip 1 for 'm' (109).
        win.memo()->setPlainText("lm");
        win.w->refreshPreview();
        TfrmFontEdit* edit = win.w->fontEditWindow();
        QTest::mousePress(edit->grid(), Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_VERIFY(edit->hasUnsavedChanges());
        MessageLog log;
        log.answer = IDYES;
        QTest::mouseClick(edit->stripControl(1), Qt::LeftButton);
        QCOMPARE(log.texts.size(), 1);
        QVERIFY(edit->stripImage(0).ink(0, 0)); // saved into the strip
        // After the save the selection is 'm', the strip that was clicked.
        QCOMPARE(edit->NrBmp(), int('m'));
    }

    void nationalCharactersWithoutAChoiceSayWhatToDo() {
        RegWriteBool("national_chars", true);
        // With national characters and no line chosen, Add gives one message that says what to
        // choose, with no index error text.
        Window win;
        MessageLog log;
        win.get<QPushButton>("btnAdd")->click();
        QCOMPARE(log.texts.size(), 1);
        QVERIFY(log.texts.front().contains("Choose a line"));
        QVERIFY(!log.texts.front().contains("out of bounds"));
    }

    void tabsChangeTheHeader() {
        // Each tab sets its own header text. The picture pages hide pnlRight, so their frame takes
        // almost the whole 1400-pixel width, and the Tekst page's splitter comes back where it was
        // left.
        Window win;
        auto* tabs = win.get<QTabWidget>("PageControl1");
        auto* header = win.get<QLabel>("lblInputHeader");
        // The picture pages get the whole width: the font output panel has nothing for them.
        win.w->resize(1400, 800);
        win.w->show();
        // Index 1 is the monochrome graphics page; its header is the Polish title shown.
        tabs->setCurrentIndex(1);
        QCOMPARE(header->text(), QStringLiteral("Grafika rastrowa monochromatyczna"));
        QVERIFY(!win.get<QWidget>("pnlRight")->isVisibleTo(win.w.get()));
        // QTRY lets the layout settle. A frame wider than 1300 of the window's 1400 pixels shows
        // pnlRight's space was given to it.
        QTRY_VERIFY(win.w->tabFrames()->frame(1)->width() > 1300);
        tabs->setCurrentIndex(2);
        QCOMPARE(header->text(), QStringLiteral("Konwersja RGB plików graficznych"));
        QVERIFY(!win.get<QWidget>("pnlRight")->isVisibleTo(win.w.get()));
        tabs->setCurrentIndex(0);
        QCOMPARE(header->text(), QStringLiteral("Input"));
        QVERIFY(win.get<QWidget>("pnlRight")->isVisibleTo(win.w.get()));
        // The "Tekst" page's divider comes back where the user left it.
        auto* splitter = win.get<QSplitter>("Splitter1");
        // The left pane is set to 700 pixels and the right pane to the rest.
        splitter->setSizes({700, splitter->width() - 700});
        const int left = splitter->sizes().value(0);
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        // After a visit to another tab the left pane has the same size, so the divider was kept.
        QCOMPARE(splitter->sizes().value(0), left);
    }

private:
    // The home for the running test, made in init and released in cleanup.
    std::unique_ptr<GuiTestHome> m_home;
};

// QTEST_MAIN builds the application object and runs the slots. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
