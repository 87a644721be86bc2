/*
 * Reproduces, from each glyph's own bitmap, the measures that are defined on drawn surfaces: the
 * glyph set taken from the typed text, the ink rows shared by the whole set drawn as one line,
 * each glyph's ink columns when drawn alone, and the cut one-bit images. A GlyphRasterizer is
 * built for one renderer and raw text. Its constructor fixes the width of the one-glyph surface
 * and grows the line cell by any ink that reaches past it, and every later measure reads those
 * values. RenderGlyphImages, penMetrics and measureGlyphWidths run the same order: build the set,
 * take the fixed cell width in Fixed mode, then call MeasureGlyph per character.
 */
#include "fontconv/glyph_rasterizer.h"

#include "render/text_renderer.h"

#include "common/text.h"

#include <algorithm>
#include <climits>

namespace glyphmill::fontconv {

namespace {
constexpr int kDrawX = 10;          // text is drawn 10 pixels in from the surface's left edge
constexpr int kRightScanSlack = 60; // the right-edge scan starts this far past Left + advance
constexpr int kSurfaceSlack = 100;  // surfaces are this much wider than the text's advance

} // namespace

// An empty text counts as blank, since all_of over nothing is true, and tabs and other control
// codes count as blank too.
bool isBlankText(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c <= 32; });
}

GlyphSet BuildGlyphSet(std::u16string_view rawText) {
    if (isBlankText(rawText))
        return {};
    // Only the ends are trimmed of codes up to 32. Inside, only space, CR and LF are dropped, so a
    // tab between characters stays in the set. Example: u"\tba a\n" trims to "ba a", drops the
    // space and gives "ab".
    size_t first = 0;
    size_t last = rawText.size();
    while (first < last && rawText[first] <= 32)
        ++first;
    while (last > first && rawText[last - 1] <= 32)
        --last;
    GlyphSet set;
    for (char16_t c : rawText.substr(first, last - first))
        if (c != u' ' && c != u'\r' && c != u'\n')
            set += c;
    std::sort(set.begin(), set.end());
    set.erase(std::unique(set.begin(), set.end()), set.end());
    return set;
}

InkColumns FindInkColumns(const MonoImage& surface, int hint) {
    auto columnHasInk = [&](int x) {
        for (int y = 0; y < surface.height(); ++y)
            if (surface.ink(x, y))
                return true;
        return false;
    };
    // Ink to the right of the scan's start is ignored. Example: Left 10 and hint 7 on a 200-wide
    // surface start the backward scan at column 77.
    int left = -1;
    for (int x = 0; x < surface.width() && left < 0; ++x)
        if (columnHasInk(x))
            left = x;
    if (left < 0)
        return {1, 9};
    int start = std::min(hint + left + kRightScanSlack, surface.width() - 1);
    for (int x = start; x >= 0; --x)
        if (columnHasInk(x))
            return {left, x + 1};
    // Reached only when the start lies left of Left, which a hint below -60 causes; the glyph then
    // counts one column wide.
    return {left, left + 1};
}

InkRows FindInkRows(const MonoImage& surface, int startRow) {
    auto rowHasInk = [&](int y) {
        for (int x = 0; x < surface.width(); ++x)
            if (surface.ink(x, y))
                return true;
        return false;
    };
    int top = -1;
    for (int y = 0; y < surface.height() && top < 0; ++y)
        if (rowHasInk(y))
            top = y;
    if (top < 0)
        return {1, 2};
    // Ink rows below startRow are not counted. When startRow lies above TopRow, or is negative,
    // nothing is found and the range is one row.
    for (int y = std::min(startRow, surface.height() - 1); y >= 0; --y)
        if (rowHasInk(y))
            return {top, y + 1};
    return {top, top + 1};
}

const char* styleSuffix(int style) {
    switch (style) {
    case 1:
        return "_bold";
    case 2:
        return "_italic";
    case 3:
        return "_bolditalic";
    default:
        return "";
    }
}

