#pragma once

#include "common/error_diffusion.h"
#include "common/raster.h"

#include <optional>
#include <string_view>


// Making a picture black and white before it becomes a 1-bit picture.
namespace glyphmill::mono {

// What the threshold compares. Packed: the colour packed as 0x00BBGGRR against the whole
// threshold (the value weighs blue most, then green, then red, so 0x808080 splits a grey ramp
// in the middle but yellow falls below it and dark blue above). Luma and Luma709: the pixel's
// brightness, (299 R + 587 G + 114 B) / 1000 (BT.601) or (2126 R + 7152 G + 722 B) / 10000
// (BT.709), against the grey the threshold stands for (its blue byte: 0x8F8F8F gives 143).
enum class ThresholdMode { Packed, Luma, Luma709 };
// "packed", "luma", "luma709"; nothing for another name.
std::optional<ThresholdMode> parseThresholdMode(std::string_view name);

// The threshold rule: a pixel below the threshold (as `mode` compares) becomes black, every
// other pixel white.
void applyThreshold(Raster& picture, long threshold, ThresholdMode mode = ThresholdMode::Packed);

// Error diffusion for photographs: the picture's brightness, with what each pixel lacks or
// has too much spread to its unvisited neighbours, so a grey area becomes a pattern with as
// much ink as the grey is dark.
using glyphmill::Dither;
using glyphmill::parseDither;

// Black and white by error diffusion or ordered dithering. A pixel's brightness is its BT.601
// luma (BT.709 when `mode` says Luma709); it becomes white when its brightness with the
// diffused error reaches the decision level, the grey the threshold stands for (its blue
// byte: 0x8F8F8F gives 143), or, ordered, when it reaches that level moved by the pixel's cell
// of the Bayer matrix (a flat grey at the level gives half of the pixels white).
// Dither::None is the threshold rule.
void convertToMono(Raster& picture, long threshold, Dither dither, ThresholdMode mode = ThresholdMode::Packed);

} // namespace glyphmill::mono
