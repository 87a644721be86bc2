/*
 * Turns a LibraryFont into a u8g2 font byte string and its C source, and reads such C text back
 * into a LibraryFont. Writing runs in a fixed order: fieldWidths sizes the glyph fields and the
 * ink box, chooseRunWidths picks the run widths, glyphRecords encodes every glyph through
 * glyphRecord into the 8-bit and Unicode parts, jumpTable indexes the Unicode blocks, and
 * fontHeader builds the 23 leading bytes. Records depend on the chosen run widths, so the search
 * must come before the records are built. Reading goes the other way: u8g2FontBytes unescapes the
 * literal, and decodeU8g2Bytes walks both parts, decoding each record with RecordReader and
 * drawU8g2Runs under one shared pixel budget.
 */
#include "libfonts/u8g2_font.h"

#include "common/c_initializers.h"
#include "common/bit_stream.h"
#include "common/c_limits.h"
#include "common/text.h"
#include "fontconv/glyph_runs.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace glyphmill::libfonts {

namespace {

// u8g2's glyph records: bits appended lowest first, as u8g2 reads them.
BitWriter recordBits() {
    return BitWriter(BitOrder::LsbFirst);
}

// Reads one glyph record's bit stream in the same order the writer fills it, and turns a read past
// the record's bytes into a LibraryFontError.
class RecordReader {
public:
    RecordReader(const std::uint8_t* data, size_t size) : m_bits(data, size, BitOrder::LsbFirst) {}
    unsigned get(int count) { return m_bits.get<LibraryFontError>(count, "A u8g2 glyph's bits run past its record"); }
    // Undoes the writer's bias of half the range: with 4 bits, a raw 3 gives 3 - 8 = -5 and a raw
    // 9 gives 1; a width of 0 adds no bias.
    int getSigned(int count) { return static_cast<int>(get(count)) - (count > 0 ? 1 << (count - 1) : 0); }

private:
    BitReader m_bits;
};

// The fewest bits for a non-negative value: 0 needs 0 bits, 5 needs 3 (4 <= 5 < 8), and 8 needs 4.
int unsignedBits(int value) {
    int n = 0;
    while ((1 << n) <= value)
        ++n;
    return n;
}

// The fewest bits holding value as u8g2's signed fields do (-2^(n-1) .. 2^(n-1) - 1).
int signedBits(int value) {
    // Starts at 1 because a biased field needs at least one bit; for example, -5 fails at 1, 2 and
    // 3 bits (ranges -1..0, -2..1, -4..3) and fits in 4 (-8..7).
    int n = 1;
    while (value < -(1 << (n - 1)) || value >= (1 << (n - 1)))
        ++n;
    return n;
}

using RunPairs = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

// The glyph's pixels, row after row, as runs (blank first), in the pairs of the field widths:
// the module's run coding, whose pairs u8g2's are.
RunPairs pairsOf(const MonoImage& ink, int zeroBits, int oneBits) {
    return fontconv::runPairs(fontconv::glyphRuns(ink, 0, ink.height()), {zeroBits, oneBits});
}

// Bits of a glyph's runs: each group of equal pairs once, a bit per repetition and a 0.
std::uint64_t runBits(const RunPairs& pairs, int zeroBits, int oneBits) {
    // Cost per group: one pair of zeroBits + oneBits, plus j - i control bits (a 1 for each repeat
    // and the closing 0). Three equal pairs with widths 3 and 4 cost 7 + 3 = 10 bits. This must
    // match how glyphRecord writes the pairs.
    std::uint64_t bits = 0;
    for (size_t i = 0; i < pairs.size();) {
        size_t j = i + 1;
        while (j < pairs.size() && pairs[j] == pairs[i])
            ++j;
        bits += static_cast<std::uint64_t>(zeroBits + oneBits) + (j - i);
        i = j;
    }
    return bits;
}

// w and h start at 0 because unsignedBits can return 0. The signed widths and run widths start at
// 1, since the writer shifts by (width - 1) and signedBits never returns less than 1.
struct Widths {
    int w = 0, h = 0, x = 1, y = 1, d = 1, zero = 1, one = 1;
};

std::vector<std::uint8_t> glyphRecord(const LibraryGlyph& g, const Widths& b) {
    BitWriter bits = recordBits();
    // A glyph without ink is written with width, height and offsets of 0, so only its advance
    // survives.
    const bool ink = g.ink.width() > 0 && g.ink.height() > 0;
    const int w = ink ? g.ink.width() : 0, h = ink ? g.ink.height() : 0;
    // y is the bottom edge measured upward from the baseline. yOffset -10 with height 12 gives y =
    // -2. The decoder's -(y + height) gives back -10.
    const int x = ink ? g.xOffset : 0, y = ink ? -(g.yOffset + h) : 0;
    bits.put(static_cast<std::uint32_t>(w), b.w);
    bits.put(static_cast<std::uint32_t>(h), b.h);
    // Signed fields are stored with a bias of half their range: with 4 bits, x = -3 is stored as
    // 5.
    bits.put(static_cast<std::uint32_t>(x + (1 << (b.x - 1))), b.x);
    bits.put(static_cast<std::uint32_t>(y + (1 << (b.y - 1))), b.y);
    bits.put(static_cast<std::uint32_t>(g.advance + (1 << (b.d - 1))), b.d);
    if (ink) {
        const RunPairs pairs = pairsOf(g.ink, b.zero, b.one);
        for (size_t i = 0; i < pairs.size();) {
            size_t j = i + 1;
            while (j < pairs.size() && pairs[j] == pairs[i])
                ++j;
            bits.put(pairs[i].first, b.zero);
            bits.put(pairs[i].second, b.one);
            // After the pair, one 1 bit for each further equal pair, then a closing 0, so a group
            // of three equal pairs ends 1, 1, 0.
            for (size_t k = i + 1; k < j; ++k)
                bits.put(1, 1);
            bits.put(0, 1);
            i = j;
        }
    }
    return bits.bytes();
}

} // namespace

