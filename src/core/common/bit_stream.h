#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

// Bits packed into bytes, the one packing every format writes and reads its bit fields with.
// MsbFirst: a value's bits from its highest, each byte filled from its top bit (Adafruit GFX
// and LVGL glyph bitmaps, the module's run-coded glyphs); LsbFirst: a value's bits from its
// lowest, each byte from bit 0 (u8g2's glyph records).
namespace glyphmill {

enum class BitOrder { MsbFirst, LsbFirst };

class BitWriter {
public:
    explicit BitWriter(BitOrder order) : m_order(order) {}

    // The `count` low bits of `value`.
    void put(std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            const int bit = m_order == BitOrder::MsbFirst ? count - 1 - i : i;
            if (m_used == 0)
                m_bytes.push_back(0);
            if ((value >> bit) & 1u)
                m_bytes.back() |= static_cast<std::uint8_t>(m_order == BitOrder::MsbFirst ? 0x80u >> m_used
                                                                                         : 1u << m_used);
            m_used = (m_used + 1) & 7;
        }
    }
    // The next value starts a byte of its own (the rest of this one stays zero).
    void alignToByte() { m_used = 0; }

    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    std::vector<std::uint8_t> take() {
        m_used = 0;
        return std::move(m_bytes);
    }

private:
    BitOrder m_order;
    std::vector<std::uint8_t> m_bytes;
    int m_used = 0; // bits of the last byte taken
};

// Reads what a BitWriter of the same order wrote; past the end it throws the reader's error.
class BitReader {
public:
    BitReader(const std::uint8_t* data, std::size_t size, BitOrder order) : m_data(data), m_size(size), m_order(order) {}

    bool has(std::uint64_t bits) const { return m_pos + bits <= static_cast<std::uint64_t>(m_size) * 8; }
    template <class Error = std::runtime_error> std::uint32_t get(int count, const char* pastEnd = "bits read past the end") {
        std::uint32_t v = 0;
        for (int i = 0; i < count; ++i, ++m_pos) {
            if (m_pos / 8 >= m_size)
                throw Error(pastEnd);
            const std::uint8_t byte = m_data[m_pos / 8];
            if (m_order == BitOrder::MsbFirst)
                v = (v << 1) | ((byte >> (7 - m_pos % 8)) & 1u);
            else
                v |= static_cast<std::uint32_t>((byte >> (m_pos % 8)) & 1u) << i;
        }
        return v;
    }
    std::uint64_t position() const { return m_pos; }
    void seek(std::uint64_t bit) { m_pos = bit; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    BitOrder m_order;
    std::uint64_t m_pos = 0;
};

} // namespace glyphmill
