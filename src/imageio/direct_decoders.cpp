#include "imageio/direct_decoders.h"

#include "common/large_buffer.h"
#include "common/text.h"
#include "imageio/png_filters.h"
#include "rgb/colour_formats.h"

#include <libdeflate.h>
#include <spng.h>

#include <cstdio> // jpeglib.h needs FILE first
#include <jpeglib.h>

#include <algorithm>
#include <functional>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace glyphmill::imageio {

namespace {
long long g_pictureLimit = kMaxPicturePixels;
} // namespace

void lowerPictureLimit(long long pixels) {
    g_pictureLimit = std::min(g_pictureLimit, pixels);
}

long long pictureLimit() {
    return g_pictureLimit;
}

void checkPictureSize(long long width, long long height) {
    if (width > 0 && height > 0 && width * height <= g_pictureLimit && width <= 65535 &&
        height <= 65535)
        return;
    throw PictureError("The picture is " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels; pictures may have at most " + std::to_string(kMaxPicturePixels) +
                       " pixels (8192 x 8192) and at most 65535 a side.");
}

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Whole numbers stored in files, most or least significant byte first.
std::uint32_t be32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}
std::uint16_t be16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
           std::uint32_t{p[3]} << 24;
}
std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

// Deflate packs at most this many bytes into one: a PNG shorter than its pixels divided by
// it cannot hold them.
constexpr size_t kDeflateMostPacked = 1032;

// The stream's length, its position kept; -1 when it cannot be told.
long streamLength(std::FILE* f) {
    const long here = std::ftell(f);
    if (here < 0 || std::fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long length = std::ftell(f);
    return std::fseek(f, here, SEEK_SET) == 0 ? length : -1;
}

// The refusal of a picture file, with the reason (a sentence without its full stop).
PictureError cannotOpen(const std::string& name, const std::string& reason) {
    return PictureError("Cannot open picture " + name + ": " + reason + ".");
}

// A file whose data cannot hold the picture its header claims, refused before the picture's
// memory is taken.
PictureError tooLittleData(const std::string& name, long long width, long long height) {
    return cannotOpen(name, "the file holds too little data for the picture its header claims (" +
                                std::to_string(width) + " x " + std::to_string(height) + ")");
}

// One row of 8-bit RGBA into the raster's blue, green, red; transparent parts are laid
// over white, as on a fresh canvas.
void storeRgbaRow(const std::uint8_t* in, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        const int a = in[3];
        if (a == 255) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            continue;
        }
        const int white = 255 * (255 - a) + 127;
        out[0] = static_cast<std::uint8_t>((in[2] * a + white) / 255);
        out[1] = static_cast<std::uint8_t>((in[1] * a + white) / 255);
        out[2] = static_cast<std::uint8_t>((in[0] * a + white) / 255);
    }
}

// A picture's rows as a decoder gives them, top to bottom: the address space is reserved
// at once, but a row's memory is only taken when its data has arrived, so a small file that
// claims a large picture and then fails costs what it really held.
class GrowingRaster {
public:
    GrowingRaster(int width, int height) : m_width(width), m_height(height) {
        m_bytes.reserve(static_cast<size_t>(width) * 3 * static_cast<size_t>(height));
    }
    std::uint8_t* nextRow() {
        const size_t rowBytes = static_cast<size_t>(m_width) * 3;
        m_bytes.resize(m_bytes.size() + rowBytes);
        return m_bytes.data() + m_bytes.size() - rowBytes;
    }
    bool complete() const {
        return m_bytes.size() == static_cast<size_t>(m_width) * 3 * static_cast<size_t>(m_height);
    }
    Raster finish() && { return Raster(m_width, m_height, std::move(m_bytes)); }

private:
    int m_width, m_height;
    std::vector<std::uint8_t> m_bytes;
};

// The picture turned or mirrored as an EXIF orientation (2..8) says, as a viewer shows it.
Raster orientedAs(Raster picture, int orientation) {
    if (orientation < 2 || orientation > 8)
        return picture;
    const int w = picture.width(), h = picture.height();
    const bool transposed = orientation >= 5;
    Raster out(transposed ? h : w, transposed ? w : h, kBlack);
    for (int y = 0; y < out.height(); ++y) {
        std::uint8_t* to = out.row(y);
        for (int x = 0; x < out.width(); ++x, to += 3) {
            int sx = x, sy = y;
            switch (orientation) {
            case 2: sx = w - 1 - x; break;
            case 3: sx = w - 1 - x, sy = h - 1 - y; break;
            case 4: sy = h - 1 - y; break;
            case 5: sx = y, sy = x; break;
            case 6: sx = y, sy = h - 1 - x; break;
            case 7: sx = w - 1 - y, sy = h - 1 - x; break;
            case 8: sx = w - 1 - y, sy = x; break;
            }
            std::memcpy(to, picture.row(sy) + static_cast<size_t>(sx) * 3, 3);
        }
    }
    return out;
}

// ---- PNG ---------------------------------------------------------------------------------

// The PNG files met most (8-bit RGB or RGBA, not interlaced, no transparent colour) are
// read here, with libdeflate, which inflates two to three times as fast as zlib: inflating
// is most of the time a large PNG takes. Every other PNG, and any file this reader finds
// wrong in any way, goes to libspng.
struct DeflateFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// What the IHDR of an 8-bit RGB or RGBA PNG without interlace says.
struct PlainPng {
    std::uint32_t w = 0, h = 0;
    size_t bpp = 0; // bytes a pixel: 3 or 4
    size_t rowBytes = 0;
    size_t rawSize = 0; // the inflated rows, each with its filter byte
    size_t maxCompressed = 0;
};

