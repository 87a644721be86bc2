/*
 * Writes a LibraryFont as the C text of an LVGL lv_font_fmt_txt font and reads such a text back
 * into a LibraryFont. writeLvglFont checks every glyph and works out its bitmap offset before any
 * text is written, groups the ascending codes into character maps, then appends the bits, the
 * descriptors, the maps and the font records in that order, so each record follows the arrays it
 * names. Glyph ids are positions in font.glyphs plus one, so the descriptor order and the maps'
 * ids both follow the glyphs' order. decodeLvglFont tokenizes the C, finds the lv_font_t record,
 * follows its dsc to the other arrays by name and rebuilds each glyph from a map entry and its
 * descriptor.
 */
#include "libfonts/lvgl_font.h"

#include "common/c_emitter.h"

#include "common/c_initializers.h"
#include "common/c_limits.h"
#include "common/bit_stream.h"
#include "common/text.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace glyphmill::libfonts {

namespace {

// A glyph's bytes twelve a line under its comment.
constexpr cemit::RowStyle kLvglRows{.perLine = 12, .lineStart = "   ", .beforeByte = " ", .lineEnd = "\n"};


// A character map: codes first .. first + length - 1, glyph ids from `glyphStart`; a sparse
// map lists the offsets of its codes.
struct Cmap {
    // The code at offset 0.
    char32_t first = 0;
    // Codes covered from first, gaps in a sparse map included.
    std::uint32_t length = 0;
    // The id of the map's first listed code; the next codes take the following ids.
    std::uint32_t glyphStart = 0;
    bool sparse = false;
    // Offsets from first, 16-bit, so a sparse map spans at most 65536 codes.
    std::vector<std::uint16_t> offsets;
};

// A map record takes 24 bytes on a 32-bit target, a list entry 2: a run of consecutive codes
// gets a map of its own when that is smaller than listing its codes in a sparse map.
constexpr std::uint32_t kCmapBytes = 24;

// The codes must be ascending and distinct: ids are given in this order, matching the descriptors'
// order.
std::vector<Cmap> chooseCmaps(const std::vector<char32_t>& codes) {
    // Runs of consecutive codes.
    std::vector<std::pair<char32_t, std::uint32_t>> runs;
    for (char32_t c : codes) {
        if (!runs.empty() && runs.back().first + runs.back().second == c)
            ++runs.back().second;
        else
            runs.emplace_back(c, 1);
    }
    std::vector<Cmap> maps;
    // The descriptors array writes an empty entry for id 0, so the glyph at index i gets id i + 1.
    std::uint32_t glyph = 1; // id 0 is reserved
    Cmap sparse;
    auto flushSparse = [&] {
        if (sparse.offsets.empty())
            return;
        // A lone short run is a range all the same: no list needed.
        if (sparse.offsets.back() + 1u == sparse.offsets.size()) {
            sparse.sparse = false;
            sparse.offsets.clear();
        }
        maps.push_back(sparse);
        sparse = Cmap{};
    };
    for (const auto& [first, length] : runs) {
        // A run longer than 12 codes: for 95 codes from U+0020, 2 * 95 = 190 > 24, so it gets a
        // range map of its own.
        if (2 * length > kCmapBytes) {
            flushSparse();
            maps.push_back({first, length, glyph, false, {}});
        } else {
            // Flushes when the list would reach past a 16-bit offset: a map from 0x20 cannot take
            // a run ending at 0x10025.
            if (!sparse.offsets.empty() && first + length - 1 - sparse.first > 0xFFFF)
                flushSparse();
            if (sparse.offsets.empty()) {
                sparse.first = first;
                sparse.glyphStart = glyph;
                sparse.sparse = true;
            }
            for (std::uint32_t k = 0; k < length; ++k)
                sparse.offsets.push_back(static_cast<std::uint16_t>(first + k - sparse.first));
            // Grows to the end of the run just added, gaps included.
            sparse.length = first + length - sparse.first;
        }
        // Ids advance by the run's length in either kind of map, so they stay consecutive in code
        // order.
        glyph += length;
    }
    flushSparse();
    return maps;
}

// A comment's text for a character: printable, and never ending a comment.
std::string commentText(char32_t c) {
    // C0 and C1 control characters and DEL get no label, only their code point name.
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
        return "";
    std::string s = utf8Of(c);
    // Backslash and asterisk are named in words instead of written into the comment.
    return s == "\\" ? "backslash" : s == "*" ? "asterisk" : s;
}

} // namespace

