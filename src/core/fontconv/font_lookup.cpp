/*
 * Generates the C text that lets a firmware draw strings with a generated font. lookupHeaderLines
 * emits the shared read macros and two UTF-8 readers under one guard, then this font's prototypes.
 * lookupSourceLines builds the source from templates that are full of placeholders: the upper-half
 * table, the index functions, then the drawers. It then replaces every placeholder on each line in
 * the fixed list order, and splits and filters the lines. The list order matters because a
 * replacement text can hold a placeholder that comes later in the list.
 */
#include "fontconv/font_lookup.h"

#include "common/text.h"

#include <cstdio>

namespace glyphmill::fontconv {

namespace {

// A C expression reading a field of `bytes` bytes at `p` from program memory on AVR.
std::string readField(int bytes, const std::string& p) {
    // A width of 1 reads 8 bits, 2 reads 16, and any other value, 4 included, reads 32 bits. For
    // example, readField(2, "&d->offset") gives "VX_FONT_READ16(&d->offset)".
    switch (bytes) {
    case 1:
        return "VX_FONT_READ8(" + p + ")";
    case 2:
        return "VX_FONT_READ16(" + p + ")";
    default:
        return "VX_FONT_READ32(" + p + ")";
    }
}

// A block of C text added as lines.
void add(std::vector<std::string>& lines, std::string_view text) {
    // Each line of the block becomes its own element, so the later placeholder replacement and
    // blank-line filter can work line by line.
    for (std::string& line : splitTextLines(text))
        lines.push_back(std::move(line));
}

} // namespace

// The UTF-8 reader's text, for strings in RAM and (SUFFIX _P) in program memory.
constexpr const char* kReader = R"(/* The next character of a UTF-8 string; *s moves past it. Only well-formed sequences are
   read (no overlong forms, no surrogates, nothing above U+10FFFF); each maximal ill-formed
   part gives one U+FFFD. At the terminating zero it returns 0 and does not move. */
static inline uint32_t vx_utf8_nextSUFFIX(const char** s) {
    const unsigned char* p = (const unsigned char*)*s;
    const unsigned c = BYTE(0);
    unsigned need, lo = 0x80, hi = 0xBF, i;
    uint32_t code;
    if (c == 0)
        return 0;
    if (c < 0x80) {
        *s += 1;
        return c;
    }
    if (c >= 0xC2 && c <= 0xDF) {
        need = 1;
        code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 2;
        code = c & 0x0F;
        if (c == 0xE0)
            lo = 0xA0;
        else if (c == 0xED)
            hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 3;
        code = c & 0x07;
        if (c == 0xF0)
            lo = 0x90;
        else if (c == 0xF4)
            hi = 0x8F;
    } else {
        *s += 1;
        return 0xFFFD;
    }
    for (i = 1; i <= need; ++i) {
        const unsigned b = BYTE(i);
        if (b < lo || b > hi) {
            *s += i;
            return 0xFFFD;
        }
        code = (code << 6) | (b & 0x3F);
        lo = 0x80;
        hi = 0xBF;
    }
    *s += need + 1;
    return code;
}
)";

