/*
 * Converts a raster stored blue, green, red to and from the packed pixel layouts of small
 * displays, and wraps those bytes in raw files and C header text. RGB 888 and 565 are handed to
 * the rgb_format functions. The BGR, 444, 332, 666, grey and e-paper layouts are encoded and
 * decoded here through two static maps keyed by format. encodedSize is the byte count that
 * encoders, decoders and file readers all agree on. Grey and e-paper output can be dithered,
 * either with a Bayer matrix or by error diffusion. quantised runs a picture through both
 * directions to show what a layout keeps.
 */
#include "rgb/colour_formats.h"

#include "common/c_initializers.h"

#include "common/c_emitter.h"

#include "common/c_limits.h"
#include "common/text.h"
#include "rgb/raw_source.h"
#include "rgb/rgb_format.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <stdexcept>

namespace glyphmill::rgb {
namespace {

// The raster stores blue, green, red.
struct Rgb {
    int r, g, b;
};
// Reads the three bytes at 3 * x in row y and returns them as red, green, blue. There is no bounds
// check, so x and y must lie inside the raster.
Rgb pixelAt(const Raster& p, int x, int y) {
    const std::uint8_t* q = p.row(y) + 3 * static_cast<size_t>(x);
    return {q[2], q[1], q[0]};
}
// Writes in the raster's blue, green, red order. Each value is cast to a byte, so callers pass
// 0..255.
void setRgb(Raster& p, int x, int y, int r, int g, int b) {
    std::uint8_t* q = p.row(y) + 3 * static_cast<size_t>(x);
    q[0] = static_cast<std::uint8_t>(b);
    q[1] = static_cast<std::uint8_t>(g);
    q[2] = static_cast<std::uint8_t>(r);
}

// A channel of `bits` bits widened to 8 as a panel shows it (the top bits repeated below).
int widen(int v, int bits) {
    // The top bits are repeated below so that full scale maps to 255 and zero to 0. For bits 5,
    // 0x1F gives 0xF8 | 0x07 = 0xFF and 0x10 gives 0x84. For bits 2, the value 1 gives 0x40 | 0x10
    // | 0x04 | 0x01 = 0x55.
    int out = v << (8 - bits);
    for (int shift = bits; shift < 8; shift += bits)
        out |= (v << (8 - bits)) >> shift;
    // Keeps the result one byte even if v carries more than `bits` bits.
    return out & 0xFF;
}

int luma(const Rgb& c) {
    // Uses Rec. 601 weights in thousandths, and the + 500 rounds to nearest. White gives 255000 +
    // 500 → 255; pure red 255 gives 76745 / 1000 → 76.
    return (299 * c.r + 587 * c.g + 114 * c.b + 500) / 1000;
}

size_t packedRow(int width, int bitsPerPixel) {
    // Each row starts on a byte boundary. For example, width 5 at 2 bits is 10 bits, which rounds
    // up to 2 bytes.
    return (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 7) / 8;
}

// Grey levels (0 .. top) of the picture, the luma's error diffused (the nearest level alone is
// packed directly by encodePixels).
std::vector<int> diffusedGreyLevels(const Raster& p, int top, Diffusion diffusion) {
    const int w = p.width(), h = p.height();
    std::vector<int> levels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Diffused values can leave 0..255, hence the clamp. With top 3, a value of 128 gives 1.506,
    // which rounds to level 2.
    auto levelOf = [top](double v) { return std::clamp(static_cast<int>(std::lround(v * top / 255.0)), 0, top); };
    const DiffusionKernel& k = diffusionKernel(diffusion);
    std::vector<double> value(levels.size());
    // Every pixel's luma is filled in before any error moves, so error added to a later pixel
    // builds on its luma.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            value[static_cast<size_t>(y) * w + x] = luma(pixelAt(p, x, y));
    // Pixels are visited left to right and top to bottom. Each tap adds error / divisor * weight
    // to its pixel. Taps falling past the left, right or bottom edge are dropped, along with their
    // share.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const int level = levelOf(value[i]);
            levels[i] = level;
            // The error is measured against the level's own luma. With top 3, a value of 100 gives
            // level 1 (85), so the error of 15 is spread over the taps.
            const double error = value[i] - level * 255.0 / top;
            for (const auto& [dx, dy, weight] : k.taps) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && nx < w && ny < h)
                    value[static_cast<size_t>(ny) * w + nx] += error * weight / k.divisor;
            }
        }
    return levels;
}

// The e-paper ink nearest a colour: 0 black, 1 white, 2 red, a tie going to the earlier.
template <class T> int nearestInk(T r, T g, T b) {
    // These are squared RGB distances. T is double for the diffused values, which may lie outside
    // 0..255. The <= comparisons give ties to the earlier ink. Mid grey (128,128,128) comes out at
    // 48387 to white against 48897 to red, so it is white. (128,0,0) comes out at 16129 to red
    // against 16384 to black, so it is red.
    const T toBlack = r * r + g * g + b * b;
    const T toWhite = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    const T toRed = (255 - r) * (255 - r) + g * g + b * b;
    return toBlack <= toWhite && toBlack <= toRed ? 0 : toWhite <= toRed ? 1 : 2;
}