bool plainPngLayout(const std::uint8_t* ihdr) {
    const int depth = ihdr[8], colourType = ihdr[9];
    return depth == 8 && (colourType == 2 || colourType == 6) && ihdr[10] == 0 && ihdr[11] == 0 && ihdr[12] == 0;
}

// The signature and IHDR, when this reader reads the picture (nullopt: another reader does).
std::optional<PlainPng> readPlainPngHeader(std::FILE* f) {
    std::uint8_t head[8 + 8 + 13 + 4];
    if (std::fread(head, 1, sizeof head, f) != sizeof head || be32(head + 8) != 13 ||
        std::memcmp(head + 12, "IHDR", 4) != 0 || libdeflate_crc32(0, head + 12, 17) != be32(head + 29))
        return std::nullopt;
    const std::uint8_t* ihdr = head + 16;
    PlainPng png;
    png.w = be32(ihdr);
    png.h = be32(ihdr + 4);
    if (png.w == 0 || png.h == 0 || png.w > 65535 || png.h > 65535)
        return std::nullopt;
    checkPictureSize(png.w, png.h);
    if (!plainPngLayout(ihdr))
        return std::nullopt;
    png.bpp = ihdr[9] == 2 ? 3 : 4;
    png.rowBytes = static_cast<size_t>(png.w) * png.bpp;
    png.rawSize = (png.rowBytes + 1) * png.h;
    // Noise compresses to a little more than it is; a stream far longer is not a picture's.
    png.maxCompressed = png.rawSize + png.rawSize / 4 + 65536;
    return png;
}

// A chunk this reader must not skip: one that would change the pixels, or asks for more
// than this reader knows.
bool chunkStopsReading(const std::uint8_t* chunk, std::uint32_t length, bool idat, bool end, size_t compressedSize,
                       size_t maxCompressed) {
    if (std::memcmp(chunk + 4, "tRNS", 4) == 0 || length > maxCompressed)
        return true;
    const bool critical = !(chunk[4] & 0x20);
    if (!idat && !end && std::memcmp(chunk + 4, "PLTE", 4) != 0 && critical)
        return true;
    return idat && compressedSize + length > maxCompressed;
}

// The chunks up to IEND, the IDAT ones' data joined in `compressed`; false for a stream this
// reader leaves to another.
bool readPngChunks(std::FILE* f, const PlainPng& png, std::vector<std::uint8_t>& compressed) {
    std::vector<std::uint8_t> other;
    other.reserve(64 * 1024);
    for (bool end = false; !end;) {
        std::uint8_t chunk[8];
        if (std::fread(chunk, 1, 8, f) != 8)
            return false;
        const std::uint32_t length = be32(chunk);
        const bool idat = std::memcmp(chunk + 4, "IDAT", 4) == 0;
        end = std::memcmp(chunk + 4, "IEND", 4) == 0;
        if (chunkStopsReading(chunk, length, idat, end, compressed.size(), png.maxCompressed))
            return false;
        std::vector<std::uint8_t>& into = idat ? compressed : other;
        const size_t at = idat ? compressed.size() : 0;
        into.resize(at + length);
        std::uint8_t crc[4];
        if (std::fread(into.data() + at, 1, length, f) != length || std::fread(crc, 1, 4, f) != 4 ||
            libdeflate_crc32(libdeflate_crc32(0, chunk + 4, 4), into.data() + at, length) != be32(crc))
            return false;
    }
    return !compressed.empty();
}

bool inflatePng(const std::vector<std::uint8_t>& compressed, std::vector<std::uint8_t>& raw) {
    std::unique_ptr<libdeflate_decompressor, DeflateFree> inflater(libdeflate_alloc_decompressor());
    size_t produced = 0;
    return inflater &&
           libdeflate_zlib_decompress(inflater.get(), compressed.data(), compressed.size(), raw.data(), raw.size(),
                                      &produced) == LIBDEFLATE_SUCCESS &&
           produced == raw.size();
}