// Both readers come from kReader. The RAM copy reads p[i]; the _P copy reads each byte through
// VX_FONT_READ8, so on AVR it reads program memory. Both copies go inside the VX_FONT_UTF8_READER_
// guard, so headers of several fonts define the macros and readers only once.
std::vector<std::string> lookupHeaderLines(const LookupSpec& spec) {
    std::vector<std::string> lines;
    std::string readers;
    for (const bool progmem : {false, true}) {
        std::string r = kReader;
        r = replaceAll(r, "SUFFIX", progmem ? "_P" : "");
        r = replaceAll(r, "BYTE(0)", progmem ? "VX_FONT_READ8(p)" : "p[0]");
        r = replaceAll(r, "BYTE(i)", progmem ? "VX_FONT_READ8(p + i)" : "p[i]");
        // The copy for program memory gets its own first comment line, so the two functions are
        // not described by identical text.
        if (progmem)
            r = replaceAll(r, "/* The next character of a UTF-8 string;",
                           "/* The same for a string in program memory;");
        readers += r;
    }
    // The readers take the place of READERS, just before the closing #endif, so they can use the
    // VX_FONT_READ8 macro defined above them.
    add(lines, replaceAll(R"(
#ifndef VX_FONT_UTF8_READER_
#define VX_FONT_UTF8_READER_
#include <stdint.h>
/* Program-memory reads on AVR, plain reads elsewhere. */
#if defined(__AVR__)
#include <avr/pgmspace.h>
#define VX_FONT_READ8(p) pgm_read_byte(p)
#define VX_FONT_READ16(p) pgm_read_word(p)
#define VX_FONT_READ32(p) pgm_read_dword(p)
#define VX_FONT_POINTER(p) ((const void*)pgm_read_word(p))
#if defined(__AVR_HAVE_ELPM__)
/* Flash past 64 KiB (ATmega1280/2560): 32-bit addresses and far reads. */
typedef uint32_t vx_font_far;
#define VX_FONT_FAR(array) pgm_get_far_address(array)
#define VX_FONT_READ_FAR(a) pgm_read_byte_far(a)
#else
/* All the flash within 16-bit addresses (ATmega328P, ATmega644P): near reads. */
typedef uint16_t vx_font_far;
#define VX_FONT_FAR(array) ((vx_font_far)(array))
#define VX_FONT_READ_FAR(a) pgm_read_byte((const uint8_t*)(vx_font_far)(a))
#endif
/* What a 16-bit pointer names, kept within the lowest 64 KiB of flash. */
#define VX_FONT_LOW __attribute__((__section__(".progmem.gcc_vx_font")))
#else
#define VX_FONT_READ8(p) (*(const uint8_t*)(p))
#define VX_FONT_READ16(p) (*(const uint16_t*)(p))
#define VX_FONT_READ32(p) (*(const uint32_t*)(p))
#define VX_FONT_POINTER(p) (*(const void* const*)(p))
typedef uintptr_t vx_font_far;
#define VX_FONT_FAR(array) ((vx_font_far)(array))
#define VX_FONT_READ_FAR(a) (*(const uint8_t*)(a))
#ifndef PROGMEM
#define PROGMEM
#endif
#define VX_FONT_LOW
#endif
READERS#endif /* VX_FONT_UTF8_READER_ */)", "READERS", readers));
    // These prototypes sit outside the guard, so every font's header declares its own functions
    // even when the reader block was already seen.
    const std::string id = spec.fontId;
    lines.push_back("/* The descriptor index of a character of " + id +
                    " (a Unicode code), or -1 when the font has no glyph for it. */");
    lines.push_back("int " + id + "_glyphIndex(uint32_t code);");
    lines.push_back("/* Draws a UTF-8 string from (x, y), the top left of the first glyph, calling "
                    "setPixel for each");
    lines.push_back("   inked pixel; a character without a glyph is drawn as `fallback` (0: left "
                    "out). The space");
    lines.push_back("   advances spacePixels, each glyph its width and interspacePixels. Returns the "
                    "x after the string. */");
    lines.push_back("int " + id + "_drawString(const char* utf8, int x, int y, uint32_t fallback,");
    lines.push_back("    void (*setPixel)(int x, int y, void* context), void* context);");
    // Only the wording of this C comment depends on whether the font has a code page; the
    // prototype is the same either way.
    lines.push_back(std::string("/* The same for a UTF-8 string in program memory") +
                    (spec.codePage ? "." : ", as the strings header writes it.") + " */");
    lines.push_back("int " + id + "_drawString_P(const char* utf8, int x, int y, uint32_t fallback,");
    lines.push_back("    void (*setPixel)(int x, int y, void* context), void* context);");
    // Only code-page fonts get byte drawers, one for RAM and one (_P) for program memory.
    if (spec.codePage) {
        lines.push_back("/* The same for a string of the code page's bytes (the font's own codes), in RAM and in");
        lines.push_back("   program memory, as the strings header writes it. */");
        for (const char* suffix : {"", "_P"}) {
            lines.push_back("int " + id + "_drawBytes" + suffix +
                            "(const char* bytes, int x, int y, uint32_t fallback,");
            lines.push_back("    void (*setPixel)(int x, int y, void* context), void* context);");
        }
    }
    return lines;
}

// The Unicode characters of the code page's bytes 0x80..0xFF.
void addUpperHalf(std::vector<std::string>& lines, const LookupSpec& spec) {
    lines.push_back("// The Unicode characters of the code page's bytes 0x80..0xFF");
    lines.push_back("static const uint16_t " + spec.fontId + "_upperHalf[128] PROGMEM = {");
    for (int row = 0; row < 16; ++row) {
        std::string line = "   ";
        for (int k = 0; k < 8; ++k) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " 0x%04X,",
                          static_cast<unsigned>((*spec.codePage)[static_cast<size_t>(row * 8 + k)]));
            line += buf;
        }
        lines.push_back(line);
    }
    lines.push_back("};");
}

