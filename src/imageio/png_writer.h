#pragma once

#include "common/mono_image.h"
#include "common/raster.h"

#include <cstdint>
#include <string>
#include <vector>

// A two-level picture as a PNG file (8-bit grey, ink black on white paper), each pixel a
// `scale` x `scale` square. Without Qt: the command-line tool writes its previews with it.
namespace glyphmill::imageio {

std::string encodeMonoPng(const MonoImage& picture, int scale = 1);
// Coverage (0 paper .. 255 ink, width x height) as ink blended onto white paper.
std::string encodeCoveragePng(const std::vector<std::uint8_t>& coverage, int width, int height, int scale = 1);
// A colour picture as a PNG file (8-bit RGB).
std::string encodeRasterPng(const Raster& picture, int scale = 1);

} // namespace glyphmill::imageio
