/*
 * Decodes a binary font file into a fontmodel::Font of monochrome glyph bitmaps. The file starts
 * either with a 0xFFFF marker, a version byte and a table of code ranges, or with a 16-bit offset
 * to the bitmap data. Either way, decoding first lists (code, descriptor position) entries, then
 * reads each 3-byte descriptor (width, then 16-bit bitmap offset) and unpacks that glyph's bits.
 * Multibyte fields are little-endian, and a truncated or inconsistent file raises DecodeError.
 */
#include "fontconv/font_decode.h"

#include <algorithm>
#include <string>

namespace glyphmill::fontconv {

namespace {

// Reads a little-endian 16-bit value, so bytes 0x34, 0x12 give 0x1234. It throws rather than read
// past the end.
unsigned le16(const std::vector<std::uint8_t>& b, size_t at) {
    if (at + 2 > b.size())
        throw DecodeError("The font file ends inside a field at byte " + std::to_string(at));
    return b[at] | (b[at + 1] << 8);
}

// One glyph's pixels from its packed bytes at `offset` into the data.
MonoImage unpack(const std::vector<std::uint8_t>& file, size_t data, size_t offset, int width,
                 int height, Orientation orientation) {
    const bool rows = orientation == Orientation::Horizontal;
    // Each row (Horizontal) or column (otherwise) is padded to whole bytes, so a width of 10 takes
    // 2 bytes per row.
    const size_t perRun = static_cast<size_t>(rows ? (width + 7) / 8 : (height + 7) / 8);
    const size_t runs = static_cast<size_t>(rows ? height : width);
    if (data + offset + perRun * runs > file.size())
        throw DecodeError("A glyph's bitmap at offset " + std::to_string(offset) +
                          " runs past the end of the font file");
    MonoImage image(width, height);
    const std::uint8_t* bits = file.data() + data + offset;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t byte = rows ? static_cast<size_t>(y) * perRun + static_cast<size_t>(x / 8)
                                     : static_cast<size_t>(x) * perRun + static_cast<size_t>(y / 8);
            // PageColumns keeps the top pixel of each 8-pixel group in the least significant bit.
            // The other layouts put the first pixel in the most significant bit, so x = 0 tests
            // bit 7.
            const int bit = orientation == Orientation::PageColumns ? y % 8 : 7 - (rows ? x : y) % 8;
            if ((bits[byte] >> bit) & 1)
                image.setInk(x, y, true);
        }
    return image;
}

} // namespace

fontmodel::Font decodeBinaryFontFile(const std::vector<std::uint8_t>& file, int height,
                                     Orientation orientation, unsigned firstCode) {
    fontmodel::Font font;
    font.height = height;
    struct Entry {
        unsigned code;
        size_t at; // of its descriptor
    };
    std::vector<Entry> entries;
    size_t data = 0;
    // In the other format these same two bytes are the data offset.
    if (le16(file, 0) == 0xFFFF) {
        if (file.size() < 5 || file[2] != 1)
            throw DecodeError("Unknown version of the ranges font file");
        const unsigned rangeCount = le16(file, 3);
        // The header is 5 bytes, then each range takes 6: first code, count and first descriptor
        // index.
        const size_t descriptors = 5 + 6 * static_cast<size_t>(rangeCount);
        if (descriptors > file.size())
            throw DecodeError("The font file's " + std::to_string(rangeCount) +
                              " ranges run past its end");
        // Each range's descriptors are checked against the file before its glyphs are listed,
        // and the ranges run upwards without overlapping (as they are written): a few bytes
        // claiming 65,535 ranges of 65,535 glyphs list at most 65,536 codes.
        size_t total = 0;
        unsigned nextCode = 0;
        for (unsigned r = 0; r < rangeCount; ++r) {
            const size_t at = 5 + 6 * static_cast<size_t>(r);
            const unsigned first = le16(file, at);
            const unsigned count = le16(file, at + 2);
            const unsigned firstDescriptor = le16(file, at + 4);
            const size_t end = static_cast<size_t>(firstDescriptor) + count;
            // `end` is the descriptor index one past this range, and each descriptor after the
            // range table takes 3 bytes.
            if (descriptors + 3 * end > file.size())
                throw DecodeError("The descriptors of range " + std::to_string(r + 1) +
                                  " run past the end of the font file");
            if (first < nextCode)
                throw DecodeError("Range " + std::to_string(r + 1) + " overlaps the range before it");
            if (first + count > 0x10000)
                throw DecodeError("Range " + std::to_string(r + 1) + " runs past character code 65535");
            // Requiring each range to start at or above the previous range's end keeps codes
            // strictly increasing, so no code is listed twice.
            nextCode = first + count;
            for (unsigned k = 0; k < count; ++k)
                entries.push_back({first + k, descriptors + 3 * (static_cast<size_t>(firstDescriptor) + k)});
            total = std::max(total, end);
        }
        // Bitmap data starts after the highest descriptor any range uses, so ranges may share or
        // skip descriptors.
        data = descriptors + 3 * total;
    } else {
        data = le16(file, 0);
        // The table is the 2-byte offset followed by 3-byte descriptors, so the offset must be 2
        // plus a multiple of 3. An offset of 11 gives three descriptors, for codes firstCode to
        // firstCode + 2.
        if (data < 2 || (data - 2) % 3 != 0 || data > file.size())
            throw DecodeError("The font file's data offset " + std::to_string(data) +
                              " does not end its descriptor table");
        for (size_t at = 2, code = firstCode; at < data; at += 3, ++code)
            entries.push_back({static_cast<unsigned>(code), at});
    }
    // All glyphs together hold at most this many pixels, as in the text decoder: descriptors
    // that all point at one large bitmap cannot make the reader take more than a real font.
    constexpr std::uint64_t kMaxPixels = std::uint64_t{1} << 26;
    std::uint64_t pixels = 0;
    for (const Entry& e : entries) {
        if (e.at + 3 > data)
            throw DecodeError("A descriptor lies outside the font file's table");
        const int width = file[e.at];
        // The offset counts from the start of the bitmap data, not from the start of the file.
        const size_t offset = file[e.at + 1] | (file[e.at + 2] << 8);
        // A zero-width descriptor adds no glyph for its code.
        if (width == 0)
            continue;
        // A negative height counts as zero pixels here.
        pixels += static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(std::max(height, 0));
        if (pixels > kMaxPixels)
            throw DecodeError("The glyphs hold more than " + std::to_string(kMaxPixels) + " pixels");
        font.glyphs.push_back(
            {e.code, width, unpack(file, data, offset, width, height, orientation), true});
    }
    return font;
}

} // namespace glyphmill::fontconv
