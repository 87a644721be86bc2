#pragma once

#include "common/raster.h"

// Making a picture black and white before it becomes a 1-bit picture.
namespace glyphmill::mono {

// The threshold rule: a pixel whose colour, packed as 0x00BBGGRR, is below the threshold
// becomes black, every other pixel white. (The packed value weighs blue most, then green,
// then red, so 0x808080 splits a grey ramp in the middle.)
void applyThreshold(Raster& picture, long threshold);

} // namespace glyphmill::mono