namespace {

// The field widths (the fewest bits every glyph's value fits) and the box around all ink.
struct Fields {
    Widths b;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
};

// Each width is the maximum over all glyphs, so every record uses the same field layout. The box
// covers only inked glyphs. If no glyph has ink, maxX stays INT_MIN and the box stays all zeros.
Fields fieldWidths(const LibraryFont& font) {
    Fields f;
    Widths& b = f.b;
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    for (const LibraryGlyph& g : font.glyphs) {
        if (g.code > 0xFFFF)
            throw LibraryFontError("u8g2 draws codes up to U+FFFF; " + codePointName(g.code) + " is past them");
        const bool ink = g.ink.width() > 0 && g.ink.height() > 0;
        const int w = ink ? g.ink.width() : 0, h = ink ? g.ink.height() : 0;
        const int x = ink ? g.xOffset : 0, y = ink ? -(g.yOffset + h) : 0;
        b.w = std::max(b.w, unsignedBits(w));
        b.h = std::max(b.h, unsignedBits(h));
        b.x = std::max(b.x, signedBits(x));
        b.y = std::max(b.y, signedBits(y));
        b.d = std::max(b.d, signedBits(g.advance));
        if (ink) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x + w);
            maxY = std::max(maxY, y + h);
        }
    }
    // Eight bits is the most any field may take; the decoder rejects a header width above 8.
    for (const auto& [field, width] : {std::pair{"width", b.w}, std::pair{"height", b.h}, std::pair{"x offset", b.x},
                                       std::pair{"y offset", b.y}, std::pair{"advance", b.d}})
        if (width > 8)
            throw LibraryFontError(std::string("A glyph's ") + field + " passes the 8 bits of a u8g2 glyph field. "
                                   "Choose a smaller size.");
    if (maxX != INT_MIN) {
        f.minX = minX;
        f.minY = minY;
        f.maxX = maxX;
        f.maxY = maxY;
    }
    return f;
}

