#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The pieces every C writer is made of: the byte rows of a table, an array's opening line and
// an include guard. Each writer keeps its own look (line breaks, indent, bytes a line) through
// the style it passes; the bytes are written by the one formatter (cHexByte).
namespace glyphmill::cemit {

// How the bytes of a table are laid out in lines.
struct RowStyle {
    size_t perLine = 16;
    std::string_view lineStart = {};  // before a line's first byte ("\t", "    ")
    std::string_view beforeByte = {}; // before each byte (" " for "0x00, 0x01,")
    std::string_view lineEnd = "\r\n";
    bool lastComma = true;   // the last byte "0xAB," or "0xAB"
    bool endLastLine = true; // a last, shorter line ends with lineEnd too
};

// Appends `bytes` as rows of "0xAB," in `style`.
void appendByteRows(std::string& out, std::span<const std::uint8_t> bytes, const RowStyle& style);

// "const uint8_t NAME[] PROGMEM = {": `type` and `name` as given, `attribute` after the
// brackets (" PROGMEM", a section, or nothing), `opening` after it.
std::string arrayOpening(std::string_view type, std::string_view name, std::string_view attribute = " PROGMEM",
                         std::string_view opening = " = {");

// The lines in front of a library's PROGMEM array that compile on any target: <stdint.h>, the
// AVR's <avr/pgmspace.h> there, and PROGMEM defined as nothing where no core defines it (LF).
inline constexpr std::string_view kProgmemAnyTarget =
    "#include <stdint.h>\n#if defined(__AVR__)\n#include <avr/pgmspace.h>\n#endif\n#ifndef PROGMEM\n#define PROGMEM\n#endif\n\n";

// "#ifndef GUARD" and "#define GUARD" with `eol` after each.
std::string guardOpening(std::string_view guard, std::string_view eol);

} // namespace glyphmill::cemit
