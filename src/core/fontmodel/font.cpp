#include "fontmodel/font.h"

#include <algorithm>

namespace glyphmill::fontmodel {

const Glyph* Font::find(char32_t code) const {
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

} // namespace glyphmill::fontmodel
