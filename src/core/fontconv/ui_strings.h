#pragma once

#include <string>
#include <string_view>
#include <vector>

// The strings a firmware shows, built with its font: a text file of NAME=text lines becomes a
// header of PROGMEM strings in the font's code space (the code page's bytes, or UTF-8 for the
// generated reader), every byte beyond ASCII an octal escape so the header is plain ASCII.
namespace glyphmill::fontconv {

struct UiString {
    int line = 0;        // in the file, from 1
    std::string name;    // a C identifier
    std::u16string text;
};

// The largest strings file read: far more text than any AVR's flash holds.
inline constexpr size_t kMaxUiStringsBytes = 1024 * 1024;

// The strings of a file (UTF-8; a byte-order mark skipped): NAME=text lines, empty lines and
// lines starting with # skipped. Throws GenerationError naming the line for any other line,
// a line that is not UTF-8, a name that is not a C identifier or a name given twice, and for
// a text past kMaxUiStringsBytes.
std::vector<UiString> readUiStrings(std::string_view fileText, const std::string& fileName);

// The characters the strings need from the font (without the space, which the drawer steps
// over).
std::u16string uiStringCharacters(const std::vector<UiString>& strings);

// The header: each string as `static const char NAME[] PROGMEM = "...";` in the code page
// (empty: UTF-8). Throws GenerationError naming the line and the character when a string holds
// a character the font's set lacks (or the code page has no byte for), and naming the string
// when it is larger than avr-gcc's largest object.
std::string uiStringsHeader(const std::vector<UiString>& strings, const std::u16string& glyphSet,
                            const std::string& codePage, const std::string& headerName,
                            const std::string& fontTitle);

// A byte string as a C string literal's body: printable ASCII as it is ('"', '\' and '?'
// escaped), every other byte a three-digit octal escape (a hex escape would swallow the hex
// digits after it).
std::string cStringBody(std::string_view bytes);

} // namespace glyphmill::fontconv
