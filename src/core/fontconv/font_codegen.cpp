#include "fontconv/font_codegen.h"

#include "common/c_emitter.h"

#include "common/c_limits.h"
#include "common/code_page.h"
#include "fontconv/decoder_size.h"
#include "fontconv/font_lookup.h"
#include "fontconv/glyph_runs.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string_view>

#include "common/text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <tuple>

namespace glyphmill::fontconv {
namespace {

// A coded glyph's bytes, sixteen a line (each line of the module's line list).
constexpr cemit::RowStyle kCodedRows{.perLine = 16, .lineStart = "    ", .beforeByte = " ", .lineEnd = ""};


constexpr const char* kCrLf = "\r\n";

// The fixed body of vx_fonts.h (the shared type definitions under their guard), each line
// ended by a line break.
constexpr const char* kHeaderTemplate =
    "\r\n"
    "#ifndef {typesguard}\r\n"
    "#define {typesguard}\r\n"
    "\r\n"
    "\r\n"
    "// ==========================================================================\r\n"
    "// structure definition\r\n"
    "// ==========================================================================\r\n"
    "\r\n"
    "// This structure describes a single character's display information\r\n"
    "typedef struct\r\n"
    "{\r\n"
    "\tconst {typ8bit} widthBits;\t\t\t\t\t// width, in bits (or pixels), of the character\r\n"
    "\tconst {typ16bit} offset;\t\t\t\t\t// offset of the character's bitmap, in bytes, into the "
    "the FONT_INFO's data array\r\n"
    "\r\n"
    "} FONT_CHAR_INFO;\r\n"
    "\r\n"
    "// Describes a single font\r\n"
    "typedef struct\r\n"
    "{\r\n"
    "\tuint8_t DownSpace;\t// Downs Space in pixels\r\n"
    "\tuint8_t heightPixels;\t// height, in pixels, of the font's characters\r\n"
    "\tuint8_t startChar;\t// the first character in the font (e.g. in charInfo and data)\r\n"
    "\tuint8_t interspacePixels;\t// number of pixels of interspace between characters \r\n"
    "\tuint8_t spacePixels;\t// number of pixels of space character \r\n"
    "\tconst FONT_CHAR_INFO * charInfo;\t// pointer to array of char information\r\n"
    "\tconst uint8_t* data;\t\t// pointer to generated array of character visual "
    "representation\r\n"
    "        const char * FontFileName;    // (Pointer) Font filename saved on SD card or 0 (null) "
    "otherwise \r\n"
    "        uint8_t bitOrientation;  // bits and byte orientation 0-T2B, 1-L2R\r\n"
    "} FONT_INFO;\r\n"
    "#endif /* {typesguard} */\r\n";

// The ranges layout's run of codes, under a guard of its own (its record types come from
// recordType): a driver that includes the header for FONT_INFO compiles unchanged.
constexpr const char* kRangeTemplate =
    "\r\n"
    "#ifndef VX_FONT_TYPE_FONT_RANGE_\r\n"
    "#define VX_FONT_TYPE_FONT_RANGE_\r\n"
    "// A run of character codes with descriptors: the descriptor of code c of the run is\r\n"
    "// charInfo[firstDescriptor + c - firstCode]\r\n"
    "typedef struct\r\n"
    "{\r\n"
    "\tuint16_t firstCode;\t// the run's first character code\r\n"
    "\tuint16_t count;\t// codes in the run\r\n"
    "\tuint16_t firstDescriptor;\t// index of the run's first descriptor in charInfo\r\n"
    "} FONT_RANGE;\r\n"
    "#endif /* VX_FONT_TYPE_FONT_RANGE_ */\r\n";

// A descriptor type for a layout beside the plain one, under a guard of its own (named after
// the type and the field types): the cropped layout adds the top row and the row count, split
// arrays the part that holds the bitmap.
std::string descriptorType(const std::string& name, bool cropped, bool split,
                           const OutputSettings& s) {
    const std::string guard =
        "VX_FONT_TYPE_" + name + "_" + cIdentifierChars(s.Type8Bit) + "_" +
        cIdentifierChars(s.Type16Bit) + "_";
    std::string t = "\r\n" + cemit::guardOpening(guard, "\r\n");
    if (cropped)
        t += "// A character stored with only the rows that hold ink: rows topRow .. topRow + "
             "rows - 1\r\n// of the character cell (heightPixels rows); the rows above and "
             "below are blank\r\n";
    if (split)
        t += "// The bitmaps stand in parts (arrays of at most 32,767 bytes): offset counts in "
             "the part\r\n";
    t += "typedef struct\r\n{\r\n"
         "\tconst " + s.Type8Bit + " widthBits;\t// width, in bits (or pixels), of the character\r\n"
         "\tconst " + s.Type16Bit + " offset;\t// offset of the character's bitmap, in bytes, "
         "into the data array\r\n";
    if (cropped)
        t += "\tconst uint8_t topRow;\t// the first stored row, counted from the top of the cell\r\n"
             "\tconst uint8_t rows;\t// the rows stored\r\n";
    if (split)
        t += "\tconst uint8_t part;\t// the bitmap array (part) that holds the character\r\n";
    t += "} " + name + ";\r\n#endif /* " + guard + " */\r\n";
    return t;
}

// A record type for a layout beside the plain one: FONT_INFO's fields (with the ranges
// after spacePixels in the ranges layout), its descriptors of the given type.
std::string recordType(const std::string& name, bool ranged, const std::string& charInfoType) {
    std::string t = "\r\n#ifndef VX_FONT_TYPE_" + name + "_\r\n#define VX_FONT_TYPE_" + name +
                    "_\r\n";
    if (ranged)
        t += "// Describes a font whose descriptors are found through its ranges (codes in "
             "ascending\r\n// order; a code in no range has no glyph)\r\n";
    t += "typedef struct\r\n{\r\n"
                    "\tuint8_t DownSpace;\t// Downs Space in pixels\r\n"
                    "\tuint8_t heightPixels;\t// height, in pixels, of the font's characters\r\n";
    if (!ranged)
        t += "\tuint8_t startChar;\t// the first character in the font (e.g. in charInfo and "
             "data)\r\n";
    t += "\tuint8_t interspacePixels;\t// number of pixels of interspace between characters \r\n"
         "\tuint8_t spacePixels;\t// number of pixels of space character \r\n";
    if (ranged)
        t += "\tuint16_t rangeCount;\t// entries of ranges\r\n"
             "\tconst FONT_RANGE * ranges;\t// the runs of codes, ascending\r\n";
    t += "\tconst " + charInfoType + " * charInfo;\t// pointer to array of char information\r\n"
         "\tconst uint8_t* data;\t\t// pointer to generated array of character visual "
         "representation\r\n"
         "        const char * FontFileName;    // (Pointer) Font filename saved on SD card or 0 "
         "(null) otherwise \r\n"
         "        uint8_t bitOrientation;  // bits and byte orientation 0-T2B, 1-L2R\r\n"
         "} " + name + ";\r\n#endif /* VX_FONT_TYPE_" + name + "_ */\r\n";
    return t;
}

// Codes above 126 whose character still stands in a descriptor comment.
constexpr char16_t kCommentCodes[] = {0xA5, 0xCA, 0xC6, 0xA3, 0xD1, 0xD3, 0x8C, 0xAF, 0x8F,
                                      0xB9, 0xEA, 0xE6, 0xB3, 0xF1, 0xF3, 0x9C, 0xBF, 0x9F};

// The bytes of one glyph's picture: its rows, or its columns packed 8 pixels to a byte.
std::uint64_t glyphBytes(const GlyphBox& box, Orientation orientation, bool cropped) {
    const auto w = static_cast<std::uint64_t>(std::max(box.width, 0));
    const auto h = static_cast<std::uint64_t>(
        std::max(cropped && box.inkRows >= 0 ? box.inkRows : box.height, 0));
    if (h == 0)
        return 0;
    return orientation == Orientation::Horizontal ? h * ((w + 7) / 8) : w * ((h + 7) / 8);
}

bool inProgramMemory(const std::string& format) {
    return format.find("PROGMEM") != std::string::npos;
}

std::string charText(char16_t ch) {
    return utf16ToUtf8(std::u16string_view(&ch, 1));
}

// A character as a comment shows it: a control character (C0, DEL, C1) would break the
// generated line apart, so it shows as a space.
std::string shownCharacter(char16_t ch) {
    return ch < 32 || (ch >= 0x7F && ch < 0xA0) ? std::string(" ") : charText(ch);
}

// Windows-1250, the 8-bit code page of the generated texts (the program's Polish letters
// need it): the character of each byte 0x80..0xFF, 0 where the code page has none.
constexpr char16_t kWindows1250[128] = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021, 0x0000, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

std::string descriptorComment(char16_t k) {
    if (k == 0x5C)
        return "//"; // a backslash would carry the // comment onto the next line
    // A control character would break the generated line apart; show a space instead.
    if (k < 32 && k != u'\t')
        return " ";
    if (k < 127 ||
        std::find(std::begin(kCommentCodes), std::end(kCommentCodes), k) != std::end(kCommentCodes))
        return charText(k);
    return " ";
}

std::string ownIncludesText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + kCrLf;
    return text;
}

// The AVR include lines of a text under __AVR__, with <stdint.h> and an empty PROGMEM
// elsewhere, so the text compiles for a host or a 32-bit target as well as for AVR.
std::string guardAvrIncludes(std::string text) {
    const std::string io = "#include <avr/io.h>\r\n", pgm = "#include <avr/pgmspace.h>\r\n";
    const std::string elsewhere = "#else\r\n#include <stdint.h>\r\n#ifndef PROGMEM\r\n#define PROGMEM\r\n#endif\r\n";
    auto guardAt = [&](size_t at, size_t length) {
        const std::string block = "#if defined(__AVR__)\r\n" + text.substr(at, length) + elsewhere + "#endif\r\n";
        text.replace(at, length, block);
        return at + block.size();
    };
    for (size_t at = 0; at < text.size();) {
        const bool lineStart = at == 0 || text[at - 1] == '\n';
        if (lineStart && text.compare(at, io.size() + pgm.size(), io + pgm) == 0)
            at = guardAt(at, io.size() + pgm.size());
        else if (lineStart && (text.compare(at, io.size(), io) == 0 || text.compare(at, pgm.size(), pgm) == 0))
            at = guardAt(at, text.compare(at, io.size(), io) == 0 ? io.size() : pgm.size());
        else
            ++at;
    }
    return text;
}

// The first "{filename}" and then the first "{data}" are replaced; a missing placeholder's
// text goes to the very beginning instead.
std::string substitutePlaceholders(std::string text, const std::string& filenameText,
                                   const std::string& dataText) {
    auto replaceFirst = [&](std::string_view placeholder, const std::string& with) {
        size_t pos = text.find(placeholder);
        if (pos == std::string::npos)
            text.insert(0, with);
        else
            text.replace(pos, placeholder.size(), with);
    };
    replaceFirst("{filename}", filenameText);
    replaceFirst("{data}", dataText);
    return text;
}

} // namespace

