/*
 * Holds the text helpers the core shares: UTF-8 decoding and encoding with U+FFFD for bad input,
 * UTF-16 conversion, a case fold, trimming, line splitting, integer parsing, shaping of C
 * identifiers and edit distance. decodeUtf8 and appendUtf8 are the internal pair that the
 * conversions, firstBadUtf8, foldCase and utf8Of build on. foldCase in turn backs equalsNoCase,
 * which the settings store uses for names. parseWithBase does the range checks for parseDecimalInt
 * and parseIntOrHex, and strToInt turns their failure into an exception.
 */
#include "common/text.h"

#include <algorithm>
#include <vector>

#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace glyphmill {
namespace {

// Decodes one code point; malformed bytes are taken as U+FFFD, one byte at a time.
char32_t decodeUtf8(std::string_view s, size_t& i) {
    // cont(k) gives the low six bits of the k-th byte after the lead, or -1 when that byte is past
    // the end or is not a continuation byte. Overlong forms, surrogates and values above 10FFFF
    // are refused. Each refused case consumes one byte only, so decoding resumes at the next byte.
    // Example: C3 A9 gives U+00E9 and advances i by 2, while a lone C3 gives U+FFFD and advances i
    // by 1.
    auto c = static_cast<unsigned char>(s[i]);
    auto cont = [&](size_t k) -> int {
        if (i + k >= s.size())
            return -1;
        auto b = static_cast<unsigned char>(s[i + k]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (c < 0x80) {
        ++i;
        return c;
    }
    if ((c & 0xE0) == 0xC0) {
        int b1 = cont(1);
        char32_t cp = ((c & 0x1Fu) << 6) | static_cast<unsigned>(b1);
        if (b1 >= 0 && cp >= 0x80) {
            i += 2;
            return cp;
        }
    } else if ((c & 0xF0) == 0xE0) {
        int b1 = cont(1), b2 = cont(2);
        if (b1 >= 0 && b2 >= 0) {
            char32_t cp =
                ((c & 0x0Fu) << 12) | (static_cast<unsigned>(b1) << 6) | static_cast<unsigned>(b2);
            if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
                i += 3;
                return cp;
            }
        }
    } else if ((c & 0xF8) == 0xF0) {
        int b1 = cont(1), b2 = cont(2), b3 = cont(3);
        if (b1 >= 0 && b2 >= 0 && b3 >= 0) {
            char32_t cp = ((c & 0x07u) << 18) | (static_cast<unsigned>(b1) << 12) |
                          (static_cast<unsigned>(b2) << 6) | static_cast<unsigned>(b3);
            if (cp >= 0x10000 && cp <= 0x10FFFF) {
                i += 4;
                return cp;
            }
        }
    }
    ++i;
    return 0xFFFD;
}

// Picks 1 to 4 bytes by range, so U+00E9 becomes C3 A9. Surrogates and values above 10FFFF are
// encoded without any check.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Lowercases ASCII, Latin-1 and Latin Extended-A only, and every other code point folds to itself.
// Latin-1 capitals C0–DE sit 32 below their small letters, except D7, the multiplication sign. In
// Extended-A, capital and small letters alternate, with capitals on even codes in 100–137 and
// 14A–177 and on odd codes in 139–148 and 179–17E. 178 maps to FF.
char32_t foldCodePoint(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z')
        return cp + 32;
    if ((cp >= 0xC0 && cp <= 0xDE && cp != 0xD7))
        return cp + 32;
    if (cp >= 0x100 && cp <= 0x137 && (cp % 2) == 0)
        return cp + 1;
    if (cp >= 0x139 && cp <= 0x148 && (cp % 2) == 1)
        return cp + 1;
    if (cp >= 0x14A && cp <= 0x177 && (cp % 2) == 0)
        return cp + 1;
    if (cp == 0x178)
        return 0xFF;
    if (cp >= 0x179 && cp <= 0x17E && (cp % 2) == 1)
        return cp + 1;
    return cp;
}

// from_chars must consume every digit, so a stray character or a second sign fails. For decimal
// input the limit depends on the sign, allowing -2147483648 to 2147483647. Hex input accepts any
// 32-bit pattern, reinterprets it as an int and then negates it for a minus sign. Example:
// "FFFFFFFF" gives -1.
std::optional<int> parseWithBase(std::string_view digits, bool negative, int base) {
    if (digits.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    if (ec != std::errc() || ptr != digits.data() + digits.size())
        return std::nullopt;
    if (base == 10) {
        std::uint64_t limit = negative ? 2147483648ULL : 2147483647ULL;
        if (value > limit)
            return std::nullopt;
        return negative ? static_cast<int>(-static_cast<std::int64_t>(value))
                        : static_cast<int>(value);
    }
    // Hexadecimal text may spell the full 32-bit pattern (0xFFFFFFFF is -1).
    if (value > 0xFFFFFFFFULL)
        return std::nullopt;
    auto bits = static_cast<std::uint32_t>(value);
    int result = static_cast<int>(bits);
    return negative ? -result : result;
}

} // namespace

// Returns the offset of the first byte that does not start a well-formed sequence, and nullopt for
// valid text, including empty text.
std::optional<size_t> firstBadUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = i;
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        // U+FFFD written out is well formed; one decoded from a bad byte is one byte long.
        if (decodeUtf8(text, i) == 0xFFFD && i - at == 1)
            return at;
    }
    return std::nullopt;
}

