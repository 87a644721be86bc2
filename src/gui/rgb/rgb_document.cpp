#include "gui/rgb/rgb_document.h"

#include <algorithm>

namespace glyphmill::gui {

rgb::PixelLayout RgbDocument::layoutOf(const Controls& c) {
    const int last = static_cast<int>(rgb::pixelFormats().size()) - 1;
    rgb::PixelLayout l;
    l.format = rgb::pixelFormats()[static_cast<size_t>(std::clamp(c.format, 0, last))].format;
    l.bigEndian = c.bigEndian;
    l.diffusion = c.dither == 1   ? rgb::Diffusion::FloydSteinberg
                  : c.dither == 2 ? rgb::Diffusion::Atkinson
                                  : rgb::Diffusion::None;
    l.invertBlackWhite = c.invertBlackWhite;
    l.invertRed = c.invertRed;
    return l;
}

project::RgbChoices RgbDocument::projectChoicesOf(const Controls& c, const QString& comment) {
    project::RgbChoices choices;
    choices.layout = layoutOf(c);
    choices.comment = comment.toStdU16String();
    choices.headerOnly = c.headerOnly;
    choices.withoutHeader = c.withoutHeader;
    choices.tableName = c.tableName.toStdString();
    return choices;
}

} // namespace glyphmill::gui
