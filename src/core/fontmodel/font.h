#pragma once

#include "common/level_image.h"
#include "common/mono_image.h"

#include <cstdint>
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
    // Where the box stands for a library that draws from a pen on the baseline: columns from
    // the pen to the box's column 0 (negative: left of the pen).
    int bearing = 0;
    // How far such a library moves the pen after the glyph: the face's own advance for a
    // rendered glyph, the width for a hand-drawn one. -1: the same as `advance`.
    int penAdvance = -1;
    // An anti-aliased glyph's levels (0 paper .. 2^bits - 1 ink), row by row over the box;
    // empty in a font of 1 bit a pixel. `pixels` then holds the pixels of any level above 0.
    std::vector<std::uint8_t> levels = {};

    int penMove() const { return penAdvance >= 0 ? penAdvance : advance; }

    int width() const { return pixels.width(); }
    int height() const { return pixels.height(); }
    bool operator==(const Glyph&) const = default;
};

struct Font {
    std::string name;
    CodeSpace codeSpace = CodeSpace::Unicode;
    int height = 0;    // the line cell, in rows
    int cellWidth = 0; // the fixed cell of a hand-drawn font; 0 when the font has none
    // Rows of the cell above the baseline; -1: all of them (the baseline under the bottom
    // row, as a hand-drawn font has it unless a descent is given).
    int ascent = -1;
    // The pen's move over a space, which the glyphs never hold; -1: the fixed cell's width,
    // else the widest glyph's advance.
    int spaceAdvance = -1;
    // The em size in pixels the font was rendered at; 0: the cell's height.
    int pixelSize = 0;
    // 1 (ink or paper), or 2 and 4 for anti-aliased glyphs (their levels in each glyph).
    int bitsPerPixel = 1;
    std::vector<Glyph> glyphs; // ascending codes, each code at most once

    // The glyph of the code, or nullptr.
    const Glyph* find(char32_t code) const;
    int baseline() const { return ascent >= 0 ? ascent : height; }
    int emPixels() const { return pixelSize > 0 ? pixelSize : height; }
    int spaceMove() const;
    bool operator==(const Font&) const = default;
};

// The glyph's box as a picture of the font's depth (a 1-bit glyph's ink as its top level).
LevelImage glyphPicture(const Glyph& glyph, int bitsPerPixel);
// Puts the picture's pixels into the glyph: its levels (an anti-aliased font) and its ink.
// The picture must have the glyph's box and the font's depth; throws std::invalid_argument
// otherwise.
void setGlyphPicture(Glyph& glyph, const LevelImage& picture, int bitsPerPixel);

} // namespace glyphmill::fontmodel
