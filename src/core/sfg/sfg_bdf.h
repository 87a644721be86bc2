#pragma once

#include "libfonts/font_format.h"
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
    std::vector<char32_t> skipped; // characters Windows-1250 lacks
    int outsideRange = 0;          // into a font: characters past its range, not taken
    std::vector<char32_t> clipped; // glyphs whose ink reached past their cell and was cut
    std::vector<char32_t> repeated; // codes the file gave more than one glyph (the reader's)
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

// The codes first..last of a hand-drawn font as the font model the library formats read: the
// baseline `descent` rows above the cell's bottom (0: under the bottom row). Throws SfgError
// for a range outside the font or a descent that leaves no row above the baseline.
fontmodel::Font libraryModel(const SfgFont& font, int first, int last, int descent);

// How a hand-drawn font is written in a library format: its 8-bit codes are Windows-1250, its
// C name and title from its name and cell.
libfonts::LibraryWriteOptions libraryWriteOptions(const SfgFont& font, bool wideRange);

// A two-line summary for the user: how many glyphs came in, which characters were left out
// or cut.
std::string importSummary(const LibraryImport& result);

} // namespace glyphmill::sfg
