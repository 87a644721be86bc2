/*
 * Turns a font model into a LibraryFont and draws lines of text with it the way a display library
 * would. libraryFont moves each defined glyph to Unicode (byte fonts read through Windows-1250),
 * cuts it to its ink with glyphFromBox and sorts the glyphs by code, which find's binary search
 * relies on; it then adds a space when the font lacks one. drawLine and drawCoverage share two
 * steps: extentOf sizes the picture by walking the pen, and forEachInkPixel places every inked
 * pixel from the same pen walk, shifted so ink above the cell lands at row 0.
 */
#include "libfonts/library_font.h"

#include "common/code_page.h"

#include <algorithm>
#include <climits>

namespace glyphmill::libfonts {

// Binary search by code, so it needs the glyphs ascending, as libraryFont's sort leaves them; of
// equal codes the first is found.
const LibraryGlyph* LibraryFont::find(char32_t code) const {
    const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), code,
                                     [](const LibraryGlyph& g, char32_t c) { return g.code < c; });
    return it != glyphs.end() && it->code == code ? &*it : nullptr;
}

LibraryGlyph glyphFromBox(char32_t code, const MonoImage& box, int baseline, int bearing,
                          int advance, const std::vector<std::uint8_t>* levels) {
    // Sentinels: right stays -1 when the box holds no ink at all.
    int left = INT_MAX, right = -1, top = INT_MAX, bottom = -1;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (box.ink(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    LibraryGlyph g{code, advance, 0, 0, {}};
    // A box without ink gives a glyph with only its advance: a 0 x 0 ink box and zero offsets.
    if (right < 0)
        return g;
    // Bearing 1 and the first inked column 2 give xOffset 3.
    g.xOffset = bearing + left;
    // Negative above the baseline: baseline 12 and the top inked row 3 give yOffset -9.
    g.yOffset = top - baseline;
    g.ink = MonoImage(right - left + 1, bottom - top + 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (box.ink(x, y))
                g.ink.setInk(x - left, y - top, true);
    if (levels) {
        g.levels.reserve(static_cast<size_t>(g.ink.width()) * g.ink.height());
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                g.levels.push_back((*levels)[static_cast<size_t>(y) * box.width() + x]);
    }
    return g;
}

LibraryFontResult libraryFont(const fontmodel::Font& font) {
    LibraryFontResult out;
    LibraryFont& lib = out.font;
    lib.name = font.name;
    lib.pixelSize = font.emPixels();
    lib.ascent = font.baseline();
    // Clamped so a baseline below the font's height never gives a negative descent.
    lib.descent = std::max(0, font.height - lib.ascent);
    lib.bitsPerPixel = font.bitsPerPixel;
    static const glyphmill::CodePage windows1250 = *glyphmill::findCodePage("windows-1250");
    for (const fontmodel::Glyph& g : font.glyphs) {
        if (!g.defined)
            continue;
        char32_t code = g.code;
        if (font.codeSpace == fontmodel::CodeSpace::Byte) {
            // Codes of 256 and above have no entry in the code page and are listed as unmapped,
            // like bytes it leaves empty.
            const char16_t ch = g.code < 256 ? windows1250.chars[g.code] : 0;
            // Byte 0 is U+0000 in every code page; elsewhere 0 means none.
            if (ch == 0 && g.code != 0) {
                out.unmapped.push_back(g.code);
                continue;
            }
            code = ch;
        }
        lib.glyphs.push_back(glyphFromBox(code, g.pixels, lib.ascent, g.bearing, g.penMove(),
                                          font.bitsPerPixel > 1 && !g.levels.empty() ? &g.levels : nullptr));
    }
    // Sorted here because find and the space's insertion below both search by code.
    std::sort(lib.glyphs.begin(), lib.glyphs.end(),
              [](const LibraryGlyph& a, const LibraryGlyph& b) { return a.code < b.code; });
    // The space goes in at its sorted place, keeping the order find needs.
    if (!lib.find(U' ')) {
        const LibraryGlyph space{U' ', font.spaceMove(), 0, 0, {}};
        lib.glyphs.insert(std::lower_bound(lib.glyphs.begin(), lib.glyphs.end(), space,
                                           [](const LibraryGlyph& a, const LibraryGlyph& b) {
                                               return a.code < b.code;
                                           }),
                          space);
    }
    return out;
}

namespace {

// Where a line reaches: its width, the rows its ink reaches above the cell (top, 0 or less)
// and the rows to the bottom of the cell or the ink below it.
struct LineExtent {
    int width = 0;
    int top = 0;
    int bottom = 0;
};

LineExtent extentOf(const LibraryFont& font, std::u32string_view text, int margin) {
    // With no glyph found, the line is 2 * margin wide and exactly the line cell high.
    int pen = margin, right = margin, top = 0, bottom = font.lineHeight();
    for (char32_t c : text) {
        const LibraryGlyph* g = font.find(c);
        if (!g)
            continue;
        if (g->ink.width() > 0) {
            right = std::max(right, pen + g->xOffset + g->ink.width());
            // Negative when ink rises above the cell: ascent 10 and yOffset -12 give top -2.
            top = std::min(top, font.ascent + g->yOffset);
            bottom = std::max(bottom, font.ascent + g->yOffset + g->ink.height());
        }
        pen += g->advance;
        // The pen counts as well as the ink, so a trailing space still widens the line.
        right = std::max(right, pen);
    }
    return {right + margin, top, bottom};
}

} // namespace

namespace {

// Every inked pixel of the line, with its level, at its place in a picture whose row 0 is
// `top` rows above the cell's top (the pen moving as the libraries move it).
template <typename Visit>
void forEachInkPixel(const LibraryFont& font, std::u32string_view text, int margin, int top, Visit visit) {
    int pen = margin;
    for (char32_t c : text) {
        const LibraryGlyph* g = font.find(c);
        if (!g)
            continue;
        const int x0 = pen + g->xOffset;
        // Subtracting top (0 or negative) moves ink that rises above the cell down into row 0 or
        // below.
        const int y0 = font.ascent + g->yOffset - top;
        for (int y = 0; y < g->ink.height(); ++y)
            for (int x = 0; x < g->ink.width(); ++x)
                if (g->ink.ink(x, y))
                    visit(x0 + x, y0 + y, g->level(x, y));
        pen += g->advance;
    }
}

} // namespace

MonoImage drawLine(const LibraryFont& font, std::u32string_view text, int margin) {
    const auto [width, top, bottom] = extentOf(font, text, margin);
    MonoImage line(width, bottom - top);
    forEachInkPixel(font, text, margin, top, [&line](int x, int y, int) { line.setInk(x, y, true); });
    return line;
}

std::vector<std::uint8_t> drawCoverage(const LibraryFont& font, std::u32string_view text, int margin) {
    // Plain names, not a structured binding: the lambda below takes them (clang 14 cannot).
    const LineExtent extent = extentOf(font, text, margin);
    const int width = extent.width, top = extent.top, height = extent.bottom - extent.top;
    std::vector<std::uint8_t> out(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0);
    // 4 bits a pixel gives maxLevel 15, so level 7 becomes 7 * 255 / 15 = 119 and level 15 becomes
    // 255; at 1 bit, level 1 becomes 255.
    const int maxLevel = (1 << std::max(1, font.bitsPerPixel)) - 1;
    forEachInkPixel(font, text, margin, top, [&](int x, int y, int level) {
        // Ink left of column 0 (a negative xOffset with no margin) falls outside the picture and
        // is dropped.
        if (x < 0 || y < 0 || x >= width || y >= height)
            return;
        // The larger coverage wins where two boxes overlap.
        std::uint8_t& dst = out[static_cast<size_t>(y) * width + x];
        dst = static_cast<std::uint8_t>(std::max(static_cast<int>(dst), level * 255 / maxLevel));
    });
    return out;
}

} // namespace glyphmill::libfonts
