#pragma once

#include "common/raster.h"

#include <string>

// Byte values pasted from C source painted back into the picture ("Read HEX from C file").
namespace glyphmill::mono {

struct HexImportResult {
    std::string strippedText; // the text without blanks and TABs (put back into the box)
    bool error = false;       // a token was not a hexadecimal value; the box shows "error"
    int valuesPainted = 0;
};

// Paints from the top-left corner: horizontally (first pixel in bit 7, rows of `wrapWidth`
// pixels, as "R2L") or vertically (first pixel in bit 0, pages of 8 rows, as "T2B"). A 1
// bit paints `ink`, a 0 bit `paper`; pixels outside the picture are skipped. `wrapWidthText`
// is the "Width" field: 128 when it is not a number.
HexImportResult hexImport(const std::string& text, Raster& picture,
                          const std::string& wrapWidthText, bool vertical, ColorRef ink,
                          ColorRef paper);

} // namespace glyphmill::mono