// E-paper classes (0 black, 1 white, 2 red) with the colour error diffused in RGB (the nearest
// ink alone is packed directly by encodePixels).
std::vector<int> diffusedEpaperClasses(const Raster& p, Diffusion diffusion) {
    // Indexed by nearestInk's class, so the chosen ink's colour can be subtracted to give the
    // error.
    static const std::array<Rgb, 3> inks = {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{255, 0, 0}};
    const int w = p.width(), h = p.height();
    std::vector<int> classes(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<std::array<double, 3>> value(classes.size());
    const DiffusionKernel& k = diffusionKernel(diffusion);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb c = pixelAt(p, x, y);
            value[static_cast<size_t>(y) * w + x] = {double(c.r), double(c.g), double(c.b)};
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            const auto& v = value[i];
            const int best = nearestInk(v[0], v[1], v[2]);
            classes[i] = best;
            // The three channels' errors are diffused independently, each by the same kernel
            // weights.
            const std::array<double, 3> error = {v[0] - inks[best].r, v[1] - inks[best].g, v[2] - inks[best].b};
            for (const auto& [dx, dy, weight] : k.taps) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && nx < w && ny < h)
                    for (int ch = 0; ch < 3; ++ch)
                        value[static_cast<size_t>(ny) * w + nx][ch] += error[ch] * weight / k.divisor;
            }
        }
    return classes;
}

} // namespace

// Entries are searched in this order by parsePixelFormat, formatInfo and layoutOfRawExtension.
// .rg8 and .rg5 are shared by the RGB and BGR layouts, so layoutOfRawExtension tells them apart
// before searching here.
const std::vector<FormatInfo>& pixelFormats() {
    static const std::vector<FormatInfo> list = {
        {PixelFormat::Rgb888, "888", ".rg8", "RGB 8-bit 888", "format 8-bit (888)"},
        {PixelFormat::Rgb565, "565", ".rg5", "RGB 16-bit 565", "format 16-bit (565)"},
        {PixelFormat::Bgr888, "bgr888", ".rg8", "BGR 888 (24-bit, blue first)", "BGR 888 (24-bit, blue first)"},
        {PixelFormat::Bgr565, "bgr565", ".rg5", "BGR 565 (16-bit, blue in the top bits)",
         "BGR 565 (16-bit, blue in the top bits)"},
        {PixelFormat::Rgb444, "444", ".rg4", "RGB 444 (12-bit, two pixels in three bytes)",
         "RGB 444 (12-bit, two pixels in three bytes)"},
        {PixelFormat::Rgb332, "332", ".rg3", "RGB 332 (8-bit)", "RGB 332 (8-bit)"},
        {PixelFormat::Rgb666, "666", ".rg6", "RGB 666 (18-bit in three bytes)", "RGB 666 (18-bit in three bytes)"},
        {PixelFormat::Grey2, "grey2", ".gr2", "Grey, 2 bits (4 levels)", "Grey, 2 bits (4 levels)"},
        {PixelFormat::Grey4, "grey4", ".gr4", "Grey, 4 bits (16 levels)", "Grey, 4 bits (16 levels)"},
        {PixelFormat::Epaper, "epaper", ".ep2", "E-paper black/white/red (two planes)",
         "E-paper black/white/red (two planes)"},
    };
    return list;
}

bool isSixteenBit(PixelFormat format) {
    return format == PixelFormat::Rgb565 || format == PixelFormat::Bgr565;
}

std::optional<PixelFormat> parsePixelFormat(std::string_view key) {
    // Trimmed and case-folded first, so " 565 " finds the 565 entry. The "rgb…" spellings after
    // the table loop are aliases that the table does not hold.
    const std::string k = foldCase(trimView(key));
    for (const FormatInfo& f : pixelFormats())
        if (k == f.key)
            return f.format;
    if (k == "rgb888")
        return PixelFormat::Rgb888;
    if (k == "rgb565")
        return PixelFormat::Rgb565;
    if (k == "rgb444")
        return PixelFormat::Rgb444;
    if (k == "rgb332")
        return PixelFormat::Rgb332;
    if (k == "rgb666")
        return PixelFormat::Rgb666;
    return std::nullopt;
}

const FormatInfo& formatInfo(PixelFormat format) {
    for (const FormatInfo& f : pixelFormats())
        if (f.format == format)
            return f;
    // Reached only for a format that has no entry in pixelFormats().
    throw std::logic_error("unknown pixel format");
}

std::optional<PixelFormat> layoutOfRawExtension(std::string_view extension, bool blueFirst) {
    // Unlike keys, extensions are not trimmed. blueFirst settles only .rg8 and .rg5; ".RG5" with
    // blueFirst gives Bgr565. Any other extension takes the format of its table entry.
    const std::string e = foldCase(extension);
    if (e == ".rg8")
        return blueFirst ? PixelFormat::Bgr888 : PixelFormat::Rgb888;
    if (e == ".rg5")
        return blueFirst ? PixelFormat::Bgr565 : PixelFormat::Rgb565;
    for (const FormatInfo& f : pixelFormats())
        if (e == f.extension)
            return f.format;
    return std::nullopt;
}

