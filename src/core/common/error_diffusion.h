#pragma once

#include <optional>
#include <span>
#include <string_view>

// Error diffusion, the one set of methods every conversion offers (1-bit pictures, grey
// levels, e-paper inks): each pixel's error against the level it is given is spread to its
// unvisited neighbours by the method's kernel.
namespace glyphmill {

// The error diffusions, and beside them ordered dithering by a Bayer matrix of 2, 4 or 8
// pixels a side (each pixel compared with its own level of the matrix: a still pattern, which
// suits animations and e-paper, where nothing should crawl from frame to frame).
enum class Dither { None, FloydSteinberg, Atkinson, Bayer2, Bayer4, Bayer8 };
// "none", "floyd-steinberg" (or "fs"), "atkinson", "bayer2", "bayer4", "bayer8", exactly;
// nothing for another name.
std::optional<Dither> parseDither(std::string_view name);
// The method's name as parseDither reads it ("floyd-steinberg", not "fs").
std::string_view ditherKey(Dither method);
// The side of an ordered method's matrix; 0 for the others.
int bayerSide(Dither method);
// The Bayer matrix of `side` (2, 4 or 8) pixels, row by row: each of 0 .. side*side - 1 once.
std::span<const int> bayerMatrix(int side);

// One neighbour's share: dx columns right, dy rows down, weight / divisor of the error.
struct DiffusionTap {
    int dx, dy, weight;
};
// Floyd-Steinberg passes on all of the error (7, 3, 5, 1 sixteenths); Atkinson passes on six
// eighths, which keeps highlights and shadows clean. Taps reach at most two rows down and
// from one column left to two right. (Arrays, so that a hot loop may take its tap count from
// the type.)
inline constexpr DiffusionTap kFloydSteinbergTaps[] = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
inline constexpr int kFloydSteinbergDivisor = 16;
inline constexpr DiffusionTap kAtkinsonTaps[] = {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1}, {0, 1, 1}, {1, 1, 1}, {0, 2, 1}};
inline constexpr int kAtkinsonDivisor = 8;

struct DiffusionKernel {
    std::span<const DiffusionTap> taps;
    int divisor;
};
// The method's taps and divisor. Dither::None and the ordered methods have no kernel: not to
// be asked for.
const DiffusionKernel& diffusionKernel(Dither method);

} // namespace glyphmill
