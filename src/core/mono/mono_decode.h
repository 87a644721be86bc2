#pragma once

#include "common/mono_image.h"
#include "mono/mono_export.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

// The 1-bit outputs read back as the panel takes them: a C table's bytes, a binary file, a
// compressed table or file (its header and RLE stream) or the BMP file, into the pixels the
// panel shows. The previews and the tests draw from these, never from the picture itself.
namespace glyphmill::mono {

class OutputDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The RLE stream back into bytes: a byte alone is itself; a byte twice is followed by the
// count n (2..255) of its copies. At most `limit` bytes come out. Throws OutputDecodeError
// for a pair without its count or a count below 2.
std::vector<std::uint8_t> rleDecode(const std::uint8_t* data, size_t size,
                                    size_t limit = std::numeric_limits<size_t>::max());

// The bytes of a C text's first table, read as a compiler would; throws OutputDecodeError
// when the text holds none or a value that is not a byte.
std::vector<std::uint8_t> firstTableBytes(std::string_view cText);

// Packed bytes in an orientation back into a width x height picture; a set bit is a lit
// pixel (ink). Throws OutputDecodeError when the bytes are fewer than the picture takes.
MonoImage unpackPicture(const std::uint8_t* packed, size_t size, int width, int height,
                        ByteOrientation orientation);

// The compressed output's header (settings.includeHeader): 0x01, the output's size and the
// width, both 16 bits low byte first, in front of the RLE stream.
inline constexpr size_t kCompressedHeaderSize = 5;

struct DecodedOutput {
    MonoImage panel;      // what the panel shows: ink where a pixel is lit
    size_t flashBytes = 0; // the table's bytes (a C file) or the file's size
};

// `written` as saved with `settings` from a width x height picture: the AVR GCC file's C text
// (its table's values), the binary file, or the BMP file (lit where not black). Throws
// OutputDecodeError when the bytes do not hold such a picture.
DecodedOutput decodeOutput(const std::vector<std::uint8_t>& written, const ExportSettings& settings,
                           int width, int height);

} // namespace glyphmill::mono