std::optional<Diffusion> parseDiffusion(std::string_view name) {
    // Trimmed and case-folded here, then resolved by parseDither.
    return parseDither(foldCase(trimView(name)));
}

std::uint64_t encodedSize(int width, int height, PixelFormat format) {
    // Negative sizes count as zero. The 64-bit product keeps large pictures from overflowing.
    const auto w = static_cast<std::uint64_t>(std::max(width, 0));
    const auto h = static_cast<std::uint64_t>(std::max(height, 0));
    switch (format) {
    case PixelFormat::Rgb888:
    case PixelFormat::Bgr888:
    case PixelFormat::Rgb666:
        return w * h * 3;
    case PixelFormat::Rgb565:
    case PixelFormat::Bgr565:
        return w * h * 2;
    case PixelFormat::Rgb444:
        // 444 packs pixel pairs into three bytes, and a lone last pixel takes two. For example, 5
        // pixels take 2 * 3 + 2 = 8 bytes.
        return (w * h / 2) * 3 + (w * h % 2) * 2;
    case PixelFormat::Rgb332:
        return w * h;
    case PixelFormat::Grey2:
        return packedRow(width, 2) * h;
    case PixelFormat::Grey4:
        return packedRow(width, 4) * h;
    case PixelFormat::Epaper:
        // Two planes of one bit per pixel: black/white first, red second, each with rows padded to
        // whole bytes.
        return packedRow(width, 1) * h * 2;
    }
    // Reached only by a value outside the listed formats.
    return 0;
}

namespace {

// The formats of whole bytes a pixel: one loop a row, written in place; `write` takes red,
// green, blue and where the pixel's bytes go.
template <class Write> std::vector<std::uint8_t> encodeWholeBytes(const Raster& p, size_t bytes, Write write) {
    // No row padding: rows lie back to back at `bytes` per pixel, matching encodedSize for these
    // formats.
    const int w = p.width(), h = p.height();
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * bytes);
    std::uint8_t* o = out.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* q = p.row(y); // blue, green, red
        for (int x = 0; x < w; ++x, q += 3, o += bytes)
            write(q[2], q[1], q[0], o);
    }
    return out;
}

// 444: the pixels as one stream across the rows, two to three bytes.
std::vector<std::uint8_t> encode444(const Raster& p) {
    // Pairs run across row ends, so in an odd-width picture a row's last pixel pairs with the next
    // row's first. Only the top nibble of each channel is kept. (0xAB,0xCD,0xEF) followed by
    // (0x12,0x34,0x56) gives 0xAC, 0xE1, 0x35.
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<size_t>(encodedSize(p.width(), p.height(), PixelFormat::Rgb444)));
    std::optional<Rgb> pending;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Rgb c = pixelAt(p, x, y);
            if (!pending) {
                pending = c;
                continue;
            }
            const Rgb a = *pending;
            out.push_back(std::uint8_t((a.r >> 4) << 4 | (a.g >> 4)));
            out.push_back(std::uint8_t((a.b >> 4) << 4 | (c.r >> 4)));
            out.push_back(std::uint8_t((c.g >> 4) << 4 | (c.b >> 4)));
            pending.reset();
        }
    // The unpaired last pixel takes two bytes, with blue's nibble high and the low nibble zero.
    // This matches encodedSize's + 2.
    if (pending) {
        out.push_back(std::uint8_t((pending->r >> 4) << 4 | (pending->g >> 4)));
        out.push_back(std::uint8_t((pending->b >> 4) << 4));
    }
    return out;
}

// Every pixel's value from `valueAt(x, y)` (a diffusion's, or the pixel's own), handed to
// `put` with the row's bytes.
template <class ValueAt, class Put>
void packRows(int w, int h, size_t rowBytes, std::vector<std::uint8_t>& out, ValueAt valueAt, Put put) {
    // `out` must already be rowBytes * h bytes and zeroed, because each `put` only ORs its bits
    // into the row.
    for (int y = 0; y < h; ++y) {
        std::uint8_t* o = out.data() + rowBytes * static_cast<size_t>(y);
        for (int x = 0; x < w; ++x)
            put(o, x, valueAt(x, y));
    }
}

// A Bayer matrix laid over the picture: each pixel's offset, (cell + 1/2) / cells - 1/2 of a
// step (between -1/2 and 1/2), by which ordered dithering moves it before the nearest level.
struct OrderedMatrix {
    // The Bayer values are taken as 0..cells - 1. With side 2 (cells 4), cell 0 gives 0.5 / 4 -
    // 0.5 = -0.375 and cell 3 gives +0.375. Positions wrap with x % side and y % side.
    explicit OrderedMatrix(int s) : side(s), cells(s * s), matrix(bayerMatrix(s)) {}
    double offset(int x, int y) const {
        return (matrix[static_cast<size_t>((y % side) * side + x % side)] + 0.5) / cells - 0.5;
    }
    int side, cells;
    std::span<const int> matrix;
};