TypedSize splitTypedSize(std::string_view text) {
    TypedSize out;
    out.number = trim(text);
    // Only a text longer than two characters can end in "px", so "px" alone stays a point size. "
    // 16 px " trims to "16 px", counts as pixels, and its number trims again to "16".
    out.pixels = out.number.size() > 2 && out.number.compare(out.number.size() - 2, 2, "px") == 0;
    if (out.pixels)
        out.number = trim(std::string_view(out.number).substr(0, out.number.size() - 2));
    return out;
}

int typedPixelSize(const TypedSize& size) {
    const int number = strToInt(size.number);
    // A pixel size is used as its number; a point size goes through render::pointsToPixels.
    return size.pixels ? number : render::pointsToPixels(number);
}

std::string sizeLabel(std::string_view sizeText) {
    const TypedSize typed = splitTypedSize(sizeText);
    // Only the pixel case uses the trimmed number. A point size keeps the text exactly as passed,
    // so "12" gives "12pt" and "16px" gives "16px".
    return typed.pixels ? typed.number + "px" : std::string(sizeText) + "pt";
}

GlyphRasterizer::GlyphRasterizer(render::TextRenderer& renderer, std::u16string rawText)
    : m_renderer(renderer), m_rawText(std::move(rawText)) {
    // The whole raw text's advance plus 100 sets the one-glyph surface's width for every later
    // measure, although each such surface holds one character.
    m_glyphSurfaceWidth = m_renderer.advanceOf(m_rawText) + kSurfaceSlack;
    // The cell grows to hold ink that rises above the face's ascender or falls below its line
    // cell (a capital with two accents at a large size): no glyph of the set loses a row.
    const int ascender = m_renderer.ascender(), lineHeight = m_renderer.lineHeight();
    // Ink row r lands at cell row ascender - g.top + r. When that is negative the ink rises g.top
    // - r - ascender rows above the cell. When it reaches lineHeight it sticks out ascender -
    // g.top + r + 1 - lineHeight rows. Example: ascender 12, g.top 14, r 0 gives cell row -2, so
    // m_above becomes 2. Both values start at 0 and only grow.
    for (char16_t ch : BuildGlyphSet(m_rawText)) {
        const render::GlyphBitmap& g = m_renderer.glyph(ch);
        if (!g.hasInk)
            continue;
        for (int r = 0; r < g.rows; ++r)
            if (g.rowHasInk(r)) {
                m_above = std::max(m_above, g.top - r - ascender);
                m_below = std::max(m_below, ascender - g.top + r + 1 - lineHeight);
            }
    }
}

// Computed once per character and kept for the rasterizer's lifetime. The returned reference stays
// valid as the map grows, since rehashing an unordered_map keeps references to its elements.
const GlyphRasterizer::InkProfile& GlyphRasterizer::profile(char16_t ch) {
    auto it = m_profiles.find(ch);
    if (it != m_profiles.end())
        return it->second;
    const render::GlyphBitmap& g = m_renderer.glyph(ch);
    InkProfile p;
    // Only rows inside the line cell reach the one-glyph surface.
    const int y0 = cellAscent() - g.top;
    // y0 is the surface row of bitmap row 0. Rows before -y0 sit above the surface, and rows from
    // glyphSurfaceHeight() - y0 on sit below it. Example: y0 = -3 skips bitmap rows 0 to 2.
    const int firstRow = std::max(0, -y0);
    const int endRow = std::min(g.rows, glyphSurfaceHeight() - y0);
    // When every row is visible, the bitmap's own column test answers directly. Otherwise each
    // column is tested over the visible rows only, and a glyph wholly off the surface gets no
    // columns.
    if (firstRow == 0 && endRow == g.rows) {
        for (int c = 0; c < g.width; ++c)
            if (g.columnHasInk(c))
                p.columns.push_back(c);
    } else if (firstRow < endRow) {
        for (int c = 0; c < g.width; ++c) {
            for (int r = firstRow; r < endRow; ++r) {
                if (g.at(c, r)) {
                    p.columns.push_back(c);
                    break;
                }
            }
        }
    }
    return m_profiles.emplace(ch, std::move(p)).first->second;
}

