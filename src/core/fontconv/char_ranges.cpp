/*
 * Supplies the character sets a memo can be filled from: nine built-in ranges and the lines of a
 * per-user text file. addCharacters does one of two things, depending on the mode: it appends a
 * built-in range to the memo, or it replaces the memo with one line of the file.
 * loadNationalCharacters fills a missing file with the built-in range names, then decodes the file
 * from UTF-16 or UTF-8 and splits it into lines.
 */
#include "fontconv/char_ranges.h"

#include "common/atomic_file.h"
#include "common/text.h"

#include <stdexcept>

namespace glyphmill::fontconv {
namespace {

// Every code from `from` to `to` inclusive, in ascending order; codes(48, 57) gives the ten
// digits.
std::u16string codes(char16_t from, char16_t to) {
    std::u16string s;
    for (char16_t c = from; c <= to; ++c)
        s += c;
    return s;
}

} // namespace

const std::vector<CharRange>& builtInRanges() {
    // Built once on the first call and shared. Its order is the index addCharacters takes and the
    // line order a new national file gets.
    static const std::vector<CharRange> ranges = {
        {u"Wszystkie", codes(33, 126)},
        {u"Cyfry (0-9)", codes(48, 57)},
        {u"Litery (A-z)", codes(65, 122)},
        {u"Małe litery (a-z)", codes(97, 122)},
        {u"Duże litery (A-Z)", codes(65, 90)},
        {u"Polskie ogonki (Ą-ź) wszystkie", u"ĄĘĆŁŃÓŚŻŹąęćłńóśżź"},
        {u"Polskie ogonki (ą-ź) małe", u"ąęćłńóśżź"},
        {u"Polskie ogonki (Ą-Ź) duże", u"ĄĘĆŁŃÓŚŻŹ"},
        {u"Wszystkie znaki od 33 do 255", codes(33, 255)},
    };
    return ranges;
}

std::u16string addCharacters(const std::u16string& memo, int index, bool nationalMode,
                             const std::vector<std::u16string>& nationalItems) {
    if (nationalMode) {
        if (index < 0 || static_cast<size_t>(index) >= nationalItems.size())
            throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
        return nationalItems[static_cast<size_t>(index)];
    }
    const auto& ranges = builtInRanges();
    // An index outside the list, such as -1 when nothing is selected, leaves the memo unchanged
    // instead of throwing as national mode does.
    if (index < 0 || static_cast<size_t>(index) >= ranges.size())
        return memo;
    return memo + ranges[static_cast<size_t>(index)].characters;
}

std::filesystem::path nationalCharactersFile(const std::string& documentsFolder) {
    return std::filesystem::path(documentsFolder) / "Glyphmill" / "national_characters.txt";
}

std::vector<std::u16string> loadNationalCharacters(const std::filesystem::path& file) {
    std::error_code ec;
    // An error while checking counts as missing, so the file is then written from the built-in
    // names.
    if (!std::filesystem::exists(file, ec)) {
        std::string text;
        for (const auto& r : builtInRanges())
            text += utf16ToUtf8(r.name) + "\r\n";
        writeFileAtomically(file, text);
    }
    auto data = readWholeFile(file);
    if (!data)
        throw std::runtime_error("Cannot open file \"" + file.string() + "\".");
    std::u16string text;
    const std::string& d = *data;
    if (d.size() >= 2 &&
        (static_cast<unsigned char>(d[0]) == 0xFF && static_cast<unsigned char>(d[1]) == 0xFE)) {
        // UTF-16 little-endian after the FF FE mark: each pair of bytes is one code unit, low byte
        // first, and an odd trailing byte is dropped.
        for (size_t i = 2; i + 1 < d.size(); i += 2)
            text += static_cast<char16_t>(static_cast<unsigned char>(d[i]) |
                                          (static_cast<unsigned char>(d[i + 1]) << 8));
    } else if (d.size() >= 2 && static_cast<unsigned char>(d[0]) == 0xFE &&
               static_cast<unsigned char>(d[1]) == 0xFF) {
        for (size_t i = 2; i + 1 < d.size(); i += 2)
            text += static_cast<char16_t>((static_cast<unsigned char>(d[i]) << 8) |
                                          static_cast<unsigned char>(d[i + 1]));
    } else {
        std::string_view v = d;
        if (v.substr(0, 3) == "\xEF\xBB\xBF")
            v.remove_prefix(3);
        text = utf8ToUtf16(v);
    }
    std::vector<std::u16string> lines;
    std::u16string line;
    // CR, LF and CR LF each end a line, so "a\r\n\r\nb" gives "a", "" and "b"; empty lines between
    // breaks are kept.
    for (size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines.push_back(line);
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    // A final line without a break is kept, but a trailing break adds no empty line.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace glyphmill::fontconv
