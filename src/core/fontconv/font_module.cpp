#include "fontconv/font_module.h"

#include <algorithm>

namespace glyphmill::fontconv {

std::uint64_t estimateModuleTextBytes(std::uint64_t glyphs, int height, int width) {
    const auto h = static_cast<std::uint64_t>(std::max(height, 1));
    const auto w = static_cast<std::uint64_t>(std::max(width, 1));
    // Horizontal rows and vertical columns: the larger of the two, with the glyph's own
    // header and descriptor lines.
    const std::uint64_t rows = h * (6 * ((w + 7) / 8) + w + 16);
    const std::uint64_t columns = w * (6 * ((h + 7) / 8) + h + 16);
    return glyphs * (std::max(rows, columns) + 120);
}

FontModule buildFontModule(const FontModuleRequest& request, render::TextRenderer& renderer,
                           std::vector<MonoImage> strip, int charHeight) {
    FontModuleInput in;
    in.faceName = request.faceName;
    in.sizeText = request.sizeText;
    in.style = request.style;
    in.glyphSet = BuildGlyphSet(request.text);
    in.stripImages = std::move(strip);
    in.glyphWidths = measureGlyphWidths(renderer, request.text, request.settings.WidthMode);
    in.CharHeight = charHeight;
    in.settings = request.settings;
    in.orientation = request.orientation;
    in.binary = request.binary;
    in.sdPointer = request.sdPointer;
    in.downSpaceText = request.downSpaceText;
    in.dateTime = request.dateTime;
    in.credit = request.credit;
    return GenerujKodC(in);
}

FontModule renderFontModule(const FontModuleRequest& request, render::TextRenderer& renderer) {
    auto rendered = RenderGlyphImages(renderer, request.text, request.faceName, request.sizeText,
                                      request.style, request.settings.WidthMode);
    if (!rendered)
        throw GenerationError("The text holds no characters to convert");
    std::vector<MonoImage> strip;
    strip.reserve(rendered->strip.entries.size());
    for (auto& e : rendered->strip.entries)
        strip.push_back(std::move(e.image));
    return buildFontModule(request, renderer, std::move(strip), rendered->range.CharHeight);
}

} // namespace glyphmill::fontconv