// Gives what FindInkColumns would report for ch drawn alone at drawX, with the advance as hint,
// using only the cached profile. base maps a bitmap column to a surface column, and columns
// outside 0 to width - 1 are skipped because they would not be drawn.
InkColumns GlyphRasterizer::inkColumnsAt(char16_t ch, int drawX) {
    const render::GlyphBitmap& g = m_renderer.glyph(ch);
    const InkProfile& p = profile(ch);
    const int base = drawX + g.left;
    const int width = m_glyphSurfaceWidth;
    auto first = std::find_if(p.columns.begin(), p.columns.end(),
                              [&](int c) { return base + c >= 0 && base + c < width; });
    // No visible column gives the 8-pixel blank (1, 9), for an inkless glyph and for one drawn
    // entirely off the surface alike.
    if (first == p.columns.end())
        return {1, 9};
    const int left = base + *first;
    // Example: advance 9 and Left 12 start the scan at column 81 on a wide surface. The rightmost
    // profile column at or before that start gives Right.
    const int start = std::min(g.advance + left + kRightScanSlack, width - 1);
    for (auto c = p.columns.rbegin(); c != p.columns.rend(); ++c) {
        int x = base + *c;
        if (x >= 0 && x <= start)
            return {left, x + 1};
    }
    return {left, left + 1};
}

// Lays the set out as one line from pen 10 and keeps the topmost and lowest ink rows that land on
// that surface. The pen moves by each advance before inkless glyphs are skipped, so they still
// push later glyphs right.
CharRowRange GlyphRasterizer::MeasureCharHeight(const GlyphSet& set) {
    const int width = m_renderer.advanceOf(set) + kSurfaceSlack;
    const int height = glyphSurfaceHeight() + 4;
    // With a height of glyphSurfaceHeight() + 4 the clamp never applies, and startRow is the
    // second-to-last row. Ink found only on the very last row therefore sets TopRow but not
    // BottomRow.
    const int startRow = std::min(glyphSurfaceHeight() + 2, height - 1);
    const int ascender = cellAscent();
    int top = INT_MAX;
    int bottom = -1;
    int pen = kDrawX;
    for (char16_t ch : set) {
        const render::GlyphBitmap& g = m_renderer.glyph(ch);
        const int x0 = pen + g.left;
        const int y0 = ascender - g.top;
        pen += g.advance;
        if (!g.hasInk)
            continue;
        // A row counts only when some inked pixel of it lands on the surface. When the whole
        // bitmap width is inside, rowHasInk already proves that; otherwise the pixels are tested
        // one by one.
        const bool wholeWidthInside = x0 >= 0 && x0 + g.width <= width;
        for (int r = 0; r < g.rows; ++r) {
            const int y = y0 + r;
            if (y < 0 || y >= height || !g.rowHasInk(r))
                continue;
            bool visible = wholeWidthInside;
            for (int c = 0; !visible && c < g.width; ++c)
                visible = g.at(c, r) && x0 + c >= 0 && x0 + c < width;
            if (!visible)
                continue;
            top = std::min(top, y);
            if (y <= startRow)
                bottom = std::max(bottom, y);
        }
    }
    CharRowRange range;
    // With no visible ink the result is rows 1 to 2, a height of 1. With ink, BottomRow is one
    // past the lowest counted row: ink on rows 3 to 18 gives TopRow 3, BottomRow 19, CharHeight
    // 16.
    if (top == INT_MAX) {
        range.TopRow = 1;
        range.BottomRow = 2;
    } else {
        range.TopRow = top;
        range.BottomRow = bottom >= 0 ? bottom + 1 : top + 1;
    }
    range.CharHeight = range.BottomRow - range.TopRow;
    return range;
}

// An empty set gives 0. A set holding an inkless glyph gives at least 8, through the blank (1, 9).
int GlyphRasterizer::FixedCellWidth(const GlyphSet& set) {
    int widest = 0;
    for (char16_t ch : set) {
        InkColumns cols = inkColumnsAt(ch, kDrawX);
        widest = std::max(widest, cols.Right - cols.Left);
    }
    return widest;
}