// The run widths that give the fewest bits over all glyphs (each glyph whole bytes).
void chooseRunWidths(const LibraryFont& font, Widths& b) {
    // Tries all 64 pairs of run widths from 1 to 8 bits. Each inked glyph's run bits are rounded
    // up to whole bytes, because every record ends on a byte. The comparison is strict, so a tie
    // keeps the pair found first. With no inked glyph every total is 0, and 1 and 1 are kept.
    std::vector<std::vector<std::uint32_t>> runs;
    for (const LibraryGlyph& g : font.glyphs)
        if (g.ink.width() > 0 && g.ink.height() > 0)
            runs.push_back(fontconv::glyphRuns(g.ink, 0, g.ink.height()));
    std::uint64_t best = UINT64_MAX;
    for (int zero = 1; zero <= 8; ++zero)
        for (int one = 1; one <= 8; ++one) {
            std::uint64_t total = 0;
            for (const auto& r : runs)
                total += (runBits(fontconv::runPairs(r, {zero, one}), zero, one) + 7) / 8 * 8;
            if (total < best) {
                best = total;
                b.zero = zero;
                b.one = one;
            }
        }
}

// The records: codes up to 255 (ended by a record of size 0), then the Unicode part in blocks.
struct Records {
    std::vector<std::uint8_t> low, high;
    std::vector<std::pair<size_t, char32_t>> blocks; // start in `high`, last code
    int startA = -1, startLowerA = -1;
};

// Glyphs are taken in font.glyphs order. Codes up to 0xFF go to the 8-bit part as code, size,
// bits; larger codes go to the Unicode part as a two-byte high-first code, size, bits. The size
// counts these leading bytes. startA and startLowerA are the offsets, within the 8-bit part, of
// the first record met whose code is at least 'A' or 'a'.
Records glyphRecords(const LibraryFont& font, const Widths& b) {
    Records r;
    size_t inBlock = 0;
    for (const LibraryGlyph& g : font.glyphs) {
        const std::vector<std::uint8_t> bits = glyphRecord(g, b);
        const bool wide = g.code > 0xFF;
        const size_t size = bits.size() + (wide ? 3 : 2);
        if (size > 255)
            throw LibraryFontError("The glyph of " + codePointName(g.code) + " takes " + std::to_string(size) +
                                   " bytes; a u8g2 glyph record holds at most 255. Choose a smaller size.");
        if (!wide) {
            if (g.code == 0)
                continue; // a code 0 would read as the end of the list
            if (r.startA < 0 && g.code >= 'A')
                r.startA = static_cast<int>(r.low.size());
            if (r.startLowerA < 0 && g.code >= 'a')
                r.startLowerA = static_cast<int>(r.low.size());
            r.low.push_back(static_cast<std::uint8_t>(g.code));
            r.low.push_back(static_cast<std::uint8_t>(size));
            r.low.insert(r.low.end(), bits.begin(), bits.end());
        } else {
            // A block of at most 100 glyphs and 32 KiB: its offset fits the table's 16 bits.
            if (r.blocks.empty() || inBlock == 100 || r.high.size() - r.blocks.back().first > 32000) {
                r.blocks.emplace_back(r.high.size(), g.code);
                inBlock = 0;
            }
            ++inBlock;
            r.blocks.back().second = g.code;
            r.high.push_back(static_cast<std::uint8_t>(g.code >> 8));
            r.high.push_back(static_cast<std::uint8_t>(g.code & 0xFF));
            r.high.push_back(static_cast<std::uint8_t>(size));
            r.high.insert(r.high.end(), bits.begin(), bits.end());
        }
    }
    // Kept before the terminator is appended, so a font with no 'A' or 'a' points those starts at
    // the terminating record.
    const size_t lowEnd = r.low.size();
    r.low.push_back(0); // the end of the 8-bit part: a record of size 0
    r.low.push_back(0);
    // The part's size is stored in 16 bits as the Unicode part's start, and both start offsets
    // come from within it.
    if (r.low.size() > 0xFFFF)
        throw LibraryFontError("The glyphs up to U+00FF take more than the 64 KiB u8g2's start positions reach");
    if (r.startA < 0)
        r.startA = static_cast<int>(lowEnd);
    if (r.startLowerA < 0)
        r.startLowerA = static_cast<int>(lowEnd);
    r.high.push_back(0); // the end of the Unicode part: code 0
    r.high.push_back(0);
    return r;
}

