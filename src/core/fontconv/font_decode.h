#pragma once

#include "fontconv/font_codegen.h"
#include "fontmodel/font.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

// Reads back what the font module generator writes, as a firmware would read it: the tests
// and previews check the bytes through this, never through the generator's own state.
namespace glyphmill::fontconv {

class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The glyphs of a binary font file (an SD card's font): each glyph's code is the module's
// (Unicode or code-page byte), its advance the descriptor's width, its pixels `height` rows
// packed as the orientation says. A plain file does not hold its first code (the font record
// in the C source does): `firstCode` gives it; a ranges file (it starts with 0xFFFF) holds its
// codes itself. Empty descriptors give no glyph. Throws DecodeError for a file whose fields
// point outside it.
fontmodel::Font decodeBinaryFontFile(const std::vector<std::uint8_t>& file, int height,
                                     Orientation orientation, unsigned firstCode);

} // namespace glyphmill::fontconv