// The descriptor index of a code of the table (a byte of the code page, or Unicode), and the
// glyph index of a character.
void addIndexFunctions(std::vector<std::string>& lines, const LookupSpec& spec) {
    // tableIndex maps a table code to a descriptor index. A descriptor whose width reads 0 is an
    // empty glyph, so it gives -1. With ranges, codes above 0xFFFF are refused because the range
    // fields are 16-bit, and the ranges are scanned in order. For example, a range with first
    // 0x41, count 26 and firstDescriptor 10 gives code 0x43 the index 12. The cast to uint32_t
    // keeps first + n from overflowing where int is 16 bits.
    lines.push_back("static int " + spec.fontId + "_tableIndex(uint32_t code) {");
    if (spec.ranged) {
        add(lines, R"(    const FONT_RANGE* ranges = (const FONT_RANGE*)RANGESPTR;
    const uint16_t count = VX_FONT_READ16(&RECORD.rangeCount);
    uint16_t r;
    if (code > 0xFFFF)
        return -1;
    for (r = 0; r < count; ++r) {
        const uint16_t first = VX_FONT_READ16(&ranges[r].firstCode);
        const uint16_t n = VX_FONT_READ16(&ranges[r].count);
        if (code >= first && code < (uint32_t)first + n) {
            const int index = (int)(VX_FONT_READ16(&ranges[r].firstDescriptor) + (code - first));
            const DESC_TYPE* d = (const DESC_TYPE*)DESCRIPTORSPTR + index;
            return WIDTH_OF_D != 0 ? index : -1;
        }
    }
    return -1;
})");
    } else {
        // A contiguous table indexes by code - FIRST. For example, with FIRST 32 the code 65 gets
        // descriptor 33.
        add(lines, R"(    if (code < FIRST || code > LAST)
        return -1;
    {
        const int index = (int)(code - FIRST);
        const DESC_TYPE* d = (const DESC_TYPE*)DESCRIPTORSPTR + index;
        return WIDTH_OF_D != 0 ? index : -1;
    }
})");
    }
    lines.push_back("");
    lines.push_back("int " + spec.fontId + "_glyphIndex(uint32_t code) {");
    // In a code-page font, codes below 0x80 are already the font's bytes. A higher code is
    // searched for in the 128-entry table, and its position b gives byte 0x80+b. A match is never
    // 0, so found == 0 means the font has no byte for the character.
    if (spec.codePage) {
        add(lines, R"(    /* The code page's byte of the character. */
    if (code >= 0x80) {
        uint16_t b;
        uint32_t found = 0;
        if (code > 0xFFFF)
            return -1;
        for (b = 0; b < 128; ++b)
            if (VX_FONT_READ16(&ID_upperHalf[b]) == code) {
                found = 0x80 + b;
                break;
            }
        if (!found)
            return -1;
        code = found;
    })");
    }
    // The byte found, or the code itself, then goes through the same table lookup.
    lines.push_back("    return " + spec.fontId + "_tableIndex(code);");
    lines.push_back("}");
}