std::vector<std::uint8_t> encodeGrey(const Raster& p, const PixelLayout& layout) {
    const int w = p.width(), h = p.height();
    // Any format but Grey2 is packed at 4 bits. Only Grey2 and Grey4 are routed here.
    const int bits = layout.format == PixelFormat::Grey2 ? 2 : 4;
    const int top = (1 << bits) - 1;
    const size_t rowBytes = packedRow(w, bits);
    std::vector<std::uint8_t> out(rowBytes * static_cast<size_t>(h), 0);
    // A pixel's level into its row, the first pixel in the top bits.
    auto put = [bits](std::uint8_t* row, int x, int level) {
        // With bits 2 and x 1, the bit offset is 2, so the level is shifted left 8 - 2 - 2 = 4
        // into bits 5..4 of byte 0.
        const int bit = x * bits;
        row[bit >> 3] |= static_cast<std::uint8_t>(level << (8 - bits - (bit & 7)));
    };
    // A positive Bayer side marks ordered dithering. It is tested before the error-diffusion
    // branch, so an ordered choice never reaches diffusedGreyLevels.
    if (const int side = bayerSide(layout.diffusion); side > 0) {
        // Ordered: each pixel's level moved by its cell of the matrix, (cell + 1/2) / cells - 1/2
        // of a level step, then the nearest level.
        const OrderedMatrix matrix(side);
        packRows(w, h, rowBytes, out,
                 [&](int x, int y) {
                     const std::uint8_t* q = p.row(y) + static_cast<size_t>(x) * 3;
                     // With top 3, luma 128 scales to 1.506. Offset -0.375 gives 1.13, which
                     // rounds to 1, and +0.375 gives 1.88, which rounds to 2, so flat mid grey
                     // becomes a pattern of levels 1 and 2.
                     const double shifted = luma({q[2], q[1], q[0]}) * top / 255.0 + matrix.offset(x, y);
                     return std::clamp(static_cast<int>(std::lround(shifted)), 0, top);
                 },
                 put);
        return out;
    }
    if (layout.diffusion != Diffusion::None) {
        const std::vector<int> levels = diffusedGreyLevels(p, top, layout.diffusion);
        packRows(w, h, rowBytes, out, [&](int x, int y) { return levels[static_cast<size_t>(y) * w + x]; }, put);
        return out;
    }
    // Packed as they are read: the level of each pixel's luma, from a table.
    std::array<std::uint8_t, 256> levelOfLuma{};
    for (int v = 0; v < 256; ++v)
        levelOfLuma[static_cast<size_t>(v)] = static_cast<std::uint8_t>(std::lround(v * top / 255.0));
    packRows(w, h, rowBytes, out,
             [&](int x, int y) {
                 const std::uint8_t* q = p.row(y) + static_cast<size_t>(x) * 3;
                 return static_cast<int>(levelOfLuma[static_cast<size_t>(luma({q[2], q[1], q[0]}))]);
             },
             put);
    return out;
}

// Both planes at once: each pixel's ink sets its bit in either. Black/white plane: 1 = white
// (red counts as not black there: the colour plane paints it); colour plane: 1 = red; either
// inverted as the controller wants it.
std::vector<std::uint8_t> encodeEpaper(const Raster& p, const PixelLayout& layout) {
    const int w = p.width(), h = p.height();
    const size_t rowBytes = packedRow(w, 1);
    const size_t planeBytes = rowBytes * static_cast<size_t>(h);
    std::vector<std::uint8_t> out(planeBytes * 2, 0);
    // `bw` points at a row of the first plane. Adding planeBytes reaches the same row of the red
    // plane. The buffer starts zeroed, so only bits that end up 1 are set.
    auto put = [&](std::uint8_t* bw, int x, int ink) {
        const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
        // The XOR with each invert flag flips the plane's meaning. Red (ink 2) without inversion
        // sets its bit in both planes.
        if ((ink != 0) != layout.invertBlackWhite)
            bw[x >> 3] |= mask;
        if ((ink == 2) != layout.invertRed)
            bw[planeBytes + (x >> 3)] |= mask;
    };
    if (const int side = bayerSide(layout.diffusion); side > 0) {
        // Ordered: each channel moved by the pixel's cell of the matrix, (cell + 1/2) / cells
        // - 1/2 of the step between the inks (255), then the nearest ink. A still pattern:
        // nothing crawls from one refresh to the next.
        const OrderedMatrix matrix(side);
        packRows(w, h, rowBytes, out,
                 [&](int x, int y) {
                     const std::uint8_t* q = p.row(y) + static_cast<size_t>(x) * 3;
                     // One shift is applied to all three channels. With side 2, 0.375 * 255 rounds
                     // to ±96 and 0.125 * 255 to ±32.
                     const int shift = static_cast<int>(std::lround(matrix.offset(x, y) * 255));
                     auto moved = [shift](std::uint8_t v) { return std::clamp(v + shift, 0, 255); };
                     // The raster's bytes are blue, green, red, so they are passed in reverse.
                     return nearestInk<int>(moved(q[2]), moved(q[1]), moved(q[0]));
                 },
                 put);
        return out;
    }
    if (layout.diffusion != Diffusion::None) {
        const std::vector<int> classes = diffusedEpaperClasses(p, layout.diffusion);
        packRows(w, h, rowBytes, out, [&](int x, int y) { return classes[static_cast<size_t>(y) * w + x]; }, put);
        return out;
    }
    // With no dithering, each pixel is given its nearest ink.
    packRows(w, h, rowBytes, out,
             [&](int x, int y) {
                 const std::uint8_t* q = p.row(y) + static_cast<size_t>(x) * 3;
                 return nearestInk<int>(q[2], q[1], q[0]);
             },
             put);
    return out;
}

} // namespace

