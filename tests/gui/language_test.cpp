// The windows' language: the design's texts under a Polish or C locale, English under any
// other or when Help > Language says so. Every window is opened in both languages and its
// texts and geometry checked: no Polish word left in English, no text wider than its widget,
// no two widgets on top of each other.
#include "common/vx_tools.h"
#include "fontconv/char_ranges.h"
#include "gui/app/about_window.h"
#include "gui/app/main_window.h"
#include "gui/common/firmware_preview_window.h"
#include "gui/common/language.h"
#include "gui/common/panel_preview_window.h"
#include "gui/common/tab_frame.h"
#include "gui/fontconv/font_edit_window.h"
#include "gui/fontconv/settings_dialog.h"
#include "gui/fontconv/text_frame.h"
#include "gui/mono/c_source_view.h"
#include "gui/mono/graphics_frame.h"
#include "gui/mono/hex_from_c_window.h"
#include "gui/mono/mono_preview_window.h"
#include "gui/rgb/rgb_frame.h"
#include "gui/rgb/rgb_header_window.h"
#include "gui/sfg/char_import_window.h"
#include "gui/sfg/font_export_window.h"
#include "gui/sfg/sfg_window.h"
#include "gui_test_support.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <functional>

using namespace glyphmill;
using namespace glyphmill::gui;

namespace {

// The sources of the translation whose English differs from them: such a text seen in an
// English window was not translated.
QSet<QString> translatedSources() {
    // GLYPHMILL_TS_FILE names the translation file. qFatal ends the whole test run if it cannot be
    // read, since no English check can run without it.
    QFile file(QStringLiteral(GLYPHMILL_TS_FILE));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", GLYPHMILL_TS_FILE);
    QSet<QString> out;
    QXmlStreamReader xml(&file);
    QString source;
    // Each source element is remembered until the following translation element is read, which
    // pairs them in document order.
    while (!xml.atEnd()) {
        if (!xml.readNextStartElement())
            continue;
        if (xml.name() == QLatin1String("source"))
            source = xml.readElementText(QXmlStreamReader::SkipChildElements);
        else if (xml.name() == QLatin1String("translation")) {
            const QString english = xml.readElementText(QXmlStreamReader::SkipChildElements);
            // An empty (unfinished) translation, or one equal to its source, is left out, because
            // that text may rightly appear in an English window.
            if (!english.isEmpty() && english != source)
                out.insert(source);
        }
    }
    return out;
}

// A word of two letters or more holding one of Polish's own letters.
bool hasPolishWord(const QString& text) {
    // The letter classes on both sides extend the match to the whole word around one Polish-only
    // letter.
    static const QRegularExpression word(QStringLiteral("\\p{L}*[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]\\p{L}*"));
    auto it = word.globalMatch(text);
    while (it.hasNext())
        if (it.next().capturedLength() >= 2)
            return true;
    return false;
}

// One readable text paired with a path naming the window, widget and role, which is printed when a
// check fails.
struct Text {
    QString text;
    QString where;
};

// An unnamed object is reported by its class name instead, so every failure still names something.
QString nameOf(const QObject* o) {
    QString n = o->objectName();
    if (n.isEmpty())
        n = QString::fromLatin1(o->metaObject()->className());
    return n;
}

void collectMenu(QMenu* menu, const QString& where, QList<Text>& out) {
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        // The language menu's Polish entry is skipped for its text only. Its tool tip below is
        // still collected.
        if (a->objectName() != QLatin1String("actLanguagePl")) // each language named in itself
            out.append({a->text(), where + "/" + nameOf(a)});
        out.append({a->toolTip(), where + "/" + nameOf(a) + " (tool tip)"});
        if (a->menu())
            collectMenu(a->menu(), where + "/" + a->text(), out);
    }
}

