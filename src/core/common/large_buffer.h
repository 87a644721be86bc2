#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace glyphmill {

// Reserves room for `bytes` more in the vector and has the kernel provide the pages at once,
// as huge pages where it gives them: a picture-sized buffer then costs a few page faults
// instead of one for every 4 KiB, which for a large picture takes longer than converting
// it. The vector's size and contents are unchanged; small sizes only reserve.
void reserveLarge(std::vector<std::uint8_t>& buffer, size_t bytes);

} // namespace glyphmill
