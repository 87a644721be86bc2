/*
 * Builds a modal, frameless dialog with a translucent background. A white panel inside it shows
 * green top and bottom bands, label/value rows and a Close button. Event filters on the panel and
 * its children turn any mouse press, except one on a push button, into accept(), and a press on
 * the dialog itself does the same. versionText reads the version label kept in m_version.
 */
#include "gui/app/about_window.h"

#include "common/vx_tools.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace glyphmill::gui {

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground); // the fuchsia surround is see-through
    setModal(true);

    auto* outer = new QVBoxLayout(this);
    // The 12-pixel margin around the panel is the transparent part of the window.
    outer->setContentsMargins(12, 12, 12, 12);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setStyleSheet(QStringLiteral(
        "#Panel1 { background: #ffffff; border: 2px solid #008040; border-radius: 6px; }"
        "#bandTop, #bandBottom { background: #008040; color: white; font-weight: bold; }"));
    outer->addWidget(panel);

    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 8);
    auto* top = new QLabel(QStringLiteral("  Glyphmill"), panel);
    top->setObjectName(QStringLiteral("bandTop"));
    top->setMinimumHeight(34);
    v->addWidget(top);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(16, 8, 16, 8);
    // The value label is returned so the version row can be kept in m_version.
    auto addRow = [&](int row, const QString& label, const QString& value, const char* name) {
        grid->addWidget(new QLabel(label, panel), row, 0);
        auto* v2 = new QLabel(value, panel);
        v2->setObjectName(QString::fromLatin1(name));
        grid->addWidget(v2, row, 1);
        return v2;
    };
    addRow(0, tr("product:"), QStringLiteral("Glyphmill"), "lblProduct");
    addRow(1, tr("addon:"), QStringLiteral("Vered Azez Izevazure"), "lblAddon");
    m_version = addRow(2, tr("version:"), QString::fromStdString(GetVersionText()),
                       "lblVersion");
    addRow(3, tr("contact:"), tr("the Glyphmill developers, glyphmill.org"),
           "lblContact");
    v->addLayout(grid);

    auto* close = new QPushButton(tr("Close"), panel);
    close->setObjectName(QStringLiteral("btnClose"));
    // Close reaches accept() through its clicked signal, because the event filter lets button
    // presses through.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignHCenter);

    auto* bottom = new QLabel(tr("  fonts and pictures for small displays"), panel);
    bottom->setObjectName(QStringLiteral("bandBottom"));
    bottom->setMinimumHeight(22);
    v->addWidget(bottom);

    // The filter covers only the widgets that exist at this point, so it is installed after all of
    // them are created.
    for (QWidget* w : panel->findChildren<QWidget*>())
        w->installEventFilter(this);
    panel->installEventFilter(this);
    // Sizes the dialog to its contents.
    adjustSize();
}

QString TfrmAbout::versionText() const {
    // m_version is set in the constructor, so it is not null once the dialog is built.
    return m_version->text();
}

void TfrmAbout::mousePressEvent(QMouseEvent*) {
    accept();
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // The press is consumed so that the label or panel does not handle it too; buttons are
    // excluded so that their clicks still work.
    if (event->type() == QEvent::MouseButtonPress && !qobject_cast<QPushButton*>(watched)) {
        accept();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace glyphmill::gui
