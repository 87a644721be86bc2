#pragma once

#include "common/raster.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// RGB565 pictures as C arrays of 16-bit words, the way colour display libraries take them:
//
//   gfx-rgb565    Adafruit GFX's drawRGBBitmap: const uint16_t NAME[] PROGMEM with NAME_WIDTH
//                 and NAME_HEIGHT, a word a pixel, rows from the top
//   rgb565-words  the same words for a TFT driver's pushImage(x, y, w, h, data); with the
//                 byte swap each word's bytes are exchanged, so that a little-endian target's
//                 memory holds them high byte first, as a panel that is sent the bytes as they
//                 lie wants them
//
// The words are numbers: the compiler stores them in the target's own byte order.
namespace glyphmill::rgb {

enum class WordArray { GfxRgbBitmap, PushImage };

struct WordArrayInfo {
    WordArray kind;
    const char* key;     // the command line's --format value
    const char* caption; // a save dialog's name of the file
};
const std::vector<WordArrayInfo>& wordArrays();
std::optional<WordArray> parseWordArray(std::string_view key);

// Lines end in CR LF, as the RGB page's C texts do. Throws std::runtime_error for an empty
// picture; an array past avr-gcc's largest object carries an #error for AVR builds (the
// libraries run on 32-bit targets too, where it is an ordinary array).
std::string wordArrayText(const Raster& picture, WordArray kind, const std::string& name, bool swapped);
// The same text with LF line ends.
std::string wordArrayLines(const Raster& picture, WordArray kind, const std::string& name, bool swapped);
// The words read back as the panel shows them (the 565 colours); throws std::runtime_error
// when the text holds no such picture.
Raster decodeWordArray(std::string_view text, bool swapped);

} // namespace glyphmill::rgb
