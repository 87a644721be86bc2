#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The 8-bit code pages a font module can be indexed by: a firmware that keeps its strings
// in one of them looks each letter up by its byte. The tables come from the C library's
// iconv, byte by byte, so they are the ones the compiler's -fexec-charset uses.
namespace glyphmill {

struct CodePage {
    std::string name;                  // as the program spells it ("windows-1250")
    std::array<char16_t, 256> chars{}; // the character of each byte; 0 where there is none

    // The byte of a character, or nullopt when the code page lacks it.
    std::optional<std::uint8_t> byteOf(char16_t ch) const;
};

// The code pages offered (iconv names, lower case): Windows-1250/1251/1252, ISO-8859-1/2/5,
// KOI8-R, CP437 and the other common single-byte pages.
const std::vector<std::string>& codePageNames();
// The same as a list for messages: "windows-1250, windows-1251, ...".
std::string codePageList();

// The code page of a name (case-insensitive; one of codePageNames()), or nullopt.
std::optional<CodePage> findCodePage(std::string_view name);

// The code page a bitmap font's X11 character set names (CHARSET_REGISTRY and
// CHARSET_ENCODING: "ISO8859" "2", "microsoft" "cp1250", "KOI8" "R", "IBM" "cp437"), or
// nullopt for Unicode (ISO10646) and for a set the program has no table of.
std::optional<CodePage> codePageOfCharset(std::string_view registry, std::string_view encoding);

} // namespace glyphmill