std::optional<std::uint8_t> windows1250Byte(char16_t ch) {
    if (ch < 0x80)
        return static_cast<std::uint8_t>(ch);
    for (int i = 0; i < 128; ++i)
        if (kWindows1250[i] == ch)
            return static_cast<std::uint8_t>(0x80 + i);
    return std::nullopt;
}

std::string startCharacterValue(unsigned code) {
    if (code == u'\'')
        return "'\\''";
    if (code == u'\\')
        return "'\\\\'";
    if (code >= 32 && code <= 126)
        return std::string("'") + static_cast<char>(code) + "'";
    if (code > 255)
        throw GenerationError("The start character " + std::to_string(code) +
                              " does not fit the font record's byte.");
    return std::to_string(code);
}

std::string fontTypesGuard(std::string_view type8, std::string_view type16) {
    return "VX_FONT_TYPES_" + cIdentifierChars(type8) + "_" + cIdentifierChars(type16) + "_";
}

FontNames deriveFontNames(const std::string& faceName, const std::string& sizeText, int style,
                          std::string_view sizeUnit, std::string_view symbolName) {
    FontNames n;
    // Letters, digits and underscores (a blank left out, any other character an underscore).
    const std::string facePart = cIdentifierChars(faceName);
    const std::string size = cIdentifierChars(trim(sizeText));
    if (facePart.empty())
        throw GenerationError("The face box is empty: choose a font in \"Wybierz czcionkę\".");
    if (size.empty())
        throw GenerationError("The size box is empty: type the size in \"rozmiar\".");
    // An identifier must not start with a digit (a face such as "3270").
    const std::string base =
        std::isdigit(static_cast<unsigned char>(facePart.front())) ? "font_" + facePart : facePart;
    n.FontBaseName = base + size;
    static const char* suffixes[] = {"", "_bold", "_italic", "_bolditalic"};
    static const char* letters[] = {"", "b", "i", "c"};
    const int s = style >= 0 && style <= 3 ? style : 0;
    n.StyleSuffix = suffixes[s];
    n.StyleLetter = letters[s];
    const std::string unit(sizeUnit);
    n.FontId = n.FontBaseName + unit + n.StyleSuffix;
    n.RecordName = n.FontBaseName + unit;
    // The first five characters of the trimmed face, counted in characters, not bytes.
    std::u16string face = utf8ToUtf16(trimView(faceName));
    n.BinFileName = utf16ToUtf8(face.substr(0, 5)) + trim(sizeText) + n.StyleLetter + ".bin";
    // Petit FatFs opens 8.3 names only, and FontNames holds 12 characters and a zero: a
    // name the rule makes longer, or with characters beyond ASCII letters and digits,
    // loses face letters from the end until its base has at most 8 characters.
    auto shortChars = [](std::string_view text) {
        std::string out;
        for (unsigned char c : text)
            if (c < 0x80 && (std::isalnum(c) || c == '_' || c == '-'))
                out += static_cast<char>(c);
        return out;
    };
    std::string shortFace = shortChars(utf16ToUtf8(face.substr(0, 5)));
    const std::string tail = shortChars(trim(sizeText)) + n.StyleLetter;
    while (!shortFace.empty() && shortFace.size() + tail.size() > 8)
        shortFace.pop_back();
    std::string shortBase = (shortFace + tail).substr(0, 8);
    if (shortBase.empty())
        shortBase = "font";
    if (shortBase + ".bin" != n.BinFileName) {
        n.LongBinFileName = n.BinFileName;
        n.BinFileName = shortBase + ".bin";
    }
    n.FontTitle = faceName + " " + sizeText + unit + n.StyleSuffix;
    if (!symbolName.empty()) {
        if (!isCIdentifier(symbolName))
            throw GenerationError("The name \"" + std::string(symbolName) +
                                  "\" is no C identifier (letters, digits and _, not starting with a digit).");
        n.FontId = n.RecordName = std::string(symbolName);
    }
    n.SourceFileLabel = n.FontId + ".c";
    return n;
}

std::string FormatVarName(std::string_view format, std::string_view name) {
    std::string out(format);
    size_t pos = out.find("{0}");
    if (pos == std::string::npos)
        return std::string(name) + out;
    out.replace(pos, 3, name);
    return out;
}

std::string stripProgmem(std::string_view format) {
    std::string out(format);
    size_t pos = out.find("PROGMEM");
    if (pos != std::string::npos && pos >= 1)
        out.erase(pos - 1, 8);
    return out;
}

std::vector<std::string> splitListLines(std::string_view text) {
    return splitTextLines(text);
}

std::vector<std::string> splitEditorLines(std::string_view text) {
    std::vector<std::string> lines = splitListLines(text);
    if (text.empty() || text.back() == '\n' || text.back() == '\r')
        lines.emplace_back();
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    // Sized once up front: a module of tens of megabytes is never copied while it grows.
    size_t total = lines.empty() ? 0 : (lines.size() - 1) * std::string_view(kCrLf).size();
    for (const auto& line : lines)
        total += line.size();
    std::string out;
    out.reserve(total);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            out += kCrLf;
        out += lines[i];
    }
    return out;
}

namespace {

// Hex text and pixel pictures of every byte value, looked up instead of formatted.
struct ByteTexts {
    std::array<std::array<char, 6>, 256> hex{};     // "0xAB, "
    std::array<std::array<char, 8>, 256> picture{}; // "#.##...#"
    ByteTexts() {
        for (int v = 0; v < 256; ++v) {
            const std::string_view text = cHexByte(static_cast<std::uint8_t>(v));
            auto& entry = hex[static_cast<size_t>(v)];
            std::copy(text.begin(), text.end(), entry.begin());
            entry[5] = ' ';
            for (int k = 0; k < 8; ++k)
                picture[static_cast<size_t>(v)][static_cast<size_t>(k)] =
                    (v & (0x80 >> k)) ? '#' : '.';
        }
    }
};
const ByteTexts& byteTexts() {
    static const ByteTexts texts;
    return texts;
}

void appendNumber(std::string& line, long value) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, end);
}

