// "Read HEX from C file": any text, any width text, into a small picture.
#include "mono/hex_import.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    // Two bytes at least, because data[1] is read for the flag below.
    if (size < 2)
        return 0;
    // The width text takes the first 1 + data[0] % 8 bytes, or just one when that would use up the
    // input. For example, data[0] = 10 and size 9 give three bytes.
    const std::string width(reinterpret_cast<const char*>(data),
                            1 + data[0] % 8 < size ? 1 + data[0] % 8 : 1);
    const std::string text(reinterpret_cast<const char*>(data) + width.size(), size - width.size());
    glyphmill::Raster picture(37, 19, glyphmill::kBlack);
    const auto r = glyphmill::mono::hexImport(text, picture, width, data[1] & 1, glyphmill::kWhite,
                                              glyphmill::kBlack);
    // Whatever the text says, the picture keeps its 37 x 19 size.
    if (picture.width() != 37 || picture.height() != 19 || r.valuesPainted < 0)
        std::abort();
    return 0;
}
