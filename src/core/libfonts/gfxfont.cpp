/*
 * Writes a LibraryFont as an Adafruit GFX C font, made of a byte array of glyph bits, a GFXglyph
 * array and a GFXfont record, and decodes such text back. writeGfxFont settles each glyph's record
 * code through gfxCodePage and gfxEntries and checks every field in checkGfxFields before any text
 * is built. It then packs the bits with gfxBitmaps and writes one record for every code from first
 * to last, gaps included. decodeGfxFont finds the GFXfont declaration and resolves its two arrays
 * by name. It checks the record's numbers, then each glyph record against the bitmap's size,
 * before rebuilding glyphs. On both paths the stored yOffset is one more than the model's.
 */
#include "libfonts/gfxfont.h"

#include "common/c_emitter.h"

#include "common/c_initializers.h"
#include "common/c_limits.h"
#include "common/bit_stream.h"
#include "common/text.h"
#include "common/code_page.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace glyphmill::libfonts {

namespace {
// A GFXglyph's yOffset as fontconvert and the library's own fonts write it (1 - top): the
// glyph's bottom row on the cursor's row, which is the row just above the model's baseline.
int gfxYOffset(const LibraryGlyph& g) {
    // Example: a model yOffset of -8 is written as -7, and gfxGlyph subtracts the 1 again.
    return g.ink.width() > 0 && g.ink.height() > 0 ? g.yOffset + 1 : 0; // a box of nothing draws nothing
}
} // namespace

