/*
 * Holds the shared picture in a function-local static, created on first use.
 */
#include "gui/common/picture_clipboard.h"

namespace glyphmill::gui {

std::optional<Raster>& PictureClipboard::picture() {
    static std::optional<Raster> instance;
    return instance;
}

} // namespace glyphmill::gui
