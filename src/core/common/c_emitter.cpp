/*
 * Builds C source text for the writers: byte rows of a table, an array's opening line and an
 * include guard, each from the caller's style or strings, with no state shared between calls.
 */
#include "common/c_emitter.h"

#include "common/text.h"

#include <algorithm>

namespace glyphmill::cemit {

void appendByteRows(std::string& out, std::span<const std::uint8_t> bytes, const RowStyle& style) {
    const size_t count = bytes.size();
    // Reserves room up front: five characters per "0xAB," plus its prefix, and each line's start
    // and end.
    out.reserve(out.size() + count * (5 + style.beforeByte.size()) +
                (count / std::max<size_t>(style.perLine, 1) + 1) * (style.lineStart.size() + style.lineEnd.size()));
    for (size_t i = 0; i < count; ++i) {
        const size_t column = i % style.perLine;
        if (column == 0)
            out += style.lineStart;
        out += style.beforeByte;
        const std::string_view byte = cHexByte(bytes[i]);
        // The last byte keeps only its first four characters, "0xAB" without the comma, unless
        // lastComma is set.
        out += i + 1 < count || style.lastComma ? byte : byte.substr(0, 4);
        // With perLine 16 and 20 bytes, lines end after byte 15 and, when endLastLine is set,
        // after byte 19.
        if (column + 1 == style.perLine || (i + 1 == count && style.endLastLine))
            out += style.lineEnd;
    }
}

std::string arrayOpening(std::string_view type, std::string_view name, std::string_view attribute,
                         std::string_view opening) {
    std::string out;
    out.reserve(type.size() + name.size() + attribute.size() + opening.size() + 3);
    out.append(type).append(" ").append(name).append("[]").append(attribute).append(opening);
    return out;
}

std::string guardOpening(std::string_view guard, std::string_view eol) {
    std::string out = "#ifndef ";
    out.append(guard).append(eol).append("#define ").append(guard).append(eol);
    return out;
}

} // namespace glyphmill::cemit
