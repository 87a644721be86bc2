#pragma once

#include "libfonts/library_font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// u8g2 fonts: one byte string. A 23-byte header (the bit widths of the glyph fields and of
// the run lengths, the font box, the reference heights, where "A", "a" and the Unicode part
// start), the glyphs of codes up to 255 each with its code and size, and the Unicode part with
// its jump table, so that u8g2_DrawUTF8 finds every character. A glyph's fields and bits are
// one bit stream, lowest bit first: width, height, x, y, advance (the signed ones offset by
// half their range), then pairs of a blank and an ink run, each pair followed by a bit per
// repetition and a closing 0.
namespace glyphmill::libfonts {

struct U8g2Options {
    std::string name;  // the array's C name
    std::string title; // the first comment line
};

struct U8g2FontOutput {
    std::vector<std::uint8_t> bytes;
    std::string text; // the C file: the bytes as a string literal
    int zeroBits = 0, oneBits = 0; // the run widths chosen for the font
};

// The bytes of the font (Unicode codes up to U+FFFF). The run widths are searched for the
// fewest bytes. Refuses (LibraryFontError) a glyph whose record passes 255 bytes, a field
// past 8 bits, a code past U+FFFF, an 8-bit part past 64 KiB.
U8g2FontOutput writeU8g2Font(const LibraryFont& font, const U8g2Options& options);

// The glyphs back from the bytes, found and decoded as u8g2 finds and draws them.
LibraryFont decodeU8g2Bytes(const std::vector<std::uint8_t>& bytes);
// The font's bytes from its C text (the string literal and its closing NUL). Throws
// LibraryFontError.
std::vector<std::uint8_t> u8g2FontBytes(std::string_view cText);
// The glyphs from the C text: decodeU8g2Bytes(u8g2FontBytes(cText)).
LibraryFont decodeU8g2Font(std::string_view cText);

} // namespace glyphmill::libfonts