// Code points above FFFF become surrogate pairs. Example: U+1F600 minus 10000 is F600, giving D83D
// and DE00. Each bad byte becomes one U+FFFD.
std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        char32_t cp = decodeUtf8(text, i);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

// A high surrogate followed by a low surrogate is joined into one code point, and any unpaired
// surrogate becomes U+FFFD. Example: D83D DE00 gives U+1F600, written as four bytes.
std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD; // lone surrogate
        }
        appendUtf8(out, cp);
    }
    return out;
}

// Uses a fast path for ASCII. Other sequences are decoded and folded, while bytes that decode to
// U+FFFD are copied unchanged. A written-out U+FFFD is also copied as it stands, so folding never
// rewrites invalid input.
std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
            continue;
        }
        size_t start = i;
        char32_t cp = decodeUtf8(text, i);
        if (cp == 0xFFFD)
            out.append(text.substr(start, i - start)); // keep undecodable bytes as they are
        else
            appendUtf8(out, foldCodePoint(cp));
    }
    return out;
}

// Two strings of the same length made only of ASCII are compared in place without allocating. Any
// other pair, including one found to contain a non-ASCII byte, goes through foldCase on both
// sides.
bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() == b.size()) {
        bool ascii = true;
        for (size_t i = 0; i < a.size(); ++i) {
            auto ca = static_cast<unsigned char>(a[i]);
            auto cb = static_cast<unsigned char>(b[i]);
            if (ca >= 0x80 || cb >= 0x80) {
                ascii = false;
                break;
            }
            if ((ca >= 'A' && ca <= 'Z' ? ca + 32 : ca) != (cb >= 'A' && cb <= 'Z' ? cb + 32 : cb))
                return false;
        }
        if (ascii)
            return true;
    }
    return foldCase(a) == foldCase(b);
}

// Treats every byte up to and including space as blank, so tab, CR, LF and NUL are trimmed too.
// trimSpaces removes only ' '.
std::string_view trimView(std::string_view text) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string trim(std::string_view text) {
    return std::string(trimView(text));
}

std::string trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return std::string(text);
}

std::string utf8Of(char32_t c) {
    std::string out;
    appendUtf8(out, c);
    return out;
}

// Writes at least four uppercase hex digits: 0x41 gives "U+0041" and 0x1F600 gives "U+1F600".
std::string codePointName(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

// The table of 256 texts is built once, on the first call. The returned view points into that
// static table, stays valid for the life of the program and has no terminating NUL. Example: 0xAB
// gives "0xAB,".
std::string_view cHexByte(std::uint8_t byte) {
    static const auto kTexts = [] {
        std::array<std::array<char, 5>, 256> table{};
        static constexpr char kDigits[] = "0123456789ABCDEF";
        for (unsigned v = 0; v < 256; ++v)
            table[v] = {'0', 'x', kDigits[v >> 4], kDigits[v & 15], ','};
        return table;
    }();
    return {kTexts[byte].data(), 5};
}

// A line ends at LF, CR LF or a lone CR, and CR LF counts as one break. Unlike TextLines, a
// trailing break yields no empty last line. Example: "a\r\nb\n" gives "a" and then "b".
bool LineReader::next(std::string_view& line) {
    if (m_at >= m_text.size())
        return false;
    const size_t end = m_text.find_first_of("\r\n", m_at);
    if (end == std::string_view::npos) {
        line = m_text.substr(m_at);
        m_at = m_text.size();
        return true;
    }
    line = m_text.substr(m_at, end - m_at);
    m_at = end + (m_text[end] == '\r' && end + 1 < m_text.size() && m_text[end + 1] == '\n' ? 2 : 1);
    return true;
}

// The search resumes after the inserted text, so replacing "a" with "aa" does not rescan its own
// output.
std::string replaceAll(std::string text, std::string_view what, std::string_view with) {
    for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += with.size())
        text.replace(at, what.size(), with);
    return text;
}