namespace {

std::vector<std::uint8_t> encodeRgb(const Raster& p, const PixelLayout& layout) {
    // Only Rgb888 and Rgb565 are mapped to this encoder. Every format other than Rgb888 is passed
    // on as 565.
    return pixelBytes(p, layout.format == PixelFormat::Rgb888 ? RgbFormat::Rgb888 : RgbFormat::Rgb565,
                      layout.bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian);
}

std::vector<std::uint8_t> encodeBgr888(const Raster& p, const PixelLayout&) {
    return encodeWholeBytes(p, 3, [](int r, int g, int b, std::uint8_t* o) {
        o[0] = std::uint8_t(b);
        o[1] = std::uint8_t(g);
        o[2] = std::uint8_t(r);
    });
}

std::vector<std::uint8_t> encodeBgr565(const Raster& p, const PixelLayout& layout) {
    return encodeWholeBytes(p, 2, [big = layout.bigEndian](int r, int g, int b, std::uint8_t* o) {
        // Blue goes in the top 5 bits, green in the middle 6 and red in the low 5. bigEndian
        // writes the high byte first. Pure blue is 0xF800, which gives 00 F8 little-endian.
        const unsigned v = ((b >> 3) << 11) | ((g >> 2) << 5) | (r >> 3);
        o[big ? 1 : 0] = std::uint8_t(v);
        o[big ? 0 : 1] = std::uint8_t(v >> 8);
    });
}

std::vector<std::uint8_t> encodeRgb332(const Raster& p, const PixelLayout&) {
    return encodeWholeBytes(
        p, 1, [](int r, int g, int b, std::uint8_t* o) { o[0] = std::uint8_t((r >> 5) << 5 | (g >> 5) << 2 | (b >> 6)); });
}

std::vector<std::uint8_t> encodeRgb666(const Raster& p, const PixelLayout&) {
    return encodeWholeBytes(p, 3, [](int r, int g, int b, std::uint8_t* o) {
        // Each channel keeps its top 6 bits in place with the low two cleared, giving one byte per
        // channel.
        o[0] = std::uint8_t(r & 0xFC);
        o[1] = std::uint8_t(g & 0xFC);
        o[2] = std::uint8_t(b & 0xFC);
    });
}

std::vector<std::uint8_t> encode444Layout(const Raster& p, const PixelLayout&) {
    // Adapts encode444 to the Encoder signature. The layout carries nothing 444 uses.
    return encode444(p);
}

using Encoder = std::vector<std::uint8_t> (*)(const Raster&, const PixelLayout&);
using Decoder = void (*)(Raster&, const std::uint8_t*, const PixelLayout&);

} // namespace

std::vector<std::uint8_t> encodePixels(const Raster& p, const PixelLayout& layout) {
    // Built once on first call. A format missing from the map gives an empty vector rather than an
    // exception.
    static const std::map<PixelFormat, Encoder> encoders = {
        {PixelFormat::Rgb888, encodeRgb},       {PixelFormat::Rgb565, encodeRgb},   {PixelFormat::Bgr888, encodeBgr888},
        {PixelFormat::Bgr565, encodeBgr565},    {PixelFormat::Rgb444, encode444Layout}, {PixelFormat::Rgb332, encodeRgb332},
        {PixelFormat::Rgb666, encodeRgb666},    {PixelFormat::Grey2, encodeGrey},   {PixelFormat::Grey4, encodeGrey},
        {PixelFormat::Epaper, encodeEpaper},
    };
    const auto it = encoders.find(layout.format);
    return it == encoders.end() ? std::vector<std::uint8_t>() : it->second(p, layout);
}

namespace {

// The formats of whole bytes a pixel: `read` takes a pixel's bytes and gives red, green, blue.
template <class Read> void decodeWholeBytes(Raster& p, const std::uint8_t* in, size_t bytes, Read read) {
    // Reads w * h * bytes consecutive bytes, the mirror of encodeWholeBytes. The caller has
    // checked the size beforehand.
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x, in += bytes) {
            const auto [r, g, b] = read(in);
            setRgb(p, x, y, r, g, b);
        }
}

