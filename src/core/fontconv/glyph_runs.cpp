#include "fontconv/glyph_runs.h"

#include <algorithm>
#include <limits>

namespace glyphmill::fontconv {

std::vector<std::uint32_t> glyphRuns(const MonoImage& image, int y0, int rows) {
    std::vector<std::uint32_t> runs;
    bool ink = false;
    std::uint32_t run = 0;
    for (int y = y0; y < y0 + rows; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool on = image.ink(x, y);
            if (on != ink) {
                runs.push_back(run);
                run = 0;
                ink = on;
            }
            ++run;
        }
    // The last run too, blank or not: the decoder stops when the pixels are covered, never
    // reading into the next glyph's bytes.
    if (run > 0)
        runs.push_back(run);
    return runs;
}

namespace {

// The (blank, ink) pairs the runs are written as, each within its field.
template <typename Pair>
void forEachPair(const std::vector<std::uint32_t>& runs, RunCoding c, Pair pair) {
    const std::uint32_t maxZero = (1u << c.zeroBits) - 1;
    const std::uint32_t maxOne = (1u << c.oneBits) - 1;
    for (size_t i = 0; i < runs.size(); i += 2) {
        std::uint32_t zeros = runs[i];
        std::uint32_t ones = i + 1 < runs.size() ? runs[i + 1] : 0;
        while (zeros > maxZero) {
            pair(maxZero, 0);
            zeros -= maxZero;
        }
        std::uint32_t first = std::min(ones, maxOne);
        pair(zeros, first);
        ones -= first;
        while (ones > 0) {
            first = std::min(ones, maxOne);
            pair(0, first);
            ones -= first;
        }
    }
}

} // namespace

std::uint64_t codedBytes(const std::vector<std::uint32_t>& runs, RunCoding c) {
    std::uint64_t pairs = 0;
    forEachPair(runs, c, [&](std::uint32_t, std::uint32_t) { ++pairs; });
    return (pairs * static_cast<std::uint64_t>(c.zeroBits + c.oneBits) + 7) / 8;
}

std::vector<std::uint8_t> encodeRuns(const std::vector<std::uint32_t>& runs, RunCoding c) {
    std::vector<std::uint8_t> out;
    std::uint64_t bit = 0;
    auto put = [&](std::uint32_t value, int bits) {
        for (int b = bits - 1; b >= 0; --b, ++bit) {
            if (bit % 8 == 0)
                out.push_back(0);
            if ((value >> b) & 1)
                out.back() |= static_cast<std::uint8_t>(0x80 >> (bit % 8));
        }
    };
    forEachPair(runs, c, [&](std::uint32_t zeros, std::uint32_t ones) {
        put(zeros, c.zeroBits);
        put(ones, c.oneBits);
    });
    return out;
}

RunCoding chooseRunCoding(const std::vector<std::vector<std::uint32_t>>& glyphs) {
    RunCoding best;
    std::uint64_t bestBytes = std::numeric_limits<std::uint64_t>::max();
    for (int zero = 1; zero <= 8; ++zero)
        for (int one = 1; one <= 8; ++one) {
            const RunCoding c{zero, one};
            std::uint64_t bytes = 0;
            for (const auto& runs : glyphs)
                bytes += codedBytes(runs, c);
            if (bytes < bestBytes) {
                bestBytes = bytes;
                best = c;
            }
        }
    return best;
}

MonoImage decodeRuns(const std::uint8_t* bytes, size_t size, int width, int rows,
                     RunCoding c) {
    MonoImage image(width, rows);
    const std::uint64_t total = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows);
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    std::uint64_t bit = 0;
    auto get = [&](int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = (v << 1) | ((bytes[bit / 8] >> (7 - bit % 8)) & 1u);
        return v;
    };
    std::uint64_t pos = 0;
    while (pos < total && bit + static_cast<std::uint64_t>(c.zeroBits + c.oneBits) <= bits) {
        pos += get(c.zeroBits);
        std::uint32_t ones = get(c.oneBits);
        for (; ones > 0 && pos < total; --ones, ++pos)
            image.setInk(static_cast<int>(pos % static_cast<std::uint64_t>(width)),
                         static_cast<int>(pos / static_cast<std::uint64_t>(width)), true);
    }
    return image;
}

} // namespace glyphmill::fontconv
