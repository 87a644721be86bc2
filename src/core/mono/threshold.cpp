/*
 * Turns a colour raster into black and white in place. A mode picks either a comparison of the
 * whole packed colour or a weighted brightness. convertToMono chooses between a plain threshold,
 * error diffusion over a tap table, and ordered Bayer dithering. The threshold arrives as a packed
 * colour, and the brightness paths use only its byte at bits 16 to 23 as the level.
 */
#include "mono/threshold.h"

#include <algorithm>
#include <vector>

namespace glyphmill::mono {

std::optional<ThresholdMode> parseThresholdMode(std::string_view name) {
    if (name == "packed")
        return ThresholdMode::Packed;
    if (name == "luma")
        return ThresholdMode::Luma;
    if (name == "luma709")
        return ThresholdMode::Luma709;
    // An unknown name gives no mode rather than a default.
    return std::nullopt;
}

namespace {

// A stored pixel's (blue, green, red) brightness, 0..255, as the mode weighs it.
int brightness(const std::uint8_t* p, ThresholdMode mode) {
    if (mode == ThresholdMode::Luma709)
        return (2126 * p[2] + 7152 * p[1] + 722 * p[0]) / 10000;
    return (299 * p[2] + 587 * p[1] + 114 * p[0]) / 1000;
}

} // namespace

void applyThreshold(Raster& picture, long threshold, ThresholdMode mode) {
    // E.g. a threshold of 0x808080 gives level 128, so brightness 127 becomes black and 128 white.
    const int level = static_cast<int>((threshold >> 16) & 0xFF);
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            // Stored blue, green, red: the packed value is (b << 16) | (g << 8) | r.
            const long packed = (long(p[0]) << 16) | (long(p[1]) << 8) | p[2];
            // Packed mode compares the whole value, so blue counts most, then green, then red.
            const bool black = mode == ThresholdMode::Packed ? packed < threshold : brightness(p, mode) < level;
            p[0] = p[1] = p[2] = black ? 0x00 : 0xFF;
        }
    }
}

namespace {

// Ordered dithering: white where the brightness reaches the level moved by the pixel's cell,
// (cell + 1/2) / cells - 1/2 of full scale.
void orderBayer(Raster& picture, int level, int side, ThresholdMode mode) {
    const std::span<const int> matrix = bayerMatrix(side);
    const int cells = side * side;
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            const int cell = matrix[static_cast<size_t>((y % side) * side + x % side)];
            // In 1/(2 cells) steps of 255: brightness * 2 cells >= level * 2 cells + (2 cell + 1 - cells) * 255.
            const bool white = brightness(p, mode) * 2 * cells >= level * 2 * cells + (2 * cell + 1 - cells) * 255;
            p[0] = p[1] = p[2] = white ? 0xFF : 0x00;
        }
    }
}

} // namespace

namespace {

template <size_t N>
void diffuse(Raster& picture, int level, const DiffusionTap (&taps)[N], int divisor, ThresholdMode mode) {
    const int w = picture.width(), h = picture.height();
    // Brightness plus carried error, in 1/16 steps for precision, three rows at a time.
    std::vector<std::vector<int>> rows(3, std::vector<int>(static_cast<size_t>(w) + 4, 0));
    auto load = [&](std::vector<int>& row, int y) {
        std::fill(row.begin(), row.end(), 0);
        if (y >= h)
            return;
        const std::uint8_t* p = picture.row(y);
        for (int x = 0; x < w; ++x, p += 3)
            row[static_cast<size_t>(x) + 2] = mode == ThresholdMode::Luma709
                                                  ? (2126 * p[2] + 7152 * p[1] + 722 * p[0]) * 16 / 10000
                                                  : (299 * p[2] + 587 * p[1] + 114 * p[0]) * 16 / 1000;
    };
    load(rows[0], 0);
    load(rows[1], 1);
    load(rows[2], 2);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int value = rows[0][static_cast<size_t>(x) + 2];
            const bool white = value >= level * 16;
            // The error is what the chosen black or white missed by, in sixteenths; e.g. value
            // 1600 (brightness 100) at level 128 goes black and passes on all 1600.
            const int error = value - (white ? 255 * 16 : 0);
            for (const DiffusionTap& s : taps) {
                const int nx = x + s.dx;
                if (nx < 0 || nx >= w || y + s.dy >= h)
                    continue;
                rows[static_cast<size_t>(s.dy)][static_cast<size_t>(nx) + 2] +=
                    error * s.weight / divisor;
            }
            p[0] = p[1] = p[2] = white ? 0xFF : 0x00;
        }
        // The rotation makes the next row current and reuses the finished buffer for the row two
        // below; past the bottom it is loaded as zeros.
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        load(rows[2], y + 3);
    }
}

} // namespace

void convertToMono(Raster& picture, long threshold, Dither dither, ThresholdMode mode) {
    const int level = static_cast<int>((threshold >> 16) & 0xFF);
    switch (dither) {
    case Dither::None:
        // Only the plain threshold gets the full packed value, which Packed mode needs.
        applyThreshold(picture, threshold, mode);
        break;
    case Dither::FloydSteinberg:
        diffuse(picture, level, kFloydSteinbergTaps, kFloydSteinbergDivisor, mode);
        break;
    case Dither::Atkinson:
        diffuse(picture, level, kAtkinsonTaps, kAtkinsonDivisor, mode);
        break;
    case Dither::Bayer2:
    case Dither::Bayer4:
    case Dither::Bayer8:
        orderBayer(picture, level, bayerSide(dither), mode);
        break;
    }
}

} // namespace glyphmill::mono
