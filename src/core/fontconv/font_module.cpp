/*
 * Turns a font request into a glyph model and a generated C module. renderFont and renderGreyFont
 * rasterise glyphs through the TextRenderer. fontOfStrip and buildFontModule start from a strip of
 * glyph images that was already cut. streamFontModule measures every glyph first, then gives
 * generateFontModule a feed that cuts each glyph only when it is written; renderFontModule
 * collects those lines. With SkipMissing, characters the face lacks leave the set only after the
 * line height and fixed cell width were measured over all of them. Size estimates and a note
 * naming missing characters serve the caller.
 */
#include "fontconv/font_module.h"

#include "common/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <tuple>

namespace glyphmill::fontconv {

// Height and width below 1 count as 1, so the estimate is never zero for a non-zero glyph count.
std::uint64_t estimateModuleTextBytes(std::uint64_t glyphs, int height, int width) {
    const auto h = static_cast<std::uint64_t>(std::max(height, 1));
    const auto w = static_cast<std::uint64_t>(std::max(width, 1));
    // Horizontal rows and vertical columns: the larger of the two, with the glyph's own
    // header and descriptor lines.
    const std::uint64_t rows = h * (6 * ((w + 7) / 8) + w + 16);
    const std::uint64_t columns = w * (6 * ((h + 7) / 8) + h + 16);
    return glyphs * (std::max(rows, columns) + 120);
}

std::vector<char16_t> missingCharacters(const render::TextRenderer& renderer,
                                        std::u16string_view rawText) {
    std::vector<char16_t> missing;
    for (char16_t ch : BuildGlyphSet(rawText))
        if (!renderer.hasCharacter(ch))
            missing.push_back(ch);
    return missing;
}

std::string missingCharactersNote(const render::TextRenderer& renderer,
                                  std::u16string_view rawText) {
    const std::vector<char16_t> missing = missingCharacters(renderer, rawText);
    if (missing.empty())
        return {};
    // At most five characters are named; for example, seven missing ones give five names followed
    // by ", ...".
    constexpr size_t kNamed = 5;
    std::string note = renderer.matchedFamily() + " has no glyph for " +
                       std::to_string(missing.size()) + " of the characters: ";
    // A control character or a blank is named by its code alone: shown, it is nothing.
    auto visible = [](char16_t c) {
        // Lone surrogate halves are excluded too, since one UTF-16 unit of them cannot be shown as
        // a character.
        return c > 0x20 && !(c >= 0x7F && c <= 0xA0) && c != 0xAD && !(c >= 0x2000 && c <= 0x200F) &&
               !(c >= 0x2028 && c <= 0x202F) && !(c >= 0xD800 && c <= 0xDFFF) && c != 0xFEFF;
    };
    for (size_t i = 0; i < missing.size() && i < kNamed; ++i) {
        note += (i ? ", " : "") + codePointName(missing[i]);
        if (visible(missing[i]))
            note += " " + utf16ToUtf8(std::u16string(1, missing[i]));
    }
    note += missing.size() > kNamed ? ", ..." : ".";
    return note;
}

render::FontRequest renderRequest(const FontModuleRequest& request) {
    return {request.faceName, request.pixelSize, request.style, request.fontFile, request.faceIndex};
}

namespace {

// Copies the request's fields and builds the glyph set from its text. The callers fill in the font
// and CharHeight themselves.
FontModuleInput inputFor(const FontModuleRequest& request) {
    FontModuleInput in;
    in.faceName = request.faceName;
    in.sizeText = request.sizeText;
    in.style = request.style;
    in.glyphSet = BuildGlyphSet(request.text);
    in.settings = request.settings;
    in.orientation = request.orientation;
    in.binary = request.binary;
    in.sdPointer = request.sdPointer;
    in.downSpaceText = request.downSpaceText;
    in.dateTime = request.dateTime;
    in.credit = request.credit;
    in.headerName = request.headerName;
    in.sourceName = request.sourceName;
    in.sizeUnit = request.sizeUnit;
    in.symbolName = request.symbolName;
    return in;
}

} // namespace

namespace {

// With SkipMissing, the characters the face lacks leave the set (after the line cell and the
// fixed width were measured over all of them, as the strip was); none left is refused.
void leaveOutMissing(const FontModuleRequest& request, const render::TextRenderer& renderer,
                     std::u16string& glyphSet) {
    if (!request.settings.SkipMissing)
        return;
    // The set must keep its order, because the other sets built from the same text are indexed in
    // that order.
    std::erase_if(glyphSet, [&](char16_t ch) { return !renderer.hasCharacter(ch); });
    if (glyphSet.empty())
        throw GenerationError(renderer.matchedFamily() + " has none of the characters");
}

} // namespace

std::u16string moduleGlyphSet(const FontModuleRequest& request,
                              const render::TextRenderer& renderer) {
    std::u16string set = BuildGlyphSet(request.text);
    leaveOutMissing(request, renderer, set);
    return set;
}

namespace {

// The font of a strip whose glyphs stand as the pen metrics say.
fontmodel::Font fontFromMetrics(const FontModuleRequest& request, render::TextRenderer& renderer,
                                std::vector<MonoImage> strip, const CharRowRange& range,
                                const GlyphRasterizer::PenMetrics& m) {
    // The loop matches glyph i with placement i, so the strip must follow the order of the glyph
    // set. The missing characters are erased only after the bearings and advances are filled in,
    // so the indices still line up.
    std::vector<int> widths;
    widths.reserve(m.placements.size());
    for (const GlyphPlacement& p : m.placements)
        widths.push_back(p.width());
    fontmodel::Font font = fontFromStrip(BuildGlyphSet(request.text), std::move(strip), widths,
                                         range.CharHeight, request.faceName);
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        font.glyphs[i].bearing = m.placements[i].Left - m.placements[i].drawX;
        font.glyphs[i].penAdvance = m.advances[i];
    }
    font.ascent = m.ascent;
    font.spaceAdvance = m.spaceAdvance;
    font.pixelSize = renderer.pixelSize();
    if (request.settings.SkipMissing) {
        std::erase_if(font.glyphs, [&](const fontmodel::Glyph& g) {
            return !renderer.hasCharacter(static_cast<char16_t>(g.code));
        });
        if (font.glyphs.empty())
            throw GenerationError(renderer.matchedFamily() + " has none of the characters");
    }
    return font;
}

} // namespace

