/*
 * Routes every modal question the program asks (message boxes, save and open dialogs, a line of
 * text) through one function each, which hands the request to a replaceable interceptor when one
 * is set and otherwise shows the Qt dialog. Each interceptor lives in a function-local static
 * std::function, so an empty function means the real dialog is used. Filters arrive in the
 * pipe-separated label|pattern form and are converted to Qt filter lines before any dialog sees
 * them. The rest are small helpers: translated captions, a delay that keeps handling events, and
 * control helpers for enabling children, checking silently and applying combo box text.
 */
#include "gui/common/vx_gui_tools.h"

#include "common/atomic_file.h"
#include "common/text.h"
#include "common/vx_tools.h"

#include <QCoreApplication>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>
#include <QTimer>

namespace glyphmill::gui {
namespace {

// Built on first use, so a setter called before any dialog still finds the object; it stays empty
// until a setter assigns a function.
MsgBoxInterceptor& interceptor() {
    static MsgBoxInterceptor instance;
    return instance;
}

FileDialogInterceptor& fileInterceptor() {
    static FileDialogInterceptor instance;
    return instance;
}

} // namespace

void setFileDialogInterceptor(FileDialogInterceptor fn) {
    fileInterceptor() = std::move(fn);
}

namespace {
TextQuestionInterceptor& textInterceptor() {
    static TextQuestionInterceptor instance;
    return instance;
}
} // namespace

void setTextQuestionInterceptor(TextQuestionInterceptor fn) {
    textInterceptor() = std::move(fn);
}

std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                               const QString& proposed) {
    // The interceptor's answer is returned unchanged and `parent` is not used.
    if (textInterceptor())
        return textInterceptor()(caption, label, proposed);
    bool ok = false;
    // `ok` is false when the user cancels, which is told apart from confirming an empty text.
    const QString text = QInputDialog::getText(parent, caption, label, QLineEdit::Normal, proposed, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

// Pairs are read as label then patterns: "C|*.c;*.h" gives "C (*.c *.h)", while "Text (*.c)|*.c"
// keeps "Text (*.c)" because the label already ends with "(*.c)".
QStringList qtFilters(const QString& filter) {
    QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    // A trailing label with no patterns after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // A label that ends with its patterns already is shown as it is; Qt reads the last
        // parentheses.
        const QString shown = QStringLiteral("(") + patterns + QLatin1Char(')');
        const QString label = parts[i].trimmed();
        out << (label.endsWith(shown) ? label : parts[i] + QLatin1Char(' ') + shown);
    }
    return out;
}

QString withFilterExtension(const QString& path, const QString& qtFilter) {
    // A path that already has a suffix, or an empty path (cancel), comes back unchanged.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // "Label (*.c *.h)": the first pattern's extension, when it names one.
    const int open = qtFilter.lastIndexOf(QLatin1Char('('));
    const int close = qtFilter.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close <= open)
        return path;
    const QString first = qtFilter.mid(open + 1, close - open - 1).split(QLatin1Char(' ')).value(0);
    // Only a plain "*.ext" qualifies: "*.*" and "*" add nothing, so "font" with "C (*.c *.h)"
    // becomes "font.c".
    if (!first.startsWith(QStringLiteral("*.")) || first.size() < 3 ||
        first.mid(2).contains(QLatin1Char('*')) || first.mid(2).contains(QLatin1Char('?')))
        return path;
    return path + first.mid(1);
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& proposedName, const QString& filter, int selectedFilter,
                        bool confirmOverwrite) {
    const QStringList filters = qtFilters(filter);
    // value() gives an empty string for an out-of-range index, and an empty filter adds no
    // extension.
    if (fileInterceptor())
        return withFilterExtension(fileInterceptor()(caption, folder, proposedName, filter),
                                   filters.value(selectedFilter));
    QFileDialog dialog(parent, caption, folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    dialog.setNameFilters(filters);
    // An index outside the list leaves the dialog's own first filter selected.
    if (selectedFilter >= 0 && selectedFilter < filters.size())
        dialog.selectNameFilter(filters[selectedFilter]);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The extension comes from the filter the user ended on, not from `selectedFilter`.
    return withFilterExtension(dialog.selectedFiles().front(), dialog.selectedNameFilter());
}

QString pickFileToOpen(QWidget* parent, settings::TextKey folderKey, const QString& filter) {
    const QString folder = QString::fromStdString(
        settings::read(folderKey, (QDir::homePath() + QLatin1Char('/')).toStdString()));
    const QString path = getOpenFileName(parent, QString(), folder, filter);
    // The folder is written only when a file was chosen, so cancelling keeps the last folder.
    if (!path.isEmpty())
        settings::write(folderKey, (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    return path;
}

std::u16string toU16(const QString& text) {
    // QString holds UTF-16 code units, so the buffer is reused as char16_t; size() counts units,
    // and a surrogate pair stays two units.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<size_t>(text.size()));
}

QString fromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter) {
    if (fileInterceptor())
        return fileInterceptor()(caption, folder, QString(), filter);
    return QFileDialog::getOpenFileName(parent, caption, folder,
                                        qtFilters(filter).join(QStringLiteral(";;")));
}

void setMsgBoxInterceptor(MsgBoxInterceptor fn) {
    interceptor() = std::move(fn);
}

// The low nibble picks the buttons and the high nibble the icon: MB_ICONQUESTION | MB_YESNO is
// 0x24, giving the question icon (0x20) and Yes/No (0x4).
int MsgBox(const QString& text, const QString& caption, unsigned flags) {
    if (interceptor())
        return interceptor()(text, caption, flags);

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    QString shown = text;
    // Callers' texts may use \r\n line ends; the box gets \n only.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box.setText(shown);
    switch (flags & 0xF0) {
    case MB_ICONERROR:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONWARNING:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONINFORMATION:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    switch (flags & 0x0F) {
    case MB_YESNO:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case MB_YESNOCANCEL:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case MB_OKCANCEL:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    case QMessageBox::Cancel:
        return IDCANCEL;
    // Any other result, Ok included, is reported as IDOK.
    default:
        return IDOK;
    }
}

// The message boxes' captions, translated like every window text (the context is the boxes').
QString errorCaption() {
    return QCoreApplication::translate("glyphmill::gui::MsgBox", " BŁĄD !");
}
QString plainErrorCaption() {
    return QCoreApplication::translate("glyphmill::gui::MsgBox", "Error");
}
QString fontErrorIntro() {
    return QCoreApplication::translate("glyphmill::gui::MsgBox", "Wystąpił błąd!\r\n\r\n");
}
QString warningCaption() {
    return QCoreApplication::translate("glyphmill::gui::MsgBox", " OSTRZEŻENIE");
}
QString questionCaption() {
    return QCoreApplication::translate("glyphmill::gui::MsgBox", "Confirmation");
}

namespace {
// The engines' messages that name a caption of the Tekst page.
[[maybe_unused]] constexpr const char* kEngineMessages[] = {
    QT_TRANSLATE_NOOP("glyphmill::gui::EngineMessage",
                      "The face box is empty: choose a font in \"Wybierz czcionkę\"."),
    QT_TRANSLATE_NOOP("glyphmill::gui::EngineMessage",
                      "The size box is empty: type the size in \"rozmiar\"."),
};
} // namespace

// translate() returns the source text when no translation exists, so only the messages registered
// in kEngineMessages change with the language.
QString engineMessage(const char* what) {
    return QCoreApplication::translate("glyphmill::gui::EngineMessage", what);
}

void showError(const QString& text) {
    MsgBox(text, plainErrorCaption(), MB_ICONERROR);
}

void showClassicError(const QString& text) {
    MsgBox(text, errorCaption(), MB_ICONERROR);
}

void showError(const std::exception& e) {
    const QString text = QString::fromStdString(e.what());
    // The exception's type alone picks the caption; every other exception is shown under "Error".
    if (dynamic_cast<const ConversionError*>(&e) || dynamic_cast<const FileWriteError*>(&e))
        showClassicError(text);
    else
        showError(text);
}

void showWarning(const QString& text) {
    MsgBox(text, warningCaption(), MB_ICONWARNING);
}

bool askQuestion(const QString& text) {
    return MsgBox(text, questionCaption(), MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void DelayProcessMessages(int ms) {
    // Pending events are handled first, so a zero or negative delay still flushes them before
    // returning.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms <= 0)
        return;
    QElapsedTimer elapsed;
    elapsed.start();
    // If the nested loop returns before `ms` have passed, the loop is armed again for the time
    // that remains.
    while (elapsed.elapsed() < ms) {
        QEventLoop loop;
        // The timer's context is `loop`, so its quit is dropped once that loop is destroyed and
        // cannot end a later one.
        QTimer::singleShot(static_cast<int>(ms - elapsed.elapsed()), &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void EnableChildControls(QWidget* container, bool enabled) {
    if (!container)
        return;
    const char* cls = container->metaObject()->className();
    // The class name must match exactly: a QLabel is a QFrame subclass but reports "QLabel", so it
    // is not treated as a container.
    bool isContainer = qobject_cast<Panel*>(container) || qobject_cast<QGroupBox*>(container) ||
                       qstrcmp(cls, "QWidget") == 0 || qstrcmp(cls, "QFrame") == 0;
    if (!isContainer)
        return;
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

void SetCheckedNoClick(QAbstractButton* box, bool checked) {
    if (!box)
        return;
    // The blocker restores the box's previous blocking state when it goes out of scope.
    QSignalBlocker blocker(box);
    box->setChecked(checked);
}

namespace {

// Applies a box's text when the focus leaves it for another control of the window.
class FocusOutApplies : public QObject {
public:
    FocusOutApplies(QComboBox* box, std::function<void()> apply)
        : QObject(box), m_apply(std::move(apply)) {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            // Focus lost to another window (a message box) or to the box's own popup list is
            // skipped, so the answer's own dialog does not trigger apply again.
            if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason)
                m_apply();
        }
        // The event is never consumed; the box still handles its focus change.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_apply;
};

} // namespace

// Expects an editable box, since lineEdit() is the sender for Enter. The three triggers are
// independent, so Enter followed by leaving the box calls `apply` twice.
void applyWhenComplete(QComboBox* box, std::function<void()> apply) {
    QObject::connect(box->lineEdit(), &QLineEdit::returnPressed, box, apply);
    QObject::connect(box, qOverload<int>(&QComboBox::activated), box, apply);
    new FocusOutApplies(box, std::move(apply));
}

} // namespace glyphmill::gui
