#pragma once

#include "display/display_presets.h"

class QComboBox;
class QLabel;
class QWidget;

// The display preset list of the picture pages: "display: (no preset)" and the presets of one
// kind (their keys as the items' data), and the note naming the fields a page changed since.
namespace glyphmill::gui {

QComboBox* makePresetList(QWidget* parent, display::PresetKind kind);
QLabel* makePresetNote(QWidget* parent);
// The preset of the list's item `index`; nullptr for "(no preset)".
const display::DisplayPreset* presetAt(const QComboBox* list, int index);
// "differs from the preset: …" for the list's current preset and the page's fields; hidden when
// nothing differs or no preset is chosen.
void showPresetNote(QLabel* note, const QComboBox* list, const display::PresetFields& fields);

} // namespace glyphmill::gui