fontmodel::Font fontOfStrip(const FontModuleRequest& request, render::TextRenderer& renderer,
                            std::vector<MonoImage> strip, const CharRowRange& range) {
    GlyphRasterizer rasterizer(renderer, request.text);
    const GlyphRasterizer::PenMetrics m =
        rasterizer.penMetrics(BuildGlyphSet(request.text), request.settings.WidthMode, range);
    return fontFromMetrics(request, renderer, std::move(strip), range, m);
}

// Blank text is refused before any measuring. The strip is cut for each character with its own
// placement, so strip[i] matches set[i].
fontmodel::Font renderFont(const FontModuleRequest& request, render::TextRenderer& renderer) {
    if (isBlankText(request.text))
        throw GenerationError("The text holds no characters to convert");
    GlyphRasterizer rasterizer(renderer, request.text);
    const GlyphSet set = BuildGlyphSet(request.text);
    const CharRowRange range = rasterizer.MeasureCharHeight(set);
    const GlyphRasterizer::PenMetrics m = rasterizer.penMetrics(set, request.settings.WidthMode, range);
    std::vector<MonoImage> strip;
    strip.reserve(set.size());
    for (size_t i = 0; i < set.size(); ++i)
        strip.push_back(rasterizer.CutGlyphImage(set[i], m.placements[i], range));
    return fontFromMetrics(request, renderer, std::move(strip), range, m);
}

namespace {

// Eight levels to a byte of ink bits, the first level in the top bit: a byte with any bit set
// gets its top bit set (without a carry into the next byte), and one multiplication gathers
// the eight top bits into the high byte.
std::uint8_t inkByte(const std::uint8_t* levels) {
    // On a little-endian machine, the first level in memory is the lowest byte of v. Multiplying
    // puts the bit of byte k at bit 63-k, so the first level ends up in the top bit of the result.
    // Example: a level byte 0x03 becomes (0x03+0x7F) = 0x82, with the top bit set. A level of 0x00
    // gives 0x7F, so no bit. A level of 0x80 gets its bit from the "| v".
    static_assert(std::endian::native == std::endian::little);
    std::uint64_t v;
    std::memcpy(&v, levels, sizeof v);
    constexpr std::uint64_t low7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t tops = (((v & low7) + low7) | v) & ~low7;
    return static_cast<std::uint8_t>(((tops >> 7) * 0x8040201008040201ULL) >> 56);
}

} // namespace