// One bitmap line: "     0xAB, 0xCD,  //   ###.#.##|..    //" for `count` packed bytes
// showing `pixels` pixels.
void appendBitmapLine(std::string& line, const std::uint8_t* bytes, int count, int pixels,
                      const std::uint8_t* shown = nullptr) {
    const ByteTexts& t = byteTexts();
    const size_t start = line.size();
    line.resize(start + 5 + static_cast<size_t>(count) * 6 + 6 + static_cast<size_t>(count) * 8);
    char* out = line.data() + start;
    std::memcpy(out, "     ", 5);
    out += 5;
    for (int i = 0; i < count; ++i, out += 6)
        std::memcpy(out, t.hex[bytes[i]].data(), 6);
    std::memcpy(out, " //   ", 6);
    out += 6;
    // The picture of the pixels in their order (a column's bytes packed top row first).
    const std::uint8_t* picture = shown ? shown : bytes;
    for (int i = 0; i < count; ++i, out += 8)
        std::memcpy(out, t.picture[picture[i]].data(), 8);
    line.resize(static_cast<size_t>(out - line.data()) - static_cast<size_t>(count * 8 - pixels));
    line += "    //";
}

// Column x of the image packed from the top down, 8 pixels to a byte, the last padded
// with 0 bits.
// Rows y0 .. y0 + rows - 1 of column x, packed from the top down, 8 pixels to a byte, the
// last padded with 0 bits.
std::uint8_t reverseBits(std::uint8_t b) {
    b = static_cast<std::uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<std::uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<std::uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

void packColumn(const MonoImage& image, int x, int y0, int rows, std::vector<std::uint8_t>& bytes) {
    bytes.assign(static_cast<size_t>((rows + 7) / 8), 0);
    const int byteIndex = x >> 3;
    const auto mask = static_cast<std::uint8_t>(0x80 >> (x & 7));
    for (int y = 0; y < rows; ++y)
        if (image.row(y0 + y)[byteIndex] & mask)
            bytes[static_cast<size_t>(y >> 3)] |= static_cast<std::uint8_t>(0x80 >> (y & 7));
}

} // namespace

fontmodel::Font fontFromStrip(const std::u16string& glyphSet, std::vector<MonoImage> images,
                         const std::vector<int>& widths, int height, std::string name) {
    fontmodel::Font f;
    f.name = std::move(name);
    f.height = height;
    f.glyphs.reserve(glyphSet.size());
    for (size_t i = 0; i < glyphSet.size(); ++i) {
        if (i >= images.size() || i >= widths.size())
            throw GenerationError("List index out of bounds (" + std::to_string(i) + ")");
        f.glyphs.push_back({glyphSet[i], widths[i], std::move(images[i]), true});
    }
    return f;
}

std::pair<int, int> inkRowsOf(const MonoImage& image) {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const std::uint8_t* row = image.row(y);
        if (std::any_of(row, row + image.stride(), [](std::uint8_t b) { return b != 0; })) {
            if (top < 0)
                top = y;
            bottom = y;
        }
    }
    return top < 0 ? std::pair{0, 0} : std::pair{top, bottom - top + 1};
}

std::vector<GlyphBox> glyphBoxes(const fontmodel::Font& font, bool inkRows) {
    std::vector<GlyphBox> boxes;
    boxes.reserve(font.glyphs.size());
    for (const fontmodel::Glyph& g : font.glyphs) {
        GlyphBox& box = boxes.emplace_back(GlyphBox{g.advance, g.pixels.width(), g.pixels.height()});
        if (inkRows)
            std::tie(box.inkTop, box.inkRows) = inkRowsOf(g.pixels);
    }
    return boxes;
}

FontModule GenerujKodC(FontModuleInput in) {
    LineCollector source;
    // The codes are the font's (taken in place: the input is the caller's copy or moved).
    in.glyphSet.clear();
    for (const fontmodel::Glyph& g : in.font.glyphs)
        in.glyphSet.push_back(static_cast<char16_t>(g.code));
    const GlyphFeed feed = [&in](size_t i) -> const fontmodel::Glyph& { return in.font.glyphs[i]; };
    FontModule out =
        generateFontModule(in, glyphBoxes(in.font, in.settings.HeightMode == 1), feed, source);
    out.sourceLines = std::move(source.lines);
    return out;
}

namespace {

// The module's sections, each written by its own function in the order they stand in the
// source text.

struct Descriptor {
    int width = 0;
    long offset = 0;
    bool present = false;
    int top = 0;  // the cropped layout: the first stored row
    int rows = 0; // and how many
    int part = 0; // split arrays: the part that holds the bitmap
};

struct GlyphData {
    std::vector<Descriptor> descriptors; // one per code from the first to the last
    std::vector<std::uint8_t> bitmapData; // binary mode: every glyph's bytes
};

// The module's one code space: each glyph's code in the table (its Unicode value, or its
// byte in the chosen code page) and the order the glyphs are written in (ascending codes).
// In the ranges layout, a run of codes with descriptors.
struct CodeRange {
    unsigned first = 0;
    unsigned count = 0;
    unsigned firstDescriptor = 0;
};

struct CodeLayout {
    std::optional<CodePage> page; // none: Unicode
    std::vector<char16_t> codes;  // per index of the set
    std::vector<size_t> order;    // indices of the set, in the order written
    char16_t first = 0;
    char16_t last = 0;
    bool ranged = false;
    bool cropped = false;          // each glyph's rows cut to its ink
    bool coded = false;            // the glyph bits run-length coded
    bool split = false;            // the bitmaps in parts of at most 32,767 bytes
    std::vector<int> partOf;       // per index of the set: the part that holds the glyph
    std::vector<std::uint64_t> partBytes;
    RunCoding coding;
    std::vector<std::vector<std::uint8_t>> codedGlyphs; // per index of the set
    std::vector<CodeRange> ranges; // the ranges layout only