namespace {

std::string hex(unsigned v, int digits) {
    char buf[16];
    // Zero-padded to the given digits, in uppercase; a wider value keeps all its digits. Examples:
    // hex(0x41, 2) is "0x41", and hex(0x141, 2) is "0x141".
    std::snprintf(buf, sizeof buf, "0x%0*X", digits, v);
    return buf;
}

std::string padLeft(const std::string& s, size_t width) {
    // Right-aligns a column; a longer string comes back as it is.
    return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

} // namespace

std::string gfxFontName(const LibraryFont& font) {
    // This is the same stem writeLibraryFormat builds without a base name, taken when options.name
    // is empty.
    return cIdentifier(cIdentifierChars(font.name) + std::to_string(font.pixelSize) + "px", "font_");
}

namespace {

// A glyph and the code its record stands at.
struct Entry {
    // The code the record sits at: a byte of the code page, or the glyph's own code.
    unsigned code;
    // Points into the font's glyphs, so an entry is valid only while the font lives.
    const LibraryGlyph* glyph;
};

// The code page the record codes are bytes of (none: the glyphs' own codes).
std::optional<glyphmill::CodePage> gfxCodePage(const GfxOptions& options) {
    // 16-bit output ignores any code page, and an unknown page name is refused.
    if (options.codePage.empty() || options.wideRange)
        return std::nullopt;
    auto page = glyphmill::findCodePage(options.codePage);
    if (!page)
        throw LibraryFontError("Unknown code page " + options.codePage);
    return page;
}

// The record code of each glyph, in code order; a glyph without one refuses the font, naming
// the first few.
std::vector<Entry> gfxEntries(const LibraryFont& font, const GfxOptions& options,
                              const std::optional<glyphmill::CodePage>& page) {
    // Without a page, codes are taken up to 0xFF, or up to 0xFFFF with wideRange.
    const unsigned limit = options.wideRange ? 0xFFFF : 0xFF;
    std::vector<Entry> entries;
    std::vector<std::string> lacking;
    for (const LibraryGlyph& g : font.glyphs) {
        std::optional<unsigned> code;
        // Code 0 becomes byte 0 without consulting the page.
        if (page && g.code == 0) {
            code = 0; // byte 0 is U+0000 in every code page
        } else if (page) {
            // byteOf takes a 16-bit unit, so a code past 0xFFFF gets no byte.
            if (g.code <= 0xFFFF)
                if (const auto byte = page->byteOf(static_cast<char16_t>(g.code)))
                    code = *byte;
        } else if (g.code <= limit) {
            code = g.code;
        }
        if (code)
            entries.push_back({*code, &g});
        else
            lacking.push_back(utf8Of(g.code) + " (" + codePointName(g.code) + ")");
    }
    if (!lacking.empty()) {
        std::string list;
        // At most 8 characters are named, then ", ..."; the full count comes before the list.
        for (size_t i = 0; i < lacking.size() && i < 8; ++i)
            list += (i ? ", " : "") + lacking[i];
        if (lacking.size() > 8)
            list += ", ...";
        throw LibraryFontError(
            "An Adafruit GFX font takes 8-bit codes" +
            std::string(page ? ", and the code page " + page->name + " has no byte for " : "; ") +
            std::to_string(lacking.size()) + " of the characters" + (page ? ": " : " are past U+00FF: ") +
            list + (options.wideRange ? "" : ". Choose a code page that holds them, or a 16-bit range (which the stock library's write() cannot draw)."));
    }
    // Sorting puts the entries in the order appendGlyphRecords walks them. Two glyphs landing on
    // one code, such as two characters with the same byte, are refused next.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].code == entries[i - 1].code)
            throw LibraryFontError("Two characters fall on the code " + hex(entries[i].code, 2));
    // A font with no glyphs is refused, since writeGfxFont reads front() and back().
    if (entries.empty())
        throw LibraryFontError("The font holds no glyphs");
    return entries;
}

// Every field checked before a line is written; the bytes of the glyphs' bits.
std::uint64_t checkGfxFields(const std::vector<Entry>& entries) {
    // The bounds are the GFXglyph field types: width, height and advance fit 0..255, and the
    // offsets fit -128..127. A field name starting with 'a' takes "an".
    auto check = [](const Entry& e, const char* field, int value, int low, int high) {
        if (value < low || value > high)
            throw LibraryFontError("The glyph of " + hex(e.code, 2) + " has " +
                                   (field[0] == 'a' ? "an " : "a ") + field + " of " +
                                   std::to_string(value) + "; a GFXglyph holds " +
                                   std::to_string(low) + " to " + std::to_string(high) +
                                   ". Choose a smaller size.");
    };
    std::uint64_t bitmapBytes = 0;
    for (const Entry& e : entries) {
        const LibraryGlyph& g = *e.glyph;
        check(e, "width", g.ink.width(), 0, 255);
        check(e, "height", g.ink.height(), 0, 255);
        check(e, "advance", g.advance, 0, 255);
        check(e, "x offset", g.xOffset, -128, 127);
        check(e, "y offset", gfxYOffset(g), -128, 127);
        // The total is tested before this glyph's bytes are added, so it bounds the glyph's
        // starting offset. The last glyph may run past 0xFFFF as long as it starts within it.
        if (bitmapBytes > 0xFFFF)
            throw LibraryFontError("The glyphs' bits pass the 65,535 bytes a GFXglyph's 16-bit "
                                   "bitmapOffset reaches, at the glyph of " + hex(e.code, 2) +
                                   ". Choose fewer characters or a smaller size.");
        // Each glyph starts on a new byte. Example: a 5 by 7 glyph is 35 bits, and (35 + 7) / 8
        // gives 5 bytes; gfxBitmaps uses the same layout.
        bitmapBytes += (static_cast<std::uint64_t>(g.ink.width()) * g.ink.height() + 7) / 8;
    }
    return bitmapBytes;
}

// The bits of every glyph, a glyph's rows run together, each glyph from a new byte; the
// offset where each starts.
std::vector<std::uint8_t> gfxBitmaps(const std::vector<Entry>& entries, std::vector<unsigned>& offsets) {
    BitWriter writer(BitOrder::MsbFirst);
    for (const Entry& e : entries) {
        // Aligning first makes the recorded offset the index of the glyph's first byte.
        writer.alignToByte();
        offsets.push_back(static_cast<unsigned>(writer.bytes().size()));
        const MonoImage& ink = e.glyph->ink;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                writer.put(ink.ink(x, y) ? 1 : 0, 1);
    }
    std::vector<std::uint8_t> bits = writer.take();
    // A font without ink still gets one zero byte, so the C array is not empty; writeGfxFont
    // counts it with max(bitmapBytes, 1).
    if (bits.empty())
        bits.push_back(0);
    return bits;
}

// The bytes twelve a line, the last without its comma.
constexpr cemit::RowStyle kGfxRows{.perLine = 12, .lineStart = " ", .beforeByte = " ", .lineEnd = "\n", .lastComma = false};

// A record a code from the first to the last: a gap draws nothing and does not move the pen,
// its offset where the next glyph's bits start.
void appendGlyphRecords(std::string& t, const std::vector<Entry>& entries, const std::vector<unsigned>& offsets,
                        size_t bitsSize, const GfxFontOutput& out, int codeDigits) {
    size_t next = 0;
    // The entries are sorted and distinct, so next moves on exactly once at each code that has a
    // glyph.
    for (unsigned code = out.first; code <= out.last; ++code) {
        std::string record;
        std::string comment = hex(code, codeDigits);
        if (next < entries.size() && entries[next].code == code) {
            const LibraryGlyph& g = *entries[next].glyph;
            record = "{ " + padLeft(std::to_string(offsets[next]), 5) + ", " +
                     padLeft(std::to_string(g.ink.width()), 3) + ", " +
                     padLeft(std::to_string(g.ink.height()), 3) + ", " +
                     padLeft(std::to_string(g.advance), 3) + ", " +
                     padLeft(std::to_string(g.xOffset), 4) + ", " +
                     padLeft(std::to_string(gfxYOffset(g)), 4) + " }";
            // Printable characters are quoted in the comment; controls and DEL get their names.
            if (g.code >= 0x20 && g.code != 0x7F)
                comment += " '" + utf8Of(g.code) + "'";
            else
                comment += " " + codePointName(g.code);
            ++next;
        } else {
            // A gap's offset is where the next glyph's bits start, or the end of the bits after
            // the last glyph, so the offsets never go down.
            const size_t at = next < entries.size() ? offsets[next] : bitsSize;
            record = "{ " + padLeft(std::to_string(at), 5) + ",   0,   0,   0,    0,    0 }";
            comment += " (none)";
        }
        // The last record gets spaces instead of the comma, which keeps the comments aligned.
        t += "  " + record + (code < out.last ? ",  " : "   ") + "// " + comment + "\n";
    }
}

} // namespace

GfxFontOutput writeGfxFont(const LibraryFont& font, const GfxOptions& options) {
    // Codes, line height and fields are all settled before any text is built, so a throw leaves no
    // partial output.
    const std::optional<glyphmill::CodePage> page = gfxCodePage(options);
    const std::vector<Entry> entries = gfxEntries(font, options, page);
    const int lineHeight = font.lineHeight();
    if (lineHeight > 255)
        throw LibraryFontError("The line height of " + std::to_string(lineHeight) +
                               " rows does not fit the GFXfont's 8-bit yAdvance (at most 255)");
    const std::uint64_t bitmapBytes = checkGfxFields(entries);

    GfxFontOutput out;
    out.first = entries.front().code;
    out.last = entries.back().code;
    const std::uint64_t records = out.last - out.first + 1;
    const std::uint64_t bitsArray = std::max<std::uint64_t>(bitmapBytes, 1);
    // Example: codes 0x20..0x7E give 95 records; with 500 bytes of bits the flash is 500 + 95 * 7
    // + 9 = 1174.
    out.flashBytes = bitsArray + records * 7 + 9;
    const std::string name = options.name.empty() ? gfxFontName(font) : options.name;
    for (const auto& [array, bytes] : {std::pair{name + "Bitmaps", bitsArray},
                                       std::pair{name + "Glyphs", records * 7}}) {
        // Only the first problem found among the two arrays becomes the warning.
        const std::string problem = avrObjectProblem(array, bytes);
        if (!problem.empty() && out.warning.empty())
            out.warning = problem + " Fine on 32-bit targets.";
    }
    // Codes use four hex digits once the last passes 0xFF, in both the comments and the record.
    const int codeDigits = out.last > 0xFF ? 4 : 2;

    std::string& t = out.text;
    const std::string title = options.title.empty() ? font.name + " " + std::to_string(font.pixelSize) + " px"
                                                    : options.title;
    t += "// " + title + ": an Adafruit GFX font (GFXfont), made by Glyphmill\n";
    t += "// Codes " + hex(out.first, codeDigits) + "-" + hex(out.last, codeDigits) + ", " +
         std::to_string(records) + " records; ";
    if (options.wideRange)
        t += "a 16-bit Unicode range: the stock library's write() and drawChar() take 8-bit codes\n"
             "// and cannot draw the characters past 0xFF; a drawing routine of 16-bit codes can.\n";
    else if (page)
        t += "the characters at their bytes in the code page " + page->name +
             ":\n// strings drawn with it must be written in that code page.\n";
    else
        t += "the characters' own codes (Latin-1).\n";
    t += "// Flash: " + groupedNumber(out.flashBytes) + " bytes (bits " + groupedNumber(bitsArray) +
         ", glyph records " + std::to_string(records) + " x 7, font record 9 on AVR).\n";
    t += "// Include it after Adafruit_GFX.h.\n\n";

    std::vector<unsigned> offsets;
    const std::vector<std::uint8_t> bits = gfxBitmaps(entries, offsets);
    // A rough size estimate, to avoid regrowing the string while it is appended to.
    t.reserve(t.size() + bits.size() * 6 + records * 64 + 256);
    t += cemit::arrayOpening("const uint8_t", name + "Bitmaps") + "\n";
    cemit::appendByteRows(t, bits, kGfxRows);
    t += "};\n\n";
    t += "const GFXglyph " + name + "Glyphs[] PROGMEM = {\n";
    // bits.size() lets the gaps after the last glyph point at the end of the bits.
    appendGlyphRecords(t, entries, offsets, bits.size(), out, codeDigits);
    t += "};\n\n";
    t += "const GFXfont " + name + " PROGMEM = {\n";
    t += "  (uint8_t  *)" + name + "Bitmaps,\n";
    t += "  (GFXglyph *)" + name + "Glyphs,\n";
    // First code, last code and line height: the three numbers readGfxRecordNumbers expects.
    t += "  " + hex(out.first, codeDigits) + ", " + hex(out.last, codeDigits) + ", " +
         std::to_string(lineHeight) + " };\n";
    return out;
}

namespace {

// The record's arrays (named behind casts: the bits first, then the glyphs) and its numbers.
struct GfxRecordParts {
    // The first array named in the record that is declared in the text.
    const CDeclaration* bits = nullptr;
    // The second such array.
    const CDeclaration* glyphs = nullptr;
    // Every number of the record, in order.
    std::vector<long long> numbers;
};

GfxRecordParts gfxRecordParts(const CDeclaration& record, const std::vector<CDeclaration>& declarations) {
    auto byName = [&](const std::string& name) -> const CDeclaration* {
        for (const CDeclaration& d : declarations)
            if (d.name == name)
                return &d;
        return nullptr;
    };
    GfxRecordParts parts;
    // Names that are not declared in the text, such as cast types, are skipped. The first declared
    // name becomes the bits and any later one the glyphs.
    for (const CToken& v : record.values) {
        if (v.kind == CToken::Number)
            parts.numbers.push_back(v.value);
        else if (const CDeclaration* d = v.kind == CToken::Name ? byName(v.text) : nullptr)
            (parts.bits ? parts.glyphs : parts.bits) = d;
    }
    if (!parts.bits || !parts.glyphs)
        throw LibraryFontError("The GFXfont record does not name its bitmap and glyph arrays");
    return parts;
}

std::vector<long long> gfxArrayNumbers(const CDeclaration& array) {
    std::vector<long long> values;
    for (const CToken& v : array.values) {
        if (v.kind != CToken::Number)
            throw LibraryFontError("The array " + array.name + " holds \"" + v.text + "\", not a number");
        values.push_back(v.value);
    }
    return values;
}

void readGfxRecordNumbers(const std::vector<long long>& r, GfxDecoded& d) {
    if (r.size() != 3)
        throw LibraryFontError("The GFXfont record holds " + std::to_string(r.size()) +
                               " numbers, not first, last and yAdvance");
    // first must not be past last, last must fit 16 bits, and the line height must fit 8.
    if (r[0] < 0 || r[1] < r[0] || r[1] > 0xFFFF || r[2] < 0 || r[2] > 255)
        throw LibraryFontError("The GFXfont record's codes or line height are out of range");
    d.first = static_cast<unsigned>(r[0]);
    d.last = static_cast<unsigned>(r[1]);
    d.yAdvance = static_cast<int>(r[2]);
}

bool inFieldRanges(const std::vector<long long>& g, size_t i, const GfxGlyphRecord& rec) {
    // The offset must fit 16 bits, and each other field its GFXglyph type.
    return g[i] >= 0 && g[i] <= 0xFFFF && rec.width >= 0 && rec.width <= 255 && rec.height >= 0 &&
           rec.height <= 255 && rec.xAdvance >= 0 && rec.xAdvance <= 255 && rec.xOffset >= -128 &&
           rec.xOffset <= 127 && rec.yOffset >= -128 && rec.yOffset <= 127;
}

void readGfxGlyphRecords(const std::vector<long long>& g, GfxDecoded& d) {
    // Six numbers per record, one record per code: 0x20..0x7E needs 95 records, that is 570
    // numbers.
    if (g.size() != 6 * (static_cast<size_t>(d.last - d.first) + 1))
        throw LibraryFontError("The glyph array holds " + std::to_string(g.size() / 6) + " records for the codes " +
                               std::to_string(d.first) + " to " + std::to_string(d.last));
    for (size_t i = 0; i < g.size(); i += 6) {
        GfxGlyphRecord rec{static_cast<unsigned>(g[i]), static_cast<int>(g[i + 1]), static_cast<int>(g[i + 2]),
                           static_cast<int>(g[i + 3]), static_cast<int>(g[i + 4]), static_cast<int>(g[i + 5])};
        if (!inFieldRanges(g, i, rec))
            throw LibraryFontError("The record of code " + std::to_string(d.first + i / 6) +
                                   " holds a field out of its type's range");
        // The bitmap must already be read, since a record's (width * height + 7) / 8 bytes from
        // its offset must lie inside it.
        if (rec.bitmapOffset + (static_cast<size_t>(rec.width) * rec.height + 7) / 8 > d.bitmap.size())
            throw LibraryFontError("The record of code " + std::to_string(d.first + i / 6) +
                                   " points past the bitmap array");
        d.records.push_back(rec);
    }
}

// A glyph as drawChar walks it: bits run on across rows.
LibraryGlyph gfxGlyph(const GfxDecoded& d, size_t i) {
    const GfxGlyphRecord& rec = d.records[i];
    // The code is first + i. A zero-sized box keeps only its advance, with zero offsets and no
    // ink.
    LibraryGlyph glyph{static_cast<char32_t>(d.first + i), rec.xAdvance, 0, 0, {}};
    if (rec.width == 0 || rec.height == 0)
        return glyph;
    glyph.xOffset = rec.xOffset;
    glyph.yOffset = rec.yOffset - 1; // the stock convention, undone
    glyph.ink = MonoImage(rec.width, rec.height);
    BitReader reader(d.bitmap.data(), d.bitmap.size(), BitOrder::MsbFirst);
    // The reader seeks to the byte offset counted in bits; the rows then run on with no per-row
    // padding.
    reader.seek(static_cast<std::uint64_t>(rec.bitmapOffset) * 8);
    for (int y = 0; y < rec.height; ++y)
        for (int x = 0; x < rec.width; ++x)
            if (reader.get(1))
                glyph.ink.setInk(x, y, true);
    return glyph;
}

} // namespace

GfxDecoded decodeGfxFont(std::string_view cText) {
    std::vector<CDeclaration> declarations;
    try {
        // Tokenizing errors are rethrown as LibraryFontError.
        declarations = initializedDeclarations(tokenizeC(cText));
    } catch (const CTextError& e) {
        throw LibraryFontError(std::string("The text is not C: ") + e.what());
    }
    const CDeclaration* record = nullptr;
    // If several declarations mention GFXfont, the last one is taken as the record.
    for (const CDeclaration& d : declarations)
        if (d.hasWord("GFXfont"))
            record = &d;
    if (!record)
        throw LibraryFontError("The text holds no GFXfont record");
    const GfxRecordParts parts = gfxRecordParts(*record, declarations);
    const std::vector<long long> bits = gfxArrayNumbers(*parts.bits);
    const std::vector<long long> glyphs = gfxArrayNumbers(*parts.glyphs);
    GfxDecoded d;
    // Each value must fit a byte before it is stored.
    for (long long v : bits) {
        if (v < 0 || v > 255)
            throw LibraryFontError("The bitmap array holds " + std::to_string(v) + ", not a byte");
        d.bitmap.push_back(static_cast<std::uint8_t>(v));
    }
    // The order matters: the bitmap is read first, then the record's first and last codes, which
    // the glyph array's size check needs.
    readGfxRecordNumbers(parts.numbers, d);
    readGfxGlyphRecords(glyphs, d);
    LibraryFont& font = d.font;
    font.name = record->name;
    for (size_t i = 0; i < d.records.size(); ++i) {
        const GfxGlyphRecord& rec = d.records[i];
        // An all-zero record is a gap the writer fills in, so it is skipped; a box of nothing with
        // an advance, such as a space, is kept.
        if (rec.width == 0 && rec.height == 0 && rec.xAdvance == 0)
            continue;
        font.glyphs.push_back(gfxGlyph(d, i));
        if (rec.width > 0 && rec.height > 0)
            font.ascent = std::max(font.ascent, -font.glyphs.back().yOffset);
    }
    // descent is whatever the line height leaves below the ascent, never negative.
    font.descent = std::max(0, d.yAdvance - font.ascent);
    return d;
}

} // namespace glyphmill::libfonts
