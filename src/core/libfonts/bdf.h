#pragma once

#include "libfonts/library_font.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <string_view>

// BDF 2.1, the X11 bitmap font exchange format: text, one block per glyph with its box,
// offset from the pen on the baseline, advance and hexadecimal rows.
namespace glyphmill::libfonts {

// The font as a BDF file, Unicode codes (CHARSET_REGISTRY "ISO10646", CHARSET_ENCODING "1"),
// LF line breaks. The glyphs' advances are their own; a font whose glyphs all advance alike
// is marked character-cell (SPACING "C"), else proportional.
std::string writeBdf(const LibraryFont& font);

// Bounds a BDF file's reader holds to, whatever the file says.
struct BdfLimits {
    std::size_t maxGlyphs = 65536;
    int maxBoxSide = 1024;              // a glyph box's width or height, in pixels
    std::uint64_t maxPixels = 1u << 26; // all glyph boxes together
    // The text itself: three times GNU Unifont's whole Basic Multilingual Plane.
    std::uint64_t maxTextBytes = 32u << 20;
};

struct BdfFont {
    LibraryFont font;         // codes in Unicode, ascending
    std::string registry;     // "ISO10646-1", "ISO8859-2", ...
    std::string family;       // FAMILY_NAME, or the FONT name when there is none
    std::size_t unencoded = 0; // glyphs without a code (ENCODING -1), left out
    std::vector<char32_t> repeated; // codes given to more than one glyph: the first is kept
};

// Reads a BDF file. The codes are mapped to Unicode through the file's character set:
// ISO10646-1 as it stands, an 8-bit set the program knows (ISO8859-n, KOI8-R, CP125n, ...)
// through its table; any other set is refused naming it. Throws LibraryFontError, naming the
// line, for a file that is not a well-formed BDF font or goes past the limits.
BdfFont readBdf(std::string_view text, const BdfLimits& limits = {});
// The same from a file, its size checked before it is read. Throws LibraryFontError.
BdfFont readBdfFile(const std::filesystem::path& file, const BdfLimits& limits = {});

} // namespace glyphmill::libfonts
