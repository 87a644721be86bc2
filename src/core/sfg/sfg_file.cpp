#include "sfg/sfg_file.h"

#include "common/atomic_file.h"
#include "common/text.h"

#include <optional>

namespace glyphmill::sfg {
namespace {

constexpr const char* kHeaderComment = ": // [ !ext range / -normal ] [zakres] [Char range from] "
                                       "[fixed Char width] [fixed Char height] "
                                       "[fixed/proportional] [font name]";
constexpr const char* kDescentComment = ": // [rows of the cell below the baseline]";
constexpr const char* kRecordComment = " - // [ .defined / -empty ] [width] [ASCII code]";

// Strictly decimal: digits only.
std::optional<int> decimal(const std::string& s) {
    if (s.empty() || s.size() > 9)
        return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9')
            return std::nullopt;
    return std::stoi(s);
}

// The file's text in UTF-8, whatever byte-order mark it starts with.
std::string utf8Text(const std::string& bytes) {
    std::string text;
    auto u16 = [&](bool little) {
        std::u16string s;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const auto hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            s += static_cast<char16_t>(lo | (hi << 8));
        }
        return utf16ToUtf8(s);
    };
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE)
        text = u16(true);
    else if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFE &&
             static_cast<unsigned char>(bytes[1]) == 0xFF)
        text = u16(false);
    else if (bytes.rfind("\xEF\xBB\xBF", 0) == 0)
        text = bytes.substr(3);
    else
        text = bytes;
    return text;
}

} // namespace

std::string FetchToken(std::string& text, char delimiter) {
    const size_t at = text.find(delimiter);
    std::string token;
    if (at == std::string::npos) {
        token = trimSpaces(text);
        text.clear();
    } else {
        token = trimSpaces(text.substr(0, at));
        text = trimSpaces(text.substr(at + 1));
    }
    return token;
}

void checkFontName(const std::string& name) {
    // The name ends at the first ':' and at the line's end when the file is read, and the
    // reader trims spaces: such a name would not come back as it was written.
    if (name.find_first_of("\r\n") != std::string::npos)
        throw SfgError("The font name cannot hold a line break.");
    if (name.find(':') != std::string::npos)
        throw SfgError("The font name cannot hold a ':' (\"" + name + "\").");
    if (!name.empty() && (name.front() == ' ' || name.back() == ' '))
        throw SfgError("The font name cannot begin or end with a space (\"" + name + "\").");
}

std::string fontFileText(const SfgFont& f) {
    checkFontName(f.fontName);
    std::string out;
    out += std::string(f.extRange ? "!" : "-") + "," + std::to_string(f.charCount) + "," +
           std::to_string(f.rangeFrom) + "," + std::to_string(f.charWidth) + "," +
           std::to_string(f.charHeight) + "," + (f.proportional ? "proportional" : "fixed") + "," +
           f.fontName + kHeaderComment + "\r\n";
    if (f.extRange) {
        for (const std::u16string* text : {&f.unsortedString, &f.sortedString})
            if (text->find_first_of(u"\r\n") != std::u16string::npos)
                throw SfgError("The font's character text cannot hold a line break.");
        out += "unsorted string: " + utf16ToUtf8(f.unsortedString) + "\r\n";
        out += "sorted string: " + utf16ToUtf8(f.sortedString) + "\r\n";
    }
    for (int i = 0; i < f.charCount; ++i) {
        const SfgGlyph& g = f.tbmp_buf[static_cast<size_t>(i)];
        // A glyph without columns is written as the empty glyph of the font's width: width 0
        // is never written.
        const bool noColumns = g.width() == 0;
        const int width = noColumns ? f.charWidth : g.width();
        out += std::string(1, noColumns ? '-' : g.marker) + " ," + std::to_string(width) + "," +
               std::to_string(f.rangeFrom + i) + kRecordComment + "\r\n";
        // charHeight rows whatever the glyph's own height: missing rows are clear.
        for (int y = 0; y < f.charHeight; ++y) {
            for (int x = 0; x < width; ++x)
                out += !noColumns && g.pixels.ink(x, y) ? '1' : '0';
            out += "\r\n";
        }
    }
    // After the records, where a reader that takes only the records never looks.
    if (f.descent > 0)
        out += "descent," + std::to_string(f.descent) + kDescentComment + "\r\n";
    return out;
}

void SaveFontFile(const SfgFont& font, const std::filesystem::path& path) {
    writeFileAtomically(path, fontFileText(font));
}

namespace {
constexpr int kMaxGlyphSide = 64;
} // namespace

namespace {

// "unsorted string: " and "sorted string: ", then the text exactly as written (it may begin or
// end with a space, and hold a ':').
std::string textAfterLabel(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos)
        return trimSpaces(line);
    const size_t start = colon + 1 < line.size() && line[colon + 1] == ' ' ? colon + 2 : colon + 1;
    return std::string(line.substr(start));
}