    size_t codeCount() const { return static_cast<size_t>(last - first) + 1; }
    // The descriptors the table holds: every code from the first to the last, or the codes
    // of the ranges.
    size_t descriptorCount() const {
        if (!ranged)
            return codeCount();
        return ranges.empty() ? 0 : ranges.back().firstDescriptor + ranges.back().count;
    }
    // The character a table code stands for, as a descriptor comment shows it.
    // (The contiguous Unicode table keeps its comments as they have always been; the other
    // layouts name every printable character.)
    std::string comment(unsigned code) const {
        if (!page && !ranged)
            return descriptorComment(static_cast<char16_t>(code));
        if (code == 0x5C)
            return "//"; // a backslash would carry the // comment onto the next line
        return shownCharacter(page ? page->chars[code & 0xFF] : static_cast<char16_t>(code));
    }
};

// The runs of the ranges layout, chosen to take the fewest bytes: a gap inside a run costs an
// empty descriptor per missing code, a new run costs its record (three 16-bit fields).
std::vector<CodeRange> chooseRanges(std::vector<char16_t> codes, unsigned entryBytes) {
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    constexpr unsigned kRecordBytes = 6;
    std::vector<CodeRange> ranges;
    unsigned descriptors = 0;
    for (size_t i = 0; i < codes.size(); ++i) {
        const unsigned code = codes[i];
        if (!ranges.empty()) {
            CodeRange& r = ranges.back();
            const unsigned gap = code - (r.first + r.count);
            if (gap * entryBytes < kRecordBytes) {
                descriptors += gap + 1;
                r.count += gap + 1;
                continue;
            }
        }
        ranges.push_back({code, 1, descriptors});
        ++descriptors;
    }
    return ranges;
}

// The bytes glyph i takes in the bitmaps: its runs' code, or its (cropped) rows or columns.
std::uint64_t storedBytes(const CodeLayout& layout, const GlyphBox& box, size_t i,
                          Orientation orientation) {
    return layout.coded ? layout.codedGlyphs[i].size()
                        : glyphBytes(box, orientation, layout.cropped);
}

CodeLayout layoutCodes(const std::u16string& glyphSet, const OutputSettings& settings) {
    CodeLayout l;
    l.ranged = settings.RangesLayout;
    l.cropped = settings.HeightMode == 1;
    l.coded = settings.Compressed;
    l.split = settings.SplitArrays;
    l.codes.assign(glyphSet.begin(), glyphSet.end());
    l.order.resize(glyphSet.size());
    for (size_t i = 0; i < l.order.size(); ++i)
        l.order[i] = i;
    const std::string& name = settings.CodePage;
    if (!name.empty()) {
        l.page = findCodePage(name);
        if (!l.page)
            throw GenerationError("Unknown code page \"" + name + "\"; use one of: " +
                                  codePageList() + ".");
        for (size_t i = 0; i < l.codes.size(); ++i) {
            const auto byte = l.page->byteOf(glyphSet[i]);
            if (!byte)
                throw GenerationError(codePointName(glyphSet[i]) + " " +
                                      charText(glyphSet[i]) + " has no byte in " + l.page->name +
                                      ": leave it out of the characters or choose another code "
                                      "page.");
            l.codes[i] = *byte;
        }
    }
    if (l.ranged || l.page) {
        std::stable_sort(l.order.begin(), l.order.end(),
                         [&](size_t a, size_t b) { return l.codes[a] < l.codes[b]; });
        l.first = l.codes[l.order.front()];
        l.last = l.codes[l.order.back()];
        if (l.ranged)
            l.ranges = chooseRanges(
                l.codes, static_cast<unsigned>(cTypeBytes(settings.Type8Bit).value_or(1) +
                                               cTypeBytes(settings.Type16Bit).value_or(2) +
                                               (l.cropped ? 2 : 0)));
        return l;
    }
    // Unicode: the set as it is (sorted when it comes from the memo).
    l.first = glyphSet.front();
    l.last = glyphSet.back();
    if (l.first > 255)
        throw GenerationError(
            "The set starts with " + codePointName(l.first) + " " + charText(l.first) +
            ", above 255, and the font record's start character is a byte: choose an 8-bit code "
            "page for the character codes (the settings dialog, or --codes, e.g. windows-1250), "
            "or the ranges layout (--layout ranges), or add a character at or below U+00FF.");
    return l;
}

// A declaration format with a type name of the layout's: the first `token` (a whole
// identifier) gets the suffix ("FONT_INFO" -> "FONT_INFO_RANGES").
std::string typedFormat(const std::string& format, std::string_view token,
                        const std::string& suffix) {
    if (suffix.empty())
        return format;
    const size_t at = format.find(token);
    if (at == std::string::npos)
        return format;
    const size_t end = at + token.size();
    if (end < format.size() &&
        (std::isalnum(static_cast<unsigned char>(format[end])) || format[end] == '_'))
        return format;
    return format.substr(0, end) + suffix + format.substr(end);
}

// The record's and the descriptors' declarations: FONT_INFO, FONT_INFO_RANGES,
// FONT_INFO_CROPPED, FONT_INFO_RANGES_CROPPED; FONT_CHAR_INFO or FONT_CHAR_INFO_CROPPED.
std::string recordTypeName(const CodeLayout& layout) {
    return std::string("FONT_INFO") + (layout.ranged ? "_RANGES" : "") +
           (layout.cropped ? "_CROPPED" : "") + (layout.split ? "_SPLIT" : "");
}
std::string descriptorTypeName(const CodeLayout& layout) {
    return std::string("FONT_CHAR_INFO") + (layout.cropped ? "_CROPPED" : "") +
           (layout.split ? "_SPLIT" : "");
}
std::string recordFormat(const OutputSettings& s, const CodeLayout& layout) {
    return typedFormat(s.FontInfoFormat, "FONT_INFO", recordTypeName(layout).substr(9));
}
std::string charInfoFormat(const OutputSettings& s, const CodeLayout& layout) {
    return typedFormat(s.CharInfoFormat, "FONT_CHAR_INFO", descriptorTypeName(layout).substr(14));
}

// Own includes, the credit lines and, in text mode, the opening of the bitmap array.
// Outputs that also compile away from AVR: those with the text-drawing C, and modules whose
// offsets are 32-bit (a profile for a 32-bit target).
bool portableIncludes(const FontModuleInput& in, const CodeLayout& layout) {
    return in.settings.LookupRoutine || layout.coded || layout.split || cTypeBytes(in.settings.Type16Bit).value_or(2) >= 4;
}

// Split arrays reach past 64 KiB of flash, but the record's 16-bit pointers name the first
// part and the descriptors, and the record is read through a 16-bit address: those three go
// to the lowest 64 KiB (VX_FONT_LOW, defined beside the reader), the other parts read far.
std::string lowInFlash(std::string declaration, const CodeLayout& layout) {
    if (!layout.split)
        return declaration;
    const size_t at = declaration.rfind("PROGMEM");
    if (at != std::string::npos)
        declaration.replace(at, 7, "VX_FONT_LOW");
    return declaration;
}

// The bitmap array's declaration; with split arrays, the part's ("...Bitmaps1[] PROGMEM").
std::string bitmapsDeclaration(const OutputSettings& s, const FontNames& n,
                               const CodeLayout& layout, int part) {
    std::string declaration = FormatVarName(s.BitmapsFormat, n.FontId);
    if (layout.split) {
        const size_t bracket = declaration.find('[');
        declaration.insert(bracket == std::string::npos ? declaration.size() : bracket,
                           std::to_string(part));
    }
    return declaration;
}

void emitPrologue(const FontModuleInput& in, const FontNames& n, const std::string& stamp,
                  const CodeLayout& layout, LineSink& src) {
    const OutputSettings& s = in.settings;
    const bool binary = in.binary;
    std::string prologue = ownIncludesText(s.OwnIncludes) + kCrLf + "#include <avr/io.h>\r\n" +
                           "#include <avr/pgmspace.h>\r\n" + kCrLf + "#include \"" + in.headerName + "\"\r\n";
    prologue = substitutePlaceholders(
        prologue, "//" + (in.sourceName.empty() ? n.SourceFileLabel : in.sourceName) + kCrLf, stamp);
    if (portableIncludes(in, layout))
        prologue = guardAvrIncludes(prologue);
    if (!binary)
        prologue += kCrLf + std::string("//  Font data for ") + n.FontTitle + "  \r\n\r\n" +
                    "// Character bitmaps for " + n.FontTitle + "  \r\n" +
                    lowInFlash(bitmapsDeclaration(s, n, layout, 0), layout) + " = \r\n{";
    for (const auto& line : splitListLines(prologue))
        src.line(line);
}

// Each glyph's rows (or columns): text lines with their pictures, or, in binary mode, the
// bytes of the binary file. Each glyph must be the size of its box.
namespace {

// The glyph as drawn must be the one laid out: its sides, advance and (cropped) ink rows.
void checkLaidOut(const MonoImage& image, int advance, const GlyphBox& box, const CodeLayout& layout, int y0,
                  int rowCount, char16_t ch) {
    const bool sameSize = image.width() == box.width && image.height() == box.height && advance == box.advance;
    const bool sameRows = !layout.cropped || (box.inkTop == y0 && box.inkRows == rowCount);
    if (!sameSize || !sameRows)
        throw GenerationError("The glyph of character code " + std::to_string(ch) +
                              " is not the size it was laid out with");
}

void emitGlyphComment(LineSink& src, long offset, char16_t character, int width) {
    std::string& line = src.beginLine();
    line += "     // @";
    appendNumber(line, offset);
    line += "   [";
    line += charText(character);
    line += "]   (";
    appendNumber(line, width);
    line += " px wide) ";
    src.endLine();
}

// A glyph's stored rows (horizontal) or columns, into the source's lines or the binary file's
// bytes; returns the bytes stored.
long emitPlainGlyph(const FontModuleInput& in, const MonoImage& image, int y0, int rowCount, GlyphData& data,
                    LineSink& src) {
    const bool horizontal = in.orientation == Orientation::Horizontal;
    const int runs = horizontal ? rowCount : (rowCount > 0 ? image.width() : 0);
    std::vector<std::uint8_t> column, reversed;
    long stored = 0;
    for (int r = 0; r < runs; ++r) {
        const std::uint8_t* bytes = image.row(horizontal ? y0 + r : 0);
        int count = image.stride();
        if (!horizontal) {
            packColumn(image, r, y0, rowCount, column);
            bytes = column.data();
            count = static_cast<int>(column.size());
        }
        if (!horizontal && in.orientation == Orientation::PageColumns) {
            // The top row in bit 0: each byte's bits the other way round.
            reversed.resize(column.size());
            for (size_t b = 0; b < column.size(); ++b)
                reversed[b] = reverseBits(column[b]);
            bytes = reversed.data();
        }
        if (in.binary) {
            data.bitmapData.insert(data.bitmapData.end(), bytes, bytes + count);
        } else {
            appendBitmapLine(src.beginLine(), bytes, count, horizontal ? image.width() : rowCount,
                             horizontal ? nullptr : column.data());
            src.endLine();
        }
        stored += count;
    }
    return stored;
}

// A coded glyph's runs, sixteen bytes a line.
long emitCodedGlyph(const std::vector<std::uint8_t>& bytes, LineSink& src) {
    for (size_t at = 0; at < bytes.size(); at += 16) {
        cemit::appendByteRows(src.beginLine(), std::span(bytes).subspan(at, std::min<size_t>(16, bytes.size() - at)),
                              kCodedRows);
        src.endLine();
    }
    return static_cast<long>(bytes.size());
}

} // namespace

GlyphData emitGlyphBitmaps(const FontModuleInput& in, const FontNames& names,
                           const std::vector<GlyphBox>& boxes, const GlyphFeed& glyphs,
                           const CodeLayout& layout, LineSink& src) {
    GlyphData data;
    data.descriptors.resize(layout.codeCount());
    long offset = 0;
    int part = 0;
    for (size_t k = 0; k < layout.order.size(); ++k) {
        const size_t i = layout.order[k];
        const char16_t ch = layout.codes[i];
        const fontmodel::Glyph& glyph = glyphs(i);
        // Split arrays: the glyph's part ends the one before; offsets count from its start.
        if (layout.split && layout.partOf[i] != part) {
            part = layout.partOf[i];
            offset = 0;
            src.line("};");
            src.line(" ");
            src.line(bitmapsDeclaration(in.settings, names, layout, part) + " = ");
            src.line("{");
        }
        const MonoImage& image = glyph.pixels;
        // The rows stored: all, or (cropped) those with ink.
        const auto [y0, rowCount] = layout.cropped ? inkRowsOf(image) : std::pair{0, image.height()};
        checkLaidOut(image, glyph.advance, boxes[i], layout, y0, rowCount, ch);
        if (!in.binary && k > 0)
            src.line(" ");
        if (!in.binary)
            emitGlyphComment(src, offset, in.glyphSet[i], glyph.advance);
        if (ch >= layout.first && ch <= layout.last) // the set is sorted; a hand-made one may not be
            data.descriptors[ch - layout.first] = {glyph.advance, offset, true, y0, rowCount, part};
        offset += layout.coded ? emitCodedGlyph(layout.codedGlyphs[i], src)
                               : emitPlainGlyph(in, image, y0, rowCount, data, src);
    }
    return data;
}

// The descriptor table, one entry per code from the first to the last character: text
// lines, or the binary file's table (returned).
std::vector<std::uint8_t> emitDescriptors(const FontModuleInput& in, const FontNames& n,
                                          const std::vector<Descriptor>& descriptors,
                                          const CodeLayout& layout, LineSink& src) {
    const char16_t first = layout.first;
    const char16_t last = layout.last;
    const OutputSettings& s = in.settings;
    const bool binary = in.binary;
    if (!binary) {
        src.line("};");
        src.line(" ");
        src.line("// Character descriptors for " + n.FontTitle + " ");
        src.line("// { [Char width in bits], [Offset into " + n.FontBaseName +
                 "ptCharBitmaps in bytes] } ");
        src.line(FormatVarName(lowInFlash(charInfoFormat(s, layout), layout), n.FontId) + " =");
        src.line("{");
    }

    std::vector<std::uint8_t> table;
    auto put16 = [&table](unsigned v) {
        table.push_back(static_cast<std::uint8_t>(v & 0xFF));
        table.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    };
    // The codes the table describes: every one from the first to the last, or those of the
    // ranges (the binary file's range header first).
    std::vector<unsigned> tableCodes;
    if (layout.ranged) {
        if (binary) {
            put16(0xFFFF); // no plain file starts so: its data offset is at most 65534
            table.push_back(1); // version
            put16(static_cast<unsigned>(layout.ranges.size()));
            for (const CodeRange& r : layout.ranges) {
                put16(r.first);
                put16(r.count);
                put16(r.firstDescriptor);
            }
        }
        for (const CodeRange& r : layout.ranges)
            for (unsigned k = r.first; k < r.first + r.count; ++k)
                tableCodes.push_back(k);
    } else {
        for (unsigned k = first; k <= last; ++k)
            tableCodes.push_back(k);
    }
    for (const unsigned k : tableCodes) {
        const auto code = static_cast<char16_t>(k);
        const Descriptor& d = descriptors[k - first];
        if (binary) {
            if (d.present)
                table.insert(table.end(), {static_cast<std::uint8_t>(d.width & 0xFF),
                                           static_cast<std::uint8_t>(d.offset & 0xFF),
                                           static_cast<std::uint8_t>((d.offset >> 8) & 0xFF)});
            else
                table.insert(table.end(), {0, 0, 0});
            continue;
        }
        std::string& line = src.beginLine();
        if (d.present) {
            line += "    { ";
            appendNumber(line, d.width);
            line += ',';
            appendNumber(line, d.offset);
            if (layout.cropped) {
                line += ',';
                appendNumber(line, d.top);
                line += ',';
                appendNumber(line, d.rows);
            }
            if (layout.split) {
                line += ',';
                appendNumber(line, d.part);
            }
            line += " },\t\t// ";
            line += layout.comment(code);
            line += "  (";
            appendNumber(line, k);
            line += ") ";
        } else {
            line += std::string("    { 0,0") + (layout.cropped ? ",0,0" : "") +
                    (layout.split ? ",0" : "") + " },\t\t// ";
            line += layout.comment(code);
            line += ' ';
        }
        src.endLine();
    }

    if (!binary) {
        src.line("};");
        src.line(" ");
    } else {
        src.line(" ");
    }
    if (layout.ranged && !binary) {
        src.line("// Character ranges for " + n.FontTitle + " ");
        src.line("// { [First code], [Codes], [First descriptor] } ");
        src.line("const FONT_RANGE " + n.FontId + "Ranges[]" +
                 (inProgramMemory(s.CharInfoFormat) ? " PROGMEM" : "") + " =");
        src.line("{");
        for (const CodeRange& r : layout.ranges) {
            const unsigned end = r.first + r.count - 1;
            src.line("    { " + std::to_string(r.first) + "," + std::to_string(r.count) + "," +
                     std::to_string(r.firstDescriptor) + " },\t\t// " + layout.comment(r.first) +
                     " .. " + layout.comment(end) + " ");
        }
        src.line("};");
        src.line(" ");
    }
    return table;
}

// Binary mode's vx_fonts.c: the short file names for Petit FatFs.
std::vector<std::string> companionText(const FontModuleInput& in, const FontNames& n) {
    const OutputSettings& s = in.settings;
    std::vector<std::string> lines;
    std::string companion =
        ownIncludesText(s.OwnIncludes) + kCrLf + "#include \"" + in.headerName + "\"\r\n";
    companion = substitutePlaceholders(companion, "vx_fonts.c", in.dateTime) + kCrLf;
    lines = splitEditorLines(companion);
    for (const char* line :
         {"#include \"../VX_SSD1963.h\"", " ", " ", "#if USE_PETIT_FAT == 1",
          "// array of short file names for Petit Fat ",
          "const char FontNames[][13] PROGMEM = {"})
        lines.emplace_back(line);
    lines.push_back("    {\"" + n.BinFileName + "\"},");
    lines.emplace_back("};");
    lines.emplace_back("#endif");
    return lines;
}

// The FONT_INFO record.
void emitFontRecord(const FontModuleInput& in, const FontNames& n, const CodeLayout& layout,
                    const std::string& startValue, const std::string& startComment,
                    LineSink& src) {
    const OutputSettings& s = in.settings;
    const bool binary = in.binary;
    const std::string pointerText = binary ? "&FontNames[_" + n.FontId + "][0]" : "0";
    src.line("// Font information for " + n.FontTitle + " ");
    src.line(FormatVarName(lowInFlash(recordFormat(s, layout), layout), n.RecordName) + " =");
    src.line("{");
    src.line("    " + in.downSpaceText + ",  // Down Space in pixels ");
    src.line("    " + std::to_string(in.CharHeight) + ",  // Character height ");
    if (!layout.ranged)
        src.line("    " + startValue + ",  //  Start character " +
                 (startValue.front() == '\'' ? std::string() : startComment + " "));
    src.line("    " + std::to_string(s.InterspacePixels) +
                  ",  //  number of pixels of interspace between characters ");
    src.line("    " + std::to_string(s.SpacePixels) +
                  ",  // number of pixels of space character ");
    if (layout.ranged) {
        src.line("    " + std::to_string(layout.ranges.size()) + ",  // number of ranges ");
        src.line("    " + (binary ? std::string("0") : n.FontId + "Ranges") +
                 ", // Character ranges ");
    }
    if (!binary) {
        src.line("    " + n.FontId + "Descriptors, // Character descriptor array ");
        src.line("    " + n.FontId + (layout.split ? "Bitmaps0" : "Bitmaps") +
                 (layout.split ? ", // Character bitmap array (the first part) "
                               : ", // Character bitmap array "));
    } else {
        src.line("    0, // Character descriptor array ");
        src.line("    0, // Character bitmap array ");
    }
    src.line("    " + (in.sdPointer ? pointerText : std::string("0")) +
                  ", // (Pointer) Font filename saved on SD card or 0 (null) otherwise ");
    if (layout.coded)
        src.line("    3,// bits and byte orientation 0-T2B, 1-L2R; 3: runs, decoded by " + n.FontId +
                 "_drawString");
    else if (in.orientation == Orientation::PageColumns)
        src.line("    0,// bits and byte orientation 0-T2B: columns, the top row in bit 0 (page controllers)");
    else
        src.line(std::string("    ") + (in.orientation == Orientation::Horizontal ? "1" : "2") +
                 ",// bits and byte orientation 0-T2B, 1-L2R");
    src.line("};");

}

// vx_fonts.h: the shared types, then this font's declarations under a guard of its own.
std::vector<std::string> headerText(const FontModuleInput& in, const FontNames& n,
                                    const std::string& stamp, const CodeLayout& layout) {
    const OutputSettings& s = in.settings;
    const bool binary = in.binary;
    std::vector<std::string> hdr;
    std::string header = ownIncludesText(s.OwnIncludes) + kCrLf;
    header = substitutePlaceholders(header, "//  " + in.headerName + kCrLf, stamp);
    if (portableIncludes(in, layout))
        header = guardAvrIncludes(header);
    header += kHeaderTemplate;
    header = replaceAll(header, "{typ8bit}", s.Type8Bit);
    header = replaceAll(header, "{typ16bit}", s.Type16Bit);
    // Two fonts in one program: the types stand under a guard named after the field types
    // (the same types are shared; other types fail loudly as conflicting), each font's own
    // declarations under a guard of its own.
    header = replaceAll(header, "{typesguard}", fontTypesGuard(s.Type8Bit, s.Type16Bit));
    if (layout.ranged)
        header += kRangeTemplate;
    // The types of the layouts beside the plain ones: descriptor, then record.
    const std::string descType = descriptorTypeName(layout);
    const std::string recType = recordTypeName(layout);
    if (descType != "FONT_CHAR_INFO")
        header += descriptorType(descType, layout.cropped, layout.split, s);
    if (recType != "FONT_INFO")
        header += recordType(recType, layout.ranged, descType);
    hdr = splitEditorLines(header);
    const std::string fontGuard = "VX_FONT_" + n.FontId + "_H_";
    hdr.push_back(" ");
    hdr.push_back("// Font data for " + n.FontTitle + " ");
    hdr.push_back("#ifndef " + fontGuard);
    hdr.push_back("#define " + fontGuard);
    if (layout.coded) {
        hdr.push_back("// Glyph bits run-length coded, row by row: pairs of a blank count (" +
                      std::to_string(layout.coding.zeroBits) + " bits) and an ink count (" +
                      std::to_string(layout.coding.oneBits) + " bits)");
        hdr.push_back("#define " + n.FontId + "_RUN_BITS_BLANK " +
                      std::to_string(layout.coding.zeroBits));
        hdr.push_back("#define " + n.FontId + "_RUN_BITS_INK " +
                      std::to_string(layout.coding.oneBits));
    }
    if (layout.page) {
        hdr.push_back("// Character codes: bytes of " + layout.page->name +
                      " (the font's tables are indexed by them)");
        hdr.push_back("#define " + n.FontId + "_CODE_PAGE \"" + layout.page->name + "\"");
    }
    if (!binary) {
        if (layout.split)
            for (size_t part = 0; part < layout.partBytes.size(); ++part)
                hdr.push_back("extern " +
                              stripProgmem(bitmapsDeclaration(s, n, layout, static_cast<int>(part))) +
                              ";");
        else
            hdr.push_back("extern " + FormatVarName(stripProgmem(s.BitmapsFormat), n.FontId) + ";");
        hdr.push_back("extern " + FormatVarName(stripProgmem(charInfoFormat(s, layout)), n.FontId) +
                      ";");
        if (layout.ranged)
            hdr.push_back("extern const FONT_RANGE " + n.FontId + "Ranges[];");
    }
    hdr.push_back("extern " +
                  FormatVarName(stripProgmem(recordFormat(s, layout)), n.RecordName) +
                  ";");
    if (binary) {
        hdr.push_back("extern const char FontNames[][13];");
        hdr.push_back(" ");
        hdr.push_back("enum {");
        hdr.push_back("    _" + n.FontId + ",");
        hdr.push_back("};");
    }
    hdr.push_back("#endif /* " + fontGuard + " */");

    return hdr;
}

// The binary font file: data offset, descriptor table, bitmap data (little-endian). The
// limits were checked as the glyphs went by.
// In the ranges layout the table starts with its own header (0xFFFF, version, ranges) and
// the data follows the descriptors directly.
std::vector<std::uint8_t> binaryFontFile(const std::vector<std::uint8_t>& table,
                                         const std::vector<std::uint8_t>& bitmapData,
                                         bool ranged) {
    std::vector<std::uint8_t> file;
    const size_t dataOffset = 2 + table.size();
    if (!ranged) {
        file.push_back(static_cast<std::uint8_t>(dataOffset & 0xFF));
        file.push_back(static_cast<std::uint8_t>((dataOffset >> 8) & 0xFF));
    }
    file.insert(file.end(), table.begin(), table.end());
    file.insert(file.end(), bitmapData.begin(), bitmapData.end());
    return file;
}

// The array's name in its declaration ("const uint8_t FooBitmaps[] PROGMEM": FooBitmaps).
std::string declaredName(const std::string& declaration) {
    size_t end = declaration.find('[');
    if (end == std::string::npos)
        end = declaration.size();
    while (end > 0 && declaration[end - 1] == ' ')
        --end;
    size_t start = end;
    while (start > 0 && (std::isalnum(static_cast<unsigned char>(declaration[start - 1])) ||
                         declaration[start - 1] == '_'))
        --start;
    return declaration.substr(start, end - start);
}


const char kSmallerHint[] = " Choose fewer characters or a smaller size";

// What the module's fields and arrays can hold, checked from the boxes before the first
// line: a value that does not fit would be wrapped silently and the firmware would draw
// the wrong bitmap, an array too large would not compile.
// Returns the bytes of the bitmaps.
namespace {

// What the width and offset fields hold: the binary file's are 8 and 16 bits wide whatever
// the profile's types.
struct FieldLimits {
    std::optional<std::uint64_t> width, offset;
};

FieldLimits fieldLimits(const FontModuleInput& in) {
    const OutputSettings& s = in.settings;
    if (in.binary)
        return {0xFF, 0xFFFF};
    return {cTypeMax(s.Type8Bit), cTypeMax(s.Type16Bit)};
}

std::string widthProblem(const FontModuleInput& in, unsigned code, std::uint64_t advance, std::uint64_t most) {
    return "Character code " + std::to_string(code) + " is " + std::to_string(advance) + " pixels wide; " +
           (in.binary ? std::string("the binary font file holds at most 255.")
                      : "the width field (" + in.settings.Type8Bit + ") holds at most " + groupedNumber(most) + ".");
}

std::string offsetProblemText(const FontModuleInput& in, unsigned code, std::uint64_t offset, std::uint64_t most) {
    if (in.binary)
        return "The bitmap of character code " + std::to_string(code) + " starts at byte " + groupedNumber(offset) +
               "; the binary font file addresses at most 65,535." + kSmallerHint + ".";
    return "The bitmap of character code " + std::to_string(code) + " starts at byte " + groupedNumber(offset) +
           "; the offset field (" + in.settings.Type16Bit + ") holds at most " + groupedNumber(most) +
           ". Set the 16-bit type to uint32_t in the output settings, or choose fewer characters or a smaller size.";
}

// The glyphs' widths against the width field (refused at once) and their offsets against the
// offset field (the first problem kept: an array too large for avr-gcc is said first). Returns
// the bitmaps' bytes.
std::uint64_t walkGlyphOffsets(const FontModuleInput& in, const std::vector<GlyphBox>& boxes, const CodeLayout& layout,
                               std::string& offsetProblem) {
    const FieldLimits limits = fieldLimits(in);
    std::uint64_t offset = 0;
    std::uint64_t inPart = 0; // split arrays: the offset counts from the part's start
    int part = 0;
    for (const size_t i : layout.order) {
        const unsigned code = layout.codes[i];
        if (layout.split && layout.partOf[i] != part) {
            part = layout.partOf[i];
            inPart = 0;
        }
        const auto advance = static_cast<std::uint64_t>(std::max(boxes[i].advance, 0));
        if (limits.width && advance > *limits.width)
            throw GenerationError(widthProblem(in, code, advance, *limits.width));
        const bool pastOffsets = limits.offset && (layout.split ? inPart : offset) > *limits.offset;
        if (pastOffsets && offsetProblem.empty())
            offsetProblem = offsetProblemText(in, code, offset, *limits.offset);
        const std::uint64_t bytes = storedBytes(layout, boxes[i], i, in.orientation);
        offset += bytes;
        inPart += bytes;
    }
    return offset;
}

// The descriptor table against avr-gcc's largest object.
void checkDescriptorTable(const FontModuleInput& in, const FontNames& n, const CodeLayout& layout) {
    const OutputSettings& s = in.settings;
    const std::optional<int> entry8 = cTypeBytes(s.Type8Bit);
    const std::optional<int> entry16 = cTypeBytes(s.Type16Bit);
    if (!inProgramMemory(s.CharInfoFormat) || !entry8 || !entry16)
        return;
    const std::string problem =
        avrObjectProblem(declaredName(FormatVarName(s.CharInfoFormat, n.FontId)),
                         layout.descriptorCount() * static_cast<std::uint64_t>(*entry8 + *entry16 + (layout.cropped ? 2 : 0)));
    if (problem.empty())
        return;
    throw GenerationError(problem + (layout.ranged ? std::string(" Choose fewer characters.")
                                                   : std::string(" The table has an entry for every code from the "
                                                                 "first character to the last: choose a narrower "
                                                                 "range of characters, or the ranges layout "
                                                                 "(--layout ranges).")));
}

} // namespace

std::uint64_t checkModuleLimits(const FontModuleInput& in, const FontNames& n,
                                const std::vector<GlyphBox>& boxes, const CodeLayout& layout) {
    const OutputSettings& s = in.settings;
    if (boxes.size() != in.glyphSet.size())
        throw GenerationError("List index out of bounds (" + std::to_string(std::min(boxes.size(), in.glyphSet.size())) +
                              ")");
    if (in.CharHeight > 255)
        throw GenerationError("The characters are " + std::to_string(in.CharHeight) +
                              " pixels high; the font record's height is a byte and holds at most 255." + kSmallerHint +
                              ".");
    std::string offsetProblem;
    const std::uint64_t offset = walkGlyphOffsets(in, boxes, layout, offsetProblem);
    // An array avr-gcc cannot compile is the first thing to say; its offsets come after.
    // (Split arrays are parts of at most the largest object.)
    if (!in.binary && !layout.split && inProgramMemory(s.BitmapsFormat))
        if (const std::string problem =
                avrObjectProblem(declaredName(FormatVarName(s.BitmapsFormat, n.FontId)), offset);
            !problem.empty())
            throw GenerationError(problem + kSmallerHint + (s.WidthMode == 0 ? ", \"Tighest\" widths" : "") +
                                  ", or the binary font file for an SD card.");
    if (!offsetProblem.empty())
        throw GenerationError(offsetProblem);
    if (!in.binary)
        checkDescriptorTable(in, n, layout);
    return offset;
}

// The FONT_INFO record on an AVR: five bytes, three 2-byte pointers, the orientation byte;
// FONT_INFO_RANGES: four bytes, the 16-bit range count, four pointers, the orientation byte.
constexpr std::uint64_t kFontInfoBytes = 12;
constexpr std::uint64_t kFontInfoRangesBytes = 15;
constexpr std::uint64_t kRangeBytes = 6;

std::string choiceName(const OutputSettings& s) {
    return std::string(s.RangesLayout ? "ranges" : "contiguous") +
           (s.HeightMode == 1 ? " cropped" : "") + (s.Compressed ? " rle" : "") +
           (s.SplitArrays ? " split" : "") + ", " +
           (s.CodePage.empty() ? std::string("Unicode") : s.CodePage);
}

FlashFigures figuresOf(const OutputSettings& s, std::uint64_t bitmapBytes, const CodeLayout& layout,
                       Orientation orientation, int parts) {
    // A cropped descriptor also holds its top row and row count, a split one its part.
    const int entry = cTypeBytes(s.Type8Bit).value_or(1) + cTypeBytes(s.Type16Bit).value_or(2) +
                      (layout.cropped ? 2 : 0) + (layout.split ? 1 : 0);
    FlashFigures f;
    f.choice = choiceName(s);
    std::vector<char16_t> codes = layout.codes;
    std::sort(codes.begin(), codes.end());
    f.glyphs = static_cast<size_t>(std::unique(codes.begin(), codes.end()) - codes.begin());
    f.descriptors = layout.descriptorCount();
    f.emptyDescriptors = f.descriptors - std::min(f.descriptors, f.glyphs);
    f.ranges = layout.ranged ? layout.ranges.size() : 0;
    f.tableBytes = f.descriptors * static_cast<std::uint64_t>(entry) + f.ranges * kRangeBytes;
    f.bitmapBytes = bitmapBytes;
    f.recordBytes = layout.ranged ? kFontInfoRangesBytes : kFontInfoBytes;
    // The text-drawing C comes with the lookup routine, and always with coded or split glyphs.
    if (s.LookupRoutine || layout.coded || layout.split) {
        if (layout.page)
            f.codePageTableBytes = 256; // uint16_t upperHalf[128]
        DecoderOptions o;
        o.packing = orientation == Orientation::Horizontal ? 0 : orientation == Orientation::Vertical ? 1 : 2;
        o.ranged = layout.ranged;
        o.cropped = layout.cropped;
        o.coded = layout.coded;
        o.codePage = layout.page.has_value();
        o.split = layout.split;
        // Bitmaps past 64 KiB need an AVR with far reads.
        const bool far = layout.split && f.dataBytes() > 0xFFFF;
        const auto code = decoderCode(o, std::max(parts, 1), far, cTypeBytes(s.Type8Bit).value_or(0),
                                      cTypeBytes(s.Type16Bit).value_or(0));
        if (code) {
            f.codeBytes = code->bytes;
            f.codeDevice = code->device;
            f.codeExact = code->exact;
        } else {
            f.codeUnknown = true;
        }
    }
    return f;
}

// The code page to compare with: the chosen one, or the first that holds every character of
// a set beyond ASCII.
std::string comparedCodePage(const FontModuleInput& in) {
    if (!in.settings.CodePage.empty())
        return in.settings.CodePage;
    if (std::all_of(in.glyphSet.begin(), in.glyphSet.end(), [](char16_t c) { return c < 0x80; }))
        return {};
    for (const std::string& name : codePageNames()) {
        const auto page = findCodePage(name);
        if (page && std::all_of(in.glyphSet.begin(), in.glyphSet.end(),
                                [&](char16_t c) { return page->byteOf(c).has_value(); }))
            return name;
    }
    return {};
}

// The flash the text module takes on an AVR, and the warning when the settings give less;
// the figures of the other choices beside it.
void countFlash(const FontModuleInput& in, std::uint64_t bitmapBytes, const CodeLayout& layout,
                FontModule& out) {
    if (in.binary)
        return;
    const OutputSettings& s = in.settings;
    const int parts = layout.split ? static_cast<int>(layout.partBytes.size()) : 0;
    out.flash = figuresOf(s, bitmapBytes, layout, in.orientation, parts);
    out.flashBytes = out.flash.total();
    std::vector<std::string> pages = {std::string()};
    if (const std::string page = comparedCodePage(in); !page.empty())
        pages.push_back(page);
    for (const std::string& codes : pages) {
        for (const bool ranged : {false, true}) {
            if (ranged == s.RangesLayout && codes == s.CodePage)
                continue; // the module itself
            OutputSettings other = s;
            other.RangesLayout = ranged;
            other.CodePage = codes;
            FlashFigures f;
            try {
                f = figuresOf(other, bitmapBytes, layoutCodes(in.glyphSet, other), in.orientation, parts);
            } catch (const GenerationError& e) {
                f.choice = choiceName(other);
                f.refusal = e.what();
            }
            out.alternatives.push_back(std::move(f));
        }
    }
    if (s.FlashBytes > 0 && out.flashBytes > static_cast<std::uint64_t>(s.FlashBytes))
        out.flashWarning = "The module takes " + groupedNumber(out.flashBytes) +
                           " bytes of flash, more than the " +
                           groupedNumber(static_cast<std::uint64_t>(s.FlashBytes)) +
                           " bytes set as the flash size.";
}

// What the text-drawing C needs to know of the font, when it is asked for.
std::optional<LookupSpec> lookupSpec(const FontModuleInput& in, const FontNames& n,
                                     const CodeLayout& layout) {
    const OutputSettings& s = in.settings;
    if (!s.LookupRoutine && !layout.coded && !layout.split)
        return std::nullopt;
    if (in.binary)
        throw GenerationError("The text drawing routine reads the glyphs from flash; in binary "
                              "mode they are in the font file on the SD card.");
    const auto widthBytes = cTypeBytes(s.Type8Bit);
    const auto offsetBytes = cTypeBytes(s.Type16Bit);
    if (!widthBytes || !offsetBytes)
        throw GenerationError("The text drawing routine reads the descriptors by their sizes: "
                              "use integer types it knows (uint8_t, uint16_t, uint32_t, ...) "
                              "instead of " + s.Type8Bit + " and " + s.Type16Bit + ".");
    LookupSpec spec;
    spec.fontId = n.FontId;
    spec.recordName = n.RecordName;
    spec.ranged = layout.ranged;
    spec.first = layout.first;
    spec.last = layout.last;
    if (layout.page) {
        std::array<char16_t, 128> upper{};
        std::copy(layout.page->chars.begin() + 128, layout.page->chars.end(), upper.begin());
        spec.codePage = upper;
    }
    spec.rows = in.orientation == Orientation::Horizontal;
    spec.lsbFirst = in.orientation == Orientation::PageColumns;
    spec.cropped = layout.cropped;
    spec.coded = layout.coded;
    spec.parts = layout.split ? static_cast<int>(layout.partBytes.size()) : 0;
    spec.zeroBits = layout.coding.zeroBits;
    spec.oneBits = layout.coding.oneBits;
    spec.widthBytes = *widthBytes;
    spec.offsetBytes = *offsetBytes;
    return spec;
}

} // namespace