// The jump table: from the table to the first block, then block to block; the last entry's
// code is 0xFFFF so that the search always stops in the table.
std::vector<std::uint8_t> jumpTable(std::vector<std::pair<size_t, char32_t>> blocks) {
    // With no wide glyphs there is still one entry: jump 4 leads just past the table to the
    // Unicode part's terminating code 0, and code 0xFFFF ends the search. Otherwise the first jump
    // is measured from the table's start (4 bytes per entry) and the later ones from block to
    // block. For example, two blocks at 0 and 1500 give jumps of 8 and 1500.
    if (blocks.empty())
        blocks.emplace_back(0, 0xFFFF);
    std::vector<std::uint8_t> table;
    size_t previous = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const size_t jump = i == 0 ? 4 * blocks.size() + blocks[0].first : blocks[i].first - previous;
        previous = blocks[i].first;
        const unsigned last = i + 1 == blocks.size() ? 0xFFFF : static_cast<unsigned>(blocks[i].second);
        table.push_back(static_cast<std::uint8_t>(jump >> 8));
        table.push_back(static_cast<std::uint8_t>(jump & 0xFF));
        table.push_back(static_cast<std::uint8_t>(last >> 8));
        table.push_back(static_cast<std::uint8_t>(last & 0xFF));
    }
    return table;
}

std::uint8_t signedByte(int v) {
    return static_cast<std::uint8_t>(static_cast<std::int8_t>(std::clamp(v, -128, 127)));
}

// The 23-byte header: counts, field widths, the box, the heights of A, g and (, and where A,
// a and the Unicode part start.
std::vector<std::uint8_t> fontHeader(const LibraryFont& font, const Fields& f, const Records& r) {
    // Returns the ink top above the baseline and the ink bottom, which is negative below it.
    // yOffset -10 with height 12 gives (10, -2). A missing glyph or one with zero width gives (0,
    // 0).
    auto heights = [&](char32_t c) -> std::pair<int, int> { // ascent (top), descent (bottom)
        const LibraryGlyph* g = font.find(c);
        if (!g || g->ink.width() == 0)
            return {0, 0};
        return {-g->yOffset, -(g->yOffset + g->ink.height())};
    };
    const Widths& b = f.b;
    // Byte order: the glyph count capped at 255, a 0, the two run widths, the five field widths,
    // the box's width and height, the box's lowest x and y, the top of A, the bottom of g, the top
    // and bottom of (, then three big-endian offsets counted from the header's end: 'A', 'a' and
    // the Unicode part, which is the 8-bit part's size.
    return {static_cast<std::uint8_t>(std::min<size_t>(font.glyphs.size(), 255)), 0,
            static_cast<std::uint8_t>(b.zero), static_cast<std::uint8_t>(b.one),
            static_cast<std::uint8_t>(b.w), static_cast<std::uint8_t>(b.h),
            static_cast<std::uint8_t>(b.x), static_cast<std::uint8_t>(b.y), static_cast<std::uint8_t>(b.d),
            static_cast<std::uint8_t>(std::clamp(f.maxX - f.minX, 0, 255)),
            static_cast<std::uint8_t>(std::clamp(f.maxY - f.minY, 0, 255)),
            signedByte(f.minX), signedByte(f.minY),
            signedByte(heights(U'A').first), signedByte(heights(U'g').second),
            signedByte(heights(U'(').first), signedByte(heights(U'(').second),
            static_cast<std::uint8_t>(r.startA >> 8), static_cast<std::uint8_t>(r.startA & 0xFF),
            static_cast<std::uint8_t>(r.startLowerA >> 8), static_cast<std::uint8_t>(r.startLowerA & 0xFF),
            static_cast<std::uint8_t>(r.low.size() >> 8), static_cast<std::uint8_t>(r.low.size() & 0xFF)};
}

// The bytes as one string literal (its closing NUL is the last byte, 0), in three-digit octal
// escapes where a character would not stand for itself, lines of at most 76 columns.
void appendStringLiteral(std::string& t, const std::vector<std::uint8_t>& bytes) {
    // The last byte is left out because the literal's own closing NUL supplies it; writeU8g2Font
    // checks that this byte is 0. Escapes are always three octal digits, so a following digit is
    // never taken into an escape. '?' is escaped so that no trigraph can form. A line is closed
    // and a new literal opened before it would pass 76 columns, and adjacent literals join.
    size_t column = 0;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        const std::uint8_t c = bytes[i];
        std::string piece;
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
            piece = std::string(1, static_cast<char>(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\%03o", c);
            piece = buf;
        }
        if (column + piece.size() > 76) {
            t += "\"\n  \"";
            column = 0;
        }
        t += piece;
        column += piece.size();
    }
}

} // namespace

