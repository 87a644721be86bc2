// The per-user settings store: parsed or refused; what parses writes back to the same text.
#include "common/settings_store.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto hive = glyphmill::parseSettings(text)) {
        const std::string written = glyphmill::serialiseSettings(*hive);
        auto again = glyphmill::parseSettings(written);
        if (!again || glyphmill::serialiseSettings(*again) != written)
            std::abort();
    }
    return 0;
}