// Each row unfiltered in place, kept aside as the next row's "above", and written back as
// blue, green, red where the raster's row lies (never past the unread rows that follow).
bool unfilterPngRows(const PlainPng& png, std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> above(png.rowBytes, 0); // the row above, undone (zeros at first)
    const size_t outBytes = static_cast<size_t>(png.w) * 3;
    for (std::uint32_t y = 0; y < png.h; ++y) {
        std::uint8_t* row = raw.data() + static_cast<size_t>(y) * (png.rowBytes + 1);
        if (!undoPngFilter(row[0], row + 1, above.data(), png.rowBytes, png.bpp))
            return false;
        std::memcpy(above.data(), row + 1, png.rowBytes);
        std::uint8_t* out = raw.data() + static_cast<size_t>(y) * outBytes;
        if (png.bpp == 4) {
            storeRgbaRow(above.data(), out, static_cast<int>(png.w));
            continue;
        }
        const std::uint8_t* in = above.data();
        for (std::uint32_t x = 0; x < png.w; ++x, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    return true;
}

std::optional<Raster> decodePlainPng(std::FILE* f) {
    const std::optional<PlainPng> png = readPlainPngHeader(f);
    if (!png)
        return std::nullopt;
    // A file too short for the pixels its header promises is not given the memory (the
    // other readers find what is wrong with it).
    const long fileSize = streamLength(f);
    if (fileSize < 0 || png->rawSize / kDeflateMostPacked > static_cast<size_t>(fileSize))
        return std::nullopt;
    // The pixel buffer first, the compressed stream after it: when the stream is freed,
    // the output the command makes next takes its place instead of fresh pages.
    std::vector<std::uint8_t> raw;
    reserveLarge(raw, png->rawSize);
    raw.resize(png->rawSize);
    std::vector<std::uint8_t> compressed;
    reserveLarge(compressed, std::min(static_cast<size_t>(fileSize), png->maxCompressed));
    if (!readPngChunks(f, *png, compressed) || !inflatePng(compressed, raw))
        return std::nullopt;
    compressed = {};
    // Inflated into one buffer that then becomes the raster.
    if (!unfilterPngRows(*png, raw))
        return std::nullopt;
    return Raster(static_cast<int>(png->w), static_cast<int>(png->h), std::move(raw));
}

struct SpngFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

// A grey or palette PNG of 1 to 8 bits: each sample through a table of its colours (the
// palette, or the grey levels widened as libspng widens them; a transparent entry laid over
// white). An index past the palette is black, as in Qt's reader.
Raster decodeLookedUpPng(spng_ctx* ctx, const spng_ihdr& ihdr, const std::string& name) {
    auto failed = [&](int code) { return cannotOpen(name, spng_strerror(code)); };
    if (const int ret = spng_decode_image(ctx, nullptr, 0, SPNG_FMT_PNG, SPNG_DECODE_PROGRESSIVE);
        ret != 0)
        throw failed(ret);
    const int depth = ihdr.bit_depth;
    const unsigned levels = 1u << depth;
    std::array<std::array<std::uint8_t, 4>, 256> rgba{}; // black, opaque past the palette
    for (auto& entry : rgba)
        entry[3] = 255;
    spng_trns trns{};
    const bool hasTrns = spng_get_trns(ctx, &trns) == 0;
    if (ihdr.color_type == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte plte{};
        if (const int ret = spng_get_plte(ctx, &plte); ret != 0)
            throw failed(ret);
        for (unsigned i = 0; i < plte.n_entries && i < 256; ++i)
            rgba[i] = {plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue,
                       hasTrns && i < trns.n_type3_entries ? trns.type3_alpha[i]
                                                           : std::uint8_t{255}};
    } else {
        for (unsigned v = 0; v < levels; ++v) {
            const auto g = static_cast<std::uint8_t>(v * 255 / (levels - 1));
            rgba[v] = {g, g, g, hasTrns && trns.gray == v ? std::uint8_t{0} : std::uint8_t{255}};
        }
    }
    std::array<std::array<std::uint8_t, 3>, 256> bgr{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint8_t out[3];
        storeRgbaRow(rgba[i].data(), out, 1);
        std::memcpy(bgr[i].data(), out, 3);
    }
    const int width = static_cast<int>(ihdr.width);
    const int height = static_cast<int>(ihdr.height);
    std::vector<std::uint8_t> row((static_cast<size_t>(width) * depth + 7) / 8);
    GrowingRaster raster(width, height);
    const int perByte = 8 / depth;
    const unsigned mask = levels - 1;
    for (int y = 0; y < height; ++y) {
        const int ret = spng_decode_row(ctx, row.data(), row.size());
        if (ret != 0 && !(ret == SPNG_EOI && y == height - 1))
            throw failed(ret);
        std::uint8_t* out = raster.nextRow();
        if (depth == 8) {
            for (int x = 0; x < width; ++x, out += 3)
                std::memcpy(out, bgr[row[static_cast<size_t>(x)]].data(), 3);
            continue;
        }
        for (int x = 0; x < width; ++x, out += 3) {
            const int shift = 8 - depth * (x % perByte + 1);
            std::memcpy(out, bgr[(row[static_cast<size_t>(x / perByte)] >> shift) & mask].data(), 3);
        }
    }
    return std::move(raster).finish();
}

// Every other PNG. Once the signature has been seen, a file libspng cannot read is refused
// here with its reason: no other reader decodes it again without these limits.
namespace {

// Host-order 16-bit samples to 8 bits, rounded (v / 257).
void narrowSamples(const std::uint8_t* wide, std::uint8_t* narrow, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        std::uint16_t v;
        std::memcpy(&v, wide + i * 2, 2);
        narrow[i] = static_cast<std::uint8_t>((v + 128u) / 257u);
    }
}

// An interlaced picture, pass by pass: only this pass's pixels of the row are new (Adam7:
// every step-th from start).
void storeInterlacedRow(const std::uint8_t* rgba, const spng_row_info& info, Raster& whole,
                        std::vector<std::uint8_t>& converted) {
    static constexpr int kStart[7] = {0, 4, 0, 2, 0, 1, 0};
    static constexpr int kStep[7] = {8, 8, 4, 4, 2, 2, 1};
    const int width = whole.width();
    const int pass = std::clamp(info.pass, 0, 6);
    const auto y = static_cast<int>(std::min<std::uint32_t>(info.row_num, whole.height() - 1));
    storeRgbaRow(rgba, converted.data(), width);
    std::uint8_t* out = whole.row(y);
    for (int x = kStart[pass]; x < width; x += kStep[pass])
        std::memcpy(out + static_cast<size_t>(x) * 3, converted.data() + static_cast<size_t>(x) * 3, 3);
}

// Where the decoded rows go: the raster grown row by row, or (interlaced) a whole raster the
// passes fill.
class PngRowTarget {
public:
    PngRowTarget(int width, int height, bool interlaced)
        : m_interlaced(interlaced), m_growing(interlaced ? 0 : width, interlaced ? 0 : height),
          m_whole(interlaced ? Raster(width, height, kBlack) : Raster()),
          m_converted(interlaced ? static_cast<size_t>(width) * 3 : 0), m_width(width) {}
    void store(const std::uint8_t* rgba, const spng_row_info& info) {
        if (m_interlaced)
            storeInterlacedRow(rgba, info, m_whole, m_converted);
        else
            storeRgbaRow(rgba, m_growing.nextRow(), m_width);
    }
    Raster finish(const std::function<PictureError(int)>& failed) {
        if (m_interlaced)
            return std::move(m_whole);
        if (!m_growing.complete())
            throw failed(SPNG_EIDAT_TOO_SHORT);
        return std::move(m_growing).finish();
    }

private:
    bool m_interlaced;
    GrowingRaster m_growing;
    Raster m_whole;
    std::vector<std::uint8_t> m_converted;
    int m_width;
};

// The rows libspng decodes to RGBA, one at a time: the RGBA rows are never held whole.
Raster decodePngRows(spng_ctx* ctx, const spng_ihdr& ihdr, const std::function<PictureError(int)>& failed) {
    const bool deep = ihdr.bit_depth > 8;
    const size_t rowBytes = static_cast<size_t>(ihdr.width) * 4;
    std::vector<std::uint8_t> row(rowBytes * (deep ? 2 : 1));
    std::vector<std::uint8_t> narrow(deep ? rowBytes : 0);
    PngRowTarget target(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height),
                        ihdr.interlace_method != SPNG_INTERLACE_NONE);
    for (int ret = 0; ret != SPNG_EOI;) {
        spng_row_info info{};
        if (const int got = spng_get_row_info(ctx, &info); got != 0) {
            if (got == SPNG_EOI)
                break;
            throw failed(got);
        }
        ret = spng_decode_row(ctx, row.data(), row.size());
        if (ret != 0 && ret != SPNG_EOI)
            throw failed(ret);
        const std::uint8_t* rgba = row.data();
        if (deep) {
            narrowSamples(row.data(), narrow.data(), rowBytes);
            rgba = narrow.data();
        }
        target.store(rgba, info);
    }
    return target.finish(failed);
}

} // namespace