namespace {

// Every field checked before a line is written; where each glyph's bits start.
std::vector<std::uint32_t> checkedBitmapOffsets(const LibraryFont& font, std::uint64_t& bitmapBytes) {
    // Throws a message naming the glyph, the field and the range a descriptor holds ("an" before
    // "advance").
    auto check = [](const LibraryGlyph& g, const char* field, long value, long low, long high) {
        if (value < low || value > high)
            throw LibraryFontError("The glyph of " + codePointName(g.code) + " has " +
                                   (field[0] == 'a' ? "an " : "a ") + field + " of " +
                                   std::to_string(value) + "; an LVGL glyph descriptor holds " +
                                   std::to_string(low) + " to " + std::to_string(high) +
                                   ". Choose a smaller size.");
    };
    const int bpp = font.bitsPerPixel;
    std::vector<std::uint32_t> offsets;
    for (const LibraryGlyph& g : font.glyphs) {
        check(g, "width", g.ink.width(), 0, 255);
        check(g, "height", g.ink.height(), 0, 255);
        check(g, "advance", g.advance, 0, 255);
        check(g, "x offset", g.xOffset, -128, 127);
        // ofs_y is the box's bottom row measured upward from the baseline: yOffset -9 and height
        // 12 put the bottom 3 rows below it, giving -3.
        check(g, "y offset", -(g.yOffset + g.ink.height()), -128, 127);
        // Checked at the glyph's start, as the descriptor stores the start only.
        if (bitmapBytes >= (1u << 20))
            throw LibraryFontError("The glyphs' bits pass the 1 MiB an LVGL glyph descriptor's "
                                   "20-bit bitmap_index reaches, at " + codePointName(g.code));
        offsets.push_back(static_cast<std::uint32_t>(bitmapBytes));
        // Each glyph rounds up to whole bytes: 5 x 7 at 1 bit is 35 bits, 5 bytes; a glyph without
        // ink adds none.
        bitmapBytes += (static_cast<std::uint64_t>(g.ink.width()) * g.ink.height() * bpp + 7) / 8;
    }
    return offsets;
}

// The glyphs' bits, `bpp` a pixel, leftmost first, each glyph from a new byte.
void appendGlyphBitmaps(std::string& t, const LibraryFont& font, int bpp) {
    t += "/* The glyphs' bits: " + std::to_string(bpp) + " bit" + (bpp > 1 ? "s" : "") +
         " a pixel, leftmost first, rows run on, each glyph from a new byte */\n";
    t += "static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {\n";
    bool anyBits = false;
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const MonoImage& ink = font.glyphs[i].ink;
        // Glyphs without ink write no bits; their descriptors point at index 0.
        if (ink.width() == 0 || ink.height() == 0)
            continue;
        const std::string label = commentText(font.glyphs[i].code);
        t += "    /* " + codePointName(font.glyphs[i].code) + (label.empty() ? "" : " \"" + label + "\"") + " */\n";
        // Each pixel `bpp` bits, the leftmost in the highest bits of a byte.
        const LibraryGlyph& glyph = font.glyphs[i];
        // A fresh writer per glyph starts it on a new byte, matching the rounding in
        // checkedBitmapOffsets.
        BitWriter bits(BitOrder::MsbFirst);
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                bits.put(static_cast<std::uint32_t>(glyph.level(x, y)), bpp);
        cemit::appendByteRows(t, bits.bytes(), kLvglRows);
        t += "\n";
        anyBits = true;
    }
    // One zero byte keeps the array non-empty when no glyph has ink; flashBytes counts it through
    // max(bitmapBytes, 1).
    if (!anyBits)
        t += "    0x00\n";
    t += "};\n\n";

}