void decode444(Raster& p, const std::uint8_t* bytes) {
    const size_t w = static_cast<size_t>(p.width());
    const size_t n = w * static_cast<size_t>(p.height());
    for (size_t i = 0; i < n; ++i) {
        // Pixel i lies in three-byte group i / 2. The first of a pair reads t[0] and the top of
        // t[1]. The second reads the low nibble of t[1] and both nibbles of t[2]. A lone last
        // pixel touches only t[0] and t[1], the two bytes encodedSize counts for it.
        const std::uint8_t* t = bytes + (i / 2) * 3;
        const bool second = i % 2 != 0;
        const int r = second ? t[1] & 0xF : t[0] >> 4;
        const int g = second ? t[2] >> 4 : t[0] & 0xF;
        const int b = second ? t[2] & 0xF : t[1] >> 4;
        // Each nibble is widened to a byte, so 0xA becomes 0xAA.
        setRgb(p, static_cast<int>(i % w), static_cast<int>(i / w), widen(r, 4), widen(g, 4), widen(b, 4));
    }
}

void decodeGrey(Raster& p, const std::uint8_t* in, int bits) {
    const int top = (1 << bits) - 1;
    const size_t row = packedRow(p.width(), bits);
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const int bit = x * bits;
            const int level = (in[static_cast<size_t>(y) * row + bit / 8] >> (8 - bits - bit % 8)) & top;
            // Integer scaling back to 0..255. With top 3, levels 1 and 2 give 85 and 170. With top
            // 15, level 8 gives 136.
            const int v = level * 255 / top;
            setRgb(p, x, y, v, v, v);
        }
}

void decodeEpaper(Raster& p, const std::uint8_t* in, const PixelLayout& layout) {
    const size_t row = packedRow(p.width(), 1);
    const size_t plane = row * static_cast<size_t>(p.height());
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const auto bitAt = [&](size_t base) {
                return (in[base + static_cast<size_t>(y) * row + static_cast<size_t>(x / 8)] & (0x80 >> (x % 8))) != 0;
            };
            // Undoing the inversion flags recovers white and red.
            const bool white = bitAt(0) != layout.invertBlackWhite;
            const bool red = bitAt(plane) != layout.invertRed;
            // Red wins over white. A pixel that is neither is left at the raster's starting
            // colour, which decodePixels fills with kBlack.
            if (red)
                setRgb(p, x, y, 255, 0, 0);
            else if (white)
                setRgb(p, x, y, 255, 255, 255);
        }
}

struct Channels {
    int r, g, b;
};

} // namespace

namespace {

// The .rg8/.rg5 reader's own rows.
void decodeRgb(Raster& p, const std::uint8_t* in, const PixelLayout& layout) {
    // Any format other than Rgb888 is read as 565. Rows lie back to back at width * 3 or width * 2
    // bytes and are each converted by rgbRowToRaster.
    const RgbFormat rgb = layout.format == PixelFormat::Rgb888 ? RgbFormat::Rgb888 : RgbFormat::Rgb565;
    const size_t rowBytes = static_cast<size_t>(p.width()) * (rgb == RgbFormat::Rgb888 ? 3 : 2);
    for (int y = 0; y < p.height(); ++y, in += rowBytes)
        rgbRowToRaster(in, p.width(), rgb, layout.bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian, p.row(y));
}

void decodeBgr888(Raster& p, const std::uint8_t* in, const PixelLayout&) {
    decodeWholeBytes(p, in, 3, [](const std::uint8_t* q) { return Channels{q[2], q[1], q[0]}; });
}

void decodeBgr565(Raster& p, const std::uint8_t* in, const PixelLayout& layout) {
    decodeWholeBytes(p, in, 2, [big = layout.bigEndian](const std::uint8_t* q) {
        // The inverse of encodeBgr565. 0xF800 read little-endian from 00 F8 gives blue 255 with
        // red and green 0.
        const unsigned v = big ? (q[0] << 8 | q[1]) : (q[1] << 8 | q[0]);
        return Channels{widen(v & 0x1F, 5), widen((v >> 5) & 0x3F, 6), widen(v >> 11, 5)};
    });
}

void decodeRgb332(Raster& p, const std::uint8_t* in, const PixelLayout&) {
    decodeWholeBytes(p, in, 1, [](const std::uint8_t* q) {
        // Blue's two bits widen as 1 → 0x55 and 3 → 0xFF.
        return Channels{widen(*q >> 5, 3), widen((*q >> 2) & 7, 3), widen(*q & 3, 2)};
    });
}

void decodeRgb666(Raster& p, const std::uint8_t* in, const PixelLayout&) {
    decodeWholeBytes(p, in, 3, [](const std::uint8_t* q) {
        // Each channel's top six bits are widened, so 0xFC comes back as 0xFF.
        return Channels{widen(q[0] >> 2, 6), widen(q[1] >> 2, 6), widen(q[2] >> 2, 6)};
    });
}

void decode444Layout(Raster& p, const std::uint8_t* in, const PixelLayout&) {
    decode444(p, in);
}

void decodeGreyLayout(Raster& p, const std::uint8_t* in, const PixelLayout& layout) {
    decodeGrey(p, in, layout.format == PixelFormat::Grey2 ? 2 : 4);
}

} // namespace

