#include "mono/threshold.h"

#include <algorithm>
#include <vector>

namespace glyphmill::mono {

void applyThreshold(Raster& picture, long threshold) {
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            // Stored blue, green, red: the packed value is (b << 16) | (g << 8) | r.
            const long packed = (long(p[0]) << 16) | (long(p[1]) << 8) | p[2];
            const std::uint8_t v = packed < threshold ? 0x00 : 0xFF;
            p[0] = p[1] = p[2] = v;
        }
    }
}

namespace {

template <size_t N>
void diffuse(Raster& picture, int level, const DiffusionTap (&taps)[N], int divisor) {
    const int w = picture.width(), h = picture.height();
    // Brightness plus carried error, in 1/16 steps for precision, three rows at a time.
    std::vector<std::vector<int>> rows(3, std::vector<int>(static_cast<size_t>(w) + 4, 0));
    auto load = [&](std::vector<int>& row, int y) {
        std::fill(row.begin(), row.end(), 0);
        if (y >= h)
            return;
        const std::uint8_t* p = picture.row(y);
        for (int x = 0; x < w; ++x, p += 3)
            row[static_cast<size_t>(x) + 2] = (299 * p[2] + 587 * p[1] + 114 * p[0]) * 16 / 1000;
    };
    load(rows[0], 0);
    load(rows[1], 1);
    load(rows[2], 2);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < w; ++x, p += 3) {
            const int value = rows[0][static_cast<size_t>(x) + 2];
            const bool white = value >= level * 16;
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
        std::rotate(rows.begin(), rows.begin() + 1, rows.end());
        load(rows[2], y + 3);
    }
}

} // namespace

void convertToMono(Raster& picture, long threshold, Dither dither) {
    const int level = static_cast<int>((threshold >> 16) & 0xFF);
    switch (dither) {
    case Dither::None:
        applyThreshold(picture, threshold);
        break;
    case Dither::FloydSteinberg:
        diffuse(picture, level, kFloydSteinbergTaps, kFloydSteinbergDivisor);
        break;
    case Dither::Atkinson:
        diffuse(picture, level, kAtkinsonTaps, kAtkinsonDivisor);
        break;
    }
}

} // namespace glyphmill::mono
