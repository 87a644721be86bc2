// A tiny program carrying the single-instance guard, for the two-process tests.
// Usage: one_instance_helper INSTANCE_NAME [FILE]
// With ONE_INSTANCE_ASK=1 in its environment the running copy answers a handed-over file with
// a real modal question (closed by a timer), as the main window does for an unsaved font.
// Prints "RUNNING" when it is the running copy ("RUNNING UNGUARDED" when its guard could not
// take the name), "TOKEN T" for a starting copy's activation token, "SHOWN" each time it is asked to come to
// the front, or "HANDED OVER" (exit code 3) when another copy took over.
#include "gui/common/vx_one_instance.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QWidget window;
    glyphmill::gui::TVxOneInstance guard(&window);
    guard.OnCanShow = [&](glyphmill::gui::TVxOneInstance* instance) {
        window.showNormal();
        if (!instance->activationToken().isEmpty())
            std::printf("TOKEN %s\n", instance->activationToken().toLatin1().constData());
        std::printf("SHOWN\n");
        std::fflush(stdout);
    };
    guard.OnOpenFile = [&window](const QString& path) {
        std::printf("OPEN %s\n", path.toLocal8Bit().constData());
        std::fflush(stdout);
        if (qEnvironmentVariableIntValue("ONE_INSTANCE_ASK") != 1)
            return;
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"),
                        QStringLiteral("Open ") + path + QStringLiteral(" ?"),
                        QMessageBox::Yes | QMessageBox::No, &window);
        QTimer::singleShot(800, &box, [&box] { box.done(QMessageBox::Yes); });
        box.exec(); // a nested event loop, in which the peer hangs up
        std::printf("ANSWERED\n");
        std::fflush(stdout);
    };
    guard.setInstanceName(QString::fromLocal8Bit(argv[1]));
    if (argc > 2)
        guard.setFileToHandOver(QString::fromLocal8Bit(argv[2]));
    if (guard.waitForHandOver(5000)) {
        std::printf("HANDED OVER\n");
        return 3;
    }
    window.showMinimized();
    std::printf(guard.isListening() ? "RUNNING\n" : "RUNNING UNGUARDED\n");
    std::fflush(stdout);
    return QApplication::exec();
}
