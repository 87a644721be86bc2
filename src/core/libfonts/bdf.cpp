/*
 * Writes a LibraryFont as BDF 2.1 text and reads BDF text back into a BdfFont. writeBdf works out
 * the font-wide box, spacing and average width from the glyphs, then writes the header, a fixed
 * property list and each glyph's metrics and hex rows. Reading goes through BdfReader:
 * readFontLines walks the keywords up to ENDFONT, gathering the properties and each glyph's code
 * and ink as given. charsetPage then finds the character set, placeGlyphs maps the codes to
 * Unicode, sorts them and drops repeats, and settleLineCell fixes the ascent and descent. Read
 * errors are LibraryFontErrors, most naming the line, and BdfLimits bounds the text size, pixel
 * count, glyph count and box sides.
 */
#include "libfonts/bdf.h"

#include "common/atomic_file.h"
#include "common/c_limits.h"
#include "common/text.h"
#include "common/code_page.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

namespace glyphmill::libfonts {

namespace {

// Empty fields are kept, so an XLFD name starting with '-' gives an empty first field; an empty
// text gives one empty field.
std::vector<std::string> splitFields(const std::string& text, char separator) {
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == separator)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    return fields;
}

// Writes every byte of the row's stride, padding bits included, as two uppercase digits, high
// nibble first.
std::string hexRow(const MonoImage& ink, int y) {
    static const char digits[] = "0123456789ABCDEF";
    std::string row;
    const std::uint8_t* bits = ink.row(y);
    for (int b = 0; b < ink.stride(); ++b) {
        row += digits[bits[b] >> 4];
        row += digits[bits[b] & 15];
    }
    return row;
}

// Codes past 0xFFFF get at least five hex digits after "u", the others four after "uni": 0x41
// gives uni0041, 0x1F600 gives u1F600.
std::string glyphName(char32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, code > 0xFFFF ? "u%05X" : "uni%04X",
                  static_cast<unsigned>(code));
    return name;
}

// A family name as an XLFD field holds it: no hyphens, no quotes.
std::string xlfdField(std::string text) {
    // Control characters also become spaces; trim then drops the spaces at either end, and a name
    // left empty becomes Glyphmill.
    for (char& c : text)
        if (c == '-' || c == '"' || static_cast<unsigned char>(c) < 32)
            c = ' ';
    text = trim(text);
    return text.empty() ? "Glyphmill" : text;
}

} // namespace