// Every text a user reads in a window, but the editors' contents and the values typed.
QList<Text> windowTexts(QWidget* top) {
    QList<Text> out;
    out.append({top->windowTitle(), nameOf(top) + " (title)"});
    QList<QWidget*> all = top->findChildren<QWidget*>();
    // The top window is put first in the list so that its own tool tip and widget kind are
    // collected like any child's.
    all.prepend(top);
    for (QWidget* w : all) {
        const QString where = nameOf(top) + "/" + nameOf(w);
        if (!w->toolTip().isEmpty())
            out.append({w->toolTip(), where + " (tool tip)"});
        // Each widget contributes through the first kind it matches in this chain. Check boxes and
        // radio buttons fall under QAbstractButton.
        if (auto* l = qobject_cast<QLabel*>(w))
            out.append({l->text(), where});
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out.append({b->text(), where});
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            out.append({g->title(), where});
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            out.append({e->placeholderText(), where + " (placeholder)"});
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // An editable box lists values, not words, so its items are skipped.
            if (!c->isEditable()) // an editable box lists values (faces, sizes)
                for (int i = 0; i < c->count(); ++i)
                    out.append({c->itemText(i), where + QStringLiteral("[%1]").arg(i)});
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                out.append({t->tabText(i), where + QStringLiteral(" tab %1").arg(i)});
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int i = 0; i < table->columnCount(); ++i)
                if (QTableWidgetItem* h = table->horizontalHeaderItem(i))
                    out.append({h->text(), where + QStringLiteral(" column %1").arg(i)});
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions()) {
                out.append({a->text(), where + "/" + nameOf(a)});
                if (a->menu())
                    collectMenu(a->menu(), where + "/" + a->text(), out);
            }
        } else if (auto* tools = qobject_cast<QToolBar*>(w)) {
            // A tool bar's actions are checked only by their tool tips, because their texts are
            // not shown there.
            for (QAction* a : tools->actions())
                out.append({a->toolTip(), where + "/" + nameOf(a) + " (tool tip)"});
        }
    }
    return out;
}

void checkEnglish(QWidget* top) {
    // Being static, the translation file is parsed only once per process, however many windows are
    // checked.
    static const QSet<QString> translated = translatedSources();
    for (const Text& t : windowTexts(top)) {
        // A failing QVERIFY2 returns from this function only, so the first untranslated or Polish
        // text ends the English check of that window.
        QVERIFY2(!hasPolishWord(t.text), qPrintable(t.where + ": " + t.text));
        QVERIFY2(!translated.contains(t.text), qPrintable(t.where + " not translated: " + t.text));
    }
}

// The width a text takes on one line (its longest line), mnemonics left out.
int textWidth(const QFontMetrics& fm, QString text, bool mnemonic) {
    if (mnemonic)
        text.replace(QRegularExpression(QStringLiteral("&(?!&)")), QString());
    int widest = 0;
    // A text with line breaks needs only the width of its longest line.
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The room a widget leaves for its text, or -1 when it is not one that shows a plain text.
std::pair<int, int> neededAndRoom(QWidget* w) {
    // Returns the needed width and the room for it. A needed width of -1 means the widget is not
    // measured.
    const QFontMetrics fm = w->fontMetrics();
    QStyle* st = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        // Wrapped, empty, rich or pixmap labels are skipped, because their width is not that of
        // one plain line.
        if (l->wordWrap() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(l->text()) || !l->pixmap().isNull())
            return {-1, 0};
        // The margin counts on both sides, and a negative indent counts as zero.
        const int margin = 2 * l->margin() + std::max(l->indent(), 0);
        return {textWidth(fm, l->text(), false), l->contentsRect().width() - margin};
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty())
            return {-1, 0};
        const bool check = qobject_cast<QCheckBox*>(w) != nullptr;
        // The indicator and its spacing sit beside the text, so they are added to what is needed,
        // while the room is the whole widget width.
        const int indicator =
            st->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth,
                            nullptr, w) +
            st->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing,
                            nullptr, w);
        return {textWidth(fm, b->text(), true) + indicator, w->width()};
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // Icon buttons are skipped because the icon shares the width. For the others, 4 px is
        // taken off for the button's frame.
        if (b->text().isEmpty() || !b->icon().isNull())
            return {-1, 0};
        return {textWidth(fm, b->text(), true), w->width() - 4};
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return {-1, 0};
        return {textWidth(fm, g->title(), true), w->width()};
    }
    return {-1, 0};
}

bool takesPart(QWidget* w) {
    // These are the kinds of controls compared for overlap. Plain containers are left out, so they
    // may hold controls that lie over one another's area.
    return qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) ||
           qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QGroupBox*>(w) ||
           qobject_cast<QSlider*>(w);
}

