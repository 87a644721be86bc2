#pragma once

#include "libfonts/library_font.h"
#include "sfg/sfg_font.h"

#include <string>
#include <vector>

// A library font (read from a BDF file) into a hand-drawn font: its characters at their
// Windows-1250 codes, each glyph placed in a cell of the font's ascent + descent rows at its
// offset from the baseline, as wide as its advance.
namespace glyphmill::sfg {

struct LibraryImport {
    SfgFont font;
    std::vector<char32_t> skipped; // characters Windows-1250 lacks (or outside the range)
    std::vector<char32_t> clipped; // glyphs whose ink reached past their cell and was cut
    int imported = 0;
};

// A new font of the library font's characters: the range from the lowest code to the
// highest, the cell its line height (5 to 64 rows), each glyph as wide as its advance (or its
// ink's right edge, 1 to 64 columns). Throws SfgError when no character maps, or the cell
// does not fit a hand-drawn font.
LibraryImport fontFromLibrary(const libfonts::LibraryFont& lib, const std::string& name);

// Into an existing font: every character whose code lies in its range replaces that glyph,
// the library font's baseline `ascent` rows below the cell's top; ink past the cell is cut.
LibraryImport importIntoFont(const SfgFont& target, const libfonts::LibraryFont& lib);

// A two-line summary for the user: how many glyphs came in, which characters were left out
// or cut.
std::string importSummary(const LibraryImport& result);

} // namespace glyphmill::sfg
