#include "mono/hex_import.h"

#include "common/text.h"

#include <cstdint>
#include <optional>

namespace glyphmill::mono {
namespace {

// The value after the first lower-case "x" as a 32-bit signed hexadecimal number; nothing
// when empty, not hexadecimal, too large, or -1 (FFFFFFFF).
std::optional<std::uint8_t> tokenValue(const std::string& token) {
    const size_t x = token.find('x');
    if (x == std::string::npos)
        return std::nullopt;
    const std::string digits = token.substr(x + 1);
    if (digits.empty())
        return std::nullopt;
    std::uint64_t v = 0;
    for (char c : digits) {
        int d = (c >= '0' && c <= '9')   ? c - '0'
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                         : -1;
        if (d < 0)
            return std::nullopt;
        v = (v << 4) | static_cast<std::uint64_t>(d);
        if (v > 0xFFFFFFFFULL)
            return std::nullopt;
    }
    if (v == 0xFFFFFFFFULL)
        return std::nullopt;
    return static_cast<std::uint8_t>(v & 0xFF);
}

} // namespace

HexImportResult hexImport(const std::string& text, Raster& picture,
                          const std::string& wrapWidthText, bool vertical, ColorRef ink,
                          ColorRef paper) {
    HexImportResult r;
    for (char c : text)
        if (c != ' ' && c != '\t')
            r.strippedText += c;
    const int wrap = parseIntOrHex(trimView(wrapWidthText)).value_or(128);

    int x = 0, y = 0, band = 0;
    // Tokens are read in place, one pass over the text (blanks and TABs are gone already).
    const std::string_view stripped = r.strippedText;
    size_t pos = 0;
    while (pos < stripped.size()) {
        const size_t comma = stripped.find(',', pos);
        const size_t end = comma == std::string_view::npos ? stripped.size() : comma;
        const std::string token = trimSpaces(stripped.substr(pos, end - pos));
        pos = comma == std::string_view::npos ? stripped.size() : comma + 1;
        const auto value = tokenValue(token);
        if (!value) {
            r.error = true;
            break;
        }
        ++r.valuesPainted;
        if (!vertical) {
            for (int bit = 7; bit >= 0; --bit) {
                if (picture.contains(x, y))
                    picture.setPixel(x, y, (*value >> bit) & 1 ? ink : paper);
                if (++x == wrap) {
                    x = 0;
                    ++y;
                }
            }
        } else {
            for (int bit = 0; bit <= 7; ++bit) {
                if (picture.contains(x, band + y))
                    picture.setPixel(x, band + y, (*value >> bit) & 1 ? ink : paper);
                if (++y > 7) {
                    y = 0;
                    if (++x == wrap) {
                        x = 0;
                        band += 8;
                    }
                }
            }
        }
    }
    return r;
}

} // namespace glyphmill::mono