std::vector<std::string> FontModule::flashReport() const {
    if (flashBytes == 0)
        return {};
    const FlashFigures& f = flash;
    std::vector<std::string> lines;
    std::string brought;
    if (f.codePageTableBytes > 0)
        brought += ", code-page table " + groupedNumber(f.codePageTableBytes) + " B";
    if (f.codeUnknown)
        brought += ", the text-drawing C not counted (measured for uint8_t widths and uint16_t offsets only)";
    else if (f.codeBytes > 0)
        brought += ", text-drawing C " + std::string(f.codeExact ? "" : "about ") + groupedNumber(f.codeBytes) +
                   " B (avr-gcc -Os, " + f.codeDevice + ")";
    lines.push_back("flash on AVR (" + f.choice + "): " + groupedNumber(f.total()) + " bytes: " +
                    groupedNumber(f.glyphs) + " glyphs, bitmaps " + groupedNumber(f.bitmapBytes) +
                    " B, table " + groupedNumber(f.tableBytes) + " B (" +
                    groupedNumber(f.descriptors) + " descriptors, " +
                    groupedNumber(f.emptyDescriptors) + " empty" +
                    (f.ranges ? ", " + groupedNumber(f.ranges) + " ranges" : std::string()) +
                    "), record " + groupedNumber(f.recordBytes) + " B" + brought);
    for (const FlashFigures& a : alternatives)
        lines.push_back("  " + a.choice + ": " +
                        (a.refusal.empty() ? groupedNumber(a.total()) + " bytes (table " +
                                                 groupedNumber(a.tableBytes) + " B" +
                                                 (a.codeBytes + a.codePageTableBytes > 0
                                                      ? ", text-drawing C and tables " +
                                                            groupedNumber(a.codeBytes + a.codePageTableBytes) + " B"
                                                      : std::string()) +
                                                 ")"
                                           : std::string("cannot describe this set")));
    return lines;
}