U8g2FontOutput writeU8g2Font(const LibraryFont& font, const U8g2Options& options) {
    if (font.glyphs.empty())
        throw LibraryFontError("The font holds no glyphs");
    Fields fields = fieldWidths(font);
    chooseRunWidths(font, fields.b);
    // Must follow chooseRunWidths: every record's bits use the run widths written into fields.b.
    const Records records = glyphRecords(font, fields.b);
    const std::vector<std::uint8_t> table = jumpTable(records.blocks);

    U8g2FontOutput out;
    out.zeroBits = fields.b.zero;
    out.oneBits = fields.b.one;
    std::vector<std::uint8_t>& bytes = out.bytes;
    // The layout is header, 8-bit part, jump table, then Unicode part. The header's Unicode
    // offset, the 8-bit part's size, lands on the table.
    bytes = fontHeader(font, fields, records);
    bytes.insert(bytes.end(), records.low.begin(), records.low.end());
    bytes.insert(bytes.end(), table.begin(), table.end());
    bytes.insert(bytes.end(), records.high.begin(), records.high.end());

    const std::string name = options.name.empty()
                                 ? cIdentifier("u8g2_font_" + cIdentifierChars(font.name) + std::to_string(font.pixelSize) + "px", "u8g2_font_")
                                 : options.name;
    const std::string title = options.title.empty() ? font.name + " " + std::to_string(font.pixelSize) + " px" : options.title;
    std::string& t = out.text;
    t += "/*\n  " + title + ": a u8g2 font, made by Glyphmill\n";
    t += "  " + std::to_string(font.glyphs.size()) + " glyphs; runs in " + std::to_string(fields.b.zero) + " and " +
         std::to_string(fields.b.one) + " bits; " + groupedNumber(bytes.size()) + " bytes.\n";
    t += "  Codes above U+00FF are found by u8g2_DrawUTF8 through the Unicode part.\n";
    t += "  u8g2_SetFont(&u8g2, " + name + "); in C++ u8g2.setFont(" + name + ");\n*/\n";
    t += "#ifndef U8G2_FONT_SECTION\n#include <u8g2.h>\n#endif\n\n";
    // The declared array size equals bytes.size(): the literal's bytes.size() - 1 characters plus
    // its NUL fill it exactly.
    t += "const uint8_t " + name + "[" + std::to_string(bytes.size()) + "] U8G2_FONT_SECTION(\"" + name + "\") =\n  \"";
    appendStringLiteral(t, bytes);
    t += "\";\n";
    if (bytes.back() != 0)
        throw LibraryFontError("internal: the font's last byte is not 0");
    return out;
}

