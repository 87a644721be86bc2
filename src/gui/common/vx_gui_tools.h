#pragma once

#include "common/app_settings.h"

#include <QFrame>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <string>

class QAbstractButton;
class QComboBox;
class QWidget;

// The user-interface halves of the shared routines: the message box with its three fixed
// uses, a delay that keeps the windows alive, and two small control helpers.
namespace glyphmill::gui {

// Message box flags and answers with the values the program's callers know them by.
enum MsgBoxFlag : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
};
enum MsgBoxResult : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// The caption of the program's long-standing error boxes (the font workflow's, the font file's,
// the platform's own messages); every other error box is titled in English.
QString errorCaption();      // " BŁĄD !"
QString plainErrorCaption(); // "Error"
// The first line of the font workflow's error boxes (refresh, Generuj).
QString fontErrorIntro();    // "Wystąpił błąd!"
QString warningCaption();    // " OSTRZEŻENIE"
QString questionCaption();   // "Confirmation"
// An engine's message as the windows show it: the messages that name a window's caption are
// translated with the windows, the others are shown as they are.
QString engineMessage(const char* what);

// Modal message box owned by the active window; returns the pressed button's IDxxx.
int MsgBox(const QString& text, const QString& caption, unsigned flags);

// The three fixed uses.
void showError(const QString& text);        // "Error", error icon
void showClassicError(const QString& text); // " BŁĄD !", error icon
// An exception's message: the platform's own messages (a text that is not a whole number, a
// file that cannot be written) keep " BŁĄD !", the program's refusals are titled "Error".
void showError(const std::exception& e);
void showWarning(const QString& text); // " OSTRZEŻENIE", warning icon
bool askQuestion(const QString& text); // "Confirmation", Yes/No; true for Yes

// Tests (and scripted runs) can answer message boxes without showing them. The
// interceptor gets text, caption and flags and returns the button to press.
using MsgBoxInterceptor = std::function<int(const QString&, const QString&, unsigned)>;
void setMsgBoxInterceptor(MsgBoxInterceptor interceptor);

// The platform's save and open dialogs; tests answer them through an interceptor that
// gets (caption, folder, proposed name, filter) and returns the chosen path or "" (cancel).
// A name typed without an extension gets the chosen file type's ("*.c" gives ".c").
QString getSaveFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& proposedName, const QString& filter, int selectedFilter = 0,
                        bool confirmOverwrite = true);
QString getOpenFileName(QWidget* parent, const QString& caption, const QString& folder,
                        const QString& filter);
// The picture pickers of the windows: an open dialog in the folder last used under the
// settings key `folderKey` (the home folder at first), which the chosen file's folder
// becomes. Empty when the user cancels.
QString pickFileToOpen(QWidget* parent, settings::TextKey folderKey, const QString& filter);

// Text between Qt and the core (UTF-16 both).
std::u16string toU16(const QString& text);
QString fromU16(std::u16string_view text);
using FileDialogInterceptor =
    std::function<QString(const QString&, const QString&, const QString&, const QString&)>;
void setFileDialogInterceptor(FileDialogInterceptor interceptor);
// A line of text asked for (QInputDialog); the default when the user only confirms, an empty
// optional when they cancel. Tests answer through the interceptor (caption, label, default).
std::optional<QString> askText(QWidget* parent, const QString& caption, const QString& label,
                               const QString& proposed);
using TextQuestionInterceptor = std::function<std::optional<QString>(const QString&, const QString&, const QString&)>;
void setTextQuestionInterceptor(TextQuestionInterceptor interceptor);

// A Delphi-style filter "Text (*.c)|*.c|Header (*.h)|*.h" as Qt filter lines.
QStringList qtFilters(const QString& filter);
// The path with the extension of a Qt filter line ("Text (*.c)") added when it has none.
QString withFilterExtension(const QString& path, const QString& qtFilter);

// Waits `ms` milliseconds while the application keeps handling events (handlers,
// including the caller's own, may run meanwhile). 0 handles what is pending and returns.
void DelayProcessMessages(int ms);

// A container that groups controls (the panels of the windows); EnableChildControls
// treats it like a group box.
class Panel : public QFrame {
    Q_OBJECT
public:
    explicit Panel(QWidget* parent = nullptr) : QFrame(parent) {}
};

// For a Panel, a QGroupBox, or a plain QWidget/QFrame container: sets the enabled state
// of each direct child widget. The container itself and grandchildren keep their state;
// any other widget is ignored.
void EnableChildControls(QWidget* container, bool enabled);

// Calls `apply` when the text typed into an editable box is complete: on Enter, a pick from
// its list, or the focus leaving it (not for a message box or the box's own list taking the
// focus, which would otherwise ask again and again). Typing alone applies nothing.
void applyWhenComplete(QComboBox* box, std::function<void()> apply);

// Sets the checked state without running the handlers the box's signals are bound to.
void SetCheckedNoClick(QAbstractButton* box, bool checked);

} // namespace glyphmill::gui