Raster decodePng(std::FILE* f, const std::string& name) {
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(0));
    if (!ctx || spng_set_png_file(ctx.get(), f) != 0)
        throw cannotOpen(name, "out of memory");
    const std::function<PictureError(int)> failed = [&](int code) { return cannotOpen(name, spng_strerror(code)); };
    spng_set_image_limits(ctx.get(), 65535, 65535);
    spng_set_chunk_limits(ctx.get(), 64u << 20, 64u << 20);
    spng_ihdr ihdr{};
    if (const int ret = spng_get_ihdr(ctx.get(), &ihdr); ret != 0)
        throw failed(ret);
    checkPictureSize(ihdr.width, ihdr.height);
    const int width = static_cast<int>(ihdr.width);
    const int height = static_cast<int>(ihdr.height);
    // A file too short for its pixels (at least a bit each) is refused before any memory is
    // taken.
    const long fileSize = streamLength(f);
    if (fileSize >= 0 &&
        static_cast<size_t>(width) * static_cast<size_t>(height) / 8 / kDeflateMostPacked > static_cast<size_t>(fileSize))
        throw tooLittleData(name, width, height);
    // Grey and palette pictures of up to 8 bits (not interlaced) are read as their own
    // samples and looked up in a table of their few colours: libspng's widening of them to
    // RGBA is most of the time such a picture takes.
    const bool lookedUp = ihdr.interlace_method == SPNG_INTERLACE_NONE && ihdr.bit_depth <= 8 &&
                          (ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE || ihdr.color_type == SPNG_COLOR_TYPE_INDEXED);
    if (lookedUp)
        return decodeLookedUpPng(ctx.get(), ihdr, name);
    // 16-bit samples are narrowed here (Qt's reader loses a transparent colour of them).
    if (const int ret = spng_decode_image(ctx.get(), nullptr, 0, ihdr.bit_depth > 8 ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8,
                                          SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        ret != 0)
        throw failed(ret);
    // An EXIF orientation in a PNG is not applied, as Qt's reader does not apply it either.
    return decodePngRows(ctx.get(), ihdr, failed);
}

// ---- JPEG --------------------------------------------------------------------------------

struct JpegErrors {
    jpeg_error_mgr mgr{};
    std::jmp_buf jump{};
    // Set when the decoder is stopped on purpose: the refusal is final, never handed on to
    // Qt's reader (which would decode the same bomb without any limit).
    const char* refusal = nullptr;
    // libjpeg's own words for the error that stopped it.
    char message[JMSG_LENGTH_MAX] = {};
};