// In Fixed mode the glyph is drawn again, shifted right by half the spare width. Its cell widens
// by that shift on both sides, plus one column on the right when the spare width is odd. Example:
// cell 12, ink 11 to 18 alone (width 7) gives half 2 and extra 1. Drawn at 12, the ink has Left 13
// and Right 20, so the placement is (11, 23), 12 wide. In Tighest mode the cell is just the ink
// columns drawn at 10.
GlyphPlacement GlyphRasterizer::MeasureGlyph(char16_t ch, int widthMode, int fixedCellWidth) {
    int half = 0;
    int extra = 0;
    if (isFixedWidth(widthMode)) {
        InkColumns alone = inkColumnsAt(ch, kDrawX);
        const int w0 = alone.Right - alone.Left;
        half = (fixedCellWidth - w0) / 2; // truncates toward zero
        if (w0 != fixedCellWidth && 2 * half + w0 <= fixedCellWidth &&
            2 * half + w0 + 1 == fixedCellWidth)
            extra = 1;
    }
    const int drawX = kDrawX + half;
    InkColumns cols = inkColumnsAt(ch, drawX);
    return {cols.Left - half, cols.Right + half + extra, drawX};
}

// Copies the bitmap into an image whose column 0 is surface column placement.Left and whose row 0
// is surface row range.TopRow. Bits are read most significant first, with 0x80 as the leftmost
// pixel of a byte.
MonoImage GlyphRasterizer::CutGlyphImage(char16_t ch, const GlyphPlacement& placement,
                                         const CharRowRange& range) {
    MonoImage image(placement.width(), range.CharHeight);
    const render::GlyphBitmap& g = m_renderer.glyph(ch);
    if (!g.hasInk)
        return image;
    const int x0 = placement.drawX + g.left;
    const int y0 = cellAscent() - g.top;
    const int surfaceW = m_glyphSurfaceWidth;
    const int surfaceH = glyphSurfaceHeight();
    // Rows that are on the surface and in the image.
    const int firstRow = std::max({0, -y0, range.TopRow - y0});
    const int endRow = std::min({g.rows, surfaceH - y0, range.TopRow + image.height() - y0});
    const int ix0 = x0 - placement.Left; // image column of the bitmap's first column
    if (x0 >= 0 && x0 + g.width <= surfaceW && ix0 >= 0 && ix0 + g.width <= image.width()) {
        // The usual case: every column lands inside. Each byte is shifted into place across
        // at most two image bytes; the bitmap's padding bits are 0, so a second byte past
        // the row holds nothing and is left out.
        const int shift = ix0 & 7;
        const int stride = image.stride();
        for (int r = firstRow; r < endRow; ++r) {
            if (!g.rowHasInk(r))
                continue;
            // out starts at the image byte that holds column ix0. room counts the bytes left in
            // the row from there, and the last carry is written only while it fits. Example: ix0
            // 13 gives byte 1 and shift 5, so a source byte 0xFF adds 0x07 there and carries 0xF8
            // into the next byte.
            std::uint8_t* out = image.row(y0 + r - range.TopRow) + (ix0 >> 3);
            const int room = stride - (ix0 >> 3);
            const std::uint8_t* bits = g.row(r);
            if (shift == 0) {
                for (int b = 0; b < g.pitch; ++b)
                    out[b] |= bits[b];
                continue;
            }
            std::uint8_t carry = 0; // the bits the previous byte pushed over
            for (int b = 0; b < g.pitch; ++b) {
                const std::uint8_t v = bits[b];
                out[b] |= static_cast<std::uint8_t>((v >> shift) | carry);
                carry = static_cast<std::uint8_t>(v << (8 - shift));
            }
            if (g.pitch < room)
                out[g.pitch] |= carry;
        }
        return image;
    }
    // Some column falls outside the surface or the image, so bytes are placed one at a time.
    // Inkless bytes are skipped because they add nothing.
    for (int r = firstRow; r < endRow; ++r) {
        const int sy = y0 + r;
        if (!g.rowHasInk(r))
            continue;
        const int iy = sy - range.TopRow;
        std::uint8_t* out = image.row(iy);
        const std::uint8_t* bits = g.row(r);
        for (int b = 0; b < g.pitch; ++b) {
            const std::uint8_t v = bits[b];
            if (v == 0)
                continue;
            const int sx0 = x0 + b * 8;
            const int ix = sx0 - placement.Left;
            if (sx0 >= 0 && sx0 + 8 <= surfaceW && ix >= 0 && ix + 8 <= image.width()) {
                // Whole byte inside: shift it into place across at most two image bytes.
                const int shift = ix & 7;
                out[ix >> 3] |= static_cast<std::uint8_t>(v >> shift);
                if (shift)
                    out[(ix >> 3) + 1] |= static_cast<std::uint8_t>(v << (8 - shift));
                continue;
            }
            // A byte that straddles an edge goes pixel by pixel, and pixels past the surface's
            // left or right edge stay paper.
            for (int k = 0; k < 8; ++k) {
                const int sx = sx0 + k;
                if ((v & (0x80 >> k)) && sx >= 0 && sx < surfaceW)
                    image.setInk(ix + k, iy, true);
            }
        }
    }
    return image;
}