std::vector<std::string> splitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    LineReader reader(text);
    for (std::string_view line; reader.next(line);)
        lines.emplace_back(line);
    return lines;
}

// The sign is optional, and only digits may follow it. "+" alone, or text with spaces, gives
// nullopt.
std::optional<int> parseDecimalInt(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    return parseWithBase(text, negative, 10);
}

// "0x", "0X" or "$" after an optional sign selects hex and needs at least one digit after it.
// Example: "$FF" gives 255 and "-0x10" gives -16. Anything else, including a bare "0x", is read as
// decimal from the full text.
std::optional<int> parseIntOrHex(std::string_view text) {
    bool negative = false;
    std::string_view rest = text;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X'))
        return parseWithBase(rest.substr(2), negative, 16);
    if (rest.size() > 1 && rest[0] == '$')
        return parseWithBase(rest.substr(1), negative, 16);
    return parseDecimalInt(text);
}

// Blank bytes around the number are trimmed first, but the error message quotes the untrimmed
// text.
int strToInt(const std::string& text) {
    auto v = parseIntOrHex(trimView(text));
    if (!v)
        throw ConversionError("'" + text + "' is not a valid integer value");
    return *v;
}

// Only the first "%s" is replaced, and a "%s" inside arg is not expanded.
std::string formatMessage(std::string_view pattern, std::string_view arg) {
    std::string out(pattern);
    auto pos = out.find("%s");
    if (pos != std::string::npos)
        out.replace(pos, 2, arg);
    return out;
}

// Spaces are dropped, and each other character outside ASCII letters, digits and '_' becomes one
// '_'. For a multibyte character the lead byte becomes the '_' and its continuation bytes are
// skipped. Example: "a b-é" gives "ab__".
std::string cIdentifierChars(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == ' ' || (c & 0xC0) == 0x80)
            continue; // a blank, or the rest of a character already replaced
        out += c < 0x80 && (std::isalnum(c) || c == '_') ? static_cast<char>(c) : '_';
    }
    return out;
}

// Keywords are not checked here, and non-ASCII or blank characters make the name fail.
bool isCIdentifier(std::string_view name) {
    return !name.empty() && cIdentifierChars(name) == name && !std::isdigit(static_cast<unsigned char>(name.front()));
}

// A result that is empty or starts with a digit gets the prefix, and a result equal to a listed
// keyword gets a trailing '_'. Example: "int" gives "int_", and "2 d" with prefix "n" gives "n2d".
std::string cIdentifier(std::string_view text, std::string_view prefix) {
    static constexpr std::string_view kKeywords[] = {
        "auto",     "bool",     "break",    "case",     "char",      "class",    "const",
        "continue", "default",  "delete",   "do",       "double",    "else",     "enum",
        "extern",   "false",    "float",    "for",      "goto",      "if",       "inline",
        "int",      "long",     "new",      "private",  "protected", "public",   "register",
        "restrict", "return",   "short",    "signed",   "sizeof",    "static",   "struct",
        "switch",   "template", "this",     "true",     "typedef",   "union",    "unsigned",
        "using",    "virtual",  "void",     "volatile", "while",     "namespace", "operator"};
    std::string id = cIdentifierChars(text);
    if (id.empty() || std::isdigit(static_cast<unsigned char>(id.front())))
        id = std::string(prefix) + id;
    for (std::string_view k : kKeywords)
        if (id == k)
            return id + "_";
    return id;
}

// Computes byte-wise Levenshtein distance keeping one row: row[j] is the distance between the
// first i bytes of a and the first j bytes of b, and `diagonal` holds the previous row's row[j-1].
// Example: "kitten" and "sitting" give 3.
int editDistance(std::string_view a, std::string_view b) {
    std::vector<int> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = static_cast<int>(i);
        for (size_t j = 1; j <= b.size(); ++j) {
            const int up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// Only a strictly smaller distance replaces the current best, so ties keep the earliest name. When
// nothing lies within maxEdits, the result is empty. Example: "colr" with maxEdits 1 finds
// "color".
std::string nearestName(std::string_view asked, const std::vector<std::string>& names, int maxEdits) {
    std::string nearest;
    int distance = maxEdits + 1;
    for (const std::string& name : names)
        if (const int d = editDistance(asked, name); d < distance) {
            distance = d;
            nearest = name;
        }
    return nearest;
}

} // namespace glyphmill
