/*
 * Reads the monochrome outputs back into the pixels they encode. decodeOutput picks a path from
 * the settings: the BMP file goes to decodeBmp; XBM and GFX text go to the library decoders; the
 * AVR GCC text goes through firstTableBytes; binary bytes are used as they are. Compressed output
 * then passes through uncompress, which checks the optional header and expands the RLE stream with
 * rleDecode. The packed bytes are finally spread into a MonoImage by unpackPicture in the export's
 * orientation, and every mismatch throws OutputDecodeError.
 */
#include "mono/mono_decode.h"

#include "common/c_initializers.h"
#include "mono/library_pictures.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace glyphmill::mono {
namespace {

// Low byte first: bytes 0x34, 0x12 give 0x1234.
unsigned littleEndian16(const std::uint8_t* p) {
    return static_cast<unsigned>(p[0]) | static_cast<unsigned>(p[1]) << 8;
}

std::uint32_t littleEndian32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(littleEndian16(p)) | static_cast<std::uint32_t>(littleEndian16(p + 2)) << 16;
}

// The packed picture out of the compressed output (header, if any, and RLE stream).
std::vector<std::uint8_t> uncompress(const std::vector<std::uint8_t>& out, bool header, int width, size_t packed) {
    // Where the RLE stream starts: 0 with no header, kCompressedHeaderSize past a header.
    size_t from = 0;
    if (header) {
        if (out.size() < kCompressedHeaderSize || out[0] != 0x01)
            throw OutputDecodeError("the compressed output does not start with its header (0x01)");
        // The header holds only 16 bits, so it is compared with the output size modulo 65536: a
        // 70000-byte output must show 4464.
        if (littleEndian16(out.data() + 1) != (out.size() & 0xFFFF))
            throw OutputDecodeError("the compressed header gives " + std::to_string(littleEndian16(out.data() + 1)) +
                                    " bytes; the output holds " + std::to_string(out.size()));
        // The width field is compared modulo 65536 as well.
        if (static_cast<int>(littleEndian16(out.data() + 3)) != (width & 0xFFFF))
            throw OutputDecodeError("the compressed header gives the width " +
                                    std::to_string(littleEndian16(out.data() + 3)) + ", not " + std::to_string(width));
        from = kCompressedHeaderSize;
    }
    // rleDecode stops at `packed` bytes, so bytes after the picture's last one are not expanded; a
    // stream that ends early is caught just below.
    std::vector<std::uint8_t> bytes = rleDecode(out.data() + from, out.size() - from, packed);
    if (bytes.size() != packed)
        throw OutputDecodeError("the RLE stream gives " + std::to_string(bytes.size()) + " bytes; the picture takes " +
                                std::to_string(packed));
    return bytes;
}

