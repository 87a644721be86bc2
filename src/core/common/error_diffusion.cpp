/*
 * Names the dither methods, builds the Bayer matrices, and hands out the static diffusion kernels.
 * parseDither and ditherKey both read kNames, so a method's name is defined once. The matrices are
 * built by repeated doubling on the first call of bayerMatrix and kept for the program's life.
 */
#include "common/error_diffusion.h"

#include <utility>

#include <stdexcept>
#include <vector>

namespace glyphmill {

namespace {
// Every method with its name, in the order of the enumeration.
constexpr std::pair<Dither, std::string_view> kNames[] = {
    {Dither::None, "none"},     {Dither::FloydSteinberg, "floyd-steinberg"}, {Dither::Atkinson, "atkinson"},
    {Dither::Bayer2, "bayer2"}, {Dither::Bayer4, "bayer4"},                  {Dither::Bayer8, "bayer8"}};
} // namespace

std::optional<Dither> parseDither(std::string_view name) {
    // The "fs" alias is accepted only here; ditherKey never returns it.
    if (name == "fs")
        return Dither::FloydSteinberg;
    for (const auto& [method, key] : kNames)
        if (key == name)
            return method;
    return std::nullopt;
}

std::string_view ditherKey(Dither method) {
    for (const auto& [m, key] : kNames)
        if (m == method)
            return key;
    // Reached only for a value outside kNames.
    return "none";
}

int bayerSide(Dither method) {
    return method == Dither::Bayer2 ? 2 : method == Dither::Bayer4 ? 4 : method == Dither::Bayer8 ? 8 : 0;
}

namespace {

// The matrix of twice the side from the one before, in four quadrants: 4M, 4M + 2 on top,
// 4M + 3, 4M + 1 below.
std::vector<int> doubled(const std::vector<int>& m, int side) {
    // Quadrant offsets: top-left +0, top-right +2, bottom-left +3, bottom-right +1, the order of
    // the 2x2 matrix itself.
    static constexpr int kQuadrant[2][2] = {{0, 2}, {3, 1}};
    std::vector<int> out(static_cast<size_t>(side * side * 4));
    for (int qy = 0; qy < 2; ++qy)
        for (int qx = 0; qx < 2; ++qx)
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    out[static_cast<size_t>((qy * side + y) * 2 * side + qx * side + x)] =
                        4 * m[static_cast<size_t>(y * side + x)] + kQuadrant[qy][qx];
    return out;
}

} // namespace

std::span<const int> bayerMatrix(int side) {
    static const std::vector<int> two = {0, 2, 3, 1};
    static const std::vector<int> four = doubled(two, 2);
    static const std::vector<int> eight = doubled(four, 4);
    // Any side other than 8 or 4 gets the 2x2 matrix.
    if (side == 8)
        return eight;
    return side == 4 ? four : two;
}

const DiffusionKernel& diffusionKernel(Dither method) {
    static const DiffusionKernel floydSteinberg{kFloydSteinbergTaps, kFloydSteinbergDivisor};
    static const DiffusionKernel atkinson{kAtkinsonTaps, kAtkinsonDivisor};
    switch (method) {
    case Dither::FloydSteinberg:
        return floydSteinberg;
    case Dither::Atkinson:
        return atkinson;
    default:
        break;
    }
    // Reached for None and the ordered methods, which have no kernel.
    throw std::logic_error("no diffusion kernel for this method");
}

} // namespace glyphmill
