#pragma once

#include "common/mono_image.h"
#include "fontmodel/font.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The fonts of the display libraries (BDF, Adafruit GFX, ...) all draw a glyph from a pen on
// the baseline: the glyph's ink box stands at an offset from the pen, and the pen then moves
// by the glyph's advance. A LibraryFont is a font model seen that way: what every writer of
// such a format writes and what each one's decoder gives back, so the two can be compared.
namespace glyphmill::libfonts {

class LibraryFontError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LibraryGlyph {
    char32_t code = 0; // Unicode, unless a decoder says otherwise (8-bit code-page fonts)
    int advance = 0;   // the pen's move after the glyph
    int xOffset = 0;   // columns from the pen to the ink box's left column
    int yOffset = 0;   // rows from the baseline down to the ink box's top row (above: negative)
    MonoImage ink;     // the ink box; 0 x 0 for a glyph without ink
    // An anti-aliased glyph's levels over the ink box, row by row (empty at 1 bit a pixel).
    std::vector<std::uint8_t> levels = {};
    int level(int x, int y) const {
        return levels.empty() ? (ink.ink(x, y) ? 1 : 0) : levels[static_cast<size_t>(y) * ink.width() + x];
    }
    bool operator==(const LibraryGlyph&) const = default;
};

struct LibraryFont {
    std::string name;
    int pixelSize = 0; // the em size
    int ascent = 0;    // rows of the line cell above the baseline
    int descent = 0;   // rows below it
    int bitsPerPixel = 1;
    std::vector<LibraryGlyph> glyphs; // ascending codes, each once

    int lineHeight() const { return ascent + descent; }
    const LibraryGlyph* find(char32_t code) const;
    bool operator==(const LibraryFont&) const = default;
};

// The glyph of a box of pixels whose baseline lies above row `baseline` and whose column 0
// stands `bearing` columns right of the pen: the box cut to its ink.
// `levels`: an anti-aliased box's levels, row by row (cut with it).
LibraryGlyph glyphFromBox(char32_t code, const MonoImage& box, int baseline, int bearing,
                          int advance, const std::vector<std::uint8_t>* levels = nullptr);

struct LibraryFontResult {
    LibraryFont font;
    // Codes of a hand-drawn font that its code page (Windows-1250) leaves without a character:
    // left out.
    std::vector<char32_t> unmapped;
};

// The font model seen by a library: codes in Unicode (a hand-drawn font's 8-bit codes read
// as Windows-1250), the glyphs a hand-drawn font leaves empty dropped, each glyph cut to its
// ink and placed from its bearing and the font's baseline, the advances the glyphs' own (the
// face's for a rendered font, the width for a hand-drawn one; the interspace of the module
// layout does not apply), and U+0020 added as a glyph without ink (the face's space advance,
// or the hand-drawn font's space width) when the font lacks it.
LibraryFontResult libraryFont(const fontmodel::Font& font);

// A line of text drawn as a library draws it: the pen starts `margin` columns in, on the
// baseline `ascent` rows down; a character the font lacks draws nothing and does not move the
// pen. The picture is the line cell high (plus any ink beyond it) and as wide as the pen went.
MonoImage drawLine(const LibraryFont& font, std::u32string_view text, int margin = 0);
// The same line as coverage (0 paper .. 255 ink), each glyph's levels scaled to 0..255 and
// laid over what is there as a firmware blending onto its background would (the larger
// coverage wins where two boxes overlap); the picture's size is drawLine's.
std::vector<std::uint8_t> drawCoverage(const LibraryFont& font, std::u32string_view text, int margin = 0);

} // namespace glyphmill::libfonts
