/*
 * Refills a profile combo box from a folder's profile list, leaving nothing selected.
 */
#include "gui/fontconv/font_settings.h"

#include "fontconv/output_profile.h"

#include <QComboBox>

namespace glyphmill::gui {

void refillProfileBox(QComboBox* box, const QString& profileFolder) {
    box->clear();
    box->setCurrentIndex(-1);
    for (const auto& name : fontconv::listProfiles(profileFolder.toStdString()))
        box->addItem(QString::fromStdString(name));
    // Adding the first item selects it; this undoes that.
    box->setCurrentIndex(-1);
}

} // namespace glyphmill::gui
