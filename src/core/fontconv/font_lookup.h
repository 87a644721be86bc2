#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

// The C a firmware needs to draw text with a generated font: a UTF-8 reader, the glyph
// lookup of the font's layout and code space, and a string drawer over a set-pixel function
// of the caller's. Written into the module beside the font when asked for.
namespace glyphmill::fontconv {

struct LookupSpec {
    std::string fontId;     // prefix of the font's names: <fontId>_glyphIndex, ...
    std::string recordName; // the FONT_INFO (or FONT_INFO_RANGES) variable
    bool ranged = false;
    unsigned first = 0; // contiguous: the first and last code of the table
    unsigned last = 0;
    // The code page's characters of bytes 0x80..0xFF when the codes are a code page's.
    std::optional<std::array<char16_t, 128>> codePage;
    bool rows = true; // horizontal packing (rows); false: columns
    bool lsbFirst = false;
    bool cropped = false; // descriptors of FONT_CHAR_INFO_CROPPED: only the rows with ink stored
    bool coded = false;   // the glyph bits run-length coded: pairs of blank and ink counts
    int zeroBits = 4;
    int oneBits = 4;
    int parts = 0; // split arrays: the bitmap parts <fontId>Bitmaps0.. (read with far reads) // the first pixel of a byte in its lowest bit (the hand-drawn T2B, L2R)
    int widthBytes = 1;  // the descriptor fields' sizes
    int offsetBytes = 2;
};

// The header's part: the UTF-8 reader (shared by every font, under its own guard) and this
// font's prototypes.
std::vector<std::string> lookupHeaderLines(const LookupSpec& spec);
// The source's part: the lookup and the drawer.
std::vector<std::string> lookupSourceLines(const LookupSpec& spec);

} // namespace glyphmill::fontconv
