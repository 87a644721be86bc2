// ".rg8" and ".rg5" raw pictures in both byte orders, and the byte-order guess.
#include "rgb/rgb_format.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    using namespace glyphmill::rgb;
    for (auto format : {RgbFormat::Rgb888, RgbFormat::Rgb565})
        for (auto order : {ByteOrder::LittleEndian, ByteOrder::BigEndian}) {
            try {
                const auto p = loadRgbBytes(bytes, format, order);
                const size_t need = static_cast<size_t>(p.picture.width()) *
                                    static_cast<size_t>(p.picture.height()) *
                                    (format == RgbFormat::Rgb888 ? 3 : 2);
                if (need > size)
                    std::abort();
            } catch (const RgbFileError&) {
            }
        }
    (void)likelierByteOrder565(bytes);
    return 0;
}
