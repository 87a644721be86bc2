#pragma once

#include "common/mono_image.h"
#include "common/raster.h"

#include <cstdint>
#include <vector>

namespace glyphmill {

// A glyph's picture as the glyph editors see it: every pixel one of 2^bits levels, 0 paper
// up to 2^bits - 1 ink. With 1 bit it is a two-level picture (MonoImage holds the same
// thing packed); with 2 or 4 bits an anti-aliased glyph's coverage.
class LevelImage {
public:
    LevelImage() = default;
    LevelImage(int width, int height, int bits = 1);
    // Ink as the top level of a 1-bit picture.
    static LevelImage fromMono(const MonoImage& image);
    // Levels row by row (width * height of them, each below 2^bits).
    static LevelImage fromLevels(int width, int height, int bits, std::vector<std::uint8_t> levels);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int bits() const { return m_bits; }
    int topLevel() const { return (1 << m_bits) - 1; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Pixels outside the picture read as paper; a level is clamped to the top level.
    int level(int x, int y) const {
        return contains(x, y) ? m_levels[static_cast<size_t>(y) * m_width + x] : 0;
    }
    void setLevel(int x, int y, int level);
    const std::vector<std::uint8_t>& levels() const { return m_levels; }

    // The pixels of any level above 0.
    MonoImage ink() const;

    bool operator==(const LevelImage&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    int m_bits = 1;
    std::vector<std::uint8_t> m_levels;
};

// The glyph editors' whole-picture operations over levels; each returns the new picture.
// For 1 bit they are the two-level operations (ink for the top level).
LevelImage filledLevels(int width, int height, int bits);
// Level v becomes top - v (ink and paper swapped, a grey mirrored).
LevelImage invertedLevels(const LevelImage& image);
// Moved by (dx, dy) with wrap-around.
LevelImage rotatedLevels(const LevelImage& image, int dx, int dy);

// The picture as the clipboard holds it: paper white, the top level black, the levels
// between evenly spaced greys.
Raster rasterFromLevels(const LevelImage& image);
// A copied picture read back in `bits` levels: with 1 bit anything but pure white is ink (as
// the packer reads a picture); with more bits a pixel's darkness is quantised,
// round(darkness * top / 255), darkness being 255 minus the mean of its three colours.
LevelImage levelsFromRaster(const Raster& raster, int bits);
// The paste rule of the glyph editors (see pastedImage) over levels of the target's depth.
LevelImage pastedLevels(const LevelImage& target, const Raster& copy, int controlWidth,
                        int controlHeight);

} // namespace glyphmill
