#pragma once

#include "common/mono_image.h"
#include "common/raster.h"

#include <utility>
#include <vector>

// Whole-picture operations on a two-level picture, shared by the glyph editors: each
// returns the new picture and leaves its input alone, so a window can keep the old one
// for undo.
namespace glyphmill {

// Every pixel ink.
MonoImage filledImage(int width, int height);
// Ink and paper swapped.
MonoImage invertedImage(const MonoImage& image);
// Moved by (dx, dy) with wrap-around: what leaves one edge comes back at the other.
MonoImage rotatedImage(const MonoImage& image, int dx, int dy);

// Ink black on white paper.
Raster rasterFromMono(const MonoImage& image);
// A pixel is ink when its colour is anything but pure white, as the packer reads it.
MonoImage monoFromRaster(const Raster& raster);

// The paste rule of the glyph editors: a copy larger than the target control (its width or
// height in screen pixels) is stretched to the glyph's own size and replaces the picture; a
// smaller one is drawn unscaled at the top-left corner of the whitened picture. The glyph
// keeps its size either way.
MonoImage pastedImage(const MonoImage& target, const Raster& copy, int controlWidth,
                      int controlHeight);

// The cells of a straight line from (x0, y0) to (x1, y1), both ends included, one per step
// of the longer axis (Bresenham): a drag whose mouse events skip cells still paints a
// line without gaps.
std::vector<std::pair<int, int>> lineCells(int x0, int y0, int x1, int y1);

} // namespace glyphmill
