#include "gui/rgb/rgb_header_window.h"

#include "gui/common/c_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QVBoxLayout>

namespace glyphmill::gui {

TfrmRgbHeader::TfrmRgbHeader(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmRgbHeader"));
    setWindowTitle(QStringLiteral("RGB header file"));
    resize(491, 414);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new CEditor(this);
    m_editor->setObjectName(QStringLiteral("SynEdit1"));
    m_editor->setAutoIndent(true);
    m_editor->setIndentationsUseTabs(false);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu;
        menu.addAction(QStringLiteral("Select All"), this, &TfrmRgbHeader::selectAll);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Copy"), this, &TfrmRgbHeader::copy);
        menu.addAction(QStringLiteral("Paste"), this, &TfrmRgbHeader::paste);
        menu.exec(m_editor->mapToGlobal(p));
    });
    layout->addWidget(m_editor);
}

void TfrmRgbHeader::showLines(const std::vector<std::string>& lines) {
    show();
    m_editor->setUpdatesEnabled(false);
    m_editor->setLines(lines);
    m_editor->setUpdatesEnabled(true);
}

void TfrmRgbHeader::selectAll() {
    m_editor->selectAll(true);
}

void TfrmRgbHeader::copy() {
    m_editor->copy();
}

void TfrmRgbHeader::paste() {
    m_editor->pasteAtCursor();
}

} // namespace glyphmill::gui