// A widget inside another control (a combo box's line, a spin box's buttons, a tab bar's
// arrows) is that control's business.
bool insideAControl(QWidget* w) {
    // Walks every ancestor, so a widget nested at any depth inside such a control is excluded.
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) || qobject_cast<QTabBar*>(p) ||
            qobject_cast<QToolBar*>(p) || qobject_cast<QMenuBar*>(p))
            return true;
    return false;
}

// What is cut or overlaps in a window: a text wider than its widget, two sibling controls
// on top of each other.
QStringList geometryFaults(QWidget* top) {
    QStringList faults;
    QList<QWidget*> all = top->findChildren<QWidget*>();
    for (QWidget* w : all) {
        // Hidden widgets, parts of other controls and separate top-level windows are not measured
        // here.
        if (!w->isVisible() || insideAControl(w) || w->isWindow())
            continue;
        const auto [needed, room] = neededAndRoom(w);
        // One pixel of slack is allowed: a text needing 101 px in 100 px of room passes, and one
        // needing 102 px fails.
        if (needed >= 0 && needed > room + 1)
            faults << QStringLiteral("%1/%2: \"%3\" needs %4 px, has %5")
                          .arg(nameOf(top), nameOf(w), w->property("text").toString())
                          .arg(needed)
                          .arg(room);
    }
    // Every widget, the top one included, serves in turn as a parent. Only its own direct children
    // are compared pairwise, so a button inside a group box is never compared with the group's
    // siblings.
    for (QWidget* parent : QList<QWidget*>{top} + all) {
        QList<QWidget*> kids;
        for (QObject* o : parent->children())
            if (auto* k = qobject_cast<QWidget*>(o);
                k && k->isVisible() && !k->isWindow() && takesPart(k) && !insideAControl(k))
                kids << k;
        for (int i = 0; i < kids.size(); ++i)
            for (int j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    faults << QStringLiteral("%1: %2 and %3 overlap")
                                  .arg(nameOf(top), nameOf(kids[i]), nameOf(kids[j]));
    }
    return faults;
}

// Shows a window and checks it in the language spoken now.
void check(QWidget* w, bool english, const QString& shot) {
    // A null window fails with the screenshot name as the message, which says which window was
    // missing.
    QVERIFY2(w, qPrintable(shot));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Pending layout events are run so that geometries are final before they are measured.
    QCoreApplication::processEvents();
    const QString language = english ? QStringLiteral("English") : QStringLiteral("Polish");
    if (english)
        checkEnglish(w);
    const QStringList faults = geometryFaults(w);
    QVERIFY2(faults.isEmpty(), qPrintable(language + ": " + faults.join(QStringLiteral("; "))));
    screenshot(w, shot + (english ? "_en" : "_pl"));
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT
private slots:
    // init and cleanup run around every test slot, so each slot gets a fresh home with nothing
    // stored.
    void init() { m_home = std::make_unique<GuiTestHome>(); }
    void cleanup() {
        // Polish is restored after each slot, so the next one does not inherit the English that
        // this one may have installed.
        applyLanguage(Language::Polish);
        m_home.reset();
    }

    void theLocaleChoosesUnlessTheUserDid() {
        const struct {
            Language choice;
            const char* locale;
            bool english;
        } cases[] = {{Language::System, "pl_PL", false}, {Language::System, "C", false},
                     {Language::System, "en_US", true},  {Language::System, "de_DE", true},
                     {Language::Polish, "en_US", false}, {Language::English, "pl_PL", true},
                     {Language::English, "C", true}};
        // With System the locale decides: pl_PL and C give Polish and any other locale gives
        // English. An explicit choice overrides the locale.
        for (const auto& c : cases)
            QVERIFY2(speaksEnglish(c.choice, QLocale(QString::fromLatin1(c.locale))) == c.english, c.locale);
        for (Language l : {Language::System, Language::Polish, Language::English})
            QCOMPARE(languageFromKey(languageKey(l)), l);
        // An unknown key falls back to System, and a fresh home has stored nothing, so the stored
        // language is System as well.
        QCOMPARE(languageFromKey(QStringLiteral("klingon")), Language::System);
        QCOMPARE(storedLanguage(), Language::System);
    }

    // The main window's captions follow the language installed before it is made.
    void captionsFollowTheLanguage() {
        const struct {
            Language choice;
            const char* locale;
            const char* generate;
        } cases[] = {{Language::System, "C", "Generuj"},
                     {Language::System, "pl_PL", "Generuj"},
                     {Language::System, "en_US", "Generate"},
                     {Language::English, "C", "Generate"}};
        for (const auto& c : cases) {
            // The language is installed before the window is built, because captions are set when
            // it is constructed.
            QVERIFY(applyLanguage(c.choice, QLocale(QString::fromLatin1(c.locale))));
            TForm1 w;
            QCOMPARE(child<QPushButton>(&w, "btnGeneruj")->text(), QString::fromLatin1(c.generate));
            closeAnsweringYes(&w);
        }
    }

    // Help > Language is kept, speaks to the windows made afterwards and says so.
    void theMenuKeepsTheChoice() {
        MessageLog log;
        {
            TForm1 w;
            w.findChild<QAction*>(QStringLiteral("actLanguageEn"))->trigger();
            // Choosing a language from the menu announces it in exactly one message box, which
            // MessageLog records.
            QCOMPARE(log.texts.size(), 1);
            closeAnsweringYes(&w);
        }
        // The choice outlives the window that made it, so a second main window starts in English
        // with the menu item checked.
        QCOMPARE(storedLanguage(), Language::English);
        TForm1 again;
        QCOMPARE(child<QPushButton>(&again, "btnGeneruj")->text(), QStringLiteral("Generate"));
        QVERIFY(again.findChild<QAction*>(QStringLiteral("actLanguageEn"))->isChecked());
        closeAnsweringYes(&again);
    }

    // The geometry check sees a cut text and two controls on top of each other.
    void theGeometryCheckSeesCutsAndOverlaps() {
        QWidget window;
        window.resize(300, 100);
        // The label is 40 px wide with a long text, and the check box at x 20, y 10 lies inside
        // the label's 40 by 20 rectangle.
        auto* cut = new QLabel(QStringLiteral("a caption much wider than its label"), &window);
        cut->setGeometry(0, 0, 40, 20);
        auto* box = new QCheckBox(QStringLiteral("x"), &window);
        box->setGeometry(20, 10, 60, 20);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList faults = geometryFaults(&window);
        // The first loop, for cut texts, runs before the one for overlaps, so the fault list has
        // the cut first and the overlap second.
        QCOMPARE(faults.size(), 2);
        QVERIFY(faults[0].contains(QStringLiteral("needs")));
        QVERIFY(faults[1].contains(QStringLiteral("overlap")));
        // The label is widened to 290 px to hold its text, and the box is moved below the label,
        // leaving no fault.
        cut->setGeometry(0, 0, 290, 20);
        box->setGeometry(0, 40, 60, 20);
        QVERIFY(geometryFaults(&window).isEmpty());
    }

    void theRangesAndEngineMessagesAreTranslated() {
        QVERIFY(applyLanguage(Language::English));
        // Every built-in range name must translate, within TframeTekst's context, to something
        // other than itself.
        for (const auto& r : fontconv::builtInRanges()) {
            const QByteArray name = QString::fromStdU16String(r.name).toUtf8();
            QVERIFY2(TframeTekst::tr(name.constData()) != QString::fromUtf8(name), name.constData());
        }
        // An engine's message naming a caption names the English one; the others pass as they are.
        QCOMPARE(engineMessage("The size box is empty: type the size in \"rozmiar\"."),
                 QStringLiteral("The size box is empty: type the size in \"size\"."));
        // A message that names no caption passes through unchanged.
        QCOMPARE(engineMessage("No glyph for U+0105."), QStringLiteral("No glyph for U+0105."));
    }

    // Run by the test command under LANG=en_US.UTF-8, pl_PL.UTF-8 and C (GLYPHMILL_EXPECT
    // says which language should come of it): the system's choice, as the program starts.
    void theSystemLocaleSpeaks() {
        const QByteArray expect = qgetenv("GLYPHMILL_EXPECT");
        // Without GLYPHMILL_EXPECT there is no known outcome, so the case is skipped rather than
        // guessed.
        if (expect.isEmpty())
            QSKIP("run by the test command under a given LANG");
        // As at program start, the stored language (System in a fresh home) is resolved against
        // the process's locale.
        QVERIFY(applyLanguage(storedLanguage()));
        TForm1 w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        if (expect == "en") {
            checkEnglish(&w);
            QCOMPARE(child<QPushButton>(&w, "btnGeneruj")->text(), QStringLiteral("Generate"));
        } else {
            QCOMPARE(child<QPushButton>(&w, "btnGeneruj")->text(), QStringLiteral("Generuj"));
            QCOMPARE(w.menuBar()->actions().first()->text(), QStringLiteral("&Plik"));
        }
        closeAnsweringYes(&w);
    }

    void everyWindowInBothLanguages_data() {
        QTest::addColumn<bool>("english");
        // Each data row runs everyWindowInBothLanguages once, first in Polish and then in English.
        QTest::newRow("Polish") << false;
        QTest::newRow("English") << true;
    }
    void everyWindowInBothLanguages() {
        QFETCH(bool, english);
        QVERIFY(applyLanguage(english ? Language::English : Language::Polish));
        MessageLog log;
        TForm1 w;
        check(&w, english, "main_tekst");
        auto* tabs = child<QTabWidget>(&w, "PageControl1");
        // Switching the page changes which widgets are visible, so the main window is checked
        // again for each page.
        tabs->setCurrentIndex(TForm1::kPageGrafika);
        check(&w, english, "main_grafika");
        // The frame at kPageGrafika is cast to TframeGrafika without a check.
        auto* page = static_cast<TframeGrafika*>(w.tabFrames()->frame(TForm1::kPageGrafika));
        child<QPushButton>(page, "btnHex")->click();
        check(page->hexWindow(), english, "hex_from_c");
        page->hexWindow()->close();
        child<QPushButton>(page, "btnPanelPreview")->click();
        check(page->panelPreview(), english, "panel_preview");
        page->panelPreview()->close();
        // The check is queued on a zero-delay timer before openImport is called, so it runs from
        // event processing after the import window is opened.
        QTimer::singleShot(0, [page, english] {
            check(page->importWindow(), english, "picture_import");
            page->importWindow()->close();
        });
        page->openImport({});
        tabs->setCurrentIndex(TForm1::kPageRgb);
        check(&w, english, "main_rgb");
        tabs->setCurrentIndex(TForm1::kPageText);

        auto* memo = child<QPlainTextEdit>(&w, "Memo1");
        // Putting "AB" into the text before refreshing the preview gives the windows below
        // something to show.
        memo->setPlainText(QStringLiteral("AB"));
        w.refreshPreview();
        check(w.fontEditWindow(), english, "pixel_font_edit");
        check(w.rgbHeaderWindow(), english, "rgb_header");
        check(w.cSourceView(), english, "c_source_view");
        check(w.aboutWindow(), english, "about");
        w.aboutWindow()->hide();
        // The settings dialog is checked the same way and rejected, so no setting is changed.
        QTimer::singleShot(0, [&w, english] {
            check(w.settingsDialog(), english, "settings");
            w.settingsDialog()->reject();
        });
        w.openSettings();
        w.Generuj();
        w.showFirmwarePreview();
        check(w.firmwarePreview(), english, "firmware_preview");
        w.sfgGo();
        // QTRY_VERIFY keeps processing events until the window exists or the default timeout
        // passes.
        QTRY_VERIFY(w.sfgWindow());
        TUserSmallFontGen* sfg = w.sfgWindow();
        check(sfg, english, "sfg");
        // A new font is made before import and export are triggered, and the windows they open are
        // checked in turn.
        sfg->findChild<QAction*>(QStringLiteral("actNewFont"))->trigger();
        sfg->findChild<QAction*>(QStringLiteral("actImport"))->trigger();
        check(sfg->importTool(), english, "char_import");
        sfg->findChild<QAction*>(QStringLiteral("actL2R"))->trigger();
        check(sfg->exportWindow(), english, "font_export");
        // Closing with every question answered Yes keeps the changed state from waiting on a real
        // dialog.
        closeAnsweringYes(&w);
    }

private:
    std::unique_ptr<GuiTestHome> m_home;
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
