/*
 * Reads the command line before any Qt object exists, so help, version and usage errors need no
 * display. It then checks for a display, sets the application's name, version and desktop file
 * name, applies the stored language, and builds the main window. The window's single-instance
 * helper is given the file first and may hand it to a copy already running, in which case this
 * process exits at once. Otherwise the window is shown and the file is opened from the event loop.
 */
#include "gui/app/main_window.h"
#include "gui/common/language.h"
#include "gui/common/vx_one_instance.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Also the text of the manual page (glyphmill.1), which is generated from it.
constexpr const char* kHelp = R"(Usage: glyphmill [FILE]

Glyphmill turns fonts and pictures into data for small graphic displays driven by 8-bit
microcontrollers: C source and headers for the AVR GCC tool chain, raw binary files and
BMP files. Its main window renders installed fonts into 1-bit glyphs and generates font
modules ("Tekst"), edits and exports 1-bit pictures ("Grafika"), and converts colour
pictures to RGB888/RGB565 ("Konwersja RGB"); "SFG Go !" opens the Vered Azez Izevazure,
its pixel-font editor.

FILE, when given, is opened: a .vxf font in the Vered Azez Izevazure, a picture or a raw
.rg8/.rg5 file on the "Konwersja RGB" page. When Glyphmill is running already, the file
is handed to the running copy, which comes to the front.

Options:
  -h, --help     show this help
  -V, --version  print the version

Settings are kept in $XDG_CONFIG_HOME/Glyphmill/registry.conf (default ~/.config), output
profiles in Glyphmill/ in the documents folder. glyphmill-cli runs the same engines
without a window.
)";

bool haveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        // A variable counts only when it is set and not empty, so DISPLAY= counts as missing.
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[]) {
    QString file;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (std::strcmp(a, "-V") == 0 || std::strcmp(a, "--version") == 0) {
            std::printf("glyphmill %s\n", GLYPHMILL_VERSION);
            return 0;
        }
        // A lone "-" is not taken as an option; it falls through and becomes the file name.
        if (a[0] == '-' && a[1] != '\0') {
            std::fprintf(stderr, "glyphmill: unknown option '%s'\nTry 'glyphmill --help'.\n", a);
            return 2;
        }
        if (!file.isEmpty()) {
            std::fprintf(stderr, "glyphmill: give at most one file\n");
            return 2;
        }
        // Made absolute now so the path means the same to a running copy whose working directory
        // may differ.
        file = QFileInfo(QString::fromLocal8Bit(a)).absoluteFilePath();
    }
    // Checked after the arguments, so --help and --version still work without a desktop, and
    // before QApplication is created.
    if (!haveDisplay()) {
        std::fprintf(stderr, "Glyphmill needs a graphical desktop, but no display was found "
                             "(DISPLAY and WAYLAND_DISPLAY are not set).\n"
                             "Start it from a desktop session, or under a virtual X server: "
                             "xvfb-run glyphmill\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glyphmill"));
    QApplication::setApplicationVersion(QStringLiteral(GLYPHMILL_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.glyphmill.Glyphmill"));
    glyphmill::gui::applyLanguage(glyphmill::gui::storedLanguage());

    glyphmill::gui::TForm1 mainWindow;
    // Set before waitForHandOver so that a running copy can receive the file.
    if (!file.isEmpty())
        mainWindow.oneInstance()->setFileToHandOver(file);
    if (mainWindow.oneInstance()->waitForHandOver())
        return 0; // the running copy came to the front (with the file) instead
    mainWindow.show();
    if (!file.isEmpty())
        QTimer::singleShot(0, &mainWindow, [&mainWindow, file] { mainWindow.openFile(file); });
    return QApplication::exec();
}