namespace {

// The record's fields are uint8_t: a value they cannot hold is refused, not wrapped.
void checkSpacing(const OutputSettings& s) {
    for (const auto& [value, what] :
         {std::pair{s.InterspacePixels, "interspace"}, std::pair{s.SpacePixels, "space width"}})
        if (value < 0 || value > 255)
            throw GenerationError(std::string("The ") + what + " must be from 0 to 255 pixels, not " +
                                  std::to_string(value) + ".");
}

// Every glyph's runs first (the field widths are chosen for the whole font), then coded.
void codeGlyphRuns(const FontModuleInput& in, const std::vector<GlyphBox>& boxes, const GlyphFeed& glyphs,
                   CodeLayout& layout) {
    if (in.binary)
        throw GenerationError("The binary font file keeps plain glyph bits: choose the C "
                              "source for the run-length coded glyphs.");
    if (in.orientation != Orientation::Horizontal)
        throw GenerationError("The run-length coded glyphs are read row by row: choose the "
                              "horizontal orientation for them.");
    std::vector<std::vector<std::uint32_t>> runs(in.glyphSet.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        const MonoImage& image = glyphs(i).pixels;
        runs[i] = layout.cropped ? glyphRuns(image, boxes[i].inkTop, boxes[i].inkRows)
                                 : glyphRuns(image, 0, image.height());
    }
    layout.coding = chooseRunCoding(runs);
    layout.codedGlyphs.reserve(runs.size());
    for (const auto& r : runs)
        layout.codedGlyphs.push_back(encodeRuns(r, layout.coding));
}

// The binary file's fields are 8 and 16 bits wide; a value that does not fit would silently
// produce a font the firmware misreads.
void checkBinaryFile(const CodeLayout& layout) {
    const size_t codeCount = layout.descriptorCount();
    if (layout.cropped)
        throw GenerationError("The binary font file keeps every row of a glyph: choose \"Fixed\" "
                              "for the height (Y), or the C source for the cropped layout.");
    if (!layout.ranged && 2 + 3 * codeCount > 0xFFFF)
        throw GenerationError("The binary font file can describe at most 21844 character codes; this font spans " +
                              std::to_string(codeCount) + ".");
    if (layout.ranged && 5 + 6 * layout.ranges.size() + 3 * codeCount > 0xFFFF)
        throw GenerationError("The ranges of the binary font file take " +
                              groupedNumber(5 + 6 * layout.ranges.size() + 3 * codeCount) +
                              " bytes; its 16-bit fields address at most 65,535.");
    if (layout.split)
        throw GenerationError("The binary font file is one file on the SD card: split arrays "
                              "are for the C source.");
}

// Each glyph in one part, a part at most avr-gcc's largest object.
void splitIntoParts(const FontModuleInput& in, const std::vector<GlyphBox>& boxes, CodeLayout& layout) {
    layout.partOf.assign(in.glyphSet.size(), 0);
    layout.partBytes.assign(1, 0);
    for (const size_t i : layout.order) {
        const std::uint64_t bytes = storedBytes(layout, boxes[i], i, in.orientation);
        if (bytes > kAvrMaxObjectBytes)
            throw GenerationError("The glyph of character code " + std::to_string(layout.codes[i]) + " takes " +
                                  groupedNumber(bytes) + " bytes, more than one part (" +
                                  groupedNumber(kAvrMaxObjectBytes) + ") holds.");
        if (layout.partBytes.back() + bytes > kAvrMaxObjectBytes)
            layout.partBytes.push_back(0);
        if (layout.partBytes.size() > 255)
            throw GenerationError("The bitmaps would take more than 255 parts.");
        layout.partOf[i] = static_cast<int>(layout.partBytes.size() - 1);
        layout.partBytes.back() += bytes;
    }
}

} // namespace

