#pragma once

#include "libfonts/library_font.h"

#include <cstdint>
#include <string>
#include <string_view>

// LVGL fonts (lv_font_fmt_txt): one C file that compiles against LVGL 8 and 9 as C and C++.
// The glyph bits packed as the library's plain bitmap format reads them (1 bit a pixel,
// rows run on without padding, each glyph from a new byte), a descriptor per glyph (id 0
// reserved), and the character maps chosen by size: consecutive codes as ranges without a
// list, scattered ones as a sorted list of offsets.
namespace glyphmill::libfonts {

struct LvglOptions {
    std::string name;  // the lv_font_t's C name
    std::string title; // the first comment line
};

struct LvglFontOutput {
    std::string text;
    // Bits, descriptors, maps and lists, and the two records, on a 32-bit target.
    std::uint64_t flashBytes = 0;
    int cmapCount = 0;
};

// Writes the font (Unicode codes). Refuses (LibraryFontError) a glyph box past 255 pixels,
// an offset outside -128..127, an advance past 255 pixels, bits past 1 MiB (the 20-bit
// bitmap_index): what the small descriptor holds.
LvglFontOutput writeLvglFont(const LibraryFont& font, const LvglOptions& options);

// Reads back an LVGL font's C text as lv_font_get_glyph_dsc_fmt_txt finds the glyphs: the
// maps, the descriptors, the bits. Throws LibraryFontError.
LibraryFont decodeLvglFont(std::string_view cText);

} // namespace glyphmill::libfonts
