#pragma once

#include "common/raster.h"

#include <optional>
#include <string>

// A picture cut, turned, mirrored and fitted to a display's size before it is converted: what
// the picture commands' --crop, --rotate, --flip and --resize do, in that order, and what
// the RGB page's "dopasuj" does. Scaling is nearest neighbour (pixels repeated or dropped,
// never blended), which keeps a line drawing's pixels sharp.
namespace glyphmill::geometry {

// How a picture meets a size of other proportions: whole inside it (the rest background),
// covering it (the overflow cut), or stretched to it.
enum class Fit { Contain, Cover, Stretch };

// Where the picture sits in the size (contain) or which part of it is kept (cover): each of
// -1 (left, top), 0 (centre) and 1 (right, bottom).
struct Align {
    int horizontal = 0;
    int vertical = 0;
    bool operator==(const Align&) const = default;
};

struct Crop {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Geometry {
    std::optional<Crop> crop;
    int rotate = 0;            // 0, 90, 180 or 270 degrees clockwise
    std::optional<char> flip;  // 'h' (left to right) or 'v' (top to bottom)
    std::optional<std::pair<int, int>> size; // width, height
    Fit fit = Fit::Contain;
    Align align;
    ColorRef background = kWhite;
    bool any() const { return crop || rotate != 0 || flip || size; }
};

// The largest side a fitted size may have.
inline constexpr int kMaxFittedSide = 16384;

// The area of the picture; one that reaches outside it is refused (std::invalid_argument,
// naming the picture's size).
Raster cropPicture(const Raster& picture, const Crop& crop);
// Turned clockwise by 90, 180 or 270 degrees.
Raster rotatePicture(const Raster& picture, int degrees);
// Mirrored left to right ('h') or top to bottom ('v').
Raster flipPicture(const Raster& picture, char axis);
// Fitted to w x h. Contain at the centre is the RGB page's "dopasuj" with "keep aspect ratio",
// stretch is "dopasuj" without it, byte for byte.
Raster fitPicture(const Raster& picture, int w, int h, Fit fit, Align align, ColorRef background);
// Crop, rotate, flip and fit, in that order, as `g` asks.
Raster applyGeometry(Raster picture, const Geometry& g);

// The texts of the options: "contain", "top-left", "#RRGGBB"... nullopt for a text that is none.
std::optional<Fit> parseFit(const std::string& text);
std::optional<Align> parseAlign(const std::string& text);
std::optional<ColorRef> parseColour(const std::string& text);
std::optional<Crop> parseCrop(const std::string& text);        // X,Y,W,H
std::optional<std::pair<int, int>> parseSize(const std::string& text); // WxH, 1..kMaxFittedSide

} // namespace glyphmill::geometry