namespace {

// The header's field widths of a glyph record.
struct U8g2Fields {
    int zeroBits, oneBits, wBits, hBits, xBits, yBits, dBits;
};

// A glyph's pixels as u8g2 draws them: pairs of runs wrapping at the glyph's width, each pair
// repeated while a 1 follows, until the rows are filled.
void drawU8g2Runs(RecordReader& r, const U8g2Fields& f, MonoImage& ink) {
    // The pixel position runs across the width and wraps to the next row. A pair is read once and
    // drawn again for each 1 bit that follows it.
    const int w = ink.width(), height = ink.height();
    int px = 0, py = 0;
    auto run = [&](int length, bool on) {
        for (int k = 0; k < length; ++k) {
            if (on)
                ink.setInk(px, py, true);
            if (++px == w) {
                px = 0;
                ++py;
            }
        }
    };
    while (py < height) {
        const int a = static_cast<int>(r.get(f.zeroBits)), b = static_cast<int>(r.get(f.oneBits));
        do {
            run(a, false);
            run(b, true);
        } while (r.get(1) != 0);
        // A pair of 0 and 0 draws nothing, so if the rows are still unfilled the loop would not
        // advance; this is refused instead.
        if (a == 0 && b == 0 && py < height)
            throw LibraryFontError("A u8g2 glyph's runs do not fill it");
    }
}

// One glyph record's glyph; `pixels` counts every glyph's, bounded.
LibraryGlyph decodeU8g2Glyph(char32_t code, const std::uint8_t* data, size_t size, const U8g2Fields& f,
                             std::uint64_t& pixels) {
    // Reads the fields in the writer's order: width, height, x, y, advance. A width of 0 gives an
    // inkless glyph that keeps only its advance.
    RecordReader r(data, size);
    LibraryGlyph g{code, 0, 0, 0, {}};
    const int w = static_cast<int>(r.get(f.wBits)), height = static_cast<int>(r.get(f.hBits));
    const int x = r.getSigned(f.xBits), y = r.getSigned(f.yBits);
    g.advance = r.getSigned(f.dBits);
    if (w <= 0)
        return g;
    // The counter is shared by every glyph in one decode, so the cap of 2^26 pixels bounds the
    // whole font, not each glyph.
    pixels += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(height);
    if (pixels > (std::uint64_t{1} << 26))
        throw LibraryFontError("The glyphs hold too many pixels");
    g.xOffset = x;
    // Turns the upward bottom edge back into the model's top offset: y = -2 with height 12 gives
    // yOffset -10.
    g.yOffset = -(y + height);
    g.ink = MonoImage(w, height);
    drawU8g2Runs(r, f, g.ink);
    if (g.ink.height() == 0)
        return g;
    // Cut to the ink, as the model holds glyphs.
    return glyphFromBox(code, g.ink, -g.yOffset, g.xOffset, g.advance);
}

// Where the Unicode part's records start: past the jump table (its last entry names 0xFFFF),
// its first jump from the part's start.
size_t unicodeRecordsStart(const std::vector<std::uint8_t>& bytes, size_t unicodeStart) {
    // The first entry's jump is measured from the table's own start. The writer points it past the
    // table to the first block, so the records begin right after the table. The scan only checks
    // that an entry with code 0xFFFF exists before the bytes end; the target comes from the first
    // entry.
    if (unicodeStart + 4 > bytes.size())
        throw LibraryFontError("The u8g2 font's Unicode part lies past its end");
    const size_t glyphs = unicodeStart + static_cast<size_t>((bytes[unicodeStart] << 8) | bytes[unicodeStart + 1]);
    for (size_t table = unicodeStart;; table += 4) {
        if (table + 4 > bytes.size())
            throw LibraryFontError("The u8g2 jump table has no end");
        if (((bytes[table + 2] << 8) | bytes[table + 3]) == 0xFFFF)
            return glyphs;
    }
}

// The 8-bit part, record by record to its end.
void decodeU8g2EightBit(const std::vector<std::uint8_t>& bytes, const U8g2Fields& f, LibraryFont& font,
                        std::uint64_t& pixels) {
    // The 8-bit part begins right after the 23-byte header. Each record's size byte counts its
    // code and size bytes, so a size of 1 cannot hold them and is refused, while a size of 0 ends
    // the part.
    for (size_t at = 23;;) {
        if (at + 2 > bytes.size())
            throw LibraryFontError("The u8g2 font's 8-bit part has no end");
        const size_t size = bytes[at + 1];
        if (size == 0)
            return;
        if (size < 2 || at + size > bytes.size())
            throw LibraryFontError("A u8g2 glyph record runs past the font");
        font.glyphs.push_back(decodeU8g2Glyph(bytes[at], bytes.data() + at + 2, size - 2, f, pixels));
        at += size;
    }
}

void decodeU8g2Unicode(const std::vector<std::uint8_t>& bytes, size_t at, const U8g2Fields& f, LibraryFont& font,
                       std::uint64_t& pixels) {
    for (;;) {
        if (at + 2 > bytes.size())
            throw LibraryFontError("The u8g2 font's Unicode part has no end");
        // A big-endian code of 0 ends the part, matching the two zero bytes the writer appends.
        const unsigned code = static_cast<unsigned>((bytes[at] << 8) | bytes[at + 1]);
        if (code == 0)
            return;
        // If the size byte lies past the end, it counts as 0, so the check below throws instead of
        // reading out of range.
        const size_t size = at + 3 > bytes.size() ? 0 : bytes[at + 2];
        if (size < 3 || at + size > bytes.size())
            throw LibraryFontError("A u8g2 glyph record runs past the font");
        font.glyphs.push_back(decodeU8g2Glyph(code, bytes.data() + at + 3, size - 3, f, pixels));
        at += size;
    }
}

} // namespace