FontModule generateFontModule(const FontModuleInput& in, const std::vector<GlyphBox>& boxes,
                              const GlyphFeed& glyphs, LineSink& src) {
    FontModule out;
    if (in.glyphSet.empty())
        return out;
    checkSpacing(in.settings);
    out.names = deriveFontNames(in.faceName, in.sizeText, in.style, in.sizeUnit, in.symbolName);
    const FontNames& n = out.names;
    const std::string stamp = "//" + in.dateTime + in.credit + kCrLf;
    // Everything that can refuse the font is checked before the first line goes out.
    CodeLayout layout = layoutCodes(in.glyphSet, in.settings);
    if (layout.coded)
        codeGlyphRuns(in, boxes, glyphs, layout);
    const std::string startValue = layout.ranged ? std::string() : startCharacterValue(layout.first);
    // The start comment names the character.
    const std::string startComment =
        layout.page ? layout.comment(layout.first) : shownCharacter(in.glyphSet[layout.order.front()]);
    if (in.binary)
        checkBinaryFile(layout);
    if (layout.split)
        splitIntoParts(in, boxes, layout);
    countFlash(in, checkModuleLimits(in, n, boxes, layout), layout, out);
    const std::optional<LookupSpec> lookup = lookupSpec(in, n, layout);

    emitPrologue(in, n, stamp, layout, src);
    const GlyphData data = emitGlyphBitmaps(in, n, boxes, glyphs, layout, src);
    const std::vector<std::uint8_t> table = emitDescriptors(in, n, data.descriptors, layout, src);
    if (in.binary)
        out.companionLines = companionText(in, n);
    out.companionVisible = in.binary;
    emitFontRecord(in, n, layout, startValue, startComment, src);
    if (lookup)
        for (const std::string& line : lookupSourceLines(*lookup))
            src.line(line);
    out.headerLines = headerText(in, n, stamp, layout);
    if (lookup) {
        // The reader and the prototypes go inside the font's guard, before its #endif.
        const std::vector<std::string> more = lookupHeaderLines(*lookup);
        out.headerLines.insert(out.headerLines.end() - 1, more.begin(), more.end());
    }
    if (in.binary)
        out.binaryFile = binaryFontFile(table, data.bitmapData, layout.ranged);
    return out;
}

} // namespace glyphmill::fontconv