Raster decodePixels(const std::uint8_t* bytes, size_t size, int w, int h, const PixelLayout& layout) {
    // The size is checked against encodedSize before any decoder reads, so a short buffer throws
    // rather than being read past. Extra bytes are ignored.
    if (w < 0 || h < 0 || size < encodedSize(w, h, layout.format))
        throw std::runtime_error("Read beyond end of file");
    static const std::map<PixelFormat, Decoder> decoders = {
        {PixelFormat::Rgb888, decodeRgb},         {PixelFormat::Rgb565, decodeRgb},
        {PixelFormat::Bgr888, decodeBgr888},      {PixelFormat::Bgr565, decodeBgr565},
        {PixelFormat::Rgb444, decode444Layout},   {PixelFormat::Rgb332, decodeRgb332},
        {PixelFormat::Rgb666, decodeRgb666},      {PixelFormat::Grey2, decodeGreyLayout},
        {PixelFormat::Grey4, decodeGreyLayout},   {PixelFormat::Epaper, decodeEpaper},
    };
    // Starts black. The e-paper decoder relies on this for pixels set in neither plane, and a
    // format with no decoder returns it as is.
    Raster p(w, h, kBlack);
    if (const auto it = decoders.find(layout.format); it != decoders.end())
        it->second(p, bytes, layout);
    return p;
}

// Encodes and then decodes, so the result shows what the layout keeps, dithering included. In 332,
// red 200 keeps 6, which widens to 0xC0 | 0x18 | 0x03 = 219.
Raster quantised(const Raster& picture, const PixelLayout& layout) {
    const std::vector<std::uint8_t> bytes = encodePixels(picture, layout);
    return decodePixels(bytes.data(), bytes.size(), picture.width(), picture.height(), layout);
}

namespace {

// Only Rgb888 and Rgb565 are given to the rgb_format writers and readers. Every other layout is
// handled in this file.
std::optional<RgbFormat> rgbFormatOf(PixelFormat format) {
    if (format == PixelFormat::Rgb888)
        return RgbFormat::Rgb888;
    if (format == PixelFormat::Rgb565)
        return RgbFormat::Rgb565;
    return std::nullopt;
}

ByteOrder byteOrderOf(const PixelLayout& layout) {
    return layout.bigEndian ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
}

} // namespace