// A valid progressive picture has about ten scans; a file of thousands makes libjpeg-turbo
// walk the whole coefficient buffer for each. Past this many the file is refused.
constexpr int kMaxJpegScans = 64;
// The coefficient buffer of an 8192 x 8192 4:4:4 picture: what the program's limit needs.
constexpr long kMaxJpegMemory = 384L * 1024 * 1024;

void jpegProgress(j_common_ptr common) {
    if (!common->is_decompressor)
        return;
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(info->err);
        errors->refusal = "it has more scans than any picture needs";
        std::longjmp(errors->jump, 1);
    }
}

[[noreturn]] void jpegFail(j_common_ptr info) {
    info->err->format_message(info, reinterpret_cast<JpegErrors*>(info->err)->message);
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}
// Warnings are counted (as libjpeg's own handler does), not printed.
void jpegMessage(j_common_ptr info, int level) {
    if (level < 0)
        ++info->err->num_warnings;
}

std::uint32_t readExif32(const std::uint8_t* p, bool big) {
    return big ? be32(p) : le32(p);
}
std::uint16_t readExif16(const std::uint8_t* p, bool big) {
    return big ? be16(p) : le16(p);
}

// The EXIF orientation (1..8) of a TIFF block; 1 when it has none or cannot be read.
int exifOrientation(const std::uint8_t* tiff, size_t n) {
    if (n < 8 || !(tiff[0] == tiff[1] && (tiff[0] == 'M' || tiff[0] == 'I')))
        return 1;
    const bool big = tiff[0] == 'M';
    const std::uint32_t ifd = readExif32(tiff + 4, big);
    if (ifd > n - 2)
        return 1;
    const unsigned entries = readExif16(tiff + ifd, big);
    if (entries > (n - ifd - 2) / 12)
        return 1;
    for (unsigned i = 0; i < entries; ++i) {
        const std::uint8_t* e = tiff + ifd + 2 + 12 * i;
        if (readExif16(e, big) == 0x0112) { // orientation, a SHORT
            const int value = readExif16(e + 8, big);
            return value >= 1 && value <= 8 ? value : 1;
        }
    }
    return 1;
}

// The orientation of a JPEG's APP1 block ("Exif\0\0" and a TIFF block); 1 for another APP1
// block (XMP).
int jpegExifOrientation(const std::uint8_t* data, size_t size) {
    if (size < 6 || std::memcmp(data, "Exif\0\0", 6) != 0)
        return 1;
    return exifOrientation(data + 6, size - 6);
}

// The steps that may fail inside libjpeg, each in a function of its own: the jump back
// lands in a frame that holds nothing with a destructor.
bool readJpegHeader(jpeg_decompress_struct& info, JpegErrors& errors, std::FILE* f) {
    if (setjmp(errors.jump))
        return false;
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kMaxJpegMemory;
    jpeg_stdio_src(&info, f);
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    return true;
}

bool startJpeg(jpeg_decompress_struct& info, JpegErrors& errors, J_COLOR_SPACE space) {
    if (setjmp(errors.jump))
        return false;
    info.out_color_space = space;
    jpeg_start_decompress(&info);
    return true;
}

