#pragma once

#include "common/error_diffusion.h"
#include "common/raster.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pixel layouts colour, grey and e-paper controllers take, one API for all of them:
//
//   888      R, G, B bytes (".rg8"; written and read by rgb_format, whose bytes and C text
//            are the RGB page's own)
//   565      16 bits R5 G6 B5, low byte first unless big-endian (".rg5"; likewise)
//   bgr888   B, G, R bytes
//   bgr565   16 bits B5 G6 R5 (the panel's BGR order; the byte swap is the byte order,
//            a separate choice)
//   444      12 bits R4 G4 B4, two pixels in three bytes (R0G0 B0R1 G1B1), as the ST77xx
//            12-bit mode takes them, running on across rows; an odd last pixel is R G, B 0
//   332      one byte R3 G3 B2
//   666      three bytes R6, G6, B6, each shifted up (the low two bits zero), the 18-bit mode
//   grey2    2-bit brightness (0 black .. 3 white), four pixels a byte, the first pixel in
//            the top bits, rows padded to a byte
//   grey4    4-bit brightness, two pixels a byte, likewise
//   epaper   black/white/red: the black-and-white plane (1 = white), then the colour plane
//            (1 = red), each a bit a pixel, MSB first, rows padded to a byte; either plane
//            inverted as the controller wants it
//
// Grey levels are the BT.601 luma rounded to the nearest level; e-paper pixels the nearest
// of black, white and red. Both may be error-diffused instead (Floyd-Steinberg, Atkinson).
namespace glyphmill::rgb {

enum class PixelFormat { Rgb888, Rgb565, Bgr888, Bgr565, Rgb444, Rgb332, Rgb666, Grey2, Grey4, Epaper };
// The methods of the 1-bit conversion (common/error_diffusion).
using Diffusion = glyphmill::Dither;

struct PixelLayout {
    PixelFormat format = PixelFormat::Rgb888;
    bool bigEndian = false;        // 565 and bgr565: the high byte first
    Diffusion diffusion = Diffusion::None; // grey and e-paper
    bool invertBlackWhite = false; // e-paper: the black/white plane 1 = black
    bool invertRed = false;        // e-paper: the colour plane 0 = red
};

struct FormatInfo {
    PixelFormat format;
    const char* key;       // the command line's --format value
    const char* extension; // the raw file's
    const char* caption;   // a save dialog's name of the file ("RGB 8-bit 888")
    const char* choice;    // the RGB page's list entry
};
// Every layout, 888 and 565 first (the RGB page's list in its order).
const std::vector<FormatInfo>& pixelFormats();
// A --format key (any case; rgb888, rgb565, rgb444, ... too), or nullopt.
std::optional<PixelFormat> parsePixelFormat(std::string_view key);
const FormatInfo& formatInfo(PixelFormat format);
bool isSixteenBit(PixelFormat format); // 565 and bgr565: a byte order to choose
// The layout a raw file's extension (any case) says it holds: .rg8 and .rg5 RGB, or BGR when
// `blueFirst` (the files do not say), .rg4 .rg3 .rg6 .gr2 .gr4 .ep2 their own; nothing for
// another extension. The one place a file's extension is read as a layout.
std::optional<PixelFormat> layoutOfRawExtension(std::string_view extension, bool blueFirst = false);
// The method names of parseDither, in any case and trimmed.
std::optional<Diffusion> parseDiffusion(std::string_view name);

// The picture's pixel bytes in the layout (for e-paper both planes, black/white first).
std::vector<std::uint8_t> encodePixels(const Raster& picture, const PixelLayout& layout);
// Bytes the layout takes for a picture of the size.
std::uint64_t encodedSize(int width, int height, PixelFormat format);
// The pixels back as the panel shows them (greys as grey, e-paper as black, white and red).
// Throws std::runtime_error when the bytes are fewer than the size needs.
Raster decodePixels(const std::uint8_t* bytes, size_t size, int width, int height, const PixelLayout& layout);
// What the layout makes of the picture: encoded and decoded again.
Raster quantised(const Raster& picture, const PixelLayout& layout);

// The raw file: the picture header of the .rg8/.rg5 files (width, height, comment) and the
// pixel bytes; read back with the same layout.
std::vector<std::uint8_t> colourRawFile(const Raster& picture, const PixelLayout& layout, const std::u16string& comment);
// The same handed to `sink` in blocks (888 and 565 as they are made, never held whole).
void writeColourRawFile(const Raster& picture, const PixelLayout& layout, const std::u16string& comment,
                        const std::function<void(std::string_view)>& sink);
struct DecodedRaw {
    Raster picture;
    std::u16string comment;
};
DecodedRaw decodeColourRawFile(const std::vector<std::uint8_t>& file, const PixelLayout& layout);
// The same from a file, reading only the bytes the header's picture takes; throws
// RgbFileError when it cannot be read. The caller checks the header's size against its
// picture limit first (imageio::openColourRaw does).
DecodedRaw loadColourRawFile(const std::filesystem::path& path, const PixelLayout& layout);

// The C text: one PROGMEM array (two for e-paper, NAME_bw and NAME_red), the picture header
// first unless left out; lines joined by CR LF. 888 and 565 are the RGB header window's text
// (eight pixels a line, running on across rows); the other layouts sixteen bytes a line.
std::string colourHeaderText(const Raster& picture, const PixelLayout& layout, const std::u16string& comment,
                             bool withoutHeader, const std::string& name);
// The C text read back as the panel shows its pixels: its arrays' bytes in order (the picture
// header first unless left out, when the size comes from `width` and `height`). Throws
// std::runtime_error when the text does not hold such a picture.
Raster decodeColourHeaderText(std::string_view text, const PixelLayout& layout, bool withoutHeader, int width,
                              int height);
// The same handed to `sink` in blocks (888 and 565 as they are made, never held whole).
void writeColourHeaderText(const Raster& picture, const PixelLayout& layout, const std::u16string& comment,
                           bool withoutHeader, const std::string& name,
                           const std::function<void(std::string_view)>& sink);

} // namespace glyphmill::rgb