void writeColourRawFile(const Raster& picture, const PixelLayout& layout, const std::u16string& comment,
                        const std::function<void(std::string_view)>& sink) {
    // RGB layouts are written by writeRawFile. The others are built whole in memory and passed to
    // the sink in one call.
    if (const auto rgb = rgbFormatOf(layout.format)) {
        writeRawFile(picture, *rgb, byteOrderOf(layout), comment, sink);
        return;
    }
    const std::vector<std::uint8_t> bytes = colourRawFile(picture, layout, comment);
    sink(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void writeColourHeaderText(const Raster& picture, const PixelLayout& layout, const std::u16string& comment,
                           bool withoutHeader, const std::string& name,
                           const std::function<void(std::string_view)>& sink) {
    if (const auto rgb = rgbFormatOf(layout.format)) {
        writeHeaderText(picture, *rgb, byteOrderOf(layout), comment, withoutHeader, name, sink);
        return;
    }
    // The whole text is assembled by colourHeaderText before the sink sees it.
    sink(colourHeaderText(picture, layout, comment, withoutHeader, name));
}

Raster decodeColourHeaderText(std::string_view text, const PixelLayout& layout, bool withoutHeader, int width,
                              int height) {
    std::vector<std::uint8_t> bytes;
    // The bytes of every array initializer are joined in order, and declarations that are not
    // arrays are skipped. This puts an e-paper header's _bw and _red arrays back to back as the
    // two planes.
    for (const CDeclaration& d : initializedDeclarations(tokenizeC(text))) {
        if (!d.array)
            continue;
        const std::vector<std::uint8_t> values = byteValues(d);
        bytes.insert(bytes.end(), values.begin(), values.end());
    }
    // With no header in the text, width and height come from the caller. Otherwise the joined
    // bytes are read as a raw file, header first.
    if (withoutHeader)
        return decodePixels(bytes.data(), bytes.size(), width, height, layout);
    return decodeColourRawFile(bytes, layout).picture;
}

std::vector<std::uint8_t> colourRawFile(const Raster& picture, const PixelLayout& layout, const std::u16string& comment) {
    // For any other layout, the RgbPictureHeader bytes go in front of the encoded pixels.
    if (const auto rgb = rgbFormatOf(layout.format))
        return rawFile(picture, *rgb, byteOrderOf(layout), comment);
    const std::vector<std::uint8_t> header = RgbPictureHeader(picture.width(), picture.height(), comment);
    std::vector<std::uint8_t> out = encodePixels(picture, layout);
    out.insert(out.begin(), header.begin(), header.end());
    return out;
}

namespace {

// The header, then exactly the pixel bytes it asks for: a file longer than its picture costs
// no more than the picture, and one too short is refused before the picture's memory is taken.
// The layouts but the e-paper planes are read in bands of rows (each band's bytes its own:
// an even number of pixels for 444's pairs), so the file's bytes are never held beside the
// picture; the e-paper planes take two bits a pixel and are read whole.
template <class Source> DecodedRaw decodeColourRaw(Source& src, const PixelLayout& layout) {
    raw::Header head = raw::readHeader(src);
    const std::uint64_t need = encodedSize(head.width, head.height, layout.format);
    // The remaining bytes are checked before the picture is allocated, so a short file costs no
    // memory.
    if (src.remaining() < need)
        throw raw::shortFile();
    // The e-paper planes put every black/white row before every red row, so a band of rows would
    // not be contiguous. These and empty pictures are read in one piece.
    if (layout.format == PixelFormat::Epaper || head.width == 0 || head.height == 0) {
        std::vector<std::uint8_t> pixels(static_cast<size_t>(need));
        if (src.read(pixels.data(), pixels.size()) != pixels.size())
            throw raw::shortFile();
        return {decodePixels(pixels.data(), pixels.size(), head.width, head.height, layout), std::move(head.comment)};
    }
    Raster picture(head.width, head.height, kBlack);
    // width * rows is always even (odd widths take 64 rows), so no band splits a 444 pair across
    // its end.
    const int bandRows = head.width % 2 ? 64 : 63; // 444: an even number of pixels a band
    std::vector<std::uint8_t> band;
    for (int y = 0; y < head.height; y += bandRows) {
        const int rows = std::min(bandRows, head.height - y);
        // Each band's bytes are sized by encodedSize for its rows. For padded grey rows this
        // matches the file, because each row starts on a byte.
        band.resize(static_cast<size_t>(encodedSize(head.width, rows, layout.format)));
        if (src.read(band.data(), band.size()) != band.size())
            throw raw::shortFile();
        // The band is decoded as a picture of its own, then copied row by row into place.
        const Raster part = decodePixels(band.data(), band.size(), head.width, rows, layout);
        for (int r = 0; r < rows; ++r)
            std::copy_n(part.row(r), picture.rowBytes(), picture.row(y + r));
    }
    return {std::move(picture), std::move(head.comment)};
}

} // namespace

DecodedRaw decodeColourRawFile(const std::vector<std::uint8_t>& file, const PixelLayout& layout) {
    // Reads from a byte vector, with the same checks as a file.
    raw::MemorySource src{file};
    return decodeColourRaw(src, layout);
}

DecodedRaw loadColourRawFile(const std::filesystem::path& path, const PixelLayout& layout) {
    // Reads from a file, decoding its pixels band by band.
    raw::OpenFile file = raw::openFile(path);
    return decodeColourRaw(file.source, layout);
}

std::string colourHeaderText(const Raster& p, const PixelLayout& layout, const std::u16string& comment,
                             bool withoutHeader, const std::string& name) {
    // RGB layouts are written by headerTextJoined. Text here uses CRLF line ends.
    if (const auto rgb = rgbFormatOf(layout.format))
        return headerTextJoined(p, *rgb, byteOrderOf(layout), comment, withoutHeader, name);
    const std::vector<std::uint8_t> header = RgbPictureHeader(p.width(), p.height(), comment);
    const std::string arrayName = pictureArrayName(name);
    const std::vector<std::uint8_t> pixels = encodePixels(p, layout);
    const bool planes = layout.format == PixelFormat::Epaper;
    // encodeEpaper writes two planes of equal size, so half of the bytes belong to each.
    const size_t planeBytes = planes ? pixels.size() / 2 : pixels.size();
    std::string out = kRgbCreditLine;
    out += "\r\n#include <avr/io.h>\r\n#include <avr/pgmspace.h>\r\n \r\n";
    out += "// " + std::string(formatInfo(layout.format).caption) + "   width=" + std::to_string(p.width()) +
           "   height=" + std::to_string(p.height()) + "\r\n";
    auto array = [&](const std::string& id, size_t from, size_t count, bool withHeader) {
        // Each array is checked against avrObjectProblem with the header counted in. A non-empty
        // problem throws, so nothing is emitted for a picture too big for one AVR object.
        if (const std::string problem = avrObjectProblem(id, count + (withHeader ? header.size() : 0)); !problem.empty())
            throw std::runtime_error(problem + " Write the picture as a raw file for an SD card, or "
                                               "convert a smaller picture.");
        out += " \r\n" + cemit::arrayOpening("const uint8_t", id) + "\r\n";
        if (withHeader) {
            for (std::uint8_t b : header)
                out += cHexByte(b);
            out += " // width ; height ; comment\r\n";
        }
        // The pixel bytes are written at 16 per line after the optional header line.
        cemit::appendByteRows(out, std::span(pixels).subspan(from, count), {.perLine = 16});
        out += "};\r\n";
    };
    if (planes) {
        // Only the black/white array carries the header. The red array holds just its plane.
        array(arrayName + "_bw", 0, planeBytes, !withoutHeader);
        array(arrayName + "_red", planeBytes, planeBytes, false);
    } else {
        array(arrayName, 0, pixels.size(), !withoutHeader);
    }
    // The total counts the header only when it was written, and no line break follows the final
    // comment.
    out += "// bytes: " + std::to_string(pixels.size() + (withoutHeader ? 0 : header.size()));
    return out;
}

} // namespace glyphmill::rgb
