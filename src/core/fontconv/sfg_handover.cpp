#include "fontconv/sfg_handover.h"

#include "common/text.h"
#include "fontconv/glyph_rasterizer.h"

namespace glyphmill::fontconv {

SfgHandOverResult buildSfgHandOver(const std::u16string& memo, bool importTicked,
                                   const std::string& xText, const std::string& yText) {
    SfgHandOverResult r;
    if (!importTicked)
        return r;
    GlyphSet set = BuildGlyphSet(memo);
    if (set.empty()) {
        r.nothingToExport = true;
        return r;
    }
    const int y = strToInt(yText);
    const int x = strToInt(xText);
    for (char16_t c : memo)
        if (c != u'\r' && c != u'\n')
            r.values.text += c;
    r.values.glyphSet = set;
    r.values.charWidth = x;
    r.values.charHeight = y;
    r.values.firstCode = set.front();
    r.values.lastCode = set.back();
    return r;
}

} // namespace glyphmill::fontconv
