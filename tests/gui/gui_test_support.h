#pragma once

#include "gui/common/vx_gui_tools.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// A private home for each test: settings, documents and runtime folders, and a manifest
// address that answers at once with a refusal.
struct GuiTestHome {
    GuiTestHome() {
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toLocal8Bit());
        qunsetenv("XDG_DOCUMENTS_DIR");
        QDir().mkpath(dir.path() + "/Documents");
        QDir().mkpath(dir.path() + "/run");
        QFile::setPermissions(dir.path() + "/run",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", (dir.path() + "/run").toLocal8Bit());
    }
    QString documents() const { return dir.path() + "/Documents"; }
    QTemporaryDir dir;
};

// Records message boxes and answers them.
struct MessageLog {
    MessageLog() {
        glyphmill::gui::setMsgBoxInterceptor([this](const QString& t, const QString& c, unsigned) {
            texts << t;
            captions << c;
            return answer;
        });
    }
    ~MessageLog() { glyphmill::gui::setMsgBoxInterceptor({}); }
    QStringList texts;
    QStringList captions;
    int answer = glyphmill::gui::IDOK;
};

// Answers file dialogs with a fixed path ("" cancels) and records what they proposed.
struct FileDialogAnswer {
    explicit FileDialogAnswer(QString path) : answer(std::move(path)) {
        glyphmill::gui::setFileDialogInterceptor([this](const QString&, const QString& folder,
                                                        const QString& proposed,
                                                        const QString& filter) {
            folders << folder;
            proposals << proposed;
            filters << filter;
            return answer;
        });
    }
    ~FileDialogAnswer() { glyphmill::gui::setFileDialogInterceptor({}); }
    QString answer;
    QStringList folders, proposals, filters;
};

template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qFatal("no child %s", name);
    return c;
}

// Saves a picture of the window when GLYPHMILL_SCREENSHOT_DIR is set (for looking at it).
inline void screenshot(QWidget* w, const QString& name) {
    const QByteArray dir = qgetenv("GLYPHMILL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QTest::qWait(200);
    w->grab().save(QString::fromLocal8Bit(dir) + "/" + name + ".png");
}

// Saves a picture of the whole screen (on a real display) when GLYPHMILL_SCREENSHOT_DIR is set.
inline void screenshotScreen(const QString& name) {
    const QByteArray dir = qgetenv("GLYPHMILL_SCREENSHOT_DIR");
    if (dir.isEmpty() || !QGuiApplication::primaryScreen())
        return;
    QTest::qWait(200);
    QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(dir) + "/" + name +
                                                         ".png");
}

// Closes a window the way a test ends, answering Yes to any question its closing asks
// ("quit and lose it?", "save char?"), so a test that changed something never waits on a
// real dialog. The interceptor that was set before is set again.
inline void closeAnsweringYes(QWidget* w) {
    glyphmill::gui::setMsgBoxInterceptor(
        [](const QString&, const QString&, unsigned) { return glyphmill::gui::IDYES; });
    w->close();
    glyphmill::gui::setMsgBoxInterceptor({});
}
