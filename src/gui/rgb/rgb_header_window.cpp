/*
 * Shows C header text in an editable window and saves it to a file. showLines places the window
 * beside its owner the first time and replaces the editor's lines. The context menu's Select All,
 * Copy and Paste pass straight to the editor. saveText asks for a path, starting in the folder
 * kept in the settings. It writes the editor text with CR LF line ends through
 * writeFileAtomically, marks the editor saved and only then stores the chosen folder back.
 */
#include "gui/rgb/rgb_header_window.h"

#include "common/atomic_file.h"

#include "common/app_settings.h"
#include "common/vx_tools.h"
#include "gui/common/c_editor.h"
#include "gui/common/vx_form_sr.h"
#include "gui/common/vx_gui_tools.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace glyphmill::gui {

// Builds a column with no margins: a button bar whose Save button calls saveText, then the editor
// filling the rest. The editor's context menu is built fresh on each request and runs modally at
// the point clicked.
TfrmRgbHeader::TfrmRgbHeader(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmRgbHeader"));
    setWindowTitle(tr("RGB header file"));
    resize(491, 414);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    auto* save = new QPushButton(tr("Save"), this);
    save->setObjectName(QStringLiteral("btnSave"));
    save->setToolTip(tr("Save the text as a C header file"));
    connect(save, &QPushButton::clicked, this, [this] { saveText(); });
    bar->addWidget(save);
    bar->addStretch(1);
    layout->addLayout(bar);
    m_editor = new CEditor(this);
    m_editor->setObjectName(QStringLiteral("SynEdit1"));
    m_editor->setAutoIndent(true);
    m_editor->setIndentationsUseTabs(false);
    m_editor->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        QMenu menu;
        menu.addAction(tr("Select All"), this, &TfrmRgbHeader::selectAll);
        menu.addSeparator();
        menu.addAction(tr("Copy"), this, &TfrmRgbHeader::copy);
        menu.addAction(tr("Paste"), this, &TfrmRgbHeader::paste);
        menu.exec(m_editor->mapToGlobal(p));
    });
    layout->addWidget(m_editor);
}

void TfrmRgbHeader::showLines(const std::vector<std::string>& lines) {
    // m_placed limits the placement to the first showing. A window that is already visible is not
    // moved either, so later calls keep the place where the user put it.
    if (!m_placed && !isVisible()) {
        TVxFormSR::placeBesideOwner(this, m_owner); // the first time: beside the main window
        m_placed = true;
    }
    show();
    // Repaints are held off while setLines replaces the text, so the editor is drawn once with the
    // new lines.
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

bool TfrmRgbHeader::saveText() {
    const QString folder = QString::fromStdString(
        settings::read(settings::kRgbHeaderFolder, (QDir::homePath() + QLatin1Char('/')).toStdString()));
    const QString path = getSaveFileName(this, QString(), folder, QStringLiteral("picture"),
                                         tr("C header file (*.h)|*.h|C source "
                                                        "file (*.c)|*.c"));
    // An empty path returns false with nothing written and the stored folder unchanged.
    if (path.isEmpty())
        return false;
    try {
        // The text as the command line writes it: CR LF line breaks, the last line ended too.
        QString content = m_editor->text();
        // Turning CR LF into LF first keeps existing pairs from becoming CR CR LF in the next
        // replace: "a\r\nb\n" becomes "a\nb\n", then "a\r\nb\r\n".
        content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        content.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        // An empty text stays empty, so the file written then holds no line break at all.
        if (!content.isEmpty() && !content.endsWith(QStringLiteral("\r\n")))
            content += QStringLiteral("\r\n");
        writeFileAtomically(path.toStdString(), content.toStdString());
        m_editor->markSaved();
    } catch (const std::exception& e) {
        showError(e);
        return false;
    }
    // The folder is remembered only after a successful write. A failed write shows the error and
    // leaves the setting as it was.
    settings::write(settings::kRgbHeaderFolder, (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdString());
    return true;
}

void TfrmRgbHeader::paste() {
    m_editor->pasteAtCursor();
}

} // namespace glyphmill::gui
