/*
 * Turns a raster into a 1-bit MonoImage, writes it as XBM or Adafruit GFX C text, and reads those
 * texts back. Both writers reject an empty picture, pack rows through rowBytes (bit 0 first for
 * XBM, bit 7 first for GFX), then emit the size defines and the byte table through cemit. The
 * decoders take the first table and the size defines through readBack and hand the bytes to
 * unpackPicture, using L2R for XBM and R2L for GFX, the orientations whose bit order matches each
 * writer.
 */
#include "mono/library_pictures.h"

#include "common/c_emitter.h"
#include "common/c_initializers.h"
#include "common/c_limits.h"
#include "common/text.h"
#include "mono/mono_decode.h"

#include <stdexcept>
#include <vector>

namespace glyphmill::mono {
namespace {

bool isLitPixel(const Raster& p, int x, int y) {
    return p.pixel(x, y) != kBlack;
}

// Rows of (width + 7) / 8 bytes; `msbFirst` puts the leftmost pixel in bit 7, else bit 0. The
// L2R and R2L tables' rows, but padded with zeros where the tables pad with ones (past the
// edge counts as lit there), as the libraries' own converters pad them.
std::vector<std::uint8_t> rowBytes(const MonoImage& lit, bool msbFirst) {
    // Example: width 10 gives (10 + 7) / 8 = 2 bytes a row; pixel x = 9 lands in byte 1 as 1 << 1
    // = 0x02 with bit 0 first, or 0x80 >> 1 = 0x40 with bit 7 first.
    const int stride = (lit.width() + 7) / 8;
    // Starts all zero, so unlit pixels and the bits past the right edge stay 0; only lit pixels
    // set bits.
    std::vector<std::uint8_t> out(static_cast<size_t>(stride) * static_cast<size_t>(lit.height()), 0);
    for (int y = 0; y < lit.height(); ++y)
        for (int x = 0; x < lit.width(); ++x)
            if (lit.ink(x, y))
                out[static_cast<size_t>(y) * stride + static_cast<size_t>(x / 8)] |=
                    static_cast<std::uint8_t>(msbFirst ? 0x80 >> (x & 7) : 1 << (x & 7));
    return out;
}

void checkSize(const MonoImage& lit) {
    if (lit.width() <= 0 || lit.height() <= 0)
        throw std::runtime_error("The picture has no width or no height: there is nothing to export.");
}

// The array and the size the defines give (NAME_width or NAME_WIDTH), read as a compiler would.
struct ReadBack {
    std::vector<std::uint8_t> bytes;
    int width = 0, height = 0;
};
// Every define whose name ends in a suffix and whose value parses as a decimal integer sets that
// side, so a later match overrides an earlier one.
ReadBack readBack(std::string_view text, std::string_view widthSuffix, std::string_view heightSuffix) {
    ReadBack r;
    r.bytes = firstTableBytes(text);
    for (const auto& [name, value] : cDefines(text)) {
        const auto side = parseDecimalInt(value);
        if (name.ends_with(widthSuffix) && side)
            r.width = *side;
        else if (name.ends_with(heightSuffix) && side)
            r.height = *side;
    }
    // Sides outside 1..65535, including a missing define (left at 0), stop decoding before any
    // bytes are unpacked.
    if (r.width <= 0 || r.height <= 0 || r.width > 65535 || r.height > 65535)
        throw OutputDecodeError("the text does not give the picture's width and height");
    return r;
}

} // namespace

MonoImage litPixels(const Raster& picture, bool inverted) {
    MonoImage lit(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit.setInk(x, y, isLitPixel(picture, x, y) != inverted);
    return lit;
}

std::string xbmText(const MonoImage& lit, const std::string& name) {
    checkSize(lit);
    // Bit 0 first, the order decodeXbm reads back as L2R.
    const std::vector<std::uint8_t> bytes = rowBytes(lit, false);
    std::string t = "#define " + name + "_width " + std::to_string(lit.width()) + "\n";
    t += "#define " + name + "_height " + std::to_string(lit.height()) + "\n";
    t += "static unsigned char " + name + "_bits[] = {\n";
    // Twelve values a line, no comma after the last and the last line left open, so the " };" that
    // follows closes it on the same line.
    cemit::appendByteRows(t, bytes, {.perLine = 12, .lineStart = "   ", .beforeByte = " ", .lineEnd = "\n",
                                     .lastComma = false, .endLastLine = false});
    t += " };\n";
    return t;
}

std::string gfxBitmapText(const MonoImage& lit, const std::string& name) {
    checkSize(lit);
    const std::vector<std::uint8_t> bytes = rowBytes(lit, true);
    // A non-empty message from avrObjectProblem, given the name and the table's byte count, stops
    // the export with that message plus the advice on what to save instead.
    if (const std::string problem = avrObjectProblem(name, bytes.size()); !problem.empty())
        throw std::runtime_error(problem + " Save the picture as a binary file for an SD card, or a smaller picture.");
    const std::string w = std::to_string(lit.width()), h = std::to_string(lit.height());
    std::string t = "// " + name + ": a " + w + " x " + h + " picture for Adafruit GFX, rows of " +
                    std::to_string((lit.width() + 7) / 8) + " bytes, the leftmost pixel in bit 7:\n";
    t += "// display.drawBitmap(x, y, " + name + ", " + name + "_WIDTH, " + name + "_HEIGHT, color) draws its lit pixels.\n";
    t += cemit::kProgmemAnyTarget;
    t += "#define " + name + "_WIDTH " + w + "\n#define " + name + "_HEIGHT " + h + "\n\n";
    t += cemit::arrayOpening("const uint8_t", name) + "\n";
    cemit::appendByteRows(t, bytes, {.perLine = 16, .lineStart = "   ", .beforeByte = " ", .lineEnd = "\n",
                                     .lastComma = false});
    t += "};\n";
    return t;
}

// XBM rows are the L2R table's (the leftmost pixel in bit 0), GFX rows the R2L table's.
MonoImage decodeXbm(std::string_view text) {
    // Both decoders share readBack and differ only in the define suffixes and the bit order passed
    // to unpackPicture.
    const ReadBack r = readBack(text, "_width", "_height");
    return unpackPicture(r.bytes.data(), r.bytes.size(), r.width, r.height, ByteOrientation::L2R);
}

MonoImage decodeGfxBitmap(std::string_view text) {
    const ReadBack r = readBack(text, "_WIDTH", "_HEIGHT");
    return unpackPicture(r.bytes.data(), r.bytes.size(), r.width, r.height, ByteOrientation::R2L);
}

} // namespace glyphmill::mono