// Grey rows become three equal channels; CMYK rows (stored inverted, as Adobe's programs
// write them and as Qt's reader takes them) become red, green and blue as c·k/255 and so on.
bool readJpegRows(jpeg_decompress_struct& info, JpegErrors& errors, GrowingRaster& raster,
                  std::uint8_t* otherRow) {
    if (setjmp(errors.jump))
        return false;
    const auto width = static_cast<int>(info.output_width);
    const bool cmyk = info.out_color_space == JCS_CMYK;
    while (info.output_scanline < info.output_height) {
        std::uint8_t* out = raster.nextRow();
        JSAMPROW row = otherRow ? otherRow : out;
        jpeg_read_scanlines(&info, &row, 1);
        if (!otherRow)
            continue;
        const std::uint8_t* in = otherRow;
        if (cmyk) {
            for (int x = 0; x < width; ++x, out += 3, in += 4) {
                out[0] = static_cast<std::uint8_t>(in[3] * in[2] / 255);
                out[1] = static_cast<std::uint8_t>(in[3] * in[1] / 255);
                out[2] = static_cast<std::uint8_t>(in[3] * in[0] / 255);
            }
        } else {
            for (int x = 0; x < width; ++x, out += 3)
                out[0] = out[1] = out[2] = in[x];
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Once the start marker has been seen, a file libjpeg cannot read is refused here with its
// reason: no other reader decodes it again without these limits. A stream that ends early
// or has a damaged block is read as libjpeg patches it (the rest flat grey), as every viewer
// shows it.
Raster decodeJpeg(std::FILE* f, const std::string& name) {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.mgr);
    errors.mgr.error_exit = jpegFail;
    errors.mgr.emit_message = jpegMessage;
    struct Destroy {
        jpeg_decompress_struct* info;
        ~Destroy() { jpeg_destroy_decompress(info); } // safe also when never created
    } destroy{&info};
    auto refused = [&] {
        return cannotOpen(name, errors.refusal ? errors.refusal : errors.message);
    };

    if (!readJpegHeader(info, errors, f))
        throw refused();
    checkPictureSize(info.image_width, info.image_height);
    // Every 8 x 8 block of every component takes at least one bit of Huffman-coded data (its
    // DC difference): a file with less data than that after its header cannot hold the
    // picture its header claims, and is refused before the picture's memory is taken.
    if (!info.arith_code) {
        // libjpeg has counted each component's blocks by the time the header is read.
        std::uint64_t blocks = 0;
        for (int c = 0; c < info.num_components; ++c)
            blocks += static_cast<std::uint64_t>(info.comp_info[c].width_in_blocks) *
                      info.comp_info[c].height_in_blocks;
        const long length = streamLength(f);
        const long here = std::ftell(f);
        if (length >= 0 && here >= 0) {
            const std::uint64_t remaining = static_cast<std::uint64_t>(length - here) +
                                            info.src->bytes_in_buffer;
            if (remaining * 8 < blocks)
                throw tooLittleData(name, info.image_width, info.image_height);
        }
    }
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    int orientation = 1;
    for (auto* m = info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && orientation == 1)
            orientation = jpegExifOrientation(m->data, m->data_length);
    const bool grey = info.num_components == 1;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = jpegProgress;
    info.progress = &progress;
    if (!startJpeg(info, errors, grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR))
        throw refused();
    GrowingRaster raster(static_cast<int>(info.output_width),
                         static_cast<int>(info.output_height));
    std::vector<std::uint8_t> otherRow(grey ? info.output_width : cmyk ? info.output_width * 4 : 0);
    if (!readJpegRows(info, errors, raster, otherRow.empty() ? nullptr : otherRow.data()))
        throw refused();
    return orientedAs(std::move(raster).finish(), orientation);
}

// ---- BMP ---------------------------------------------------------------------------------

// One colour channel of a 16- or 32-bit pixel, scaled to 8 bits.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    std::uint32_t max = 0;
    explicit Channel(std::uint32_t m) : mask(m) {
        if (mask == 0)
            return;
        while (!((mask >> shift) & 1))
            ++shift;
        max = mask >> shift;
    }
    std::uint8_t of(std::uint32_t v) const {
        return max == 0 ? 0 : static_cast<std::uint8_t>(((v & mask) >> shift) * 255 / max);
    }
};

// The pixels of an RLE8 or RLE4 bitmap as palette indices, bottom row first. Every code is
// checked: a run, a literal or a delta past the picture, or data that ends before the
// end-of-bitmap marker, refuses the file (no pixel is left to whatever memory held).
// The palette indexes of a run-length coded bitmap as its codes put them: rows are taken as
// the codes reach them (a file that claims a large picture and stops early costs what it
// held); the rows never reached are index 0.
class BmpRlePixels {
public:
    BmpRlePixels(int bits, int width, int height, std::vector<std::uint8_t>& index)
        : m_bits(bits), m_width(width), m_height(height), m_index(index) {
        m_index.clear();
        m_index.reserve(static_cast<size_t>(width) * static_cast<size_t>(height));
    }

    // The `i`th pixel of a run whose byte (8 bits) or pair of nibbles (4 bits) is `byte`.
    bool putRunPixel(int byte, int i) { return put(m_bits == 8 ? byte : (i % 2 == 0 ? byte >> 4 : byte & 0x0F)); }
    void endLine() {
        m_x = 0;
        ++m_y;
    }
    void finish() { m_index.resize(static_cast<size_t>(m_width) * static_cast<size_t>(m_height), 0); }
    bool move(int dx, int dy) {
        if (m_x + dx > m_width || m_y + dy >= m_height)
            return false;
        m_x += dx;
        m_y += dy;
        return true;
    }
    // A literal run of `count` pixels, padded to a 16-bit boundary.
    bool literal(std::FILE* f, int count) {
        const int bytes = m_bits == 8 ? count : (count + 1) / 2;
        std::uint8_t literal[256];
        if (std::fread(literal, 1, static_cast<size_t>(bytes), f) != static_cast<size_t>(bytes))
            return false;
        for (int i = 0; i < count; ++i)
            if (!putRunPixel(m_bits == 8 ? literal[i] : literal[i / 2], i))
                return false;
        return bytes % 2 == 0 || std::fgetc(f) != EOF;
    }

private:
    bool put(int value) {
        if (m_x >= m_width || m_y >= m_height)
            return false;
        const size_t at = static_cast<size_t>(m_y) * static_cast<size_t>(m_width) + static_cast<size_t>(m_x++);
        if (at >= m_index.size())
            m_index.resize(at + static_cast<size_t>(m_width) - static_cast<size_t>(m_x - 1), 0);
        m_index[at] = static_cast<std::uint8_t>(value);
        return true;
    }

    int m_bits, m_width, m_height;
    std::vector<std::uint8_t>& m_index;
    int m_x = 0, m_y = 0; // m_y counts rows from the bottom
};

bool decodeBmpRle(std::FILE* f, int bits, int width, int height, std::vector<std::uint8_t>& index) {
    BmpRlePixels pixels(bits, width, height, index);
    for (;;) {
        const int count = std::fgetc(f);
        const int value = std::fgetc(f);
        if (count == EOF || value == EOF)
            return false; // no end-of-bitmap marker
        bool ok = true;
        if (count > 0) {
            for (int i = 0; i < count && ok; ++i)
                ok = pixels.putRunPixel(value, i);
        } else if (value == 0) { // end of line
            pixels.endLine();
        } else if (value == 1) { // end of bitmap
            pixels.finish();
            return true;
        } else if (value == 2) { // delta
            const int dx = std::fgetc(f), dy = std::fgetc(f);
            ok = dx != EOF && dy != EOF && pixels.move(dx, dy);
        } else {
            ok = pixels.literal(f, value);
        }
        if (!ok)
            return false;
    }
}

// BMP: 24 bits, or 1, 4 or 8 bits through a palette, 16 and 32 bits (with or without
// bit fields), and RLE8/RLE4. A file that ends before its pixels do is refused: Qt's
// reader would show whatever its memory held.
// What a BMP's headers say of its pixels.
struct BmpHeader {
    size_t got = 0; // the header bytes read
    std::array<std::uint8_t, 66> head{};
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t rawHeight = 0;
    int bits = 0;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    bool rle = false;
    bool bitFields = false;
    bool topDown = false;
    int height = 0;
};

[[noreturn]] void bmpIncomplete(const std::string& path) {
    throw cannotOpen(path, "the file ends before its pixels do; it may not have been copied whole");
}

bool knownBmpDepth(int bits) {
    return bits == 32 || bits == 24 || bits == 16 || bits == 8 || bits == 4 || bits == 1;
}

// The fields of the file header and the 40-byte information header.
void readBmpFields(BmpHeader& h) {
    const auto& head = h.head;
    h.dataOffset = le32(&head[10]);
    h.infoSize = le32(&head[14]);
    h.width = static_cast<std::int32_t>(le32(&head[18]));
    h.rawHeight = static_cast<std::int32_t>(le32(&head[22]));
    h.bits = le16(&head[28]);
    h.compression = le32(&head[30]);
    h.coloursUsed = le32(&head[46]);
    h.rle = (h.compression == 1 && h.bits == 8) || (h.compression == 2 && h.bits == 4);
    h.bitFields = h.compression == 3 && (h.bits == 16 || h.bits == 32);
}

void checkBmpSize(const BmpHeader& h, const std::string& path) {
    if (h.width <= 0 || h.rawHeight == 0 || h.rawHeight == INT32_MIN)
        throw cannotOpen(path, "its header gives no picture size");
    checkPictureSize(h.width, h.rawHeight < 0 ? -static_cast<long long>(h.rawHeight) : h.rawHeight);
}

// The headers, when this reader reads the variant (nullopt: Qt's reader takes it). A picture
// too large is refused whoever would read it, before any variant is handed on.
std::optional<BmpHeader> readBmpHeader(std::FILE* f, const std::string& path) {
    BmpHeader h;
    h.got = std::fread(h.head.data(), 1, h.head.size(), f);
    if (h.got < 54)
        return std::nullopt;
    readBmpFields(h);
    const bool usualHeader = h.infoSize >= 40 && h.infoSize <= 1024;
    if (usualHeader)
        checkBmpSize(h, path);
    // Other headers (OS/2), and compressions or depths not read here, go to Qt's reader.
    const bool readHere = usualHeader && le16(&h.head[26]) == 1 && knownBmpDepth(h.bits);
    if (!readHere || !(h.compression == 0 || h.rle || h.bitFields))
        return std::nullopt;
    h.topDown = h.rawHeight < 0;
    if (h.topDown && h.rle)
        throw cannotOpen(path, "a compressed bitmap cannot run from the top down");
    h.height = h.topDown ? -h.rawHeight : h.rawHeight;
    return h;
}

// 16 and 32 bits: the channel masks (the defaults, or the three that follow the 40-byte
// header, which are also where the larger headers keep them).
std::array<Channel, 3> bmpChannels(const BmpHeader& h, const std::string& path) {
    if (h.bitFields) {
        if (h.got < 66)
            bmpIncomplete(path);
        return {Channel(le32(&h.head[54])), Channel(le32(&h.head[58])), Channel(le32(&h.head[62]))};
    }
    if (h.bits == 16)
        return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    return {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF)};
}

