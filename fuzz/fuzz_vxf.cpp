// ".vxf" font files: read or refused, and what is read writes back and reads the same.
#include "sfg/sfg_file.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const glyphmill::sfg::SfgFont font = glyphmill::sfg::parseFontFile(text);
        const glyphmill::sfg::SfgFont again =
            glyphmill::sfg::parseFontFile(glyphmill::sfg::fontFileText(font));
        if (again.charCount != font.charCount || again.rangeFrom != font.rangeFrom)
            std::abort();
    } catch (const glyphmill::sfg::SfgError&) {
    }
    return 0;
}
