#pragma once

#include "common/mono_image.h"

#include <string>
#include <vector>

// A font as data: the glyphs with their codes, boxes, advances and pixels, and the font's
// metrics. Both font paths make one (the glyph strip of the Tekst tab, rendered from an
// installed face and touched up in Pixel Font Edit; the hand-drawn fonts of the Vered Azez
// Izevazure) and every writer of a font module reads one.
namespace glyphmill::fontmodel {

// What a glyph's code means. The rendered fonts are numbered in Unicode; the hand-drawn
// fonts by the 8-bit code under which their file stores each glyph.
enum class CodeSpace { Unicode, Byte };

struct Glyph {
    char32_t code = 0;
    // Columns the pen moves over the glyph, before the interspace: the descriptor's width.
    int advance = 0;
    // The box: the pixels from the cell's top-left corner (1 bit a pixel; row 0 at the top).
    MonoImage pixels;
    // False for a code a hand-drawn font leaves empty ("-"): it has a box but no glyph.
    bool defined = true;

    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
    bool operator==(const Glyph&) const = default;
};

struct Font {
    std::string name;
    CodeSpace codeSpace = CodeSpace::Unicode;
    int height = 0;    // the line cell, in rows
    int cellWidth = 0; // the fixed cell of a hand-drawn font; 0 when the font has none
    std::vector<Glyph> glyphs; // ascending codes, each code at most once

    // The glyph of the code, or nullptr.
    const Glyph* find(char32_t code) const;
    bool operator==(const Font&) const = default;
};

} // namespace glyphmill::fontmodel