// The header's numbers, name and kind; the rest of `header` after its first field.
void readFontHeader(std::string& header, SfgFont& f) {
    const auto count = decimal(FetchToken(header, ','));
    const auto first = decimal(FetchToken(header, ','));
    const auto width = decimal(FetchToken(header, ','));
    const auto height = decimal(FetchToken(header, ','));
    if (!count || !first || !width || !height)
        throw SfgError("The header's count, first code, width and height must be decimal numbers.");
    if (*count < 1 || *first + *count - 1 > 255)
        throw SfgError("The header's character range runs past code 255.");
    if (*width < 1 || *width > 256 || *height < 1 || *height > 256)
        throw SfgError("The header's character size is out of range.");
    f.charCount = *count;
    f.rangeFrom = *first;
    f.charWidth = *width;
    f.charHeight = *height;
    f.proportional = FetchToken(header, ',') == "proportional";
    f.fontName = FetchToken(header, ':');
}

SfgError endsBefore(const SfgFont& f, int i) {
    return SfgError("The file ends before the record of character code " + std::to_string(f.rangeFrom + i) + ".");
}

// The glyph record of character `i` from its first line on, its rows read from `lines`.
void readGlyphRecord(std::string_view recordView, LineReader& lines, SfgFont& f, int i) {
    SfgGlyph& g = f.tbmp_buf[static_cast<size_t>(i)];
    std::string record(recordView);
    g.marker = FetchToken(record, ' ') == "." ? '.' : '-';
    FetchToken(record, ',');
    int w = decimal(FetchToken(record, ',')).value_or(3);
    if (w == 0) {
        // Earlier versions could store a glyph without columns: it is the empty glyph of the
        // font's width.
        w = f.charWidth;
        g.marker = '-';
    }
    // No glyph the editor makes is wider than 64 or than the font's larger side (a rotated
    // glyph): a wider record is not a font of this program.
    const int widest = std::max({kMaxGlyphSide, f.charWidth, f.charHeight});
    if (w < 1 || w > widest)
        throw SfgError("The record of character code " + std::to_string(f.rangeFrom + i) + " is " + std::to_string(w) +
                       " pixels wide; glyphs of this font are at most " + std::to_string(widest) + ".");
    g.pixels = MonoImage(w, f.charHeight);
    for (int y = 0; y < f.charHeight; ++y) {
        std::string_view row;
        if (!lines.next(row))
            throw endsBefore(f, i);
        const int columns = std::min(w, static_cast<int>(row.size()));
        for (int x = 0; x < columns; ++x)
            g.pixels.setInk(x, y, row[static_cast<size_t>(x)] == '1' || row[static_cast<size_t>(x)] == '*');
    }
}

// Lines after the records: the descent a BDF import brought; anything else is left.
void readTrailingLines(LineReader& lines, SfgFont& f) {
    for (std::string_view line; lines.next(line);) {
        std::string rest(line);
        if (FetchToken(rest, ',') != "descent")
            continue;
        const auto rows = decimal(FetchToken(rest, ':'));
        if (rows && *rows >= 0 && *rows < f.charHeight)
            f.descent = *rows;
    }
}

} // namespace

SfgFont parseFontFile(const std::string& bytes) {
    if (bytes.size() > kMaxFontFileBytes)
        throw SfgError("The text is larger than a font file of this program (at most " +
                       std::to_string(kMaxFontFileBytes / (1024 * 1024)) + " MB).");
    const std::string text = utf8Text(bytes);
    // Read line by line, never split into a list of lines first.
    LineReader lines(text);
    std::string_view headerLine, second;
    if (!lines.next(headerLine) || !lines.next(second))
        throw SfgError("The file is too short to hold a font.");
    SfgFont f;
    std::string header(headerLine);
    f.extRange = FetchToken(header, ',') == "!";
    std::optional<std::string_view> recordLine; // the first record's line, once it is known
    if (!f.extRange)
        recordLine = second;
    std::string_view sorted, afterThem;
    // The two texts are taken only when a record follows them.
    if (f.extRange && lines.next(sorted) && lines.next(afterThem)) {
        f.unsortedString = utf8ToUtf16(textAfterLabel(second));
        f.sortedString = utf8ToUtf16(textAfterLabel(sorted));
        recordLine = afterThem;
    }
    readFontHeader(header, f);
    f.tbmp_buf.resize(static_cast<size_t>(f.charCount));
    for (int i = 0; i < f.charCount; ++i) {
        std::string_view recordView;
        if (i == 0 && recordLine)
            recordView = *recordLine;
        else if (i == 0 || !lines.next(recordView))
            throw endsBefore(f, i);
        readGlyphRecord(recordView, lines, f, i);
    }
    readTrailingLines(lines, f);
    markInText(f);
    return f;
}

SfgFont LoadFontFile(const std::filesystem::path& path) {
    // The largest font the editor makes (256 glyphs of 64 x 64) takes about 1.1 MB; a file
    // far larger is not one, and is refused before it is read.
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFontFileBytes)
        throw SfgError("The file \"" + path.string() + "\" is " +
                       std::to_string(size / (1024 * 1024)) +
                       " MB; a font file of this program is at most " +
                       std::to_string(kMaxFontFileBytes / (1024 * 1024)) + " MB.");
    auto bytes = readWholeFile(path);
    if (!bytes)
        throw SfgError("Cannot open file \"" + path.string() + "\".");
    return parseFontFile(*bytes);
}

std::string suggestedFileName(const SfgFont& f) {
    return f.fontName + "_" + std::to_string(f.charWidth) + "x" + std::to_string(f.charHeight) +
           "_range_" + std::to_string(f.rangeFrom) + "-" + std::to_string(f.rangeTo());
}

} // namespace glyphmill::sfg
