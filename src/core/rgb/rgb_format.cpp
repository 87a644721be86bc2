/*
 * Turns pictures into the RGB page's 888 and 565 outputs and reads them back. On the way out,
 * RgbPictureHeader makes the width, height and comment bytes and convertRow turns each raster row
 * into the format's bytes. rawFile, writeRawFile and writeHeaderText join the two into a raw file
 * or C text, and the streaming writers hand the result to a sink in blocks. On the way in,
 * decodeRaw takes raw::readHeader's result, checks that the source holds every pixel, and rebuilds
 * each row with rgbRowToRaster; memory and file sources share that path. guessByteOrder565 picks
 * the byte order of an unlabelled 565 file by which reading gives the smoother picture.
 */
#include "rgb/rgb_format.h"

#include "common/c_emitter.h"

#include "common/c_limits.h"

#include "common/atomic_file.h"
#include "common/large_buffer.h"
#include "common/text.h"
#include "rgb/raw_source.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace glyphmill::rgb {
namespace {

// Strips leading and trailing characters at or below 32 (space, tab, zero and the other control
// characters), so u"  hi\t" becomes u"hi" and an all-blank comment becomes empty.
std::u16string trimmedComment(const std::u16string& comment) {
    size_t a = 0, b = comment.size();
    while (a < b && comment[a] <= 32)
        ++a;
    while (b > a && comment[b - 1] <= 32)
        --b;
    return comment.substr(a, b - a);
}

} // namespace

// Bytes are width low, width high, height low, height high, then the comment and a zero; a width
// of 320 gives 0x40 0x01. Sizes above 65535 keep only their low 16 bits.
std::vector<std::uint8_t> RgbPictureHeader(int width, int height, const std::u16string& comment) {
    std::vector<std::uint8_t> h;
    const auto w = static_cast<unsigned>(width);
    const auto ht = static_cast<unsigned>(height);
    h.push_back(static_cast<std::uint8_t>(w & 0xFF));
    h.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
    h.push_back(static_cast<std::uint8_t>(ht & 0xFF));
    h.push_back(static_cast<std::uint8_t>((ht >> 8) & 0xFF));
    // One byte per character, ended by a zero: a character above U+00FF would lose its high
    // byte, and a zero inside would end the comment early and shift every pixel after it.
    const std::u16string text = trimmedComment(comment);
    // The limit is checked after trimming, so surrounding blanks do not count against it.
    if (text.size() > kMaxRawComment)
        throw RgbFileError("The comment has " + std::to_string(text.size()) + " characters; a raw picture file holds " +
                           std::to_string(kMaxRawComment) + " at most.");
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0 || c > 0xFF) {
            // A character past U+FFFF is named whole, not by the first half of its pair.
            const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                              text[i + 1] <= 0xDFFF;
            const std::u16string character = text.substr(i, pair ? 2 : 1);
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600.
            const char32_t code = pair ? 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00) : c;
            // A zero or a lone surrogate has no text to show, so the message names it by its code
            // alone.
            const bool lone = !pair && c >= 0xD800 && c <= 0xDFFF;
            throw RgbFileError("The comment cannot hold the character " + codePointName(code) +
                               (c == 0 || lone ? "" : " (\"" + utf16ToUtf8(character) + "\")") +
                               ": it takes characters from U+0001 to U+00FF.");
        }
        h.push_back(static_cast<std::uint8_t>(c));
    }
    // The ending zero is where raw::readHeader stops reading the comment.
    h.push_back(0x00);
    return h;
}

// Only the pixel bytes, with no picture header in front.
std::vector<std::uint8_t> pixelBytes(const Raster& p, RgbFormat format, ByteOrder order) {
    std::vector<std::uint8_t> out;
    appendPixelBytes(out, p, format, order);
    return out;
}

