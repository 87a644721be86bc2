/*
 * Builds and transforms glyph pictures of 1, 2 or 4 bits a pixel, held as one byte a pixel row by
 * row. The whole-picture routines each construct a fresh LevelImage and write it only through
 * setLevel, so writes outside the picture are dropped and levels are clamped to 0..topLevel. The
 * conversions to and from Raster map levels to evenly spaced greys and back. pastedLevels combines
 * those conversions with StretchBitmap to apply the clipboard paste rule.
 */
#include "common/level_image.h"

#include <algorithm>
#include <stdexcept>

namespace glyphmill {

// Negative sizes become 0 before the vector is sized, so m_levels holds width*height bytes. The
// depth is checked only after the members are set, and a depth other than 1, 2 or 4 throws
// std::invalid_argument.
LevelImage::LevelImage(int width, int height, int bits)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_bits(bits),
      m_levels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0) {
    if (bits != 1 && bits != 2 && bits != 4)
        throw std::invalid_argument("A glyph takes 1, 2 or 4 bits a pixel");
}

// Each ink pixel becomes level 1, which is the top level at this 1-bit depth.
LevelImage LevelImage::fromMono(const MonoImage& image) {
    LevelImage out(image.width(), image.height(), 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.m_levels[static_cast<size_t>(y) * out.m_width + x] = image.ink(x, y) ? 1 : 0;
    return out;
}

LevelImage LevelImage::fromLevels(int width, int height, int bits, std::vector<std::uint8_t> levels) {
    LevelImage out(width, height, bits);
    // The count is compared with the vector the constructor built, so a negative width or height
    // counts as 0 here.
    if (levels.size() != out.m_levels.size())
        throw std::invalid_argument("The levels do not fill the picture");
    // Levels above the top are clamped, not refused: with 2 bits a 9 becomes 3.
    for (std::uint8_t& v : levels)
        v = static_cast<std::uint8_t>(std::min<int>(v, out.topLevel()));
    out.m_levels = std::move(levels);
    return out;
}

// Writes outside the picture are ignored, and the level is clamped: -1 becomes 0, and 20 at 4 bits
// becomes 15.
void LevelImage::setLevel(int x, int y, int level) {
    if (contains(x, y))
        m_levels[static_cast<size_t>(y) * m_width + x] =
            static_cast<std::uint8_t>(std::clamp(level, 0, topLevel()));
}

MonoImage LevelImage::ink() const {
    MonoImage out(m_width, m_height);
    for (int y = 0; y < m_height; ++y) {
        // Rows are read straight from m_levels because every (x, y) in this loop lies inside the
        // picture.
        const std::uint8_t* in = m_levels.data() + static_cast<size_t>(y) * m_width;
        for (int x = 0; x < m_width; ++x)
            if (in[x] != 0)
                out.setInk(x, y, true);
    }
    return out;
}

LevelImage filledLevels(int width, int height, int bits) {
    LevelImage out(width, height, bits);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setLevel(x, y, out.topLevel());
    return out;
}

LevelImage invertedLevels(const LevelImage& image) {
    LevelImage out(image.width(), image.height(), image.bits());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            out.setLevel(x, y, image.topLevel() - image.level(x, y));
    return out;
}

LevelImage rotatedLevels(const LevelImage& image, int dx, int dy) {
    const int w = image.width(), h = image.height();
    // An empty picture is returned as it is, since w or h would otherwise be a divisor of zero in
    // the modulo below.
    if (w == 0 || h == 0)
        return image;
    LevelImage out(w, h, image.bits());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.setLevel(((x + dx) % w + w) % w, ((y + dy) % h + h) % h, image.level(x, y));
    return out;
}

Raster rasterFromLevels(const LevelImage& image) {
    Raster r(image.width(), image.height());
    const int top = image.topLevel();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const int v = image.level(x, y); v != 0) {
                // This is 255 minus the level scaled to 0..255 with rounding: with 2 bits (top 3),
                // v = 1 gives 255 - (255 + 1) / 3 = 170, and v = 3 gives 0.
                const int grey = 255 - (v * 255 + top / 2) / top;
                r.setPixel(x, y, makeColorRef(static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey), static_cast<std::uint8_t>(grey)));
            }
    return r;
}

LevelImage levelsFromRaster(const Raster& raster, int bits) {
    LevelImage out(raster.width(), raster.height(), bits);
    const int top = out.topLevel();
    for (int y = 0; y < raster.height(); ++y)
        for (int x = 0; x < raster.width(); ++x) {
            const ColorRef c = raster.pixel(x, y);
            if (bits == 1) {
                out.setLevel(x, y, c != kWhite ? 1 : 0);
                continue;
            }
            // White, (765 + 1) / 3 = 255, gives darkness 0, and (100, 100, 101) gives 255 - 302 /
            // 3 = 155.
            const int dark = 255 - (redOf(c) + greenOf(c) + blueOf(c) + 1) / 3;
            // Adding 127 rounds to the nearest level: with 2 bits, darkness 155 gives (465 + 127)
            // / 255 = 2.
            out.setLevel(x, y, (dark * top + 127) / 255);
        }
    return out;
}

LevelImage pastedLevels(const LevelImage& target, const Raster& copy, int controlWidth,
                        int controlHeight) {
    // Exceeding the control on either side is enough for the copy to be stretched to the target's
    // size and converted whole.
    if (copy.height() > controlHeight || copy.width() > controlWidth) {
        Raster stretched = copy;
        StretchBitmap(stretched, target.width(), target.height());
        return levelsFromRaster(stretched, target.bits());
    }
    LevelImage out(target.width(), target.height(), target.bits());
    const LevelImage small = levelsFromRaster(copy, target.bits());
    // The copy starts at the top-left, and any part of it beyond the target is dropped by
    // setLevel.
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            out.setLevel(x, y, small.level(x, y));
    return out;
}

} // namespace glyphmill