// A bitmap as bmp24 or bmpIndexed writes it (bottom-up rows padded to four bytes; 24 bits a
// pixel, or 1, 4 or 8 through a palette); lit where not black.
MonoImage decodeBmp(const std::vector<std::uint8_t>& f, int width, int height) {
    // The file must be at least 54 bytes, start with "BM", carry a 40-byte info header (offset 14)
    // and use no compression (offset 30).
    if (f.size() < 54 || f[0] != 'B' || f[1] != 'M' || littleEndian32(f.data() + 14) != 40 ||
        littleEndian32(f.data() + 30) != 0)
        throw OutputDecodeError("not an uncompressed Windows bitmap");
    const unsigned bits = littleEndian16(f.data() + 28);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24)
        throw OutputDecodeError("a bitmap of " + std::to_string(bits) + " bits a pixel");
    // Width at offset 18 and height at 22 must match exactly; a negative height for top-down rows
    // reads as a large value and is refused.
    if (static_cast<int>(littleEndian32(f.data() + 18)) != width || static_cast<int>(littleEndian32(f.data() + 22)) != height)
        throw OutputDecodeError("the bitmap is not " + std::to_string(width) + " x " + std::to_string(height));
    // Offset 46 gives the palette's colour count; 0 there means the full 1 << bits, for example 16
    // colours at 4 bits.
    const size_t colours = bits == 24 ? 0 : (littleEndian32(f.data() + 46) ? littleEndian32(f.data() + 46) : 1u << bits);
    if (colours > (size_t{1} << (bits == 24 ? 0 : bits)) || 54 + 4 * colours > f.size())
        throw OutputDecodeError("the bitmap's palette is damaged");
    // Rows are padded to whole 32-bit words: width 10 at 4 bits is 40 bits, so (40 + 31) / 32 = 2
    // words, 8 bytes.
    const size_t rowBytes = ((static_cast<size_t>(width) * bits + 31) / 32) * 4;
    const size_t start = littleEndian32(f.data() + 10);
    // Dividing the bytes left by the row size, instead of multiplying rows by it, keeps a large
    // height from overflowing the check.
    if (start > f.size() || (f.size() - start) / std::max<size_t>(rowBytes, 1) < static_cast<size_t>(height))
        throw OutputDecodeError("the bitmap's rows are cut short");
    auto lit = [&](const std::uint8_t* bgr) { return bgr[0] != 0 || bgr[1] != 0 || bgr[2] != 0; };
    MonoImage panel(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom-up, so picture row y is file row height - 1 - y.
        const std::uint8_t* row = f.data() + start + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (int x = 0; x < width; ++x) {
            if (bits == 24) {
                panel.setInk(x, y, lit(row + 3 * x));
                continue;
            }
            const size_t bit = static_cast<size_t>(x) * bits;
            // The first pixel sits in the byte's top bits: at 4 bits, x = 3 is bit 12, byte 1,
            // shift 8 - 4 - 4 = 0, the low nibble; at 1 bit, x = 0 shifts by 7.
            const size_t i = (row[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
            if (i >= colours)
                throw OutputDecodeError("a pixel names colour " + std::to_string(i) + " of a palette of " +
                                        std::to_string(colours));
            // Palette entries start at offset 54, four bytes each, blue, green, red first; any
            // nonzero channel makes the pixel lit.
            panel.setInk(x, y, lit(f.data() + 54 + 4 * i));
        }
    }
    return panel;
}

} // namespace

std::vector<std::uint8_t> rleDecode(const std::uint8_t* data, size_t size, size_t limit) {
    std::vector<std::uint8_t> out;
    size_t i = 0;
    while (i < size && out.size() < limit) {
        const std::uint8_t b = data[i];
        // Two equal bytes always begin a run, so a lone byte is literal only when the next byte
        // differs: 07 07 05 gives five 0x07 bytes.
        if (i + 1 < size && data[i + 1] == b) {
            if (i + 2 >= size)
                throw OutputDecodeError("the RLE stream ends inside a run (offset " + std::to_string(i) + ")");
            const unsigned n = data[i + 2];
            if (n < 2)
                throw OutputDecodeError("the RLE stream has a run of " + std::to_string(n) + " at offset " +
                                        std::to_string(i));
            // The run is cut at the limit, and the loop then ends, leaving any bytes after it
            // unread.
            out.insert(out.end(), std::min<size_t>(n, limit - out.size()), b);
            i += 3;
        } else {
            out.push_back(b);
            ++i;
        }
    }
    return out;
}

std::vector<std::uint8_t> firstTableBytes(std::string_view text) {
    try {
        const std::vector<CDeclaration> tables = initializedDeclarations(tokenizeC(text));
        if (tables.empty() || !tables.front().array)
            throw OutputDecodeError("the C text holds no table");
        return byteValues(tables.front());
    } catch (const CTextError& e) {
        throw OutputDecodeError(std::string("the C text cannot be read: ") + e.what());
    }
}