namespace {

// One picture row (blue, green, red) as the format's bytes; one loop per format and byte
// order: nothing is decided per pixel.
void convertRow(const std::uint8_t* in, size_t pixels, std::uint8_t* o, RgbFormat format,
                ByteOrder order) {
    // Input advances three bytes a pixel; output advances three for 888 and two otherwise.
    const std::uint8_t* end = in + pixels * 3;
    if (format == RgbFormat::Rgb888) {
        for (; in != end; in += 3, o += 3) {
            // The raster row holds blue, green, red; the file wants red, green, blue.
            o[0] = in[2];
            o[1] = in[1];
            o[2] = in[0];
        }
    } else if (order == ByteOrder::LittleEndian) {
        for (; in != end; in += 3, o += 2) {
            const std::uint16_t v = rgb565(in[2], in[1], in[0]);
            // Low byte first: a value of 0xF800 is written 00 F8, and the big-endian loop below
            // writes F8 00.
            o[0] = static_cast<std::uint8_t>(v);
            o[1] = static_cast<std::uint8_t>(v >> 8);
        }
    } else {
        for (; in != end; in += 3, o += 2) {
            const std::uint16_t v = rgb565(in[2], in[1], in[0]);
            o[0] = static_cast<std::uint8_t>(v >> 8);
            o[1] = static_cast<std::uint8_t>(v);
        }
    }
}

// Three bytes for Rgb888, two for every other RgbFormat value.
size_t bytesPerPixel(RgbFormat format) {
    return format == RgbFormat::Rgb888 ? 3 : 2;
}

} // namespace

// Appends after whatever `out` already holds (rawFile's header), sizing the vector once and
// writing each row at its offset; a 320x240 picture in 565 adds 640 bytes a row, 153600 in all.
void appendPixelBytes(std::vector<std::uint8_t>& out, const Raster& p, RgbFormat format,
                      ByteOrder order) {
    const size_t rowOut = static_cast<size_t>(p.width()) * bytesPerPixel(format);
    const size_t start = out.size();
    reserveLarge(out, rowOut * static_cast<size_t>(p.height()));
    out.resize(start + rowOut * static_cast<size_t>(p.height()));
    for (int y = 0; y < p.height(); ++y)
        convertRow(p.row(y), static_cast<size_t>(p.width()),
                   out.data() + start + rowOut * static_cast<size_t>(y), format, order);
}

// The lowered name is searched for `extension` anywhere, not only at the end; when found the name
// is returned as given, so "Pic.RG5" stays and "pic" becomes "pic.rg5". The extension must be in
// lower case to match.
std::filesystem::path rawFileName(const std::string& target, std::string_view extension) {
    std::string lower = target;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find(extension) != std::string::npos)
        return target;
    return target + std::string(extension);
}

std::filesystem::path rawFileName(const std::string& target, RgbFormat format) {
    return rawFileName(target, format == RgbFormat::Rgb888 ? ".rg8" : ".rg5");
}

std::vector<std::uint8_t> rawFile(const Raster& p, RgbFormat format, ByteOrder order,
                                  const std::u16string& comment) {
    std::vector<std::uint8_t> out = RgbPictureHeader(p.width(), p.height(), comment);
    appendPixelBytes(out, p, format, order);
    return out;
}

void writeRawFile(const Raster& p, RgbFormat format, ByteOrder order,
                  const std::u16string& comment,
                  const std::function<void(std::string_view)>& sink) {
    // The header goes first into the first block; rows are added until the block reaches 256 KiB,
    // then it is handed on and emptied.
    const std::vector<std::uint8_t> header = RgbPictureHeader(p.width(), p.height(), comment);
    std::string block(header.begin(), header.end());
    const size_t rowOut = static_cast<size_t>(p.width()) * bytesPerPixel(format);
    constexpr size_t kBlock = 256 * 1024;
    for (int y = 0; y < p.height(); ++y) {
        const size_t at = block.size();
        block.resize(at + rowOut);
        convertRow(p.row(y), static_cast<size_t>(p.width()),
                   reinterpret_cast<std::uint8_t*>(block.data()) + at, format, order);
        if (block.size() >= kBlock) {
            sink(block);
            block.clear();
        }
    }
    // The last call always happens, with an empty block when the final row just filled one and
    // with the header alone for a picture of no rows.
    sink(block);
}

