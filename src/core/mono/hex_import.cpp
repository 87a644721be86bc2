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

// A byte value: 0x1F, 0X1F, x1F (as earlier versions took it) or decimal 31.
std::optional<std::uint8_t> byteValue(std::string_view token, std::string& why) {
    std::string_view digits = token;
    int base = 10;
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    } else if (digits.size() > 1 && digits[0] == 'x') {
        digits.remove_prefix(1);
        base = 16;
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
    Painter(Raster& picture, int wrap, HexOrientation o, ColorRef ink, ColorRef paper)
        : m_p(picture), m_wrap(wrap < 1 ? 1 : wrap), m_o(o), m_ink(ink), m_paper(paper) {}

    void put(std::uint8_t value) {
        const bool vertical = m_o == HexOrientation::T2B || m_o == HexOrientation::B2T;
        // The bit for the first pixel: bit 0 for T2B and L2R, bit 7 for B2T and R2L.
        const bool lowFirst = m_o == HexOrientation::T2B || m_o == HexOrientation::L2R;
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
    HexOrientation m_o;
    ColorRef m_ink, m_paper;
    int m_x = 0, m_y = 0, m_band = 0;
};

bool separator(char c) {
    return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';';
}

} // namespace

HexImportResult hexImport(const std::string& text, Raster& picture,
                          const std::string& wrapWidthText, HexOrientation orientation,
                          ColorRef ink, ColorRef paper) {
    HexImportResult r;
    r.strippedText = text;
    Painter painter(picture, parseIntOrHex(trimView(wrapWidthText)).value_or(128), orientation,
                    ink, paper);

    // A "{" outside the comments means the values lie between it and the next "}".
    bool hasBrace = false;
    {
        bool block = false;
        for (size_t i = 0; i < text.size() && !hasBrace; ++i) {
            if (block) {
                if (text.compare(i, 2, "*/") == 0) {
                    block = false;
                    ++i;
                }
            } else if (text.compare(i, 2, "/*") == 0) {
                block = true;
                ++i;
            } else if (text.compare(i, 2, "//") == 0) {
                i = text.find('\n', i);
                if (i == std::string::npos)
                    break;
            } else if (text[i] == '{') {
                hasBrace = true;
            }
        }
    }

    bool inside = !hasBrace;
    bool block = false;
    int tokenNumber = 0;
    size_t lineStart = 0;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        const std::string_view line(text.data() + lineStart, lineEnd - lineStart);
        // The size header of a table: its values are no pixels.
        const size_t lineComment = line.find("//");
        const bool headerLine = lineComment != std::string_view::npos &&
                                line.find("header", lineComment) != std::string_view::npos;
        size_t i = 0;
        while (i < line.size()) {
            if (block) {
                const size_t close = line.find("*/", i);
                if (close == std::string_view::npos) {
                    i = line.size();
                    break;
                }
                block = false;
                i = close + 2;
                continue;
            }
            if (line.compare(i, 2, "//") == 0)
                break;
            if (line.compare(i, 2, "/*") == 0) {
                block = true;
                i += 2;
                continue;
            }
            const char c = line[i];
            if (!inside) {
                inside = c == '{';
                ++i;
                continue;
            }
            if (c == '}')
                return r; // the end of the table
            if (separator(c)) {
                ++i;
                continue;
            }
            // A token runs to the next separator, comment or brace.
            size_t end = i;
            while (end < line.size() && !separator(line[end]) && line[end] != '}' &&
                   line.compare(end, 2, "//") != 0 && line.compare(end, 2, "/*") != 0)
                ++end;
            const std::string_view token = line.substr(i, end - i);
            ++tokenNumber;
            if (!headerLine) {
                std::string why;
                const auto value = byteValue(token, why);
                if (!value) {
                    r.error = true;
                    r.errorOffset = lineStart + i;
                    r.errorLength = token.size();
                    r.errorText = "Value " + std::to_string(tokenNumber) + ", \"" +
                                  std::string(token) + "\" (line " +
                                  std::to_string(1 + static_cast<int>(std::count(
                                                         text.begin(),
                                                         text.begin() +
                                                             static_cast<std::ptrdiff_t>(lineStart),
                                                         '\n'))) +
                                  "), " + why + ".";
                    return r;
                }
                painter.put(*value);
                ++r.valuesPainted;
            }
            i = end;
        }
        lineStart = lineEnd + 1;
    }
    return r;
}

HexImportResult hexImport(const std::string& text, Raster& picture,
                          const std::string& wrapWidthText, bool vertical, ColorRef ink,
                          ColorRef paper) {
    return hexImport(text, picture, wrapWidthText,
                     vertical ? HexOrientation::T2B : HexOrientation::R2L, ink, paper);
}

} // namespace glyphmill::mono