MonoImage unpackPicture(const std::uint8_t* packed, size_t size, int width, int height, ByteOrientation o) {
    // Extra bytes beyond `need` are accepted and ignored.
    const size_t need = packedSize(width, height, o);
    if (size < need)
        throw OutputDecodeError("the picture takes " + std::to_string(need) + " bytes; there are " +
                                std::to_string(size));
    MonoImage panel(width, height);
    const bool firstInBit0 = o == ByteOrientation::T2B || o == ByteOrientation::L2R;
    auto bitOf = [&](std::uint8_t byte, int i) { return (byte >> (firstInBit0 ? i : 7 - i)) & 1; };
    size_t at = 0;
    // Page mode: each byte is one column of eight rows, left to right, then the next page. With
    // height 12 there are two pages, and only bits 0..3 of the second page's bytes are used.
    if (o == ByteOrientation::T2B || o == ByteOrientation::B2T) {
        for (int page = 0; page < (height + 7) / 8; ++page)
            for (int x = 0; x < width; ++x, ++at)
                for (int i = 0; i < 8 && page * 8 + i < height; ++i)
                    panel.setInk(x, page * 8 + i, bitOf(packed[at], i) != 0);
    } else {
        // Row mode: each row takes (width + 7) / 8 bytes, and the bits past the right edge are
        // skipped.
        for (int y = 0; y < height; ++y)
            for (int group = 0; group < (width + 7) / 8; ++group, ++at)
                for (int i = 0; i < 8 && group * 8 + i < width; ++i)
                    panel.setInk(group * 8 + i, y, bitOf(packed[at], i) != 0);
    }
    return panel;
}

DecodedOutput decodeOutput(const std::vector<std::uint8_t>& written, const ExportSettings& s, int width, int height) {
    if (width <= 0 || height <= 0)
        throw OutputDecodeError("the picture has no pixels");
    DecodedOutput d;
    // flashBytes stays the whole file size for the BMP and binary outputs.
    d.flashBytes = written.size();
    if (s.format == OutputFormat::Bmp) {
        d.panel = decodeBmp(written, width, height);
        return d;
    }
    if (isLibraryBitmap(s.format)) {
        const std::string_view text(reinterpret_cast<const char*>(written.data()), written.size());
        d.panel = s.format == OutputFormat::Xbm ? decodeXbm(text) : decodeGfxBitmap(text);
        // For the library texts flashBytes counts the packed rows, not the text: a 10 x 4 picture
        // gives 2 * 4 = 8.
        d.flashBytes = static_cast<size_t>((d.panel.width() + 7) / 8) * static_cast<size_t>(d.panel.height());
        // The size is taken from the text's own defines and only compared afterwards, so a wrong
        // size is reported with the sizes it states.
        if (d.panel.width() != width || d.panel.height() != height)
            throw OutputDecodeError("the text gives a " + std::to_string(d.panel.width()) + " x " +
                                    std::to_string(d.panel.height()) + " picture, not " + std::to_string(width) +
                                    " x " + std::to_string(height));
        return d;
    }
    std::vector<std::uint8_t> bytes;
    if (s.format == OutputFormat::AvrGcc) {
        bytes = firstTableBytes(std::string_view(reinterpret_cast<const char*>(written.data()), written.size()));
        // For the C table, flashBytes is the number of table values, which may include the
        // compressed header.
        d.flashBytes = bytes.size();
    } else {
        bytes = written;
    }
    const size_t packed = packedSize(width, height, s.orientation);
    // An uncompressed output must hold exactly the packed size; the compressed path checks its
    // size inside uncompress.
    if (s.rle)
        bytes = uncompress(bytes, s.includeHeader, width, packed);
    else if (bytes.size() != packed)
        throw OutputDecodeError("the output holds " + std::to_string(bytes.size()) + " bytes; a " +
                                std::to_string(width) + " x " + std::to_string(height) + " picture takes " +
                                std::to_string(packed));
    d.panel = unpackPicture(bytes.data(), bytes.size(), width, height, s.orientation);
    return d;
}

} // namespace glyphmill::mono