// The far address of each bitmap part.
void addPartFunction(std::vector<std::string>& lines, const LookupSpec& spec) {
    // The "ID_" in these names is replaced later by the font's prefix.
    lines.push_back("");
    lines.push_back("/* The far address of a bitmap part (beyond 64 KiB on the large AVRs). */");
    lines.push_back("static vx_font_far ID_part(uint8_t part) {");
    lines.push_back("    switch (part) {");
    // There is one case per bitmap part, 0 to parts-1; any other part number gives address 0.
    for (int part = 0; part < spec.parts; ++part)
        lines.push_back("    case " + std::to_string(part) + ": return VX_FONT_FAR(" + spec.fontId + "Bitmaps" +
                        std::to_string(part) + ");");
    lines.push_back("    default: return 0;");
    lines.push_back("    }");
    lines.push_back("}");
}

// The drawer, for a UTF-8 string in RAM and in program memory; in a code-page font also for
// strings of the code page's bytes (what the strings header writes there).
void addDrawers(std::vector<std::string>& lines, const LookupSpec& spec) {
    // Template shared by every drawer. NAME, NEXT_CODE and LOOKUP are filled in here for each
    // variant, and the rest is filled in by lookupSourceLines. A space advances spacePixels
    // without a lookup, so it needs no glyph. A missing character tries the fallback through
    // glyphIndex, even in a byte drawer. If that also fails, the character is skipped with no
    // advance. Each drawn glyph moves x by width + interspace.
    const char* drawer = R"(
int ID_drawNAME(const char* text, int x, int y, uint32_t fallback,
    void (*setPixel)(int x, int y, void* context), void* context) {
    const uint8_t height = VX_FONT_READ8(&RECORD.heightPixels);
    const uint8_t space = VX_FONT_READ8(&RECORD.spacePixels);
    const uint8_t interspace = VX_FONT_READ8(&RECORD.interspacePixels);
    DATA_DECL
    uint32_t code;
    while ((code = NEXT_CODE) != 0) {
        int index;
        const DESC_TYPE* d;
        unsigned UNSIGNED_DECLS;
        uint32_t offset;
        if (code == 0x20) {
            x += space;
            continue;
        }
        index = LOOKUP(code);
        if (index < 0 && fallback != 0)
            index = ID_glyphIndex(fallback);
        if (index < 0)
            continue;
        d = (const DESC_TYPE*)DESCRIPTORSPTR + index;
        width = WIDTH_OF_D;
        offset = OFFSET_OF_D;
        ROWS_OF_D
        GLYPH_BASE
        DRAW_GLYPH
        x += (int)(width + interspace);
    }
    return x;
})";
    // The part function and the run decoder are written before the drawers, so each is defined
    // before a drawer calls it.
    if (spec.parts > 0)
        addPartFunction(lines, spec);
    // ID_bits reads n bits, most significant first, starting at bit *at: it takes byte *at>>3 and
    // shifts it by 7-(*at&7). For example, at = 10 reads byte 1 shifted by 5. ID_drawRuns counts
    // pixels row by row over width x rows, so pos maps to column pos%width and row pos/width. For
    // example, with width 5, pos 7 is pixel (2, 1). Ink that runs past the total is cut off.
    if (spec.coded)
        add(lines, R"(
/* Draws a glyph's run-length coded rows: pairs of a blank count (ZBITS bits) and an ink
   count (OBITS bits), most significant bit first, until the width x rows pixels are covered. */
static uint32_t ID_bits(BITS_TYPE p, uint32_t* at, uint8_t n) {
    uint32_t value = 0;
    while (n-- > 0) {
        value = (value << 1) | ((BITS_READ(p + (*at >> 3)) >> (7 - (*at & 7))) & 1u);
        ++*at;
    }
    return value;
}
static void ID_drawRuns(BITS_TYPE p, unsigned width, unsigned rows, int x, int y,
    void (*setPixel)(int x, int y, void* context), void* context) {
    const uint32_t total = (uint32_t)width * rows;
    uint32_t at = 0, pos = 0;
    while (pos < total) {
        uint32_t ink;
        pos += ID_bits(p, &at, ZBITS);
        ink = ID_bits(p, &at, OBITS);
        for (; ink > 0 && pos < total; --ink, ++pos)
            setPixel(x + (int)(pos % width), y + (int)(pos / width), context);
    }
})");
    // The string drawers decode UTF-8 and look up through glyphIndex, so code-page fonts translate
    // Unicode to their bytes.
    for (const bool progmem : {false, true}) {
        std::string d = replaceAll(drawer, "NAME", progmem ? "String_P" : "String");
        d = replaceAll(d, "NEXT_CODE", progmem ? "vx_utf8_next_P(&text)" : "vx_utf8_next(&text)");
        add(lines, replaceAll(d, "LOOKUP", "ID_glyphIndex"));
    }
    if (!spec.codePage)
        return;
    // Both byte readers stay on the terminating zero, so the drawer's loop ends there.
    add(lines, R"(
/* The next byte of a string in RAM or in program memory; it does not move past the zero. */
static uint32_t ID_nextByte(const char** s) {
    const uint8_t b = (uint8_t)**s;
    if (b != 0)
        *s += 1;
    return b;
}
static uint32_t ID_nextByte_P(const char** s) {
    const uint8_t b = VX_FONT_READ8(*s);
    if (b != 0)
        *s += 1;
    return b;
})");
    // Byte drawers call tableIndex directly: their bytes are already the font's codes, so the
    // upper-half search is skipped.
    for (const bool progmem : {false, true}) {
        std::string d = replaceAll(drawer, "NAME", progmem ? "Bytes_P" : "Bytes");
        d = replaceAll(d, "NEXT_CODE", progmem ? "ID_nextByte_P(&text)" : "ID_nextByte(&text)");
        add(lines, replaceAll(d, "LOOKUP", "ID_tableIndex"));
    }
}