using BmpPalette = std::vector<std::array<std::uint8_t, 3>>; // blue, green, red

BmpPalette readBmpPalette(std::FILE* f, const BmpHeader& h, const std::string& path) {
    BmpPalette palette;
    const std::uint32_t count = h.coloursUsed ? h.coloursUsed : (1u << h.bits);
    if (count > (1u << h.bits))
        throw cannotOpen(path, "its palette has more colours than its pixels can choose from");
    if (std::fseek(f, 14 + static_cast<long>(h.infoSize), SEEK_SET) != 0)
        bmpIncomplete(path);
    std::vector<std::uint8_t> quads(count * 4);
    if (std::fread(quads.data(), 1, quads.size(), f) != quads.size())
        bmpIncomplete(path);
    for (std::uint32_t i = 0; i < count; ++i)
        palette.push_back({quads[i * 4], quads[i * 4 + 1], quads[i * 4 + 2]});
    return palette;
}

std::optional<Raster> decodeBmpRlePixels(std::FILE* f, const BmpHeader& h, const BmpPalette& palette,
                                         const std::string& path) {
    if (std::fseek(f, static_cast<long>(h.dataOffset), SEEK_SET) != 0)
        bmpIncomplete(path);
    std::vector<std::uint8_t> index;
    if (!decodeBmpRle(f, h.bits, h.width, h.height, index))
        throw cannotOpen(path, "its compressed pixels are damaged or end too early");
    Raster raster(h.width, h.height, kBlack);
    for (int y = 0; y < h.height; ++y) {
        std::uint8_t* out = raster.row(h.height - 1 - y);
        const std::uint8_t* in = index.data() + static_cast<size_t>(y) * h.width;
        for (int x = 0; x < h.width; ++x, out += 3) {
            if (in[x] >= palette.size())
                return std::nullopt;
            std::memcpy(out, palette[in[x]].data(), 3);
        }
    }
    return raster;
}