// A descriptor per glyph, the reserved one first.
void appendGlyphDescriptors(std::string& t, const LibraryFont& font, const std::vector<std::uint32_t>& offsets) {
    t += "/* A descriptor per glyph: adv_w in 1/16 pixel, ofs_y the box's bottom from the baseline */\n";
    t += "static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {\n";
    // The reserved entry comes first so descriptor i + 1 belongs to glyph i, the id chooseCmaps
    // gives it.
    t += "    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* id 0 reserved */";
    for (size_t i = 0; i < font.glyphs.size(); ++i) {
        const LibraryGlyph& g = font.glyphs[i];
        const bool ink = g.ink.width() > 0 && g.ink.height() > 0;
        // adv_w is in 1/16 pixel: an advance of 7 is written as 112, and the decoder divides by
        // 16.
        t += ",\n    {.bitmap_index = " + std::to_string(ink ? offsets[i] : 0) +
             ", .adv_w = " + std::to_string(g.advance * 16) + ", .box_w = " + std::to_string(ink ? g.ink.width() : 0) +
             ", .box_h = " + std::to_string(ink ? g.ink.height() : 0) + ", .ofs_x = " + std::to_string(ink ? g.xOffset : 0) +
             ", .ofs_y = " + std::to_string(ink ? -(g.yOffset + g.ink.height()) : 0) + "} /* " + codePointName(g.code) + " */";
    }
    t += "\n};\n\n";

}

// The lists of the sparse maps, then the maps.
void appendCharacterMaps(std::string& t, const std::vector<Cmap>& cmaps) {
    for (size_t m = 0; m < cmaps.size(); ++m) {
        if (!cmaps[m].sparse)
            continue;
        // A list is named by its map's index, the same index its cmaps entry names below.
        t += "static const uint16_t unicode_list_" + std::to_string(m) + "[] = {\n   ";
        for (size_t k = 0; k < cmaps[m].offsets.size(); ++k) {
            t += " " + std::to_string(cmaps[m].offsets[k]) + (k + 1 < cmaps[m].offsets.size() ? "," : "");
            // Breaks the line after every twelfth offset, but not after the last.
            if (k % 12 == 11 && k + 1 < cmaps[m].offsets.size())
                t += "\n   ";
        }
        t += "\n};\n\n";
    }
    t += "/* Consecutive codes as ranges; scattered ones as lists of offsets from range_start */\n";
    t += "static const lv_font_fmt_txt_cmap_t cmaps[] = {\n";
    for (size_t m = 0; m < cmaps.size(); ++m) {
        const Cmap& c = cmaps[m];
        t += "    {.range_start = " + std::to_string(static_cast<unsigned long>(c.first)) +
             ", .range_length = " + std::to_string(c.length) + ", .glyph_id_start = " + std::to_string(c.glyphStart) +
             ", .unicode_list = " + (c.sparse ? "unicode_list_" + std::to_string(m) : std::string("NULL")) +
             ", .glyph_id_ofs_list = NULL, .list_length = " + std::to_string(c.offsets.size()) +
             ", .type = " + (c.sparse ? "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY" : "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY") + "}" +
             (m + 1 < cmaps.size() ? "," : "") + "\n";
    }
    t += "};\n\n";

}