std::string writeBdf(const LibraryFont& font) {
    // The bounding box of every glyph's ink, in BDF's terms (offsets of the lower left corner
    // from the pen on the baseline, y upwards).
    int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
    // The spacing is C only when every glyph's advance equals the first glyph's; a font with no
    // glyphs also counts as C.
    bool cell = true;
    for (const LibraryGlyph& g : font.glyphs) {
        cell = cell && g.advance == font.glyphs.front().advance;
        // An inkless glyph sets no bounds but still takes part in the advance check above.
        if (g.ink.width() == 0)
            continue;
        // yOffset counts rows down from the baseline to the ink's top, so the bottom edge in BDF's
        // upward y is -(yOffset + height): yOffset -7 and height 9 give -2.
        const int bottom = -(g.yOffset + g.ink.height());
        minX = std::min(minX, g.xOffset);
        maxX = std::max(maxX, g.xOffset + g.ink.width());
        minY = std::min(minY, bottom);
        maxY = std::max(maxY, bottom + g.ink.height());
    }
    // No glyph has ink: a zero box at the origin instead of the INT_MAX and INT_MIN starting
    // values.
    if (maxX == INT_MIN)
        minX = maxX = minY = maxY = 0;
    const std::string family = xlfdField(font.name);
    // At least 1, so the SWIDTH division below never divides by zero.
    const int pixels = std::max(1, font.pixelSize);
    long long widthSum = 0;
    for (const LibraryGlyph& g : font.glyphs)
        widthSum += g.advance;
    // AVERAGE_WIDTH is in tenths of a pixel, rounded to nearest: advances 5, 6 and 6 sum to 17,
    // and (170 + 1) / 3 gives 57.
    const long long averageWidth =
        font.glyphs.empty() ? 0 : (widthSum * 10 + static_cast<long long>(font.glyphs.size()) / 2) /
                                      static_cast<long long>(font.glyphs.size());
    const char* spacing = cell ? "C" : "P";

    std::string out;
    auto line = [&out](const std::string& text) {
        out += text;
        out += '\n';
    };
    const std::string px = std::to_string(pixels);
    line("STARTFONT 2.1");
    // The XLFD name's point size is pixels times 10 in decipoints at 72 dpi, so it matches the
    // pixel size.
    line("FONT -Glyphmill-" + family + "-Medium-R-Normal--" + px + "-" + std::to_string(pixels * 10) +
         "-72-72-" + spacing + "-" + std::to_string(averageWidth) + "-ISO10646-1");
    line("SIZE " + px + " 72 72");
    line("FONTBOUNDINGBOX " + std::to_string(maxX - minX) + " " + std::to_string(maxY - minY) +
         " " + std::to_string(minX) + " " + std::to_string(minY));
    // The list is built first so that STARTPROPERTIES below takes its count from the vector's size
    // and always matches the lines written.
    const std::vector<std::string> properties = {
        "FOUNDRY \"Glyphmill\"",
        "FAMILY_NAME \"" + family + "\"",
        "WEIGHT_NAME \"Medium\"",
        "SLANT \"R\"",
        "SETWIDTH_NAME \"Normal\"",
        "ADD_STYLE_NAME \"\"",
        "PIXEL_SIZE " + px,
        "POINT_SIZE " + std::to_string(pixels * 10),
        "RESOLUTION_X 72",
        "RESOLUTION_Y 72",
        std::string("SPACING \"") + spacing + "\"",
        "AVERAGE_WIDTH " + std::to_string(averageWidth),
        "CHARSET_REGISTRY \"ISO10646\"",
        "CHARSET_ENCODING \"1\"",
        "FONT_ASCENT " + std::to_string(font.ascent),
        "FONT_DESCENT " + std::to_string(font.descent),
        "DEFAULT_CHAR 32",
    };
    line("STARTPROPERTIES " + std::to_string(properties.size()));
    for (const std::string& p : properties)
        line(p);
    line("ENDPROPERTIES");
    line("CHARS " + std::to_string(font.glyphs.size()));
    for (const LibraryGlyph& g : font.glyphs) {
        line("STARTCHAR " + glyphName(g.code));
        line("ENCODING " + std::to_string(static_cast<unsigned long>(g.code)));
        // SWIDTH scales the advance to thousandths of the pixel size, rounded: advance 6 at 12
        // pixels gives (6000 + 6) / 12 = 500.
        const long long swidth = (static_cast<long long>(g.advance) * 1000 + pixels / 2) / pixels;
        line("SWIDTH " + std::to_string(swidth) + " 0");
        line("DWIDTH " + std::to_string(g.advance) + " 0");
        // An inkless glyph gets a zero-size box at the origin.
        if (g.ink.width() == 0) {
            line("BBX 0 0 0 0");
        } else {
            // The offsets are those of the box's lower-left corner, worked out as for the font's
            // box above.
            line("BBX " + std::to_string(g.ink.width()) + " " + std::to_string(g.ink.height()) +
                 " " + std::to_string(g.xOffset) + " " +
                 std::to_string(-(g.yOffset + g.ink.height())));
        }
        line("BITMAP");
        for (int y = 0; y < g.ink.height(); ++y)
            line(hexRow(g.ink, y));
        line("ENDCHAR");
    }
    line("ENDFONT");
    return out;
}

