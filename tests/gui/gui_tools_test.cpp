/*
 * Exercises the GUI helpers one case per slot. The cases cover message-box captions and flags seen
 * through the interceptor, and a real QMessageBox answered by a zero-delay timer. They also cover
 * Qt filter strings and the extensions they add, event pumping during a delay, enabling a
 * container's children, when an editable combo box commits its text, and setting a check box
 * without running its handlers. Cases that divert dialogs install an interceptor and clear it with
 * an empty function, so a later case reaches real boxes again.
 */
#include "common/atomic_file.h"
#include "common/text.h"
#include "gui/common/vx_gui_tools.h"
#include "gui_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace glyphmill::gui;

class GuiToolsTest : public QObject {
    Q_OBJECT
private slots:
    void fixedUsesCarryTheirCaptionsAndFlags() {
        // The interceptor records every box in call order: index 0 is the classic error, 1 the
        // warning, 2 the question, and 3 to 6 are the four showError overloads.
        QList<std::tuple<QString, QString, unsigned>> calls;
        setMsgBoxInterceptor([&](const QString& t, const QString& c, unsigned f) {
            calls.append({t, c, f});
            // Answering IDNO to every box is what makes askQuestion return false below.
            return IDNO;
        });
        showClassicError(QStringLiteral("e"));
        showWarning(QStringLiteral("w"));
        QVERIFY(!askQuestion(QStringLiteral("q?")));
        // The program's own refusals are titled in English; the platform's messages keep the
        // classic caption.
        showError(QStringLiteral("mine"));
        showError(std::runtime_error("mine too"));
        showError(glyphmill::ConversionError("'x' is not a valid integer value"));
        showError(glyphmill::FileWriteError("Unable to write to /x"));
        // The interceptor is cleared before any QCOMPARE, because a failing comparison returns at
        // once and would otherwise leave installed a lambda that refers to the local list.
        setMsgBoxInterceptor({});
        QCOMPARE(calls.size(), 7);
        const QStringList captions{std::get<1>(calls[3]), std::get<1>(calls[4]), std::get<1>(calls[5]),
                                   std::get<1>(calls[6])};
        // The plain string and the std::runtime_error both get "Error". The ConversionError and
        // the FileWriteError get the classic caption.
        QCOMPARE(captions, (QStringList{"Error", "Error", " BŁĄD !", " BŁĄD !"}));
        QCOMPARE(std::get<2>(calls[4]), unsigned(MB_ICONERROR));
        QCOMPARE(std::get<1>(calls[0]), QStringLiteral(" BŁĄD !"));
        QCOMPARE(std::get<2>(calls[0]), unsigned(MB_ICONERROR));
        QCOMPARE(std::get<1>(calls[1]), QStringLiteral(" OSTRZEŻENIE"));
        QCOMPARE(std::get<2>(calls[1]), unsigned(MB_ICONWARNING));
        QCOMPARE(std::get<1>(calls[2]), QStringLiteral("Confirmation"));
        QCOMPARE(std::get<2>(calls[2]), unsigned(MB_ICONQUESTION | MB_YESNO));
    }

    // A label that shows its patterns already does not show them twice.
    void filtersShowTheirPatternsOnce() {
        // The label already ends in "(*.c)", so no pattern is appended and the part after the bar
        // only serves as the pattern.
        QCOMPARE(qtFilters(QStringLiteral("C source file (*.c)|*.c")), QStringList{QStringLiteral("C source file (*.c)")});
        // The first label holds "*.c" but not in the "(*.c)" form, so " (*.c)" is still appended.
        // Patterns joined by ';' come out space-separated, so "*.txt;*.h" gives "(*.txt *.h)".
        QCOMPARE(qtFilters(QStringLiteral("( C source file *.c )|*.c|Texts|*.txt;*.h")),
                 (QStringList{QStringLiteral("( C source file *.c ) (*.c)"), QStringLiteral("Texts (*.txt *.h)")}));
    }