// The font descriptor and the lv_font_t for LVGL 8 and 9.
void appendFontRecords(std::string& t, const LibraryFont& font, const std::string& name, const std::string& guard,
                       size_t cmapCount, int bpp) {
    t += "/* Kerning is left out: every glyph advances by its own width. */\n";
    // Only LVGL 8's font descriptor has a cache field; LVGL 9 gets neither the variable nor the
    // field.
    t += "#if LVGL_VERSION_MAJOR == 8\n/* The last glyph looked up, kept by LVGL 8 */\nstatic lv_font_fmt_txt_glyph_cache_t cache;\n#endif\n\n";
    t += "static const lv_font_fmt_txt_dsc_t font_dsc = {\n";
    t += "    .glyph_bitmap = glyph_bitmap,\n    .glyph_dsc = glyph_dsc,\n    .cmaps = cmaps,\n";
    t += "    .kern_dsc = NULL,\n    .kern_scale = 0,\n    .cmap_num = " + std::to_string(cmapCount) + ",\n";
    t += "    .bpp = " + std::to_string(bpp) + ",\n    .kern_classes = 0,\n    .bitmap_format = 0,\n";
    t += "#if LVGL_VERSION_MAJOR == 8\n    .cache = &cache,\n#endif\n";
    t += "#if LVGL_VERSION_MAJOR > 9 || LV_VERSION_CHECK(9, 1, 0)\n    .stride = 0,\n#endif\n};\n\n";
    t += "/* The fields in their declaration order (C++ takes designated initializers in no other) */\n";
    t += "extern const lv_font_t " + name + "; /* external in C++ as well */\n";
    t += "const lv_font_t " + name + " = {\n";
    t += "    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,\n";
    t += "    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,\n";
    t += "#if LVGL_VERSION_MAJOR >= 9\n    .release_glyph = NULL,\n#endif\n";
    t += "    .line_height = " + std::to_string(font.lineHeight()) + ",\n";
    // base_line counts rows from the bottom of the line up to the baseline, the descent; the
    // decoder reads ascent back as line_height - base_line.
    t += "    .base_line = " + std::to_string(font.descent) + ", /* from the bottom of the line */\n";
    t += "    .subpx = LV_FONT_SUBPX_NONE,\n";
    t += "#if LVGL_VERSION_MAJOR >= 9\n    .kerning = 0, /* no kerning table: nothing to apply */\n#endif\n";
    t += "#if LV_VERSION_CHECK(9, 3, 0)\n    .static_bitmap = 0,\n#endif\n";
    t += "    .underline_position = -1,\n    .underline_thickness = 1,\n";
    t += "    .dsc = &font_dsc,\n";
    // LV_VERSION_CHECK holds within one major version only.
    t += "#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9\n    .fallback = NULL,\n#endif\n";
    t += "#if LVGL_VERSION_MAJOR >= 9 || LV_USE_USER_DATA\n    .user_data = NULL,\n#endif\n";
    t += "};\n\n#endif /* " + guard + " */\n";
}

} // namespace

