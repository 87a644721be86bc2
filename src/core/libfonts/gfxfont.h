#pragma once

#include "libfonts/library_font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Adafruit GFX fonts (GFXfont, GFXglyph): the glyphs' bits in one byte array (1 bit a pixel,
// leftmost first, rows not padded, each glyph from a new byte), a 7-byte record per code from
// the first to the last (16-bit offset into the bits; 8-bit width, height and advance; signed
// 8-bit offsets of the box's top left corner from the pen) and the font record with the first
// and last code and the line height. The vertical offset is the library's own convention, as
// fontconvert and the stock fonts write it: 1 - top, so a glyph's bottom row stands on the
// cursor's row (the row just above the model's baseline).
namespace glyphmill::libfonts {

struct GfxOptions {
    // The font record's C name; the arrays are <name>Bitmaps and <name>Glyphs.
    std::string name;
    // The codes of the records: empty, the characters' own up to U+00FF (the stock library's
    // write() and drawChar() take 8-bit codes); a code page's name, each character at its byte
    // there; `wideRange`, the 16-bit Unicode codes (which the stock library cannot draw).
    std::string codePage;
    bool wideRange = false;
    std::string title; // the first comment line ("DejaVu Sans 16 px")
};

struct GfxFontOutput {
    std::string text;        // the C text, LF line breaks
    std::uint64_t flashBytes = 0; // bits + records + the font record on AVR
    unsigned first = 0, last = 0;
    std::string warning; // past avr-gcc's largest object: fine on 32-bit targets only
};

// The C name of a font's GFXfont record: "DejaVuSans16px".
std::string gfxFontName(const LibraryFont& font);

// Writes the font. Refuses (LibraryFontError) a glyph whose width, height or advance passes
// 255, an offset outside -128..127, a line height past 255, bits past the 16-bit offset, a
// character the codes cannot hold (named).
GfxFontOutput writeGfxFont(const LibraryFont& font, const GfxOptions& options);

struct GfxGlyphRecord {
    unsigned bitmapOffset = 0;
    int width = 0, height = 0, xAdvance = 0, xOffset = 0, yOffset = 0;
    bool operator==(const GfxGlyphRecord&) const = default;
};

struct GfxDecoded {
    std::vector<std::uint8_t> bitmap;
    std::vector<GfxGlyphRecord> records;
    unsigned first = 0, last = 0;
    int yAdvance = 0;
    // The glyphs as the library draws them, by the records' own codes (bytes of the code page
    // for an 8-bit font); a record of no box and no advance (a gap in the codes) is no glyph.
    // The ascent is the highest glyph's reach above the baseline, the descent the rest of the
    // line height.
    LibraryFont font;
};

// Reads back a GFXfont C text (the arrays found by their types; comments and layout free).
// Throws LibraryFontError for a text that does not hold one, or whose records point outside
// the bits.
GfxDecoded decodeGfxFont(std::string_view cText);

} // namespace glyphmill::libfonts
