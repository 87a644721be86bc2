/*
 * Looks up and converts a font's glyphs. find binary-searches the glyphs by code, and spaceMove
 * falls back from the given space advance to the fixed cell, then to the widest pen move. The
 * picture functions move a glyph's ink or levels to and from a LevelImage of the font's depth.
 */
#include "fontmodel/font.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace glyphmill::fontmodel {

const Glyph* Font::find(char32_t code) const {
    // lower_bound needs the glyphs in ascending code order, as Font keeps them; a glyph out of
    // order may not be found.
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                     [](const Glyph& g, char32_t c) { return g.code < c; });
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

int Font::spaceMove() const {
    if (spaceAdvance >= 0)
        return spaceAdvance;
    if (cellWidth > 0)
        return cellWidth;
    int widest = 0;
    for (const Glyph& g : glyphs)
        widest = std::max(widest, g.penMove());
    return widest;
}

LevelImage glyphPicture(const Glyph& glyph, int bitsPerPixel) {
    if (bitsPerPixel <= 1 || glyph.levels.empty())
        return LevelImage::fromMono(glyph.pixels);
    return LevelImage::fromLevels(glyph.width(), glyph.height(), bitsPerPixel, glyph.levels);
}

void setGlyphPicture(Glyph& glyph, const LevelImage& picture, int bitsPerPixel) {
    // A 1-bit font's pictures have depth 1, so a bitsPerPixel of 0 is matched as 1.
    if (picture.width() != glyph.width() || picture.height() != glyph.height() ||
        picture.bits() != std::max(bitsPerPixel, 1))
        throw std::invalid_argument("The picture of the glyph " + std::to_string(glyph.code) +
                                    " has another size or depth than the glyph");
    glyph.pixels = picture.ink();
    if (bitsPerPixel > 1)
        glyph.levels = picture.levels();
}

} // namespace glyphmill::fontmodel
