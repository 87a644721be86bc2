#pragma once

#include "fontmodel/font.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Reads back a font module's C text (the source and its vx_fonts.h) as a firmware reads the
// tables: the font record found by its type, its fields by the names the header's struct
// declares, the descriptors (and ranges) it points at, the glyph bits in their packing (rows,
// columns or runs; every layout, cropped or in parts). The preview draws from this, so the
// user sees what the tables hold, not what the generator meant them to hold.
namespace glyphmill::fontconv {

struct DecodedModule {
    // Glyphs by the module's codes (Unicode, or the code page's bytes), each the cell's full
    // height, its advance the descriptor's width; an empty descriptor gives no glyph.
    fontmodel::Font font;
    int interspacePixels = 0;
    int spacePixels = 0;
    std::string codePage; // the header's <Id>_CODE_PAGE, empty for Unicode codes
};

// Throws DecodeError (font_decode.h) for a text that holds no module, or whose tables point
// outside their arrays.
DecodedModule decodeModuleText(std::string_view source, std::string_view header);

// A module made for an SD card: the record (height, start character, spacing, orientation)
// from its C text, the descriptors and glyphs from the binary font file the firmware reads.
// Throws DecodeError likewise.
DecodedModule decodeBinaryModule(std::string_view source, std::string_view header,
                                 const std::vector<std::uint8_t>& binaryFile);

} // namespace glyphmill::fontconv