namespace {

// The reader: a line at a time, the keyword and its fields, every error with its line.
class BdfReader {
public:
    BdfReader(std::string_view text, const BdfLimits& limits) : m_text(text), m_limits(limits) {}

    BdfFont read();

private:
    // m_line is the number of the line next read last, so each error points at the line being
    // handled.
    [[noreturn]] void fail(const std::string& what) const {
        throw LibraryFontError("BDF line " + std::to_string(m_line) + ": " + what);
    }
    // The next line's words, blank lines and comments skipped; false at the end.
    bool next();
    const std::string& keyword() const { return m_words.front(); }
    int number(size_t index, int low = INT_MIN / 2, int high = INT_MAX / 2) const;
    void expectFields(size_t count) const {
        if (m_words.size() < count + 1)
            fail(keyword() + " needs " + std::to_string(count) + " number" + (count > 1 ? "s" : ""));
    }
    std::string quoted() const; // the rest of the line, its quotes taken off
    void readProperties();
    void readGlyph(std::vector<LibraryGlyph>& glyphs, std::vector<long>& codes);
    // A glyph's lines up to BITMAP: its code, advance and box as given.
    void readGlyphHead(int startLine, long& code, std::optional<int>& advance, std::optional<std::array<int, 4>>& box);
    // A glyph's BITMAP rows, `w` by `h`.
    MonoImage readBitmap(int w, int h);
    // The font's lines up to ENDFONT: its name, and the glyphs with their codes as given.
    std::string readFontLines(std::vector<LibraryGlyph>& glyphs, std::vector<long>& codes);
    std::optional<std::string> property(const char* key) const;
    std::optional<int> intProperty(const char* key) const;
    // The code page of the font's character set (nullopt: Unicode).
    std::optional<glyphmill::CodePage> charsetPage(const std::string& fontName);
    // The glyphs under their Unicode codes, sorted; a code given twice keeps its first glyph.
    void placeGlyphs(std::vector<LibraryGlyph>& glyphs, const std::vector<long>& codes,
                     const std::optional<glyphmill::CodePage>& page);
    // Sets the ascent and descent from the properties or, when either is missing, from the glyphs'
    // ink.
    void settleLineCell();

