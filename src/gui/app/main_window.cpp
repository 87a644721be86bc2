#include "gui/app/main_window.h"

#include "common/vx_tools.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_one_instance.h"

namespace glyphmill::gui {

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Form1"));
    // The guard comes first, so a second start hands over before anything heavy happens.
    VxOneInstance1 = new TVxOneInstance(this);
    VxOneInstance1->OnCanShow = [this](TVxOneInstance*) { VxOneInstance1CanShow(); };
    VxOneInstance1->setInstanceName(QString::fromLatin1(kInstanceName));

    VxFormSR1 = new TVxFormSR(this, QStringLiteral("Form1"));
    setWindowTitle(captionText());
    resize(843, 651);
    setMinimumSize(855, 614);
}

TForm1::~TForm1() = default;

QString TForm1::captionText() {
    return QStringLiteral("Glyphmill XE   ") + QString::fromStdString(GetVersionTextColon()) +
           QStringLiteral(" [Linux edition]");
}

void TForm1::VxOneInstance1CanShow() {
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

} // namespace glyphmill::gui