void writeHeaderText(const Raster& p, RgbFormat format, ByteOrder order,
                     const std::u16string& comment, bool withoutHeader, const std::string& name,
                     const std::function<void(std::string_view)>& sink) {
    const std::vector<std::uint8_t> header = RgbPictureHeader(p.width(), p.height(), comment);
    const std::string arrayName = pictureArrayName(name);
    // The table is a PROGMEM array: one avr-gcc cannot compile is refused before a byte goes out.
    const std::uint64_t arrayBytes =
        static_cast<std::uint64_t>(p.width()) * static_cast<std::uint64_t>(p.height()) *
            bytesPerPixel(format) +
        (withoutHeader ? 0 : header.size());
    if (const std::string problem = avrObjectProblem(arrayName, arrayBytes); !problem.empty())
        throw std::runtime_error(problem + " Write the picture as a raw file for an SD card, or "
                                           "convert a smaller picture.");
    std::string out;
    out += kRgbCreditLine;
    out += "\r\n#include <avr/io.h>\r\n#include <avr/pgmspace.h>\r\n \r\n";
    out += "// szerokosc=" + std::to_string(p.width()) +
           "   wysokosc=" + std::to_string(p.height()) + "\r\n \r\n" +
           cemit::arrayOpening("const uint8_t", arrayName) + "\r\n";
    if (!withoutHeader) {
        for (std::uint8_t b : header)
            out += cHexByte(b);
        out += " // width ; height ; comment\r\n";
    }
    // Eight pixels a line, running on across the ends of picture rows. The pixel bytes are
    // made a picture row at a time and the text handed on in blocks, so neither is ever
    // held whole (a large picture's text runs to a gigabyte).
    constexpr size_t kBlock = 64 * 1024;
    // Eight pixels a line: 24 bytes for 888, 16 for 565.
    const size_t perLine = bytesPerPixel(format) * 8;
    const size_t total = static_cast<size_t>(p.width()) * static_cast<size_t>(p.height()) *
                         bytesPerPixel(format);
    size_t written = 0;
    std::vector<std::uint8_t> row(static_cast<size_t>(p.width()) * bytesPerPixel(format));
    for (int y = 0; y < p.height(); ++y) {
        convertRow(p.row(y), static_cast<size_t>(p.width()), row.data(), format, order);
        for (std::uint8_t b : row) {
            out += cHexByte(b);
            ++written;
            // A line also ends after the last byte, so "};" starts its own line; a 10x1 picture in
            // 565 (20 bytes) breaks after bytes 16 and 20.
            if (written % perLine == 0 || written == total)
                out += "\r\n";
        }
        // Checked once a row, so a block may run past 64 KiB by up to one row's text.
        if (out.size() >= kBlock) {
            sink(out);
            out.clear();
        }
    }
    // The count in the closing comment includes the header bytes unless they were left out.
    const size_t count = total + (withoutHeader ? 0 : header.size());
    out += "};\r\n// ilość bajtów: " + std::to_string(count);
    sink(out);
}

std::string pictureArrayName(const std::string& name) {
    // An empty or all-blank name is replaced by "empty" before cIdentifier makes the array name.
    return cIdentifier(trimView(name).empty() ? "empty" : name, "picture_");
}

std::string declarationHeader(const std::string& arrayName, std::string_view caption, int width, int height,
                              std::uint64_t pixelBytes, std::uint64_t headerBytes, bool planes) {
    // The include guard is the array name in upper case: "logo" gives GLYPHMILL_PICTURE_LOGO_H_.
    std::string guard;
    for (char c : arrayName)
        guard += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    guard = "GLYPHMILL_PICTURE_" + guard + "_H_";
    std::string out = std::string(kRgbCreditLine) + "\r\n// " + std::string(caption) +
                      "   width=" + std::to_string(width) + "   height=" + std::to_string(height) + "\r\n" +
                      cemit::guardOpening(guard, "\r\n") + "\r\n#include <stdint.h>\r\n\r\n" +
                      "#define " + arrayName + "_WIDTH " + std::to_string(width) + "\r\n#define " + arrayName +
                      "_HEIGHT " + std::to_string(height) + "\r\n\r\n";
    auto declare = [&](const std::string& id, std::uint64_t bytes) {
        out += "extern const uint8_t " + id + "[" + std::to_string(bytes) + "];\r\n";
    };
    // With two planes the pixel bytes are split evenly between _bw and _red, and the header bytes
    // are counted only with _bw, the array that carries them.
    if (planes) {
        declare(arrayName + "_bw", pixelBytes / 2 + headerBytes);
        declare(arrayName + "_red", pixelBytes / 2);
    } else {
        declare(arrayName, pixelBytes + headerBytes);
    }
    return out + "\r\n#endif // " + guard + "\r\n";
}

