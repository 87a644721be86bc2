/*
 * Imports glyphs into the open SFG font by rendering characters of an installed face. The tool
 * window keeps the face text and point size in the settings. Import, a face picked from the list
 * and each nudge all call ImportCurrentChar. It runs the static importCurrent inside one document
 * change and shows the message it returns below the controls. Nudges move the run's import offsets
 * by one pixel and re-import without automatic placement. tryImportAll renders the whole range,
 * records it as one step named "Try import all", and reports missing and empty codes.
 */
#include "gui/sfg/char_import_window.h"

#include "common/app_settings.h"
#include "common/vx_tools.h"
#include "gui/common/vx_gui_tools.h"
#include "gui/sfg/sfg_document.h"
#include "render/text_renderer.h"
#include "sfg/sfg_import.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>

namespace glyphmill::gui {

// A tool window that stays on top and deletes itself on close. The face combo box gets this object
// as its event filter, so its list can be filled when it is pressed.
TCharImport::TCharImport(SfgDocument* document, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), m_doc(document) {
    setObjectName(QStringLiteral("CharImport"));
    setWindowTitle(tr("Char import TOOL"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A little wider than designed, so "Try import all characters" shows whole in this
    // toolkit's type.
    setFixedSize(320, 200);
    auto* g = new QGridLayout(this);
    g->setContentsMargins(6, 6, 6, 6);
    g->setSpacing(3);
    g->addWidget(new QLabel(tr("Choose font:"), this), 0, 0, 1, 2);
    FontCombo = new QComboBox(this);
    FontCombo->setObjectName(QStringLiteral("FontCombo"));
    FontCombo->setEditable(true);
    // NoInsert keeps typed face names out of the list, so the list holds only the installed faces
    // that fillFaces adds.
    FontCombo->setInsertPolicy(QComboBox::NoInsert);
    FontCombo->installEventFilter(this);
    g->addWidget(FontCombo, 1, 0, 1, 3);
    g->addWidget(new QLabel(tr("Size:"), this), 0, 3);
    edinterspacePixels = new QSpinBox(this);
    edinterspacePixels->setObjectName(QStringLiteral("edinterspacePixels"));
    // Point sizes run from 3 to 64; a stored size outside this range is clamped further down.
    edinterspacePixels->setRange(3, 64);
    g->addWidget(edinterspacePixels, 1, 3);
    g->addWidget(new QLabel(tr("move"), this), 2, 0);
    // Each button captures its own dx and dy by value, and its caption doubles as its tool tip.
    // The row and column place the four buttons as a cross around cell (3,1).
    auto nudgeButton = [&](const QString& text, const char* name, int dx, int dy, int row,
                           int col) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(text);
        b->setMaximumWidth(70);
        connect(b, &QPushButton::clicked, this, [this, dx, dy] { nudge(dx, dy); });
        g->addWidget(b, row, col);
    };
    nudgeButton(tr("Shift up"), "btnShiftUp", 0, -1, 2, 1);
    nudgeButton(tr("Shift left"), "btnShiftLeft", -1, 0, 3, 0);
    nudgeButton(tr("Shift right"), "btnShiftRight", 1, 0, 3, 2);
    nudgeButton(tr("Shift down"), "btnShiftDown", 0, 1, 4, 1);
    auto* one = new QPushButton(tr("Import"), this);
    one->setObjectName(QStringLiteral("btnImportChar"));
    one->setToolTip(tr("Import the current character from the chosen font"));
    connect(one, &QPushButton::clicked, this, [this] { ImportCurrentChar(true); });
    g->addWidget(one, 2, 3);
    auto* all = new QPushButton(tr("Try import all\ncharacters"), this);
    all->setObjectName(QStringLiteral("btnTryImportAll"));
    connect(all, &QPushButton::clicked, this, &TCharImport::tryImportAll);
    g->addWidget(all, 3, 3, 2, 1);
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("lblNote"));
    m_note->setWordWrap(true);
    m_note->setStyleSheet(QStringLiteral("color: #A04000; font-size: 8pt;"));
    g->addWidget(m_note, 5, 0, 1, 4);

    // Nothing is imported until the user asks: "Import", a face picked from the list or
    // Enter in the face box. Typing a face or changing the size only sets what is used.
    FontCombo->setEditText(QString::fromStdString(settings::read(settings::kImportFace, "Arial")));
    // The stored size is clamped into the spin box range and written back. For example, a stored
    // 100 becomes 64 in the box, in arozmiar and in the settings.
    edinterspacePixels->setValue(std::clamp(settings::read(settings::kImportSize, 8), 3, 64));
    arozmiar = edinterspacePixels->value();
    settings::write(settings::kImportSize, arozmiar);
    // The face is stored on each change of the edit text, so a half-typed name is what the
    // settings hold if the window closes then.
    connect(FontCombo, &QComboBox::editTextChanged, this,
            [](const QString& text) { settings::write(settings::kImportFace, text.toStdString()); });
    // activated comes from the user's choice, so text set by code, as in fillFaces, does not start
    // an import.
    connect(FontCombo, &QComboBox::activated, this, [this] { ImportCurrentChar(true); });
    // arozmiar follows the box so that ImportCurrentChar reads the size from it. Each value is
    // also stored in the settings.
    connect(edinterspacePixels, qOverload<int>(&QSpinBox::valueChanged), this, [this](int v) {
        arozmiar = v;
        settings::write(settings::kImportSize, v);
    });
}

// Returns an empty string when there is no font, when the import succeeds with the face matched,
// or after an exception has been shown; otherwise it returns one note line.
QString TCharImport::importCurrent(SfgDocument* document, bool autoPlace, const QString& face,
                                   int points) {
    sfg::SfgEditor& ed = document->editor;
    if (!ed.hasFont)
        return {};
    SfgRunState& run = document->run();
    // The current code is narrowed to 16 bits to fit the renderer's char16_t calls.
    const auto code = static_cast<char16_t>(ed.currentCode());
    try {
        // The renderer is built for the face, with the size converted from points to pixels. When
        // the face is not installed, matchedFamily names the face that stands in, as the note
        // below reports.
        render::TextRenderer renderer({face.toStdString(), render::pointsToPixels(points), 0});
        sfg::ImportOffsets offsets;
        // Placed as "Try import all" places it: the row offset shared by the whole font.
        const std::optional<int> sharedDy =
            autoPlace ? std::optional<int>(sfg::sharedTopOffset(renderer, ed.font.rangeFrom,
                                                                ed.font.rangeTo()))
                      : std::nullopt;
        ed.editGlyph = sfg::importchar(ed.editGlyph, code, run.importShiftX, run.importShiftY,
                                       renderer, autoPlace, &offsets, sharedDy);
        // Only automatic placement writes the offsets back, so the next nudge starts from where
        // the glyph was placed.
        if (autoPlace) {
            run.importShiftX = offsets.shiftX;
            run.importShiftY = offsets.shiftY;
        }
        document->glyphEdited();
        // Codes up to 32 never produce the missing-character note. This check comes before the
        // face check, so at most one note is returned and the missing character wins.
        if (!renderer.hasCharacter(code) && code > 32)
            return tr("%1 has no character %2: the glyph shows what the face draws "
                                  "for a missing one.")
                .arg(QString::fromStdString(renderer.matchedFamily()))
                .arg(static_cast<int>(code));
        if (QString::fromStdString(renderer.matchedFamily()).compare(face, Qt::CaseInsensitive) !=
            0)
            return tr("\"%1\" is not installed; %2 stands in for it.")
                .arg(face, QString::fromStdString(renderer.matchedFamily()));
    } catch (const std::exception& e) {
        // The error is shown in a box and the returned note is empty.
        showError(e);
    }
    return {};
}

void TCharImport::ImportCurrentChar(bool autoPlace) {
    // The import runs inside m_doc->change under the name "import", so the glyph edit and its
    // glyphEdited call form one named change.
    m_doc->change(tr("import"), [&] {
        m_note->setText(importCurrent(m_doc, autoPlace, FontCombo->currentText(), arozmiar));
    });
}

void TCharImport::nudge(int dx, int dy) {
    // Shifts add up in the document's run state. For example, two Shift right presses from 0 give
    // importShiftX 2, and the re-import without placement uses them as they stand.
    m_doc->run().importShiftX += dx;
    m_doc->run().importShiftY += dy;
    ImportCurrentChar(false);
}

void TCharImport::tryImportAll() {
    sfg::SfgEditor& ed = m_doc->editor;
    if (!ed.hasFont)
        return;
    // The question is asked only when some glyph has ink. An empty font is filled without asking,
    // and answering No changes nothing.
    const int drawn = sfg::inkedGlyphCount(ed.font);
    if (drawn > 0 &&
        !askQuestion(tr("Import every character from %1?\n\nThis replaces the %2 "
                                    "glyphs already drawn in this font.")
                         .arg(FontCombo->currentText())
                         .arg(drawn)))
        return;
    // A full copy of the editor is taken before the import and later given to setStepStart as the
    // state the step starts from.
    const sfg::SfgEditor before = ed;
    // A char_idx below 0 is passed to tryImportAll as 0.
    const int k = std::max(ed.char_idx, 0);
    // The override cursor is restored on each way out of the try: in the catch before the error
    // box, or after the try otherwise.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    int missing = 0;
    try {
        render::TextRenderer renderer(
            {FontCombo->currentText().toStdString(), render::pointsToPixels(arozmiar), 0});
        // Counts the codes above 32 that the face lacks; the bool adds as 0 or 1. For example, a
        // range of 32 to 127 with three unknown codes gives missing 3.
        for (int code = ed.font.rangeFrom; code <= ed.font.rangeTo(); ++code)
            missing += code > 32 && !renderer.hasCharacter(static_cast<char16_t>(code));
        // tryImportAll returns the codes that came out empty; the note lists them after the
        // missing count.
        const std::vector<int> empty = sfg::tryImportAll(ed, renderer, k);
        QString note = missing ? tr("%1 of the characters are not in %2.")
                                     .arg(missing)
                                     .arg(QString::fromStdString(renderer.matchedFamily()))
                               : QString();
        if (!empty.empty()) {
            QStringList codes;
            for (int code : empty)
                codes << QString::number(code);
            note += (note.isEmpty() ? QString() : QStringLiteral(" ")) +
                    tr("Imported empty: %1.").arg(codes.join(QStringLiteral(", ")));
        }
        m_note->setText(note);
    } catch (const std::exception& e) {
        // On failure no step is recorded and fontEdited is not called.
        QApplication::restoreOverrideCursor();
        showError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    // The step opens with the copy taken before the import and closes after fontEdited, so the
    // whole import forms a single step.
    m_doc->setStepStart(before);
    m_doc->fontEdited();
    m_doc->endStep(tr("Try import all"));
}

QString TCharImport::note() const {
    return m_note->text();
}

// Rebuilds the list from the installed faces on each press. Signals are blocked so that clear and
// addItem neither store a face nor import, and the text the user typed is put back afterwards.
void TCharImport::fillFaces() {
    const QString text = FontCombo->currentText();
    const QSignalBlocker block(FontCombo);
    FontCombo->clear();
    for (const auto& face : render::TextRenderer::installedFaces())
        FontCombo->addItem(QString::fromStdString(face));
    FontCombo->setEditText(text);
}

bool TCharImport::eventFilter(QObject* watched, QEvent* event) {
    // Returns the base result, so the press still opens the list, which is now filled.
    if (watched == FontCombo && event->type() == QEvent::MouseButtonPress)
        fillFaces();
    return QWidget::eventFilter(watched, event);
}

void TCharImport::closeEvent(QCloseEvent* event) {
    // The size is written once more as the window closes.
    settings::write(settings::kImportSize, edinterspacePixels->value());
    QWidget::closeEvent(event);
}

} // namespace glyphmill::gui