// The placeholders of the C text and what each stands for, in the order they are replaced (a
// text put in may hold a later placeholder): the drawing of a glyph first.
std::vector<std::pair<std::string, std::string>> lookupPlaceholders(const LookupSpec& spec) {
    // along is the index that moves within a byte: the column for row packing, the row for column
    // packing. For example, with row packing, most significant bit first, width 12 and column 10,
    // a row is (12+7)/8 = 2 bytes; the pixel is in byte 1 of its row, shifted by 7 - 2 = 5.
    const std::string along = spec.rows ? "column" : "row";
    const std::string shift = spec.lsbFirst ? along + " % 8" : "7 - " + along + " % 8";
    const std::string pixelTest =
        spec.rows ? "if ((GLYPH_BYTE(row * ((width + 7) / 8) + column / 8) >> (" + shift + ")) & 1)"
                  : "if ((GLYPH_BYTE(column * ((rows + 7u) / 8) + row / 8) >> (" + shift + ")) & 1)";
    // DRAW_GLYPH comes first because its text holds PIXEL_TEST, GLYPH_START and (through
    // PIXEL_TEST) GLYPH_BYTE(, which are replaced later in the list. Cropped glyphs are drawn from
    // y + top, their first stored row. The coded drawer declares no row or column because it has
    // no pixel loops.
    return {
        {"DRAW_GLYPH", spec.coded ? "ID_drawRuns(GLYPH_START, width, rows, x, y + (int)top, setPixel, context);"
                                  : "for (row = 0; row < rows; ++row)\n"
                                    "            for (column = 0; column < width; ++column) {\n"
                                    "                PIXEL_TEST\n"
                                    "                    setPixel(x + (int)column, y + (int)(top + row), context);\n"
                                    "            }"},
        {"UNSIGNED_DECLS", spec.coded ? "width, rows, top" : "width, row, column, rows, top"},
        {"ZBITS", std::to_string(spec.zeroBits)},
        {"OBITS", std::to_string(spec.oneBits)},
        {"PIXEL_TEST", pixelTest},
    };
}