std::function<void(std::string_view)> includingHeader(std::string headerFile,
                                                      std::function<void(std::string_view)> sink) {
    // Wraps `sink`: the first block holding the pgmspace include line gets the quoted header
    // include right after it; `done` then passes every later block through untouched.
    // writeHeaderText puts that line in its first block.
    return [headerFile = std::move(headerFile), sink = std::move(sink), done = false](std::string_view block) mutable {
        static constexpr std::string_view kAfter = "#include <avr/pgmspace.h>\r\n";
        const size_t at = done ? std::string_view::npos : block.find(kAfter);
        if (at == std::string_view::npos) {
            sink(block);
            return;
        }
        done = true;
        const size_t split = at + kAfter.size();
        sink(block.substr(0, split));
        sink("#include \"" + headerFile + "\"\r\n");
        sink(block.substr(split));
    };
}

std::string headerTextJoined(const Raster& p, RgbFormat format, ByteOrder order,
                             const std::u16string& comment, bool withoutHeader,
                             const std::string& name) {
    std::string out;
    // Collects every block into one string, so the whole text is held in memory.
    writeHeaderText(p, format, order, comment, withoutHeader, name,
                    [&](std::string_view block) { out += block; });
    return out;
}

std::vector<std::string> headerText(const Raster& p, RgbFormat format, ByteOrder order,
                                    const std::u16string& comment, bool withoutHeader,
                                    const std::string& name) {
    // Splits on CR LF; the text ends without one, so the last element is the byte-count comment
    // line.
    const std::string text = headerTextJoined(p, format, order, comment, withoutHeader, name);
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        size_t end = text.find("\r\n", start);
        lines.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 2;
    }
    return lines;
}

// The inverse of convertRow. For 565 each channel's bits are moved to the top of its byte with the
// low bits zero, so 0xFFFF reads back as F8 FC F8, not white at 0xFF; the byte order is decided
// per pixel here.
void rgbRowToRaster(const std::uint8_t* in, int width, RgbFormat format, ByteOrder order, std::uint8_t* out) {
    const size_t bpp = bytesPerPixel(format);
    for (int x = 0; x < width; ++x, out += 3, in += bpp) {
        if (format == RgbFormat::Rgb888) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        } else {
            const unsigned v = order == ByteOrder::LittleEndian ? in[0] | (in[1] << 8) : (in[0] << 8) | in[1];
            out[0] = static_cast<std::uint8_t>((v << 3) & 0xFF);
            out[1] = static_cast<std::uint8_t>((v >> 3) & 0xFC);
            out[2] = static_cast<std::uint8_t>((v >> 8) & 0xF8);
        }
    }
}

namespace {

// The header, then the pixels a row at a time: the file is never held whole, and a file too
// short for the picture its header claims is refused before the picture's memory is taken.
template <class Source>
LoadedPicture decodeRaw(Source& src, RgbFormat format, ByteOrder order) {
    // Throws for an empty file, a header cut short or a comment with no ending zero in time.
    raw::Header head = raw::readHeader(src);
    const int w = head.width;
    const int h = head.height;
    LoadedPicture r;
    r.comment = std::move(head.comment);
    const size_t bpp = bytesPerPixel(format);
    const size_t rowIn = static_cast<size_t>(w) * bpp;
    // For a regular file `remaining` is its stat size, so a short file is refused before the
    // raster is allocated; a pipe reports the largest size_t, passes here and is caught row by row
    // below.
    if (src.remaining() < rowIn * static_cast<size_t>(h))
        throw raw::shortFile();
    // Filled black first, then every row is overwritten from the file.
    r.picture = Raster(w, h, kBlack);
    std::vector<std::uint8_t> row(rowIn);
    for (int y = 0; y < h; ++y) {
        if (src.read(row.data(), rowIn) != rowIn)
            throw raw::shortFile();
        rgbRowToRaster(row.data(), w, format, order, r.picture.row(y));
    }
    return r;
}

LoadedPicture loadFile(const std::filesystem::path& path, RgbFormat format,
                       ByteOrder order = ByteOrder::LittleEndian) {
    // OpenFile owns the FILE, which is closed when `file` goes out of scope, whether decodeRaw
    // returns or throws.
    raw::OpenFile file = raw::openFile(path);
    return decodeRaw(file.source, format, order);
}

} // namespace

