#pragma once

#include "common/mono_image.h"

#include <cstdint>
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
