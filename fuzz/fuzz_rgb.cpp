// ".rg8" and ".rg5" raw pictures in both byte orders, the byte-order guess, and the raw files
// of the other layouts (.rg4 .rg3 .rg6 .gr2 .gr4 .ep2, BGR .rg8/.rg5).
#include "rgb/colour_formats.h"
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
    for (const FormatInfo& f : pixelFormats()) {
        PixelLayout layout;
        layout.format = f.format;
        try {
            const DecodedRaw raw = decodeColourRawFile(bytes, layout);
            // Every pixel came from the file: no picture larger than its bytes can hold.
            const std::uint64_t need = encodedSize(raw.picture.width(), raw.picture.height(), f.format);
            if (need > size)
                std::abort();
        } catch (const std::exception&) {
        }
    }
    return 0;
}