// One stored row into the raster's row; false for a palette index past the palette.
bool convertBmpRow(const BmpHeader& h, const std::uint8_t* row, std::uint8_t* out,
                   const std::array<Channel, 3>& masks, const BmpPalette& palette) {
    if (h.bits == 24) {
        std::memcpy(out, row, static_cast<size_t>(h.width) * 3);
        return true;
    }
    if (h.bits == 16 || h.bits == 32) {
        const int bytes = h.bits / 8;
        for (int x = 0; x < h.width; ++x, out += 3) {
            const std::uint8_t* p = row + static_cast<size_t>(x) * bytes;
            const std::uint32_t v = bytes == 2 ? le16(p) : le32(p);
            out[0] = masks[2].of(v);
            out[1] = masks[1].of(v);
            out[2] = masks[0].of(v);
        }
        return true;
    }
    const int perByte = 8 / h.bits;
    const int mask = (1 << h.bits) - 1;
    for (int x = 0; x < h.width; ++x, out += 3) {
        const int shift = 8 - h.bits * (x % perByte + 1);
        const size_t index = (row[static_cast<size_t>(x / perByte)] >> shift) & mask;
        if (index >= palette.size())
            return false;
        std::memcpy(out, palette[index].data(), 3);
    }
    return true;
}

std::optional<Raster> decodeBmp(std::FILE* f, const std::string& path) {
    const std::optional<BmpHeader> header = readBmpHeader(f, path);
    if (!header)
        return std::nullopt;
    const BmpHeader& h = *header;
    const std::array<Channel, 3> masks =
        h.bits == 16 || h.bits == 32 ? bmpChannels(h, path) : std::array<Channel, 3>{Channel(0), Channel(0), Channel(0)};
    const BmpPalette palette = h.bits <= 8 ? readBmpPalette(f, h, path) : BmpPalette();
    if (h.rle)
        return decodeBmpRlePixels(f, h, palette, path);
    const size_t stride = ((static_cast<size_t>(h.width) * static_cast<size_t>(h.bits) + 31) / 32) * 4;
    // All the rows must be in the file: told before the picture's memory is taken.
    const long fileSize = streamLength(f);
    if (fileSize >= 0 && static_cast<size_t>(fileSize) < h.dataOffset + stride * h.height)
        bmpIncomplete(path);
    if (std::fseek(f, static_cast<long>(h.dataOffset), SEEK_SET) != 0)
        return std::nullopt;
    std::vector<std::uint8_t> row(stride);
    Raster raster(h.width, h.height, kBlack);
    for (int i = 0; i < h.height; ++i) {
        if (std::fread(row.data(), 1, stride, f) != stride)
            bmpIncomplete(path);
        if (!convertBmpRow(h, row.data(), raster.row(h.topDown ? i : h.height - 1 - i), masks, palette))
            return std::nullopt;
    }
    return raster;
}

} // namespace

std::optional<Raster> decodeDirectly(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return std::nullopt;
    std::setvbuf(file.get(), nullptr, _IOFBF, 256 * 1024); // a large file in few reads
    return decodeDirectly(file.get(), path);
}

std::optional<Raster> decodeDirectly(std::FILE* file, const std::string& name) {
    std::array<std::uint8_t, 8> magic{};
    if (std::fread(magic.data(), 1, magic.size(), file) != magic.size() ||
        std::fseek(file, 0, SEEK_SET) != 0)
        return std::nullopt;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(magic.data(), kPng, 8) == 0) {
        if (auto picture = decodePlainPng(file))
            return picture;
        if (std::fseek(file, 0, SEEK_SET) != 0)
            throw cannotOpen(name, "it cannot be read");
        return decodePng(file, name);
    }
    if (magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
        return decodeJpeg(file, name);
    if (magic[0] == 'B' && magic[1] == 'M')
        return decodeBmp(file, name);
    return std::nullopt;
}

namespace {

// The width and height a raw picture file's header claims, checked against the limit.
void checkRawHeader(const std::string& path) {
    if (File raw{std::fopen(path.c_str(), "rb")}) {
        std::uint8_t head[4];
        if (std::fread(head, 1, 4, raw.get()) == 4)
            checkPictureSize(head[0] | head[1] << 8, head[2] | head[3] << 8);
    }
}

} // namespace

OpenedPicture openColourRaw(const std::string& path, const rgb::PixelLayout& layout) {
    try {
        checkRawHeader(path);
        rgb::DecodedRaw raw = rgb::loadColourRawFile(path, layout);
        return OpenedPicture{std::move(raw.picture), std::move(raw.comment)};
    } catch (const rgb::RgbFileError& e) {
        throw PictureError(path + ": " + e.what());
    }
}

std::optional<OpenedPicture> openDirectly(const std::string& path, rgb::ByteOrder order) {
    // A raw file of any layout, by its extension (.rg8 and .rg5 as RGB).
    if (const auto format = rgb::layoutOfRawExtension(std::filesystem::path(path).extension().string()))
        return openColourRaw(path, {*format, order == rgb::ByteOrder::BigEndian});
    if (auto picture = decodeDirectly(path))
        return OpenedPicture{std::move(*picture), {}};
    return std::nullopt;
}

} // namespace glyphmill::imageio
