/*
 * Converts between a library font, such as one read from BDF, and a hand-drawn font whose codes
 * are Windows-1250 bytes. fontFromLibrary builds a new font spanning the lowest to highest mapped
 * code, with its cell sized from the library's line height and widest glyph. importIntoFont copies
 * a target font and overwrites only the glyphs inside its range, at the target's height. Both map
 * characters with codeOf, draw ink into a cell at the baseline with placeGlyph and store it with
 * setGlyph. They report skipped, clipped and imported glyphs in a LibraryImport, which
 * importSummary turns into text. libraryModel and libraryWriteOptions go the other way, preparing
 * a hand-drawn font for a library writer.
 */
#include "sfg/sfg_bdf.h"

#include "common/text.h"

#include <algorithm>
#include <map>

namespace glyphmill::sfg {

namespace {

// The hand-drawn font's code of a character: its Windows-1250 byte (U+0000 is byte 0).
int codeOf(char32_t c) {
    if (c == 0)
        return 0;
    // A character past U+FFFF fits no char16_t and gets -1; within it sfgCode decides. Callers
    // treat any negative code as a character to skip.
    return c <= 0xFFFF ? sfgCode(static_cast<char16_t>(c)) : -1;
}

// The glyph's cell: `width` columns, `height` rows, the baseline under row `ascent` - 1.
// Returns false when ink fell outside.
bool placeGlyph(const libfonts::LibraryGlyph& g, int width, int height, int ascent, MonoImage& cell) {
    // A new cell of the given size replaces whatever `cell` held before.
    cell = MonoImage(width, height);
    bool whole = true;
    for (int y = 0; y < g.ink.height(); ++y)
        for (int x = 0; x < g.ink.width(); ++x) {
            if (!g.ink.ink(x, y))
                continue;
            // Ink pixel (x, y) lands at column xOffset + x and row ascent + yOffset + y: with
            // ascent 7, yOffset -5 and y 0 it lands on row 2. Ink that lands outside is dropped
            // and reported, not treated as an error.
            const int cx = g.xOffset + x;
            const int cy = ascent + g.yOffset + y;
            if (cell.contains(cx, cy))
                cell.setInk(cx, cy, true);
            else
                whole = false;
        }
    return whole;
}

int glyphWidth(const libfonts::LibraryGlyph& g) {
    // The ink's right edge: xOffset 1 and an ink width of 5 give 6. With no ink columns it counts
    // as 0, so the advance alone decides.
    const int inkRight = g.ink.width() > 0 ? g.xOffset + g.ink.width() : 0;
    // The wider of advance and ink edge, clamped to 1..64: advance 0 with no ink gives 1, advance
    // 80 gives 64.
    return std::clamp(std::max(g.advance, inkRight), 1, 64);
}

void setGlyph(SfgFont& font, int code, MonoImage pixels) {
    // The caller must pass a code from rangeFrom up; the slot is the code's offset from rangeFrom.
    SfgGlyph& slot = font.tbmp_buf[static_cast<size_t>(code - font.rangeFrom)];
    slot.pixels = std::move(pixels);
    // The marker follows the new pixels: '-' when IsGlyphEmpty judges the glyph empty, '.'
    // otherwise.
    slot.marker = IsGlyphEmpty(slot, code) ? '-' : '.';
}

} // namespace

LibraryImport fontFromLibrary(const libfonts::LibraryFont& lib, const std::string& name) {
    LibraryImport out;
    // An ordered map, so begin and rbegin give the range's ends. emplace keeps the first glyph
    // when two characters map to one code.
    std::map<int, const libfonts::LibraryGlyph*> byCode;
    for (const libfonts::LibraryGlyph& g : lib.glyphs) {
        const int code = codeOf(g.code);
        if (code < 0)
            out.skipped.push_back(g.code);
        else
            byCode.emplace(code, &g);
    }
    if (byCode.empty())
        throw SfgError("None of the font's characters is in Windows-1250, the hand-drawn fonts' code page.");
    const int height = lib.lineHeight();
    if (height < 5 || height > 64)
        throw SfgError("The font's line cell is " + std::to_string(height) +
                       " rows high (ascent + descent); a hand-drawn font's cell is 5 to 64 rows.");
    std::map<int, int> widths;
    // Starts at 1, and glyphWidth never gives less, so the cell is at least one column wide.
    int widest = 1;
    for (const auto& [code, g] : byCode) {
        widths[code] = glyphWidth(*g);
        widest = std::max(widest, widths[code]);
    }
    // The cell width is the widest glyph's. Codes between the ends that no character maps to stay
    // as BuildEmptyFont left them.
    out.font = BuildEmptyFont(byCode.begin()->first, byCode.rbegin()->first, widest, height, false,
                              u"", name);
    for (const auto& [code, g] : byCode) {
        MonoImage cell;
        // Each glyph is placed in a cell of its own width, not the widest.
        if (!placeGlyph(*g, widths[code], height, lib.ascent, cell))
            out.clipped.push_back(g->code);
        setGlyph(out.font, code, std::move(cell));
        ++out.imported;
    }
    // Decided only after every glyph is set, since it depends on all of their widths.
    out.font.proportional = isProportional(out.font);
    // The descent is clamped to 0..height - 1: with height 10, a descent of 3 stays 3 and a
    // descent of 12 becomes 9.
    out.font.descent = std::clamp(lib.descent, 0, height - 1);
    return out;
}

LibraryImport importIntoFont(const SfgFont& target, const libfonts::LibraryFont& lib) {
    LibraryImport out;
    // Works on a copy, so `target` is never changed.
    out.font = target;
    for (const libfonts::LibraryGlyph& g : lib.glyphs) {
        const int code = codeOf(g.code);
        if (code < 0) {
            out.skipped.push_back(g.code);
            continue;
        }
        // Codes outside the range are only counted, not listed like skipped or clipped ones.
        if (code < target.rangeFrom || code > target.rangeTo()) {
            ++out.outsideRange;
            continue;
        }
        MonoImage cell;
        // The cell is the target's height, not the library's line height. Ink beyond it is
        // clipped. A later character with the same code overwrites an earlier one.
        if (!placeGlyph(g, glyphWidth(g), target.charHeight, lib.ascent, cell))
            out.clipped.push_back(g.code);
        setGlyph(out.font, code, std::move(cell));
        ++out.imported;
    }
    out.font.proportional = isProportional(out.font);
    return out;
}

fontmodel::Font libraryModel(const SfgFont& font, int first, int last, int descent) {
    if (first < font.rangeFrom || last > font.rangeTo() || first > last)
        throw SfgError("The codes " + std::to_string(first) + ".." + std::to_string(last) +
                       " are not within the font's range " + std::to_string(font.rangeFrom) + ".." +
                       std::to_string(font.rangeTo()));
    if (descent < 0 || descent >= font.charHeight)
        throw SfgError("A descent of " + std::to_string(descent) + " rows leaves no row of the " +
                       std::to_string(font.charHeight) + "-row cell above the baseline");
    fontmodel::Font model = toFont(font);
    // Drops the model's glyphs outside first..last, leaving the codes the caller asked for.
    std::erase_if(model.glyphs, [&](const fontmodel::Glyph& g) {
        return g.code < static_cast<char32_t>(first) || g.code > static_cast<char32_t>(last);
    });
    // The ascent is the rows above the baseline: an 8-row cell with descent 2 gives ascent 6.
    model.ascent = font.charHeight - descent;
    return model;
}

libfonts::LibraryWriteOptions libraryWriteOptions(const SfgFont& font, bool wideRange) {
    libfonts::LibraryWriteOptions options;
    options.codePage = "windows-1250";
    options.wideRange = wideRange;
    options.title = font.fontName + " " + std::to_string(font.charWidth) + "x" +
                    std::to_string(font.charHeight);
    // The C base name comes from the font's name alone; only the title adds the cell size.
    options.baseName = cIdentifier(font.fontName, "font_");
    return options;
}

std::string importSummary(const LibraryImport& r) {
    // Names at most ten codes, then ", ..." when more remain.
    auto list = [](const std::vector<char32_t>& codes) {
        std::string text;
        for (size_t i = 0; i < codes.size() && i < 10; ++i)
            text += (i ? ", " : "") + codePointName(codes[i]);
        if (codes.size() > 10)
            text += ", ...";
        return text;
    };
    auto count = [](size_t n, const char* one, const char* many) {
        // Singular only for exactly 1: 0 gives "0 glyphs".
        return std::to_string(n) + " " + (n == 1 ? one : many);
    };
    // The count line is always present; each further line appears only when its list or count is
    // non-empty.
    std::string s = count(static_cast<size_t>(r.imported), "glyph", "glyphs") + " imported.";
    if (!r.skipped.empty())
        s += "\n" + count(r.skipped.size(), "character", "characters") +
             " left out (not in the font's codes): " + list(r.skipped) + ".";
    if (r.outsideRange > 0)
        s += "\n" + count(static_cast<size_t>(r.outsideRange), "character", "characters") +
             " outside the font's range not taken.";
    if (!r.clipped.empty())
        s += "\n" + count(r.clipped.size(), "glyph", "glyphs") + " cut to the cell: " + list(r.clipped) + ".";
    if (!r.repeated.empty())
        s += "\n" + count(r.repeated.size(), "code", "codes") +
             " given to more than one glyph in the file (the first glyph kept): " + list(r.repeated) + ".";
    return s;
}

} // namespace glyphmill::sfg