fontmodel::Font renderGreyFont(const FontModuleRequest& request, render::TextRenderer& renderer) {
    if (isBlankText(request.text))
        throw GenerationError("The text holds no characters to convert");
    const int bits = request.settings.BitsPerPixel;
    if (bits != 2 && bits != 4)
        throw GenerationError("Anti-aliased glyphs take 2 or 4 bits a pixel, not " + std::to_string(bits));
    const std::u16string set = moduleGlyphSet(request, renderer);
    std::vector<render::GreyGlyph> rendered;
    rendered.reserve(set.size());
    // above is the greatest ink height above the baseline (top), and below is the greatest depth
    // under it (rows - top). Together they give the cell. A set with no inked glyph falls back to
    // the renderer's ascender and line height.
    int above = 0, below = 0;
    bool ink = false;
    for (char16_t ch : set) {
        render::GreyGlyph& g = rendered.emplace_back(renderer.greyGlyph(ch, bits));
        if (g.hasInk) {
            above = std::max(above, g.top);
            below = std::max(below, g.rows - g.top);
            ink = true;
        }
    }
    fontmodel::Font font;
    font.name = request.faceName;
    font.bitsPerPixel = bits;
    font.pixelSize = renderer.pixelSize();
    font.ascent = ink ? above : renderer.ascender();
    font.height = ink ? above + below : renderer.lineHeight();
    font.spaceAdvance = renderer.greyGlyph(u' ', bits).advance;
    for (size_t i = 0; i < set.size(); ++i) {
        const render::GreyGlyph& g = rendered[i];
        fontmodel::Glyph glyph;
        glyph.code = set[i];
        glyph.advance = g.width;
        glyph.bearing = g.left;
        glyph.penAdvance = g.advance;
        glyph.pixels = MonoImage(g.width, font.height);
        glyph.levels.assign(static_cast<size_t>(g.width) * static_cast<size_t>(font.height), 0);
        for (int r = 0; r < g.rows; ++r) {
            // Row r of the rendered glyph goes to cell row ascent - top + r. For example, ascent
            // 10, top 7 and r 0 give row 3. Rows outside the cell are skipped.
            const int y = font.ascent - g.top + r;
            if (y < 0 || y >= font.height)
                continue;
            const std::uint8_t* in = g.levels.data() + static_cast<size_t>(r) * g.width;
            std::copy_n(in, g.width, glyph.levels.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
            std::uint8_t* row = glyph.pixels.row(y);
            int c0 = 0;
            // Each group of 8 levels fills one packed byte of the row. A final group of fewer than
            // 8 is padded with zeros, so its extra bits stay clear.
            for (; c0 + 8 <= g.width; c0 += 8)
                row[c0 >> 3] = inkByte(in + c0);
            if (c0 < g.width) {
                std::uint8_t tail[8] = {};
                std::copy(in + c0, in + g.width, tail);
                row[c0 >> 3] = inkByte(tail);
            }
        }
        font.glyphs.push_back(std::move(glyph));
    }
    return font;
}

// The font is built from the strip (and SkipMissing filters its glyphs) before the glyph set is
// filtered the same way, so the two agree.
FontModule buildFontModule(const FontModuleRequest& request, render::TextRenderer& renderer,
                           std::vector<MonoImage> strip, const CharRowRange& range) {
    FontModuleInput in = inputFor(request);
    in.font = fontOfStrip(request, renderer, std::move(strip), range);
    leaveOutMissing(request, renderer, in.glyphSet);
    in.CharHeight = range.CharHeight;
    return GenerujKodC(std::move(in));
}

FontModule streamFontModule(const FontModuleRequest& request, render::TextRenderer& renderer,
                            LineSink& source) {
    if (isBlankText(request.text))
        throw GenerationError("The text holds no characters to convert");
    // The same measures as the preview refresh, each glyph cut just before it is written.
    FontModuleInput in = inputFor(request);
    GlyphRasterizer rasterizer(renderer, request.text);
    const CharRowRange range = rasterizer.MeasureCharHeight(in.glyphSet);
    in.CharHeight = range.CharHeight;
    const int mode = request.settings.WidthMode;
    const int cellWidth = isFixedWidth(mode) ? rasterizer.FixedCellWidth(in.glyphSet) : 0;
    leaveOutMissing(request, renderer, in.glyphSet);
    // Every glyph measured first: the generator lays the module out (and checks its limits)
    // before it writes a line.
    std::vector<GlyphPlacement> placements;
    std::vector<GlyphBox> boxes;
    placements.reserve(in.glyphSet.size());
    boxes.reserve(in.glyphSet.size());
    // HeightMode 1 selects the cropped layout, which needs each glyph's ink rows before any line
    // is written.
    const bool cropped = request.settings.HeightMode == 1;
    for (char16_t ch : in.glyphSet) {
        const GlyphPlacement& p = placements.emplace_back(rasterizer.MeasureGlyph(ch, mode, cellWidth));
        GlyphBox& box = boxes.emplace_back(GlyphBox{p.width(), p.width(), range.CharHeight});
        // The cropped layout stores the ink rows only: known from the cut glyph.
        if (cropped)
            std::tie(box.inkTop, box.inkRows) =
                inkRowsOf(rasterizer.CutGlyphImage(ch, p, range));
    }
    fontmodel::Glyph glyph;
    // The feed refills the single `glyph` on every call and returns a reference to it. Whoever
    // calls the feed must use a glyph before asking for the next one.
    const GlyphFeed feed = [&](size_t i) -> const fontmodel::Glyph& {
        const char16_t ch = in.glyphSet[i];
        glyph = {ch, placements[i].width(), rasterizer.CutGlyphImage(ch, placements[i], range), true};
        return glyph;
    };
    return generateFontModule(in, boxes, feed, source);
}

FontModule renderFontModule(const FontModuleRequest& request, render::TextRenderer& renderer) {
    // The module's source lines are the ones the stream wrote into the collector.
    LineCollector source;
    FontModule module = streamFontModule(request, renderer, source);
    module.sourceLines = std::move(source.lines);
    return module;
}

} // namespace glyphmill::fontconv
