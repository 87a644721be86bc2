#pragma once

#include "fontconv/output_settings.h"

#include <QString>

class QComboBox;

namespace glyphmill::gui {

// The program-wide output settings record of the font conversion: the main window's quick
// settings and the output settings dialog both edit it, "Generuj" reads it.
fontconv::OutputSettings& OutputSettings();

// Fills a profile box with the profile files of the folder, nothing selected.
void refillProfileBox(QComboBox* box, const QString& profileFolder);

} // namespace glyphmill::gui
