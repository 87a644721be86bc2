#pragma once

#include "common/error_diffusion.h"
#include "common/raster.h"


// Making a picture black and white before it becomes a 1-bit picture.
namespace glyphmill::mono {

// The threshold rule: a pixel whose colour, packed as 0x00BBGGRR, is below the threshold
// becomes black, every other pixel white. (The packed value weighs blue most, then green,
// then red, so 0x808080 splits a grey ramp in the middle.)
void applyThreshold(Raster& picture, long threshold);

// Error diffusion for photographs: the picture's brightness, with what each pixel lacks or
// has too much spread to its unvisited neighbours, so a grey area becomes a pattern with as
// much ink as the grey is dark.
using glyphmill::Dither;
using glyphmill::parseDither;

// Black and white by error diffusion. A pixel's brightness is (299 R + 587 G + 114 B) / 1000;
// it becomes white when its brightness with the diffused error reaches the decision level,
// which is the grey the threshold stands for (its blue byte: 0x8F8F8F gives 143).
// Dither::None is the threshold rule.
void convertToMono(Raster& picture, long threshold, Dither dither);

} // namespace glyphmill::mono
