#include "mono/hex_import.h"

#include "common/text.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

namespace glyphmill::mono {
namespace {

std::optional<int> hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return std::nullopt;
}

// A byte value: the hexadecimal number after a token's first "x" (0x1F, 0X1F, x1F, and
// ab0x1F as the window always read it), or decimal 31.
std::optional<std::uint8_t> byteValue(std::string_view token, std::string& why) {
    std::string_view digits = token;
    int base = 10;
    if (const size_t x = digits.find_first_of("xX"); x != std::string_view::npos) {
        digits.remove_prefix(x + 1);
        base = 16;
        if (digits.empty()) {
            why = "is not a number";
            return std::nullopt;
        }
    }
    unsigned long v = 0;
    for (char c : digits) {
        const auto d = base == 16 ? hexDigit(c)
                                  : (c >= '0' && c <= '9' ? std::optional<int>(c - '0')
                                                          : std::nullopt);
        if (!d) {
            why = "is not a number";
            return std::nullopt;
        }
        v = v * static_cast<unsigned long>(base) + static_cast<unsigned long>(*d);
        if (v > 0xFF) {
            why = "is larger than a byte (255)";
            return std::nullopt;
        }
    }
    return static_cast<std::uint8_t>(v);
}

// Paints the bits of one byte after another from the top-left corner.
class Painter {
public:
    Painter(Raster& picture, int wrap, ByteOrientation o, ColorRef ink, ColorRef paper)
        : m_p(picture), m_wrap(wrap < 1 ? 1 : wrap), m_o(o), m_ink(ink), m_paper(paper) {}

    void put(std::uint8_t value) {
        const bool vertical = m_o == ByteOrientation::T2B || m_o == ByteOrientation::B2T;
        // The bit for the first pixel: bit 0 for T2B and L2R, bit 7 for B2T and R2L.
        const bool lowFirst = m_o == ByteOrientation::T2B || m_o == ByteOrientation::L2R;
        for (int i = 0; i < 8; ++i) {
            const int bit = lowFirst ? i : 7 - i;
            const ColorRef c = (value >> bit) & 1 ? m_ink : m_paper;
            if (vertical) {
                if (m_p.contains(m_x, m_band + i))
                    m_p.setPixel(m_x, m_band + i, c);
            } else {
                if (m_p.contains(m_x, m_y))
                    m_p.setPixel(m_x, m_y, c);
                if (++m_x == m_wrap) {
                    // Every row starts with a new byte, as the export packs rows: the
                    // rest of this byte is the row's padding.
                    m_x = 0;
                    ++m_y;
                    break;
                }
            }
        }
        if (vertical && ++m_x == m_wrap) {
            m_x = 0;
            m_band += 8;
        }
    }

private:
    Raster& m_p;
    int m_wrap;
    ByteOrientation m_o;
    ColorRef m_ink, m_paper;
    int m_x = 0, m_y = 0, m_band = 0;
};

bool separator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';';
}

// Every comment, and every line whose comment names the size header, made blanks of the
// same length: what is left is the C code, at the same offsets as the text.
void blankComments(std::string& code) {
    size_t lineStart = 0;
    bool block = false;
    for (size_t i = 0; i < code.size(); ++i) {
        if (code[i] == '\n') {
            lineStart = i + 1;
            continue;
        }
        if (block) {
            block = code.compare(i, 2, "*/") != 0;
            code[i] = ' ';
            if (!block)
                code[++i] = ' ';
        } else if (code.compare(i, 2, "/*") == 0) {
            block = true;
            code[i] = code[i + 1] = ' ';
            ++i;
        } else if (code.compare(i, 2, "//") == 0) {
            size_t lineEnd = code.find('\n', i);
            if (lineEnd == std::string::npos)
                lineEnd = code.size();
            // The size header of a table: its values are no pixels.
            const bool header = std::string_view(code).substr(i, lineEnd - i).find("header") != std::string_view::npos;
            std::fill(code.begin() + static_cast<std::ptrdiff_t>(header ? lineStart : i),
                      code.begin() + static_cast<std::ptrdiff_t>(lineEnd), ' ');
            i = lineEnd - 1;
        }
    }
}

// A bad token as the message shows it: the first characters of a long one.
std::string shownToken(std::string_view token) {
    constexpr size_t kShown = 40;
    if (token.size() <= kShown)
        return std::string(token);
    return std::string(token.substr(0, kShown)) + "... (" + std::to_string(token.size()) + " characters)";
}

} // namespace

HexImportResult hexImport(std::string code, Raster& picture, const std::string& wrapWidthText,
                          ByteOrientation orientation, ColorRef ink, ColorRef paper) {
    HexImportResult r;
    Painter painter(picture, parseIntOrHex(trimView(wrapWidthText)).value_or(128), orientation,
                    ink, paper);
    blankComments(code);
    // With a "{" the values lie between it and the next "}" (the declaration goes first).
    const size_t brace = code.find('{');
    size_t i = brace == std::string::npos ? 0 : brace + 1;
    int tokenNumber = 0;
    while (i < code.size() && code[i] != '}') {
        if (separator(code[i])) {
            ++i;
            continue;
        }
        // A token runs to the next separator or brace.
        size_t end = i;
        while (end < code.size() && !separator(code[end]) && code[end] != '}')
            ++end;
        const std::string_view token(code.data() + i, end - i);
        ++tokenNumber;
        std::string why;
        const auto value = byteValue(token, why);
        if (!value) {
            r.error = true;
            r.errorOffset = i;
            r.errorLength = token.size();
            const auto line = 1 + std::count(code.begin(),
                                             code.begin() + static_cast<std::ptrdiff_t>(i), '\n');
            r.errorText = "Value " + std::to_string(tokenNumber) + ", \"" + shownToken(token) +
                          "\" (line " + std::to_string(line) + "), " + why + ".";
            return r;
        }
        painter.put(*value);
        ++r.valuesPainted;
        i = end;
    }
    return r;
}

HexImportResult hexImport(std::string text, Raster& picture, const std::string& wrapWidthText,
                          bool vertical, ColorRef ink, ColorRef paper) {
    return hexImport(std::move(text), picture, wrapWidthText,
                     vertical ? ByteOrientation::T2B : ByteOrientation::R2L, ink, paper);
}

} // namespace glyphmill::mono
