#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphmill::imageio {

// Undoes a PNG row filter in place (0 none, 1 Sub, 2 Up, 3 Average, 4 Paeth): `row` holds
// `bytes` filtered bytes, `prev` the row above already undone (zeros for the first row),
// `bpp` bytes a pixel: 3 or 4 take the fast path, any other count 1..8 the plain one. False
// for an unknown filter.
bool undoPngFilter(int filter, std::uint8_t* row, const std::uint8_t* prev, size_t bytes,
                   size_t bpp);

} // namespace glyphmill::imageio