    std::string_view m_text;
    BdfLimits m_limits;
    size_t m_pos = 0;
    int m_line = 0;
    std::string_view m_raw; // the current line as it stands
    std::vector<std::string> m_words;
    std::map<std::string, std::string> m_properties;
    std::optional<int> m_fontAdvance; // a DWIDTH before the glyphs
    // Running total of BBX width times height over every glyph read, unencoded ones included,
    // checked against maxPixels.
    std::uint64_t m_pixels = 0;
    // Filled in as the read goes: pixel size, unencoded count, registry, repeated codes, glyphs
    // and line cell.
    BdfFont m_out;
};

// Lines are split on '\n' with one trailing '\r' dropped; words are runs of characters other than
// spaces and tabs.
bool BdfReader::next() {
    while (m_pos < m_text.size()) {
        size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        // Counts every line, blank and COMMENT lines too, so m_line follows the file's own
        // numbering.
        ++m_line;
        m_raw = m_text.substr(m_pos, end - m_pos);
        // After the last line without a '\n', end + 1 passes the text's size and the loop ends.
        m_pos = end + 1;
        if (m_raw.empty() || m_raw == "\r")
            continue; // a blank line, the common padding, at once
        if (!m_raw.empty() && m_raw.back() == '\r')
            m_raw.remove_suffix(1);
        if (m_raw.size() > 65535)
            fail("the line is longer than 65,535 characters");
        m_words.clear();
        size_t i = 0;
        while (i < m_raw.size()) {
            while (i < m_raw.size() && (m_raw[i] == ' ' || m_raw[i] == '\t'))
                ++i;
            const size_t start = i;
            while (i < m_raw.size() && m_raw[i] != ' ' && m_raw[i] != '\t')
                ++i;
            if (i > start)
                m_words.emplace_back(m_raw.substr(start, i - start));
        }
        // A line of only spaces or tabs, or a COMMENT line, is skipped like a blank one.
        if (m_words.empty() || m_words.front() == "COMMENT")
            continue;
        return true;
    }
    return false;
}

// Parses the whole word as a decimal int. A leading '+' is stepped over because from_chars takes
// only '-'; a lone "+" is kept and fails.
int BdfReader::number(size_t index, int low, int high) const {
    if (index >= m_words.size())
        fail(keyword() + " has too few numbers");
    const std::string& w = m_words[index];
    int v = 0;
    const char* first = w.data() + (w.size() > 1 && w[0] == '+' ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(first, w.data() + w.size(), v);
    // Trailing characters fail the word, so "12px" is not read as 12, and a value beyond int's
    // range fails too.
    if (ec != std::errc() || ptr != w.data() + w.size())
        fail("\"" + w + "\" is not a number");
    if (v < low || v > high)
        fail(keyword() + " " + w + " is out of range (" + std::to_string(low) + " to " +
             std::to_string(high) + ")");
    return v;
}

// The keyword is the line's first word, so its first occurrence in the raw line marks where the
// value begins.
std::string BdfReader::quoted() const {
    std::string_view rest = m_raw;
    const size_t k = rest.find(keyword());
    rest.remove_prefix(k + keyword().size());
    std::string value = trim(rest);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = replaceAll(value.substr(1, value.size() - 2), "\"\"", "\"");
    return value;
}

void BdfReader::readProperties() {
    // Reads exactly the declared count of property lines, refusing an early ENDPROPERTIES, and
    // then needs ENDPROPERTIES itself.
    const int count = number(1, 0, 100000);
    for (int i = 0; i < count; ++i) {
        if (!next())
            fail("the file ends inside the properties");
        if (keyword() == "ENDPROPERTIES")
            fail("ENDPROPERTIES after " + std::to_string(i) + " of " + std::to_string(count) +
                 " properties");
        // A property given twice keeps its last value.
        m_properties[keyword()] = quoted();
    }
    if (!next() || keyword() != "ENDPROPERTIES")
        fail("ENDPROPERTIES expected");
}

MonoImage BdfReader::readBitmap(int w, int h) {
    MonoImage ink(w, h);
    // Each row needs at least two digits per stride byte; longer even rows are accepted, and
    // digits past these are ignored.
    const size_t digits = static_cast<size_t>(ink.stride()) * 2;
    for (int y = 0; y < h; ++y) {
        if (!next())
            fail("the file ends inside a BITMAP");
        const std::string& row = keyword();
        // ENDCHAR has an odd length and so fails here; it is then reported as a short bitmap
        // rather than a bad row.
        if (m_words.size() != 1 || row.size() < digits || row.size() % 2 != 0 ||
            !std::all_of(row.begin(), row.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            fail(row == "ENDCHAR" ? "the BITMAP has " + std::to_string(y) + " of its " +
                                        std::to_string(h) + " rows"
                                  : "\"" + std::string(m_raw) + "\" is not a row of " +
                                        std::to_string(digits) + " hexadecimal digits");
        std::uint8_t* bits = ink.row(y);
        for (int b = 0; b < ink.stride(); ++b)
            bits[b] = static_cast<std::uint8_t>(std::stoi(row.substr(static_cast<size_t>(b) * 2, 2), nullptr, 16));
        // Bits past the box's width are padding.
        if (w % 8)
            bits[ink.stride() - 1] &= static_cast<std::uint8_t>(0xFF00 >> (w % 8));
    }
    return ink;
}

void BdfReader::readGlyphHead(int startLine, long& code, std::optional<int>& advance,
                              std::optional<std::array<int, 4>>& box) {
    // Reads keyword lines until BITMAP; a later ENCODING, DWIDTH or BBX replaces an earlier one.
    while (true) {
        if (!next())
            fail("the file ends inside the glyph that starts on line " + std::to_string(startLine));
        const std::string& k = keyword();
        if (k == "ENCODING") {
            expectFields(1);
            code = number(1, -1, 0x10FFFF); // -1: a glyph without a code
        } else if (k == "DWIDTH") {
            expectFields(2);
            advance = number(1, -32768, 32767);
        } else if (k == "BBX") {
            expectFields(4);
            // Width and height are held to maxBoxSide, the offsets to the 16-bit range.
            box = std::array<int, 4>{number(1, 0, m_limits.maxBoxSide), number(2, 0, m_limits.maxBoxSide),
                                     number(3, -32768, 32767), number(4, -32768, 32767)};
        } else if (k == "BITMAP") {
            break;
        } else if (k == "ENDCHAR" || k == "STARTCHAR" || k == "ENDFONT") {
            fail(k + " before BITMAP");
        }
        // SWIDTH, SWIDTH1, DWIDTH1, VVECTOR and the like are not needed here.
    }
}

void BdfReader::readGlyph(std::vector<LibraryGlyph>& glyphs, std::vector<long>& codes) {
    const int startLine = m_line;
    // -2 marks that no ENCODING was seen, apart from the -1 that ENCODING may give.
    long code = -2;
    // A font-wide DWIDTH given before this glyph is the default, replaced by the glyph's own
    // DWIDTH.
    std::optional<int> advance = m_fontAdvance;
    std::optional<std::array<int, 4>> box;
    readGlyphHead(startLine, code, advance, box);
    if (code == -2)
        fail("the glyph that starts on line " + std::to_string(startLine) + " has no ENCODING");
    if (!box)
        fail("the glyph that starts on line " + std::to_string(startLine) + " has no BBX");
    if (!advance)
        fail("the glyph that starts on line " + std::to_string(startLine) + " has no DWIDTH");
    const auto [w, h, xoff, yoff] = *box;
    // Counted before the bitmap is read, so a box past the limit is refused before its rows are
    // allocated.
    m_pixels += static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    if (m_pixels > m_limits.maxPixels)
        fail("the glyphs hold more than " + std::to_string(m_limits.maxPixels) + " pixels");
    const MonoImage ink = readBitmap(w, h);
    if (!next() || keyword() != "ENDCHAR")
        fail("ENDCHAR expected after the " + std::to_string(h) + " rows of the BITMAP");
    // An unencoded glyph is read through and counted but kept nowhere, and it does not count
    // toward maxGlyphs.
    if (code < 0) {
        ++m_out.unencoded;
        return;
    }
    if (glyphs.size() >= m_limits.maxGlyphs)
        fail("more than " + std::to_string(m_limits.maxGlyphs) + " glyphs");
    // Cut to the ink: the box of a BDF glyph may hold blank rows and columns.
    LibraryGlyph g = glyphFromBox(0, ink, h + yoff, xoff, *advance);
    codes.push_back(code);
    glyphs.push_back(std::move(g));
}

std::string BdfReader::readFontLines(std::vector<LibraryGlyph>& glyphs, std::vector<long>& codes) {
    std::string fontName;
    std::optional<int> declaredChars;
    // Keywords not handled here are passed over; a positive PIXEL_SIZE property later replaces the
    // pixel size from SIZE.
    while (next()) {
        const std::string& k = keyword();
        if (k == "FONT") {
            fontName = quoted();
        } else if (k == "SIZE") {
            expectFields(1);
            m_out.font.pixelSize = number(1, 0, 32767);
        } else if (k == "STARTPROPERTIES") {
            expectFields(1);
            readProperties();
        } else if (k == "DWIDTH") {
            expectFields(2);
            m_fontAdvance = number(1, -32768, 32767);
        } else if (k == "CHARS") {
            expectFields(1);
            // declaredChars only has to be present before STARTCHAR; its count is not compared
            // with the glyphs found.
            declaredChars = number(1, 0, INT_MAX / 2);
        } else if (k == "STARTCHAR") {
            if (!declaredChars)
                fail("STARTCHAR before CHARS");
            readGlyph(glyphs, codes);
        } else if (k == "ENDFONT") {
            return fontName;
        } else if (k == "ENDCHAR" || k == "BITMAP" || k == "ENDPROPERTIES") {
            fail(k + " out of place");
        }
    }
    // fail never returns, so the function needs no return after the loop.
    fail("the file ends without ENDFONT");
}

std::optional<std::string> BdfReader::property(const char* key) const {
    const auto it = m_properties.find(key);
    return it == m_properties.end() ? std::nullopt : std::optional(it->second);
}

std::optional<int> BdfReader::intProperty(const char* key) const {
    const auto v = property(key);
    if (!v)
        return std::nullopt;
    // These values are checked after the whole file is read, so their errors name the property
    // rather than a line.
    const auto n = parseDecimalInt(trimView(*v));
    if (!n || *n < -32768 || *n > 32767)
        throw LibraryFontError(std::string("BDF property ") + key + " \"" + *v + "\" is not a number");
    return n;
}

std::optional<glyphmill::CodePage> BdfReader::charsetPage(const std::string& fontName) {
    // The properties come first; only an empty registry falls back to the font name's fields.
    std::string registry = property("CHARSET_REGISTRY").value_or("");
    std::string encoding = property("CHARSET_ENCODING").value_or("");
    if (registry.empty()) {
        // No properties for it: the last two fields of an XLFD font name.
        const std::vector<std::string> fields = splitFields(fontName, '-');
        // An XLFD name splits into 15 dash fields, the first one empty, and ends in the registry
        // and encoding, as "...-ISO8859-1" gives ISO8859 and 1.
        if (fields.size() == 15 && fields[0].empty()) {
            registry = fields[13];
            encoding = fields[14];
        }
    }
    // Joined with a dash, as ISO8859-1; iso10646-1, compared with case folded, means the codes are
    // Unicode already.
    m_out.registry = registry + (encoding.empty() ? "" : "-" + encoding);
    if (foldCase(m_out.registry) == "iso10646-1")
        return std::nullopt;
    // Any other set must be an 8-bit code page that codePageOfCharset knows, or the read fails.
    std::optional<glyphmill::CodePage> page = glyphmill::codePageOfCharset(registry, encoding);
    if (!page)
        throw LibraryFontError(registry.empty()
                                   ? "The BDF font names no character set (CHARSET_REGISTRY): its codes cannot be read"
                                   : "The BDF font's character set " + m_out.registry +
                                         " is not one Glyphmill reads (ISO10646-1, or an 8-bit set: " +
                                         glyphmill::codePageList() + ")");
    return page;
}

void BdfReader::placeGlyphs(std::vector<LibraryGlyph>& glyphs, const std::vector<long>& codes,
                            const std::optional<glyphmill::CodePage>& page) {
    LibraryFont& font = m_out.font;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        long code = codes[i];
        if (page) {
            // Codes of 256 and above have no byte in an 8-bit page and are dropped like unmapped
            // ones; code 0 is kept even when the page maps it to 0.
            const char16_t ch = code < 256 ? page->chars[static_cast<size_t>(code)] : 0;
            if (ch == 0 && code != 0)
                continue; // no character in the set: nothing a text can ask for
            code = ch;
        }
        glyphs[i].code = static_cast<char32_t>(code);
        font.glyphs.push_back(std::move(glyphs[i]));
    }
    // stable_sort keeps the file's order among equal codes, so unique below keeps the first glyph
    // of each code in the file.
    std::stable_sort(font.glyphs.begin(), font.glyphs.end(),
                     [](const LibraryGlyph& a, const LibraryGlyph& b) { return a.code < b.code; });
    // A code given twice keeps its first glyph; the codes are said.
    for (size_t i = 1; i < font.glyphs.size(); ++i)
        if (font.glyphs[i].code == font.glyphs[i - 1].code &&
            (m_out.repeated.empty() || m_out.repeated.back() != font.glyphs[i].code))
            m_out.repeated.push_back(font.glyphs[i].code);
    // unique drops every glyph after the first of each run of one code; repeated already lists
    // each such code once, in ascending order.
    font.glyphs.erase(std::unique(font.glyphs.begin(), font.glyphs.end(),
                                  [](const LibraryGlyph& a, const LibraryGlyph& b) { return a.code == b.code; }),
                      font.glyphs.end());
}

void BdfReader::settleLineCell() {
    LibraryFont& font = m_out.font;
    // Missing properties count as 0 to start with.
    font.ascent = intProperty("FONT_ASCENT").value_or(0);
    font.descent = intProperty("FONT_DESCENT").value_or(0);
    // When either property is missing, both are raised to cover every inked glyph, so a given
    // value can only grow: ink of 9 rows at yOffset -7 raises them to at least 7 and 2.
    if (!property("FONT_ASCENT") || !property("FONT_DESCENT")) {
        // No line cell given: the glyphs' own reach.
        for (const LibraryGlyph& g : font.glyphs) {
            if (g.ink.width() == 0)
                continue;
            font.ascent = std::max(font.ascent, -g.yOffset);
            font.descent = std::max(font.descent, g.yOffset + g.ink.height());
        }
    }
    // A negative value can only come from a property, and a cell taller than maxBoxSide is refused
    // as well.
    if (font.ascent < 0 || font.descent < 0 || font.lineHeight() > m_limits.maxBoxSide)
        throw LibraryFontError("The BDF font's FONT_ASCENT " + std::to_string(font.ascent) + " and FONT_DESCENT " +
                               std::to_string(font.descent) + " do not make a line cell");
}

BdfFont BdfReader::read() {
    // The order matters: charsetPage needs the properties and font name that readFontLines
    // gathers, placeGlyphs needs the page, and settleLineCell works on the placed glyphs.
    if (!next() || keyword() != "STARTFONT")
        fail("not a BDF font (STARTFONT expected)");
    std::vector<LibraryGlyph> glyphs;
    std::vector<long> codes;
    const std::string fontName = readFontLines(glyphs, codes);
    placeGlyphs(glyphs, codes, charsetPage(fontName));
    settleLineCell();
    // Without FAMILY_NAME, the family is the FONT line's name.
    m_out.family = property("FAMILY_NAME").value_or(fontName);
    m_out.font.name = m_out.family;
    if (const auto px = intProperty("PIXEL_SIZE"); px && *px > 0)
        m_out.font.pixelSize = *px;
    return m_out;
}

} // namespace

namespace {
// The message shared by the size checks of readBdf and readBdfFile.
std::string tooLarge(std::uint64_t bytes, const BdfLimits& limits) {
    return "the BDF file has " + groupedNumber(bytes) + " bytes; the reader takes up to " +
           groupedNumber(limits.maxTextBytes) + " bytes";
}
} // namespace

BdfFont readBdf(std::string_view text, const BdfLimits& limits) {
    // The size is checked before any parsing.
    if (text.size() > limits.maxTextBytes)
        throw LibraryFontError(tooLarge(text.size(), limits));
    return BdfReader(text, limits).read();
}

BdfFont readBdfFile(const std::filesystem::path& file, const BdfLimits& limits) {
    std::error_code ec;
    // The file's size is checked before it is read when it can be found; if file_size fails,
    // readBdf still checks the text's size.
    if (const auto size = std::filesystem::file_size(file, ec); !ec && size > limits.maxTextBytes)
        throw LibraryFontError(file.string() + ": " + tooLarge(size, limits));
    const auto text = readWholeFile(file);
    if (!text)
        throw LibraryFontError("Cannot read the BDF file " + file.string());
    return readBdf(*text, limits);
}

} // namespace glyphmill::libfonts
