#pragma once

#include "common/mono_image.h"
#include "common/raster.h"

#include <string>
#include <string_view>

// 1-bit pictures as the display libraries draw them, written as C text, and read back:
//
//   XBM        the X bitmap: NAME_width, NAME_height and static unsigned char NAME_bits[],
//              rows of (width + 7) / 8 bytes, the leftmost pixel in bit 0; what image tools
//              read and u8g2's and u8glib's drawXBM take
//   GFX        Adafruit GFX's drawBitmap: NAME_WIDTH, NAME_HEIGHT and const uint8_t NAME[]
//              PROGMEM, rows of (width + 7) / 8 bytes, the leftmost pixel in bit 7
//
// A set bit is a lit pixel: the libraries draw it in the colour they are given. Lines end in
// LF (these are the libraries' files, not the graphics tab's own CR LF tables).
namespace glyphmill::mono {

// The lit pixels of the page's picture (not black), flipped when `inverted`.
MonoImage litPixels(const Raster& picture, bool inverted);

std::string xbmText(const MonoImage& lit, const std::string& name);
std::string gfxBitmapText(const MonoImage& lit, const std::string& name);

// The texts read back as the libraries walk them; throws OutputDecodeError when the text
// holds no such picture.
MonoImage decodeXbm(std::string_view text);
MonoImage decodeGfxBitmap(std::string_view text);

} // namespace glyphmill::mono
