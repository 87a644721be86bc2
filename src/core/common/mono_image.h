#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace glyphmill {

// A two-level picture: every pixel is ink (true, drawn black) or paper (false, white).
// Used for drawing surfaces and glyph images. Rows are stored as bits, leftmost pixel in
// the top bit of the first byte, each row starting on a new byte; unused bits stay 0.
class MonoImage {
public:
    MonoImage() = default;
    MonoImage(int width, int height)
        : m_width(width < 0 ? 0 : width), m_height(height < 0 ? 0 : height),
          m_stride((m_width + 7) / 8),
          m_bits(static_cast<size_t>(m_stride) * static_cast<size_t>(m_height), 0) {}

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }

    // Pixels outside the picture read as paper.
    bool ink(int x, int y) const {
        return contains(x, y) && (row(y)[x >> 3] & (0x80 >> (x & 7))) != 0;
    }
    void setInk(int x, int y, bool on) {
        if (!contains(x, y))
            return;
        const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        if (on)
            row(y)[x >> 3] |= mask;
        else
            row(y)[x >> 3] &= static_cast<std::uint8_t>(~mask);
    }
    void clear() { std::fill(m_bits.begin(), m_bits.end(), std::uint8_t{0}); }

    int stride() const { return m_stride; }
    std::uint8_t* row(int y) { return m_bits.data() + static_cast<size_t>(y) * m_stride; }
    const std::uint8_t* row(int y) const {
        return m_bits.data() + static_cast<size_t>(y) * m_stride;
    }

    bool operator==(const MonoImage&) const = default;

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<std::uint8_t> m_bits;
};

} // namespace glyphmill