LvglFontOutput writeLvglFont(const LibraryFont& font, const LvglOptions& options) {
    // An empty font is refused before any text is written.
    if (font.glyphs.empty())
        throw LibraryFontError("The font holds no glyphs");
    const std::string name =
        options.name.empty() ? cIdentifier(cIdentifierChars(font.name) + std::to_string(font.pixelSize) + "px", "font_")
                             : options.name;
    const int bpp = font.bitsPerPixel;
    if (bpp != 1 && bpp != 2 && bpp != 4)
        throw LibraryFontError("An LVGL font takes 1, 2 or 4 bits a pixel, not " + std::to_string(bpp));
    std::uint64_t bitmapBytes = 0;
    // Every glyph is checked before any text is written, so a refused font leaves no partial
    // output.
    const std::vector<std::uint32_t> offsets = checkedBitmapOffsets(font, bitmapBytes);
    std::vector<char32_t> codes;
    for (const LibraryGlyph& g : font.glyphs)
        codes.push_back(g.code);
    const std::vector<Cmap> cmaps = chooseCmaps(codes);
    // Each list entry is a 16-bit offset, 2 bytes.
    std::uint64_t lists = 0;
    for (const Cmap& m : cmaps)
        lists += 2 * m.offsets.size();
    LvglFontOutput out;
    out.cmapCount = static_cast<int>(cmaps.size());
    // Bits (one byte at least), 8-byte descriptors with the reserved one, maps and lists, the
    // 24-byte lv_font_fmt_txt_dsc_t and the 40-byte lv_font_t of a 32-bit target.
    out.flashBytes = std::max<std::uint64_t>(bitmapBytes, 1) + 8 * (font.glyphs.size() + 1) +
                     kCmapBytes * cmaps.size() + lists + 24 + 40;

    std::string& t = out.text;
    const std::string title = options.title.empty() ? font.name + " " + std::to_string(font.pixelSize) + " px" : options.title;
    std::string guard = name;
    // The guard is the name in capitals; it is defined to 1 unless the build already defines it,
    // so a build can set it to 0 to leave the font out.
    std::transform(guard.begin(), guard.end(), guard.begin(), [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    t += "/*******************************************************************************\n";
    t += " * " + title + ": an LVGL font (lv_font_fmt_txt), made by Glyphmill\n";
    t += " * " + std::to_string(font.glyphs.size()) + " glyphs, " + std::to_string(bpp) + " bit" + (bpp > 1 ? "s" : "") +
         " a pixel, " + std::to_string(cmaps.size()) +
         " character maps; no kerning (each glyph's own advance).\n";
    t += " * Flash: about " + groupedNumber(out.flashBytes) + " bytes on a 32-bit target (bits " +
         groupedNumber(std::max<std::uint64_t>(bitmapBytes, 1)) + ").\n";
    t += " * Compiles against LVGL 8 and 9, as C and as C++; declare it with LV_FONT_DECLARE(" + name + ").\n";
    t += " ******************************************************************************/\n\n";
    t += "#ifdef LV_LVGL_H_INCLUDE_SIMPLE\n#include \"lvgl.h\"\n#else\n#include \"lvgl/lvgl.h\"\n#endif\n\n";
    t += "#ifndef " + guard + "\n#define " + guard + " 1\n#endif\n\n#if " + guard + "\n\n";

    appendGlyphBitmaps(t, font, bpp);
    appendGlyphDescriptors(t, font, offsets);
    appendCharacterMaps(t, cmaps);
    appendFontRecords(t, font, name, guard, cmaps.size(), bpp);
    return out;
}

namespace {

// The C text of an LVGL font, read as its declarations; each reader names what is missing.
struct LvglText {
    std::vector<CDeclaration> declarations;

    // The first declaration of that name; a missing one throws with the name.
    const CDeclaration& find(const std::string& name) const {
        for (const CDeclaration& d : declarations)
            if (d.name == name)
                return d;
        throw LibraryFontError("The LVGL font has no array " + name);
    }
};

// Designated initializers: a field's name, then its value.
using LvglFields = std::map<std::string, CToken>;

LvglFields lvglFields(const std::vector<CToken>& values) {
    LvglFields f;
    // Tokens alternate field name and value; an odd last token is skipped, and a repeated field
    // keeps its later value.
    for (size_t i = 0; i + 1 < values.size(); i += 2) {
        if (values[i].kind != CToken::Name)
            throw LibraryFontError("An LVGL initializer is not designated at \"" + values[i].text + "\"");
        f[values[i].text] = values[i + 1];
    }
    return f;
}

long long lvglNumber(const LvglFields& f, const char* name) {
    const auto it = f.find(name);
    if (it == f.end() || it->second.kind != CToken::Number)
        throw LibraryFontError(std::string("The LVGL font has no number ") + name);
    return it->second.value;
}

std::string lvglName(const LvglFields& f, const char* name) {
    const auto it = f.find(name);
    if (it == f.end() || it->second.kind != CToken::Name)
        throw LibraryFontError(std::string("The LVGL font names no ") + name);
    return it->second.text;
}

std::vector<std::uint8_t> lvglBitmapBytes(const CDeclaration& array) {
    std::vector<std::uint8_t> bits;
    for (const CToken& v : array.values) {
        // Every token must be a number in 0..255.
        if (v.kind != CToken::Number || v.value < 0 || v.value > 255)
            throw LibraryFontError("The glyph bits hold \"" + v.text + "\", not a byte");
        bits.push_back(static_cast<std::uint8_t>(v.value));
    }
    return bits;
}

void readLvglLineCell(const LvglFields& font, LibraryFont& out) {
    const long long lineHeight = lvglNumber(font, "line_height");
    const long long baseLine = lvglNumber(font, "base_line");
    // base_line at most line_height keeps the ascent non-negative.
    if (lineHeight < 0 || lineHeight > 4096 || baseLine < 0 || baseLine > lineHeight)
        throw LibraryFontError("The LVGL font's line height or base line is out of range");
    out.descent = static_cast<int>(baseLine);
    out.ascent = static_cast<int>(lineHeight - baseLine);
}

// A character map's codes, each with its glyph id.
std::vector<std::pair<long long, long long>> lvglMapEntries(const LvglText& text, const LvglFields& m) {
    const long long first = lvglNumber(m, "range_start");
    const long long length = lvglNumber(m, "range_length");
    const long long glyphStart = lvglNumber(m, "glyph_id_start");
    const std::string type = lvglName(m, "type");
    // A map covers at most 65536 codes and ends within Unicode's 0x110000.
    if (first < 0 || length < 0 || length > 0x10000 || first + length > 0x110000)
        throw LibraryFontError("A character map is out of range");
    std::vector<std::pair<long long, long long>> entries;
    // A range map: code first + k has id glyphStart + k.
    if (type == "LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY") {
        for (long long k = 0; k < length; ++k)
            entries.emplace_back(first + k, glyphStart + k);
        return entries;
    }
    if (type != "LV_FONT_FMT_TXT_CMAP_SPARSE_TINY")
        throw LibraryFontError("Unknown character map type " + type);
    const CDeclaration& list = text.find(lvglName(m, "unicode_list"));
    // The list's array must hold exactly list_length entries.
    if (static_cast<long long>(list.values.size()) != lvglNumber(m, "list_length"))
        throw LibraryFontError("A character list's length is not its list_length");
    for (size_t k = 0; k < list.values.size(); ++k) {
        const long long ofs = list.values[k].value;
        // Each offset must fall inside the map's range.
        if (ofs < 0 || ofs >= length)
            throw LibraryFontError("A character list's offset is outside its range");
        // The k-th listed code takes id glyphStart + k, as chooseCmaps gave them.
        entries.emplace_back(first + ofs, glyphStart + static_cast<long long>(k));
    }
    return entries;
}

// A glyph's pixels, `bpp` bits each from the bit `from` on, the leftmost in a byte's highest bits.
void readLvglPixels(LibraryGlyph& glyph, int w, int h, const std::vector<std::uint8_t>& bits, std::uint64_t from,
                    int bpp) {
    glyph.ink = MonoImage(w, h);
    // Levels are kept only above 1 bit a pixel; at 1 bit the ink alone gives each pixel's level.
    if (bpp > 1)
        glyph.levels.resize(static_cast<size_t>(w * h));
    BitReader reader(bits.data(), bits.size(), BitOrder::MsbFirst);
    reader.seek(from);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned level = reader.get(bpp);
            // Any non-zero level marks the pixel as ink.
            if (level)
                glyph.ink.setInk(x, y, true);
            if (bpp > 1)
                glyph.levels[static_cast<size_t>(y * w + x)] = static_cast<std::uint8_t>(level);
        }
}

// The glyph a descriptor gives, its pixels `bpp` bits each from the bitmap; `pixels` counts
// every glyph's, bounded.
LibraryGlyph lvglGlyph(long long code, const LvglFields& g, const std::vector<std::uint8_t>& bits, long long bpp,
                       std::uint64_t& pixels) {
    const long long w = lvglNumber(g, "box_w"), h = lvglNumber(g, "box_h");
    const long long at = lvglNumber(g, "bitmap_index");
    const bool boxInRange = w >= 0 && w <= 255 && h >= 0 && h <= 255;
    // The glyph's bytes, rounded up, must lie within the bits: 5 x 7 at 1 bit needs 5 bytes from
    // bitmap_index.
    if (!boxInRange || at < 0 || static_cast<std::uint64_t>(at) + static_cast<std::uint64_t>(w * h * bpp + 7) / 8 > bits.size())
        throw LibraryFontError("The descriptor of " + codePointName(static_cast<char32_t>(code)) + " is out of range");
    pixels += static_cast<std::uint64_t>(w * h);
    // Bounds the pixels of all the glyphs together, through the shared counter.
    if (pixels > (std::uint64_t{1} << 26))
        throw LibraryFontError("The glyphs hold too many pixels");
    // adv_w / 16 drops any fraction: 120 gives 7.
    LibraryGlyph glyph{static_cast<char32_t>(code), static_cast<int>(lvglNumber(g, "adv_w") / 16), 0, 0, {}};
    if (w == 0 || h == 0)
        return glyph;
    glyph.xOffset = static_cast<int>(lvglNumber(g, "ofs_x"));
    // The writer's ofs_y undone: ofs_y -3 and height 12 give yOffset -9.
    glyph.yOffset = -static_cast<int>(lvglNumber(g, "ofs_y") + h);
    readLvglPixels(glyph, static_cast<int>(w), static_cast<int>(h), bits, static_cast<std::uint64_t>(at) * 8,
                   static_cast<int>(bpp));
    return glyph;
}

} // namespace

LibraryFont decodeLvglFont(std::string_view cText) {
    LvglText text;
    try {
        text.declarations = initializedDeclarations(tokenizeC(cText));
    } catch (const CTextError& e) {
        throw LibraryFontError(std::string("The text is not C: ") + e.what());
    }
    const CDeclaration* record = nullptr;
    // Takes the last declaration carrying lv_font_t.
    for (const CDeclaration& d : text.declarations)
        if (d.hasWord("lv_font_t"))
            record = &d;
    if (!record)
        throw LibraryFontError("The text holds no lv_font_t");
    const LvglFields font = lvglFields(record->values);
    const LvglFields dsc = lvglFields(text.find(lvglName(font, "dsc")).values);
    const long long bpp = lvglNumber(dsc, "bpp");
    // bitmap_format 0 is the only form read: bits stored as they are.
    if ((bpp != 1 && bpp != 2 && bpp != 4) || lvglNumber(dsc, "bitmap_format") != 0)
        throw LibraryFontError("Only plain LVGL fonts of 1, 2 or 4 bits a pixel are read back");
    const std::vector<std::uint8_t> bits = lvglBitmapBytes(text.find(lvglName(dsc, "glyph_bitmap")));
    const CDeclaration& descriptors = text.find(lvglName(dsc, "glyph_dsc"));
    LibraryFont out;
    out.name = record->name;
    readLvglLineCell(font, out);
    out.bitsPerPixel = static_cast<int>(bpp);
    std::uint64_t pixels = 0;
    for (const auto& group : text.find(lvglName(dsc, "cmaps")).groups) {
        for (const auto& [code, id] : lvglMapEntries(text, lvglFields(group))) {
            // Id 0 is the reserved descriptor, and an id must name an existing one.
            if (id <= 0 || id >= static_cast<long long>(descriptors.groups.size()))
                throw LibraryFontError("A character map points past the descriptors");
            out.glyphs.push_back(
                lvglGlyph(code, lvglFields(descriptors.groups[static_cast<size_t>(id)]), bits, bpp, pixels));
        }
    }
    // Sorted so find works; a code listed by two maps stays twice.
    std::sort(out.glyphs.begin(), out.glyphs.end(),
              [](const LibraryGlyph& a, const LibraryGlyph& b) { return a.code < b.code; });
    return out;
}

} // namespace glyphmill::libfonts
