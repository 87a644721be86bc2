#include "gui/app/main_window.h"
#include "gui/common/vx_one_instance.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

bool haveDisplay() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM");
}

} // namespace

int main(int argc, char* argv[]) {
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

    glyphmill::gui::TForm1 mainWindow;
    if (mainWindow.oneInstance()->waitForHandOver())
        return 0; // the running copy came to the front instead
    mainWindow.show();
    return QApplication::exec();
}
