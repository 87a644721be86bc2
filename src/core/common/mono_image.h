#pragma once

#include <cstdint>
#include <algorithm>
#include <vector>

namespace glyphmill {

// A two-level picture: every pixel is ink (true, drawn black) or paper (false, white).
// Used for drawing surfaces and glyph images.
class MonoImage {
public:
    MonoImage() = default;
    MonoImage(int width, int height)
        : m_width(width < 0 ? 0 : width), m_height(height < 0 ? 0 : height),
          m_pixels(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Pixels outside the picture read as paper.
    bool ink(int x, int y) const {
        return contains(x, y) && m_pixels[index(x, y)] != 0;
    }
    void setInk(int x, int y, bool on) {
        if (contains(x, y))
            m_pixels[index(x, y)] = on ? 1 : 0;
    }
    void clear() { std::fill(m_pixels.begin(), m_pixels.end(), std::uint8_t{0}); }

    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    bool operator==(const MonoImage&) const = default;

private:
    size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
    }
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_pixels;
};

} // namespace glyphmill
