/*
 * Encodes pictures as PNG files held in memory, using libspng and not Qt. Each public function
 * first turns its source into a flat buffer of grey or red-green-blue bytes: ink becomes black on
 * white, coverage is inverted, and a raster's blue-green-red rows are reordered. encodePixels then
 * grows every pixel into a scale x scale block and hands the buffer to an spng encoder that writes
 * into memory. The finished file comes back as a std::string of its bytes, and any encoder failure
 * throws std::runtime_error.
 */
#include "imageio/png_writer.h"

#include <spng.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace glyphmill::imageio {

namespace {

// Pixels of `channels` bytes (1 grey, 3 red-green-blue), `width` x `height`, each `scale`
// times as a PNG.
std::string encodePixels(const std::vector<std::uint8_t>& source, int channels, int pictureWidth, int pictureHeight,
                         int scale) {
    // A scale of zero or less counts as 1, so each source pixel gives at least one output pixel.
    scale = std::max(1, scale);
    // An empty picture still makes a valid PNG. For example, 0 x 5 at scale 2 gives a 1 x 10 file,
    // whose pixels keep the 255 fill and so come out white.
    const auto width = static_cast<std::uint32_t>(std::max(1, pictureWidth * scale));
    const auto height = static_cast<std::uint32_t>(std::max(1, pictureHeight * scale));
    const size_t c = static_cast<size_t>(channels);
    // Every byte starts at 255, which is white in grey and in RGB. Only the pixels of the source
    // are overwritten below.
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * c, 255);
    for (int y = 0; y < pictureHeight; ++y) {
        // The first of the `scale` output rows for source row y lies y * scale full output rows
        // down. For example, scale 3, output width 30, grey, y 2: offset 2 * 3 * 30 = 180.
        std::uint8_t* line = pixels.data() + static_cast<size_t>(y) * scale * width * c;
        for (int x = 0; x < pictureWidth; ++x) {
            // `source` must hold pictureWidth * pictureHeight pixels of `c` bytes each, since it
            // is read at that stride with no check.
            const std::uint8_t* v = source.data() + (static_cast<size_t>(y) * pictureWidth + x) * c;
            // Each source pixel is copied `scale` times side by side along the output row.
            for (int dx = 0; dx < scale; ++dx)
                std::copy_n(v, c, line + (static_cast<size_t>(x) * scale + dx) * c);
        }
        // The finished first row is copied into the scale - 1 rows beneath it, which makes each
        // pixel a square block.
        for (int dy = 1; dy < scale; ++dy)
            std::copy_n(line, static_cast<size_t>(width) * c, line + static_cast<size_t>(dy) * width * c);
    }
    // The context is freed by spng_ctx_free on every way out, the throws below included.
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER), spng_ctx_free);
    if (!ctx)
        throw std::runtime_error("The PNG encoder could not be started");
    // The encoder writes into its own memory buffer, which is fetched after encoding.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = width;
    ihdr.height = height;
    ihdr.bit_depth = 8;
    // A channel count of 1 is written as grey. Any other count is written as 8-bit truecolour,
    // which takes 3 bytes a pixel.
    ihdr.color_type = channels == 1 ? SPNG_COLOR_TYPE_GRAYSCALE : SPNG_COLOR_TYPE_TRUECOLOR;
    spng_set_ihdr(ctx.get(), &ihdr);
    // SPNG_ENCODE_FINALIZE completes the file, end chunk included, in this one call.
    if (const int rc = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG,
                                         SPNG_ENCODE_FINALIZE);
        rc != 0)
        throw std::runtime_error(std::string("The PNG could not be made: ") + spng_strerror(rc));
    size_t size = 0;
    int error = 0;
    // libspng hands the caller a buffer that the caller must free. It is copied into the string
    // and then released.
    void* data = spng_get_png_buffer(ctx.get(), &size, &error);
    if (!data)
        throw std::runtime_error(std::string("The PNG could not be made: ") + spng_strerror(error));
    std::string out(static_cast<const char*>(data), size);
    std::free(data);
    return out;
}

std::string encodeGrey(const std::vector<std::uint8_t>& grey, int width, int height, int scale) {
    return encodePixels(grey, 1, width, height, scale);
}

} // namespace

// Pixels with ink become 0, black. The rest keep the 255 fill, white paper.
std::string encodeMonoPng(const MonoImage& picture, int scale) {
    std::vector<std::uint8_t> grey(static_cast<size_t>(picture.width()) * picture.height(), 255);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.ink(x, y))
                grey[static_cast<size_t>(y) * picture.width() + x] = 0;
    return encodeGrey(grey, picture.width(), picture.height(), scale);
}

// `coverage` must hold width * height values. Each value is inverted, so 0 becomes white 255, 255
// becomes black 0, and 64 becomes 191.
std::string encodeCoveragePng(const std::vector<std::uint8_t>& coverage, int width, int height, int scale) {
    std::vector<std::uint8_t> grey(coverage.size());
    for (size_t i = 0; i < coverage.size(); ++i)
        grey[i] = static_cast<std::uint8_t>(255 - coverage[i]);
    return encodeGrey(grey, width, height, scale);
}

// Raster rows hold blue, green, red; the outer bytes are swapped to give the red-green-blue order
// PNG takes.
std::string encodeRasterPng(const Raster& picture, int scale) {
    std::vector<std::uint8_t> rgb(static_cast<size_t>(picture.width()) * picture.height() * 3);
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* row = picture.row(y); // blue, green, red
        std::uint8_t* out = rgb.data() + static_cast<size_t>(y) * picture.width() * 3;
        for (int x = 0; x < picture.width(); ++x) {
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return encodePixels(rgb, 3, picture.width(), picture.height(), scale);
}

} // namespace glyphmill::imageio
