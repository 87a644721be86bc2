#pragma once

#include "common/error_diffusion.h"
#include "common/raster.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pixel layouts colour, grey and e-paper controllers take, beyond RGB888 and RGB565 of
// rgb_format (whose bytes stay theirs):
//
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

enum class PixelFormat { Bgr888, Bgr565, Rgb444, Rgb332, Rgb666, Grey2, Grey4, Epaper };
// The methods of the 1-bit conversion (common/error_diffusion).
using Diffusion = glyphmill::Dither;

struct PixelLayout {
    PixelFormat format = PixelFormat::Bgr888;
    bool bigEndian = false;        // bgr565: the high byte first
    Diffusion diffusion = Diffusion::None; // grey and e-paper
    bool invertBlackWhite = false; // e-paper: the black/white plane 1 = black
    bool invertRed = false;        // e-paper: the colour plane 0 = red
};

struct FormatInfo {
    PixelFormat format;
    const char* key;       // the command line's --format value
    const char* extension; // the raw file's
    const char* caption;
};
const std::vector<FormatInfo>& pixelFormats();
std::optional<PixelFormat> parsePixelFormat(std::string_view key);
const FormatInfo& formatInfo(PixelFormat format);
// The layout a raw file's extension (".rg4", any case) says it holds: .rg4 .rg3 .rg6 .gr2 .gr4
// .ep2. Nothing for .rg8 and .rg5, whose files are RGB unless the user says BGR, nor for
// another extension.
std::optional<PixelFormat> layoutOfRawExtension(std::string_view extension);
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
struct DecodedRaw {
    Raster picture;
    std::u16string comment;
};
DecodedRaw decodeColourRawFile(const std::vector<std::uint8_t>& file, const PixelLayout& layout);
// The same from a file, reading only the bytes the header's picture takes; throws
// RgbFileError when it cannot be read. The caller checks the header's size against its
// picture limit first (imageio::openColourRaw does).
DecodedRaw loadColourRawFile(const std::filesystem::path& path, const PixelLayout& layout);

// The C text: one PROGMEM array (two for e-paper, NAME_bw and NAME_red), eight pixels' bytes
// a line, the picture header first unless left out; lines joined by CR LF.
std::string colourHeaderText(const Raster& picture, const PixelLayout& layout, const std::u16string& comment,
                             bool withoutHeader, const std::string& name);

} // namespace glyphmill::rgb
