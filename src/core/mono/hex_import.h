#pragma once

#include "common/raster.h"
#include "mono/mono_export.h"

#include <cstddef>
#include <string>

// Byte values pasted from C source painted back into the picture ("Read HEX from C file").
namespace glyphmill::mono {

struct HexImportResult {
    bool error = false;       // a token was not a byte value: painting stopped there
    std::string errorText;    // which token, and why
    size_t errorOffset = 0;   // where the bad token starts in the text (bytes)
    size_t errorLength = 0;
    int valuesPainted = 0;
};

// Reads a C table as the program writes it, or as other tools do: comments ("//", "/* */")
// are skipped, and so is a line whose comment says it is the size header ("header
// included"); with a "{" in the text only the values between it and the next "}" count;
// values are separated by commas or blanks, and empty ones (a trailing comma) are skipped.
// A value is hexadecimal (0x1F, 0X1F, or x1F) or decimal, from 0 to 255. Painting starts at
// the top-left corner and wraps at `wrapWidthText` pixels (the "Width" field; 128 when it
// is not a number): rows of pixels for L2R/R2L, each row starting with a new byte (the
// bits after its last pixel are padding), pages of 8 rows for T2B/B2T. A 1 bit
// paints `ink`, a 0 bit `paper`; pixels outside the picture are skipped.
// `orientation` maps bytes to pixels as the export packs them (ByteOrientation). The text is
// taken by value and worked on in place (a caller done with it moves it in).
HexImportResult hexImport(std::string text, Raster& picture, const std::string& wrapWidthText,
                          ByteOrientation orientation, ColorRef ink, ColorRef paper);
// "vertical" is T2B, "horizontal" R2L, as the window's two buttons read.
HexImportResult hexImport(std::string text, Raster& picture, const std::string& wrapWidthText,
                          bool vertical, ColorRef ink, ColorRef paper);

} // namespace glyphmill::mono
