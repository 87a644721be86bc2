#pragma once

#include <optional>
#include <stdexcept>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Small text helpers shared by the core: UTF-8/UTF-16 conversion, case-insensitive
// comparison of names, trimming and strict integer parsing.
namespace glyphmill {

std::u16string utf8ToUtf16(std::string_view text);
std::string utf16ToUtf8(std::u16string_view text);
// The offset of the first byte that does not begin a well-formed UTF-8 sequence; nullopt
// when the whole text is UTF-8.
std::optional<size_t> firstBadUtf8(std::string_view text);

// Lower-cases ASCII, Latin-1 and Latin Extended-A letters (enough for the names the
// program stores: English and Polish). Other characters are kept as they are.
std::string foldCase(std::string_view text);
// The edits (a character inserted, removed or replaced) that make one text the other.
int editDistance(std::string_view a, std::string_view b);
// The name nearest to `asked` when at most `maxEdits` edits make it ("did you mean"); the
// first of equals; empty when none is that near.
std::string nearestName(std::string_view asked, const std::vector<std::string>& names, int maxEdits = 2);
bool equalsNoCase(std::string_view a, std::string_view b);

std::string_view trimView(std::string_view text);
// Only U+0020 removed from both ends (TABs and line breaks stay).
std::string trimSpaces(std::string_view text);
// Lines split at CR LF, LF or CR; a final line break only ends the last line.
std::vector<std::string> splitTextLines(std::string_view text);
// The same lines one at a time, as views into the text (which must outlive the reader): a
// file of millions of line breaks costs nothing more than the file.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    // The next line, or false at the end of the text.
    bool next(std::string_view& line);

private:
    std::string_view m_text;
    size_t m_at = 0;
};
std::string trim(std::string_view text);

// Decimal integer with an optional sign, nothing else; must fit in 32 bits.
std::optional<int> parseDecimalInt(std::string_view text);
// Like parseDecimalInt, but also accepts the hexadecimal forms "0x1F" and "$1F".
std::optional<int> parseIntOrHex(std::string_view text);

// The platform's strict integer conversion failed; the message is the one users know:
// "'<text>' is not a valid integer value".
class ConversionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Decimal (or 0x/$ hexadecimal) whole number, blanks around it allowed; else ConversionError.
int strToInt(const std::string& text);

// Every occurrence of `what` replaced by `with`, left to right (the replacements themselves
// are not searched again).
std::string replaceAll(std::string text, std::string_view what, std::string_view with);

// "%s"-style formatting with a single text argument.
std::string formatMessage(std::string_view pattern, std::string_view arg);

// The characters of a C identifier made from a name as typed (UTF-8): letters, digits and
// underscores stay, a blank is left out, any other character becomes one underscore.
std::string cIdentifierChars(std::string_view text);
// A whole C identifier from a name as typed: cIdentifierChars, with `prefix` in front when
// that is empty or starts with a digit, and an underscore after a C or C++ keyword.
std::string cIdentifier(std::string_view text, std::string_view prefix);
// True when the name is a C identifier as it stands: letters, digits and underscores, not
// empty, not starting with a digit (a name the user chose for the outputs' symbols).
bool isCIdentifier(std::string_view name);

// "U+00E9": a character as messages name it.
std::string codePointName(char32_t c);
// A code point as UTF-8.
std::string utf8Of(char32_t c);

// A byte as every generated C table writes it: "0xAB," (upper-case digits, no blank), looked
// up in a table of the 256 texts. The one formatter of the C writers.
std::string_view cHexByte(std::uint8_t byte);

} // namespace glyphmill