// A blank text returns nullopt before any rasterizer is made. Otherwise one row range, measured
// first, serves the whole set, so every image is CharHeight rows high.
std::optional<RenderResult> RenderGlyphImages(render::TextRenderer& renderer,
                                              std::u16string_view rawText,
                                              const std::string& faceText,
                                              const std::string& sizeText, int style,
                                              int widthMode) {
    if (isBlankText(rawText))
        return std::nullopt;
    GlyphRasterizer rasterizer(renderer, std::u16string(rawText));
    const GlyphSet set = BuildGlyphSet(rawText);
    RenderResult result;
    result.range = rasterizer.MeasureCharHeight(set);
    result.heightLabel = std::to_string(result.range.CharHeight) + " px";
    const bool fixed = isFixedWidth(widthMode);
    const int cellWidth = fixed ? rasterizer.FixedCellWidth(set) : 0;
    result.strip.entries.reserve(set.size());
    for (char16_t ch : set) {
        GlyphPlacement placement = rasterizer.MeasureGlyph(ch, widthMode, cellWidth);
        MonoImage image = rasterizer.CutGlyphImage(ch, placement, result.range);
        // The header is made from the first image, whose width stands for all of them in Fixed
        // mode. Example: face "Mono", size "16px" and style 1 begin the header with "Mono
        // 16px_bold".
        if (result.strip.entries.empty()) {
            std::string header = faceText + " " + sizeLabel(sizeText) + styleSuffix(style);
            if (fixed)
                header += "       width=" + std::to_string(image.width()) +
                          "px      height=" + std::to_string(image.height()) + "px";
            else
                header +=
                    "       width=proportional      height=" + std::to_string(image.height()) +
                    "px";
            result.strip.header = header;
        }
        result.strip.entries.push_back({std::move(image), ch});
    }
    return result;
}

// Example: cellAscent 14 and TopRow 2 give an ascent of 12. The advances are the face's own, so in
// Fixed mode they can differ from the cell widths.
GlyphRasterizer::PenMetrics GlyphRasterizer::penMetrics(const GlyphSet& set, int widthMode,
                                                     const CharRowRange& range) {
    PenMetrics m;
    m.ascent = cellAscent() - range.TopRow;
    m.spaceAdvance = m_renderer.advance(u' ');
    const int cellWidth = isFixedWidth(widthMode) ? FixedCellWidth(set) : 0;
    m.placements.reserve(set.size());
    m.advances.reserve(set.size());
    for (char16_t ch : set) {
        m.placements.push_back(MeasureGlyph(ch, widthMode, cellWidth));
        m.advances.push_back(m_renderer.advance(ch));
    }
    return m;
}

// Uses the same set and Fixed cell width as RenderGlyphImages. For the same renderer and text,
// each width equals the width of the image RenderGlyphImages cuts for that character.
std::vector<int> measureGlyphWidths(render::TextRenderer& renderer, std::u16string_view rawText,
                                    int widthMode) {
    GlyphRasterizer rasterizer(renderer, std::u16string(rawText));
    const GlyphSet set = BuildGlyphSet(rawText);
    const int cellWidth = isFixedWidth(widthMode) ? rasterizer.FixedCellWidth(set) : 0;
    std::vector<int> widths;
    widths.reserve(set.size());
    for (char16_t ch : set)
        widths.push_back(rasterizer.MeasureGlyph(ch, widthMode, cellWidth).width());
    return widths;
}

} // namespace glyphmill::fontconv
