#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphmill {

// A colour as the platform packs it: 0x00BBGGRR (red in the low byte).
using ColorRef = std::uint32_t;

inline constexpr ColorRef kBlack = 0x000000;
inline constexpr ColorRef kWhite = 0xFFFFFF;

constexpr ColorRef makeColorRef(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<ColorRef>(r) | (static_cast<ColorRef>(g) << 8) |
           (static_cast<ColorRef>(b) << 16);
}
constexpr std::uint8_t redOf(ColorRef c) {
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t greenOf(ColorRef c) {
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t blueOf(ColorRef c) {
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

// The core's picture: 24 bits per pixel, rows top to bottom, each pixel stored as the
// bytes blue, green, red (the order of a 24-bit BMP), rows without padding.
class Raster {
public:
    Raster() = default;
    Raster(int width, int height, ColorRef fill = kWhite);
    // Takes `bytes` as the pixels (blue, green, red rows); it holds at least
    // width * height * 3 bytes, and any more are dropped. A decoder hands its buffer over
    // this way instead of copying it.
    Raster(int width, int height, std::vector<std::uint8_t>&& bytes);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width <= 0 || m_height <= 0; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    ColorRef pixel(int x, int y) const;
    void setPixel(int x, int y, ColorRef color);

    std::uint8_t* row(int y) { return m_data.data() + static_cast<size_t>(y) * rowBytes(); }
    const std::uint8_t* row(int y) const {
        return m_data.data() + static_cast<size_t>(y) * rowBytes();
    }
    size_t rowBytes() const { return static_cast<size_t>(m_width) * 3; }
    std::vector<std::uint8_t>& bytes() { return m_data; }
    const std::vector<std::uint8_t>& bytes() const { return m_data; }

    void fill(ColorRef color);

    bool operator==(const Raster&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_data;
};

// Replaces every colour byte b by 255 - b; returns the same raster.
Raster& InvertBitmap(Raster& bitmap);

// The w x h area of the raster whose top-left corner is (x, y); parts outside the raster
// take the colour `outside`.
Raster copyArea(const Raster& source, int x, int y, int w, int h, ColorRef outside);

// Replaces the raster by its nearest-neighbour stretch to the new size: pixels are
// repeated or dropped, never blended. Source column of target column x is
// floor(x * oldWidth / newWidth), likewise for rows.
void StretchBitmap(Raster& bitmap, int newWidth, int newHeight);
// The same stretch as a new raster, the source left as it is (and not copied first).
Raster stretchedBitmap(const Raster& bitmap, int newWidth, int newHeight);

// The stretch to `percent` of the raster's size (sizes rounded down), as the zoom bars of
// the picture windows show it.
void ZoomBitmap(Raster& bitmap, int percent);

// A w x h raster of `background` with the source stretched (nearest neighbour) to the
// largest size of its own proportions that fits, centred. An empty source gives only
// background.
Raster fitKeepingAspect(const Raster& source, int w, int h, ColorRef background);

} // namespace glyphmill
