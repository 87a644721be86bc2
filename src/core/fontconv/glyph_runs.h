#pragma once

#include "common/mono_image.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// The run-length coding of glyph bits (the compressed layout): a glyph's stored rows read
// row by row as alternating runs of blank and inked pixels, blank first, each pair written as
// a blank count in `zeroBits` bits and an ink count in `oneBits` bits, most significant bit
// first, the glyph's code padded to a whole byte. A run longer than its field splits with an
// empty run of the other kind between the parts. The two widths are chosen per font to give
// the fewest bytes.
namespace glyphmill::fontconv {

struct RunCoding {
    int zeroBits = 4;
    int oneBits = 4;
    bool operator==(const RunCoding&) const = default;
};

// Rows y0 .. y0 + rows - 1 of the image as runs: blank, ink, blank, ... covering every pixel.
std::vector<std::uint32_t> glyphRuns(const MonoImage& image, int y0, int rows);

// The (blank, ink) pairs the runs are written as, each count within its field: a blank run
// longer than its field gives (max, 0) pairs first, an ink run (…, max) and (0, …) pairs; a
// missing last ink run counts 0. The u8g2 writer codes its glyphs' runs with the same pairs.
template <typename Pair>
void forEachRunPair(const std::vector<std::uint32_t>& runs, RunCoding c, Pair pair) {
    const std::uint32_t maxZero = (1u << c.zeroBits) - 1;
    const std::uint32_t maxOne = (1u << c.oneBits) - 1;
    for (size_t i = 0; i < runs.size(); i += 2) {
        std::uint32_t zeros = runs[i];
        std::uint32_t ones = i + 1 < runs.size() ? runs[i + 1] : 0;
        while (zeros > maxZero) {
            pair(maxZero, std::uint32_t{0});
            zeros -= maxZero;
        }
        std::uint32_t first = ones < maxOne ? ones : maxOne;
        pair(zeros, first);
        ones -= first;
        while (ones > 0) {
            first = ones < maxOne ? ones : maxOne;
            pair(std::uint32_t{0}, first);
            ones -= first;
        }
    }
}
std::vector<std::pair<std::uint32_t, std::uint32_t>> runPairs(const std::vector<std::uint32_t>& runs, RunCoding coding);

// The bytes of one glyph's runs in a coding.
std::vector<std::uint8_t> encodeRuns(const std::vector<std::uint32_t>& runs, RunCoding coding);
// The bytes those runs take in a coding, without making them.
std::uint64_t codedBytes(const std::vector<std::uint32_t>& runs, RunCoding coding);

// The widths (1 to 8 bits each) that give the fewest bytes for all the glyphs.
RunCoding chooseRunCoding(const std::vector<std::vector<std::uint32_t>>& glyphs);

// The glyph back from its bytes: `width` x `rows` pixels. Reads no byte past `size` (a code
// that runs past it stops there).
MonoImage decodeRuns(const std::uint8_t* bytes, size_t size, int width, int rows,
                     RunCoding coding);

} // namespace glyphmill::fontconv
