/*
 * Prepares the values handed to the hand-drawn font tool from the main window's memo and size
 * fields. Nothing is built while import is unticked, and an empty glyph set only sets
 * nothingToExport. Otherwise the memo loses its CR and LF characters, and each glyph of the set
 * becomes its Windows-1250 byte. Any character without such a byte stops the hand-over with a
 * message naming up to five of them.
 */
#include "fontconv/sfg_handover.h"

#include "common/text.h"
#include "common/code_page.h"
#include "fontconv/glyph_rasterizer.h"

#include <algorithm>
#include <stdexcept>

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
    // The hand-drawn fonts are numbered in Windows-1250: the set goes over as those codes
    // (ą as 185), sorted; a character the code page lacks cannot be in such a font.
    const CodePage page = *findCodePage("windows-1250");
    std::u16string codes;
    std::string lacking;
    int lackingCount = 0;
    for (char16_t c : set) {
        if (const auto byte = page.byteOf(c)) {
            codes += static_cast<char16_t>(*byte);
        } else if (++lackingCount <= 5) {
            lacking += (lacking.empty() ? "" : ", ") + codePointName(c) + " " +
                       utf16ToUtf8(std::u16string(1, c));
        }
    }
    if (lackingCount > 0)
        throw std::runtime_error(
            "The hand-drawn fonts are numbered in Windows-1250, which has no code for " +
            std::to_string(lackingCount) + " of the characters: " + lacking +
            (lackingCount > 5 ? ", ..." : ".") + " Leave them out of the text.");
    // Codes are sorted as numbers, so front and back are the lowest and highest Windows-1250 codes
    // in the set.
    std::sort(codes.begin(), codes.end());
    r.values.glyphSet = codes;
    r.values.charWidth = x;
    r.values.charHeight = y;
    r.values.firstCode = codes.front();
    r.values.lastCode = codes.back();
    return r;
}

} // namespace glyphmill::fontconv
