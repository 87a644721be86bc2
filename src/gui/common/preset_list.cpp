/*
 * Builds the display preset combo box and its warning note, and fills the note for a page. Item 0
 * is the no-preset entry. Every later item carries its preset's key as data, which presetAt looks
 * up again, and showPresetNote lists the preset's differing field names.
 */
#include "gui/common/preset_list.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QStringList>

namespace glyphmill::gui {

QComboBox* makePresetList(QWidget* parent, display::PresetKind kind) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QStringLiteral("cboxPreset"));
    list->addItem(QCoreApplication::translate("glyphmill::gui::PresetList", "display: (no preset)"));
    for (const display::DisplayPreset& p : display::displayPresets())
        if (p.kind == kind)
            list->addItem(QCoreApplication::translate("glyphmill::gui::PresetList", "display: %1").arg(QString::fromUtf8(p.name)), QString::fromLatin1(p.key));
    return list;
}

QLabel* makePresetNote(QWidget* parent) {
    auto* note = new QLabel(parent);
    note->setObjectName(QStringLiteral("lblPresetNote"));
    note->setStyleSheet(QStringLiteral("color: #a05000;"));
    // A row of its own, kept when the note is hidden and one line high whatever it says (the
    // whole note in the tool tip): showing it moves nothing under the pointer.
    note->setWordWrap(false);
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setRetainSizeWhenHidden(true);
    note->setSizePolicy(policy);
    note->setFixedHeight(note->fontMetrics().height());
    note->hide();
    return note;
}

const display::DisplayPreset* presetAt(const QComboBox* list, int index) {
    // Index 0, and -1 from an empty list, give nullptr with no lookup. Other items go through
    // findPreset by their stored key.
    return index > 0 ? display::findPreset(list->itemData(index).toString().toStdString()) : nullptr;
}

void showPresetNote(QLabel* note, const QComboBox* list, const display::PresetFields& fields) {
    const display::DisplayPreset* p = presetAt(list, list->currentIndex());
    QStringList names;
    // With no preset chosen, names stays empty, so the note ends up hidden.
    if (p)
        for (const std::string& d : display::presetDifferences(*p, fields))
            names << QString::fromStdString(d);
    note->setText(QCoreApplication::translate("glyphmill::gui::PresetList", "differs from the preset: %1").arg(names.join(QStringLiteral(", "))));
    // The tool tip repeats the full text because the fixed, non-wrapping one-line label may cut it
    // off.
    note->setToolTip(note->text());
    note->setVisible(!names.isEmpty());
}

} // namespace glyphmill::gui
