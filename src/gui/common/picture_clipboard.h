#pragma once

#include "common/raster.h"

#include <optional>

namespace glyphmill::gui {

// The one picture the whole program copies and pastes through ("copy"/"paste" of the
// graphics frame, the picture preview and the Pixel Font Edit window). Empty until the
// first copy; emptied when the Pixel Font Edit window closes.
class PictureClipboard {
public:
    static std::optional<Raster>& picture();
    static bool isEmpty() { return !picture().has_value(); }
    static void clear() { picture().reset(); }
};

} // namespace glyphmill::gui
