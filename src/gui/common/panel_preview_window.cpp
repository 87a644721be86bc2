/*
 * A tool window that shows a decoded panel picture enlarged by an integer zoom, with a
 * word-wrapped info line under it. showPanel and showProblem both set the picture (a null picture
 * for a problem) and the text, then call redraw. The zoom spin box also calls redraw on each
 * change.
 */
#include "gui/common/panel_preview_window.h"

#include "gui/common/vx_form_sr.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace glyphmill::gui {

TfrmPanelPreview::TfrmPanelPreview(QWidget* parent) : QWidget(parent, Qt::Tool) {
    setObjectName(QStringLiteral("frmPanelPreview"));
    setWindowTitle(tr("Panel preview"));
    resize(560, 360);
    VxFormSR1 = new TVxFormSR(this, QStringLiteral("frmPanelPreview"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(tr("Zoom:"), this));
    m_zoom = new QSpinBox(this);
    m_zoom->setObjectName(QStringLiteral("spinZoom"));
    m_zoom->setRange(1, 16);
    m_zoom->setValue(4);
    connect(m_zoom, qOverload<int>(&QSpinBox::valueChanged), this, &TfrmPanelPreview::redraw);
    row->addWidget(m_zoom);
    row->addStretch(1);
    layout->addLayout(row);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("pnlPanelView"));
    scroll->setAlignment(Qt::AlignCenter);
    scroll->setStyleSheet(QStringLiteral("QScrollArea { background: #424251; }"));
    m_view = new QLabel(scroll);
    m_view->setObjectName(QStringLiteral("lblPanel"));
    scroll->setWidget(m_view);
    layout->addWidget(scroll, 1);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblPanelInfo"));
    m_info->setWordWrap(true);
    layout->addWidget(m_info);
}

void TfrmPanelPreview::showPanel(const QImage& panel, const QString& info) {
    m_panel = panel;
    m_info->setText(info);
    redraw();
}

void TfrmPanelPreview::showProblem(const QString& problem) {
    m_panel = QImage();
    m_info->setText(problem);
    redraw();
}

QString TfrmPanelPreview::info() const {
    return m_info->text();
}

void TfrmPanelPreview::redraw() {
    // A null picture, which showProblem leaves, clears the label and shrinks it to nothing, so no
    // stale image stays beside the refusal text.
    if (m_panel.isNull()) {
        m_view->setPixmap(QPixmap());
        m_view->resize(0, 0);
        return;
    }
    const int z = m_zoom->value();
    // QImage::scaled uses a fast transformation by default, so each panel pixel becomes a sharp
    // z×z block. A 128×64 panel at zoom 4 becomes 512×256.
    m_view->setPixmap(QPixmap::fromImage(m_panel.scaled(m_panel.size() * z)));
    // The label is resized by hand because the scroll area is not widget-resizable, so the scroll
    // bars follow the zoomed size.
    m_view->resize(m_panel.size() * z);
}

} // namespace glyphmill::gui