LoadedPicture loadRgbBytes(const std::vector<std::uint8_t>& bytes, RgbFormat format,
                           ByteOrder order) {
    raw::MemorySource src{bytes};
    return decodeRaw(src, format, order);
}

// Rg8 and the one-argument Rg5 loader read with the default little-endian order.
LoadedPicture LoadRg8File(const std::filesystem::path& path) {
    return loadFile(path, RgbFormat::Rgb888);
}
LoadedPicture LoadRg5File(const std::filesystem::path& path) {
    return loadFile(path, RgbFormat::Rgb565);
}
LoadedPicture LoadRg5File(const std::filesystem::path& path, ByteOrder order) {
    return loadFile(path, RgbFormat::Rgb565, order);
}

// Needs the four size bytes and at least the comment's zero, hence the five-byte minimum.
std::optional<ByteOrder> guessByteOrder565(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 5)
        return std::nullopt;
    const int w = bytes[0] | (bytes[1] << 8);
    const int h = bytes[2] | (bytes[3] << 8);
    size_t pos = 4;
    while (pos < bytes.size() && bytes[pos] != 0)
        ++pos;
    // Steps past the zero; with no zero `pos` ends one past the data and the size check below
    // returns nullopt.
    ++pos;
    // At least two pixels are needed for any neighbour to compare, and all width times height
    // pixels must be present.
    if (w < 1 || h < 1 || (w < 2 && h < 2) || bytes.size() < pos ||
        (bytes.size() - pos) / 2 < static_cast<size_t>(w) * static_cast<size_t>(h))
        return std::nullopt;
    // Sum of the channel jumps between horizontal and vertical neighbours, in either reading
    // (a vertical gradient has no horizontal jumps at all).
    auto channels = [](unsigned v, int out[3]) {
        // Red and blue are doubled to the 6-bit scale so all three channels weigh alike; 0xF800
        // reads as red 62.
        out[0] = static_cast<int>((v >> 11) & 0x1F) * 2;
        out[1] = static_cast<int>((v >> 5) & 0x3F);
        out[2] = static_cast<int>(v & 0x1F) * 2;
    };
    unsigned long long little = 0, big = 0;
    // Reads both pixels in each byte order and adds their channel differences to that order's
    // total.
    auto compare = [&](const std::uint8_t* a, const std::uint8_t* b) {
        int ca[3], cb[3];
        channels(a[0] | (a[1] << 8), ca);
        channels(b[0] | (b[1] << 8), cb);
        for (int c = 0; c < 3; ++c)
            little += static_cast<unsigned>(std::abs(ca[c] - cb[c]));
        channels((a[0] << 8) | a[1], ca);
        channels((b[0] << 8) | b[1], cb);
        for (int c = 0; c < 3; ++c)
            big += static_cast<unsigned>(std::abs(ca[c] - cb[c]));
    };
    const size_t rowBytes = static_cast<size_t>(w) * 2;
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = bytes.data() + pos + static_cast<size_t>(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            if (x > 0)
                compare(row + (x - 1) * 2, row + x * 2);
            if (y > 0)
                compare(row - rowBytes + x * 2, row + x * 2);
        }
    }
    // A flat picture (or one that looks the same both ways) tells nothing.
    if (big == little)
        return std::nullopt;
    // The reading with the smaller total, the smoother picture, is taken as the file's order.
    return big < little ? ByteOrder::BigEndian : ByteOrder::LittleEndian;
}

ByteOrder likelierByteOrder565(const std::vector<std::uint8_t>& bytes) {
    // With no verdict, little-endian, the loaders' default.
    return guessByteOrder565(bytes).value_or(ByteOrder::LittleEndian);
}

// Keeps the top five bits of blue and red and the top six of green in place, e.g. red 0xFF becomes
// 0xF8 and green 0xFF becomes 0xFC.
void quantise565(Raster& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        std::uint8_t* p = picture.row(y);
        for (int x = 0; x < picture.width(); ++x, p += 3) {
            p[0] &= 0xF8; // blue
            p[1] &= 0xFC; // green
            p[2] &= 0xF8; // red
        }
    }
}

} // namespace glyphmill::rgb
