#include "common/large_buffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace glyphmill {

void reserveLarge(std::vector<std::uint8_t>& buffer, size_t bytes) {
    const size_t used = buffer.size();
    buffer.reserve(used + bytes);
    constexpr size_t kWorthIt = 1 << 20;
    if (bytes < kWorthIt)
        return;
    // The whole pages inside the room not yet used.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto from = reinterpret_cast<std::uintptr_t>(buffer.data() + used);
    const auto to = reinterpret_cast<std::uintptr_t>(buffer.data() + used + bytes);
    const std::uintptr_t start = (from + page - 1) & ~(page - 1);
    const std::uintptr_t end = to & ~(page - 1);
    if (end <= start)
        return;
    void* at = reinterpret_cast<void*>(start);
    // Both are hints: an older kernel, or one without huge pages, says no and the pages
    // come one fault at a time as before.
    ::madvise(at, end - start, MADV_HUGEPAGE);
#ifdef MADV_POPULATE_WRITE
    ::madvise(at, end - start, MADV_POPULATE_WRITE);
#endif
}

} // namespace glyphmill