// How the glyph bytes are read: from one array, or (split) from far parts.
std::vector<std::pair<std::string, std::string>> dataPlaceholders(bool split) {
    // GLYPH_BYTE( and BITS_READ( include the opening parenthesis, so the argument and its closing
    // parenthesis stay in place. For example, "GLYPH_BYTE(i)" becomes "VX_FONT_READ_FAR(base +
    // i)". When the font is not split, GLYPH_BASE stands for nothing, and its line is dropped as
    // blank.
    return {
        {"DATA_DECL", split ? "vx_font_far base;" : "const uint8_t* data = (const uint8_t*)DATAPTR;"},
        {"GLYPH_BASE", split ? "base = ID_part(VX_FONT_READ8(&d->part)) + offset;" : ""},
        {"GLYPH_BYTE(", split ? "VX_FONT_READ_FAR(base + " : "VX_FONT_READ8(data + offset + "},
        {"GLYPH_START", split ? "base" : "data + offset"},
        {"BITS_TYPE", split ? "vx_font_far" : "const uint8_t*"},
        {"BITS_READ(", split ? "VX_FONT_READ_FAR(" : "VX_FONT_READ8("},
    };
}

// The descriptors' and the record's names.
std::vector<std::pair<std::string, std::string>> recordPlaceholders(const LookupSpec& spec) {
    // A cropped descriptor gives the glyph's top and rows. The cast (void)height keeps the
    // then-unused height from drawing a warning. The descriptor type name adds suffixes; a
    // cropped, split font uses FONT_CHAR_INFO_CROPPED_SPLIT. ID_ stands last because earlier texts
    // such as ID_drawRuns and ID_part hold it.
    return {
        {"ROWS_OF_D", spec.cropped ? "top = VX_FONT_READ8(&d->topRow); rows = VX_FONT_READ8(&d->rows); (void)height;"
                                   : "top = 0; rows = height;"},
        {"DESC_TYPE", std::string("FONT_CHAR_INFO") + (spec.cropped ? "_CROPPED" : "") + (spec.parts > 0 ? "_SPLIT" : "")},
        {"WIDTH_OF_D", readField(spec.widthBytes, "&d->widthBits")},
        {"OFFSET_OF_D", readField(spec.offsetBytes, "&d->offset")},
        {"DESCRIPTORSPTR", "VX_FONT_POINTER(&" + spec.recordName + ".charInfo)"},
        {"RANGESPTR", "VX_FONT_POINTER(&" + spec.recordName + ".ranges)"},
        {"DATAPTR", "VX_FONT_POINTER(&" + spec.recordName + ".data)"},
        {"RECORD", spec.recordName},
        {"FIRST", std::to_string(spec.first) + "u"},
        {"LAST", std::to_string(spec.last) + "u"},
        {"ID_", spec.fontId + "_"},
    };
}

// Callers get the source part of the generated module. The order of the add steps fixes the order
// of the C definitions.
std::vector<std::string> lookupSourceLines(const LookupSpec& spec) {
    std::vector<std::string> lines;
    lines.push_back(" ");
    lines.push_back("// Text drawing with " + spec.fontId + " (UTF-8 strings, the reader in vx_fonts.h" +
                    (spec.codePage ? "; strings of the code page's bytes by _drawBytes)" : ")"));
    if (spec.codePage)
        addUpperHalf(lines, spec);
    addIndexFunctions(lines, spec);
    addDrawers(lines, spec);
    auto placeholders = lookupPlaceholders(spec);
    // The data and record lists are appended after the drawing list, so the texts the drawing list
    // puts in still get their own placeholders replaced.
    for (auto more : {dataPlaceholders(spec.parts > 0), recordPlaceholders(spec)})
        placeholders.insert(placeholders.end(), more.begin(), more.end());
    // Every line gets each replacement in list order.
    for (auto& line : lines)
        for (const auto& [placeholder, text] : placeholders)
            line = replaceAll(line, placeholder, text);
    // A replacement may have put line breaks inside a line: one line each; a placeholder that
    // stands for nothing leaves only blanks: no such line.
    std::vector<std::string> split;
    // Only non-empty lines made of nothing but spaces are dropped. The separators pushed as ""
    // survive, and a line that now holds line breaks is split into several lines.
    for (const std::string& line : lines) {
        if (!line.empty() && line.find_first_not_of(' ') == std::string::npos)
            continue;
        add(split, line);
        if (line.empty())
            split.emplace_back();
    }
    return split;
}

} // namespace glyphmill::fontconv
