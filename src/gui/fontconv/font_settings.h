#pragma once

#include "fontconv/output_settings.h"

#include <QString>

class QComboBox;

namespace glyphmill::gui {

// Fills a profile box with the profile files of the folder, nothing selected.
void refillProfileBox(QComboBox* box, const QString& profileFolder);

} // namespace glyphmill::gui
