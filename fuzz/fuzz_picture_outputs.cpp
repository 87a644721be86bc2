// The picture outputs read back (the previews and tests read them): the 1-bit table, binary
// file, compressed output and bitmap under every setting, the libraries' bitmaps and word
// arrays, and the colour C texts. The first five bytes choose: the settings (format,
// orientation, inversion, compression, header), the width and the height (16 bits each).
#include "mono/library_pictures.h"
#include "mono/mono_decode.h"
#include "rgb/colour_formats.h"
#include "rgb/word_arrays.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace glyphmill;
    if (size < 5)
        return 0;
    const std::uint8_t mode = data[0];
    const int width = data[1] | data[2] << 8;
    const int height = data[3] | data[4] << 8;
    const std::vector<std::uint8_t> written(data + 5, data + size);
    const std::string_view text(reinterpret_cast<const char*>(written.data()), written.size());
    mono::ExportSettings s;
    s.format = mono::outputFormats()[mode % mono::outputFormats().size()].format;
    s.orientation = static_cast<mono::ByteOrientation>((mode >> 3) & 3);
    s.inverted = (mode >> 5) & 1;
    s.rle = (mode >> 6) & 1;
    s.includeHeader = (mode >> 7) & 1;
    try {
        const mono::DecodedOutput d = mono::decodeOutput(written, s, width, height);
        if (d.panel.width() != width || d.panel.height() != height)
            std::abort();
    } catch (const std::exception&) {
    }
    for (auto decode : {mono::decodeXbm, mono::decodeGfxBitmap})
        try {
            const MonoImage m = decode(text);
            // Every pixel came from the text: no picture larger than its values can hold.
            if (static_cast<std::uint64_t>((m.width() + 7) / 8) * static_cast<std::uint64_t>(m.height()) > size)
                std::abort();
        } catch (const std::exception&) {
        }
    for (bool swapped : {false, true})
        try {
            const Raster r = rgb::decodeWordArray(text, swapped);
            if (static_cast<std::uint64_t>(r.width()) * static_cast<std::uint64_t>(r.height()) > size)
                std::abort();
        } catch (const std::exception&) {
        }
    const rgb::PixelFormat format = rgb::pixelFormats()[mode % rgb::pixelFormats().size()].format;
    try {
        (void)rgb::decodeColourHeaderText(text, {format}, (mode >> 7) & 1, width, height);
    } catch (const std::exception&) {
    }
    return 0;
}