LibraryFont decodeU8g2Bytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 23)
        throw LibraryFontError("A u8g2 font starts with a 23-byte header");
    const std::uint8_t* h = bytes.data();
    // The run widths and the five field widths sit in bytes 2 to 8, the order fontHeader writes
    // them in.
    const U8g2Fields f{h[2], h[3], h[4], h[5], h[6], h[7], h[8]};
    for (int v : {f.zeroBits, f.oneBits, f.wBits, f.hBits, f.xBits, f.yBits, f.dBits})
        if (v > 8)
            throw LibraryFontError("A u8g2 field width passes 8 bits");
    // Bytes 21 and 22 give the 8-bit part's size. Adding the header's 23 bytes gives where the
    // jump table starts.
    const size_t unicodeStart = 23 + static_cast<size_t>((h[21] << 8) | h[22]);
    LibraryFont font;
    std::uint64_t pixels = 0;
    decodeU8g2EightBit(bytes, f, font, pixels);
    decodeU8g2Unicode(bytes, unicodeRecordsStart(bytes, unicodeStart), f, font, pixels);
    // Sorted by code because the two parts are decoded one after the other; glyphs with the same
    // code are kept.
    std::sort(font.glyphs.begin(), font.glyphs.end(),
              [](const LibraryGlyph& a, const LibraryGlyph& b2) { return a.code < b2.code; });
    // The line: the font box's height around its offset.
    font.descent = std::max(0, -static_cast<int>(static_cast<std::int8_t>(h[12])));
    font.ascent = std::max(0, static_cast<int>(h[10]) + static_cast<int>(static_cast<std::int8_t>(h[12])));
    return font;
}

// Takes the first "=" and joins every string token after it until the first token that is not a
// string. Octal escapes take up to three digits, so an escape such as \777 passes 255 and is
// refused. \n, \t and \r map to their characters, and any other escaped character stands for
// itself, as in \" or \\. A NUL is appended for the literal's terminator.
std::vector<std::uint8_t> u8g2FontBytes(std::string_view cText) {
    std::vector<CToken> tokens;
    try {
        tokens = tokenizeC(cText);
    } catch (const CTextError& e) {
        throw LibraryFontError(std::string("The text is not C: ") + e.what());
    }
    // The string literal(s) after "=": adjacent ones join.
    std::string raw;
    bool after = false, found = false;
    for (const CToken& t : tokens) {
        if (t.kind == CToken::Punct && t.text == "=")
            after = true;
        else if (after && t.kind == CToken::String) {
            raw += t.text;
            found = true;
        } else if (after && found)
            break;
    }
    if (!found)
        throw LibraryFontError("The text holds no u8g2 font string");
    std::vector<std::uint8_t> bytes;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(raw[i]));
            continue;
        }
        if (++i >= raw.size())
            throw LibraryFontError("A u8g2 font string ends inside an escape");
        if (raw[i] >= '0' && raw[i] <= '7') {
            unsigned v = 0;
            for (int k = 0; k < 3 && i < raw.size() && raw[i] >= '0' && raw[i] <= '7'; ++k, ++i)
                v = v * 8 + static_cast<unsigned>(raw[i] - '0');
            --i;
            if (v > 255)
                throw LibraryFontError("A u8g2 font string's escape passes a byte");
            bytes.push_back(static_cast<std::uint8_t>(v));
        } else {
            const char c = raw[i];
            bytes.push_back(static_cast<std::uint8_t>(c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c));
        }
    }
    bytes.push_back(0); // the literal's closing NUL is the font's last byte
    return bytes;
}

LibraryFont decodeU8g2Font(std::string_view cText) {
    return decodeU8g2Bytes(u8g2FontBytes(cText));
}

} // namespace glyphmill::libfonts