    void realBoxReturnsThePressedButton() {
        QString seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // A zero-delay timer fires from the event processing that runs while MsgBox is open, so
        // the active modal widget at that moment is the box to inspect and answer.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            box->button(QMessageBox::Yes)->click();
        });
        // MsgBox returns only after the button is clicked by the queued lambda, and the click on
        // Yes must map to IDYES.
        QCOMPARE(MsgBox(QStringLiteral("Sure?"), questionCaption(), MB_ICONQUESTION | MB_YESNO),
                 int(IDYES));
        QCOMPARE(seenTitle, QStringLiteral("Confirmation"));
        QCOMPARE(seenIcon, QMessageBox::Question);
    }

    void delayHandlesEventsMeanwhile() {
        bool pending = false;
        // The timer event is already queued, so even a zero delay has to process it for pending to
        // become true.
        QTimer::singleShot(0, [&] { pending = true; });
        QElapsedTimer t;
        t.start();
        DelayProcessMessages(0);
        QVERIFY(pending);

        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        // A 5 ms timer over a 60 ms delay could tick about a dozen times; only 2 are required,
        // which leaves room for a slow machine.
        timer.start(5);
        t.restart();
        DelayProcessMessages(60);
        QVERIFY(t.elapsed() >= 60);
        QVERIFY(ticks >= 2);
    }

    void enableChildControlsTouchesDirectChildrenOnly() {
        // Panel counts as a container whose direct children get switched. A QPushButton further
        // down does not count, and its child keeps its state.
        Panel panel;
        auto* a = new QPushButton(&panel);
        auto* group = new QGroupBox(&panel);
        auto* inner = new QPushButton(group);
        EnableChildControls(&panel, false);
        QVERIFY(panel.isEnabled());
        QVERIFY(!a->isEnabled());
        QVERIFY(!group->isEnabled());
        // The inner button is disabled only through its group box, and its own forced-disabled
        // flag stays clear, which is why enabling the panel again re-enables it.
        QVERIFY(!inner->testAttribute(Qt::WA_ForceDisabled)); // its own state untouched
        EnableChildControls(&panel, true);
        QVERIFY(a->isEnabled() && inner->isEnabled());

        EnableChildControls(group, false);
        QVERIFY(!inner->isEnabled());

        QPushButton notAContainer;
        auto* child = new QPushButton(&notAContainer);
        EnableChildControls(&notAContainer, false);
        QVERIFY(child->isEnabled());
    }

    void aNameWithoutExtensionGetsTheFileTypes() {
        using glyphmill::gui::withFilterExtension;
        const QString c = QStringLiteral("( C source file *.c ) (*.c)");
        // With no extension typed, the first pattern of the filter supplies one. A name that
        // already has an extension keeps it.
        QCOMPARE(withFilterExtension("/d/out", c), QStringLiteral("/d/out.c"));
        QCOMPARE(withFilterExtension("/d/out.h", c), QStringLiteral("/d/out.h")); // typed: kept
        // The dot in the directory name is not taken for an extension, and of two patterns the
        // first one, *.bin, is used.
        QCOMPARE(withFilterExtension("/d.x/out", QStringLiteral("Binary (*.bin *.dat)")),
                 QStringLiteral("/d.x/out.bin"));
        // A "*" pattern has no extension to add, so the name passes unchanged.
        QCOMPARE(withFilterExtension("/d/out", QStringLiteral("All files (*)")),
                 QStringLiteral("/d/out"));
        QCOMPARE(withFilterExtension("", c), QString()); // cancelled
        // Through the save dialog (answered), with the chosen filter.
        FileDialogAnswer answer(QStringLiteral("/tmp/font"));
        // Filter index 1 picks "Header (*.h)", so ".h" is appended to the answered "/tmp/font".
        QCOMPARE(glyphmill::gui::getSaveFileName(nullptr, {}, {}, {},
                                                 QStringLiteral("Text (*.c)|*.c|Header (*.h)|*.h"),
                                                 1),
                 QStringLiteral("/tmp/font.h"));
    }

    void aBoxAppliesWhenItsTextIsComplete() {
        QWidget window;
        auto* box = new QComboBox(&window);
        box->setEditable(true);
        box->addItems({"8", "16"});
        auto* other = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        int applied = 0;
        glyphmill::gui::applyWhenComplete(box, [&] { ++applied; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), "12"); // typing applies nothing
        QCOMPARE(applied, 0);
        QTest::keyClick(box->lineEdit(), Qt::Key_Return);
        // At least 1 rather than exactly 1, because Enter may also be reported as an activation.
        QVERIFY(applied >= 1); // Enter (the box may also report it as a pick)
        applied = 0;
        box->setFocus();
        // A focus loss with ActiveWindowFocusReason stands for a message box taking the focus, and
        // it must not apply a half-typed value.
        QFocusEvent toMessageBox(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(box, &toMessageBox); // a message box took the focus
        QCOMPARE(applied, 0);
        other->setFocus(Qt::TabFocusReason); // leaving for another control applies it
        QCOMPARE(applied, 1);
        // The activated signal is emitted directly, as a pick from the drop-down list would emit
        // it.
        box->activated(1); // a pick from the list
        QCOMPARE(applied, 2);
    }

    void setCheckedNoClickRunsNoHandler() {
        QCheckBox box;
        int handled = 0;
        connect(&box, &QCheckBox::toggled, [&] { ++handled; });
        connect(&box, &QCheckBox::clicked, [&] { ++handled; });
        // The state changes while neither toggled nor clicked handlers run. The real click below
        // runs both of them, hence 2.
        SetCheckedNoClick(&box, true);
        QVERIFY(box.isChecked());
        QCOMPARE(handled, 0);
        box.click();
        QCOMPARE(handled, 2);
    }
};

QTEST_MAIN(GuiToolsTest)
#include "gui_tools_test.moc"
