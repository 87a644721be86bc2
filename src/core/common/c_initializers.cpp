#include "common/c_initializers.h"

#include "common/text.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace glyphmill {

namespace {

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The code point of a character constant's contents ('A', '\'', '\\', 'ą' as UTF-8).
long long characterValue(std::string_view body) {
    if (body.size() == 2 && body[0] == '\\') {
        switch (body[1]) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case '0': return 0;
        default: return static_cast<unsigned char>(body[1]);
        }
    }
    const std::u16string wide = utf8ToUtf16(body);
    if (wide.size() == 1)
        return wide[0];
    if (body.size() == 1)
        return static_cast<unsigned char>(body[0]);
    throw CTextError("'" + std::string(body) + "' is not a character constant");
}

} // namespace

bool CDeclaration::hasWord(std::string_view word) const {
    return std::find(words.begin(), words.end(), word) != words.end();
}

namespace {

// The end of a comment or preprocessor line starting at `i` (a preprocessor line may go on
// past a backslash at its end), or of a block comment.
size_t skipLineComment(std::string_view s, size_t i, bool preprocessor) {
    while (i < s.size() && s[i] != '\n') {
        if (preprocessor && s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n')
            ++i;
        ++i;
    }
    return i;
}

size_t skipBlockComment(std::string_view s, size_t i) {
    const size_t end = s.find("*/", i + 2);
    return end == std::string_view::npos ? s.size() : end + 2;
}

// A string or character literal at `i`; returns where it ends.
size_t readQuoted(std::string_view s, size_t i, std::vector<CToken>& out) {
    const char quote = s[i];
    size_t k = i + 1;
    while (k < s.size() && s[k] != quote && s[k] != '\n')
        k += s[k] == '\\' ? 2 : 1;
    if (k >= s.size() || s[k] != quote)
        throw CTextError("an unterminated quote");
    const std::string_view body = s.substr(i + 1, k - i - 1);
    if (quote == '"')
        out.push_back({CToken::String, std::string(body)});
    else
        out.push_back({CToken::Number, std::string(body), characterValue(body)});
    return k + 1;
}

// A name at `i`; returns where it ends.
size_t readName(std::string_view s, size_t i, std::vector<CToken>& out) {
    const size_t start = i;
    while (i < s.size() && isNameChar(s[i]))
        ++i;
    out.push_back({CToken::Name, std::string(s.substr(start, i - start))});
    return i;
}

// A minus straight after a separator is the number's sign.
bool signBefore(const std::vector<CToken>& out) {
    if (out.size() < 2 || out.back().kind != CToken::Punct || out.back().text != "-")
        return false;
    const CToken& before = out[out.size() - 2];
    return before.kind == CToken::Punct && std::string_view(",{(=").find(before.text) != std::string_view::npos;
}

// A number at `i` (its suffixes dropped); returns where it ends.
size_t readNumber(std::string_view s, size_t i, std::vector<CToken>& out) {
    const size_t start = i;
    while (i < s.size() && std::isalnum(static_cast<unsigned char>(s[i])))
        ++i;
    std::string digits(s.substr(start, i - start));
    while (!digits.empty() && std::string_view("uUlL").find(digits.back()) != std::string_view::npos)
        digits.pop_back();
    const auto v = parseIntOrHex(digits);
    if (!v)
        throw CTextError("\"" + std::string(s.substr(start, i - start)) + "\" is not a number");
    long long value = *v;
    if (signBefore(out)) {
        out.pop_back();
        value = -value;
    }
    out.push_back({CToken::Number, digits, value});
    return i;
}

} // namespace

std::vector<CToken> tokenizeC(std::string_view s) {
    std::vector<CToken> out;
    size_t i = 0;
    bool lineStart = true;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n' || std::isspace(static_cast<unsigned char>(c))) {
            lineStart = lineStart || c == '\n';
            ++i;
        } else if (s.compare(i, 2, "//") == 0 || (c == '#' && lineStart)) {
            i = skipLineComment(s, i, c == '#');
        } else if (s.compare(i, 2, "/*") == 0) {
            i = skipBlockComment(s, i);
        } else {
            lineStart = false;
            if (c == '"' || c == '\'')
                i = readQuoted(s, i, out);
            else if (isNameStart(c))
                i = readName(s, i, out);
            else if (std::isdigit(static_cast<unsigned char>(c)))
                i = readNumber(s, i, out);
            else {
                out.push_back({CToken::Punct, std::string(1, c)});
                ++i;
            }
        }
    }
    return out;
}

namespace {

bool isPunct(const CToken& token, std::string_view text) {
    return token.kind == CToken::Punct && token.text == text;
}

// An attribute macro such as PROGMEM: spelled in capitals.
bool looksLikeMacro(const std::string& word) {
    return std::all_of(word.begin(), word.end(),
                       [](char c) { return std::isupper(static_cast<unsigned char>(c)) || c == '_'; });
}

// The declared name among the tokens from `start` to the "=" before `brace`: the last name
// before "[", or the last one before "=" that is not a macro such as PROGMEM. The words before
// it go to d.words.
void readDeclarator(const std::vector<CToken>& t, size_t start, size_t brace, CDeclaration& d) {
    std::vector<size_t> names;
    for (size_t k = start; k + 1 < brace; ++k)
        if (t[k].kind == CToken::Name)
            names.push_back(k);
    size_t nameAt = names.empty() ? brace - 1 : names.back();
    for (size_t k : names)
        if (t[k + 1].text == "[") {
            nameAt = k;
            d.array = true;
            break;
        }
    // "const TYPE name PROGMEM =": the name is the last but one when the last is spelled in
    // capitals (an attribute macro).
    if (!d.array && names.size() >= 3 && looksLikeMacro(t[nameAt].text))
        nameAt = names[names.size() - 2];
    for (size_t k = start; k < nameAt; ++k)
        if (t[k].kind == CToken::Name)
            d.words.push_back(t[k].text);
    d.name = t[nameAt].text;
}

// The initializer from its opening brace: every value, and the values of each inner brace as
// a group. Returns the closing brace's index.
size_t readInitializer(const std::vector<CToken>& t, size_t brace, CDeclaration& d) {
    int level = 0;
    size_t k = brace;
    for (; k < t.size(); ++k) {
        const CToken& tok = t[k];
        if (isPunct(tok, "{")) {
            if (++level == 2)
                d.groups.emplace_back();
        } else if (isPunct(tok, "}")) {
            if (--level == 0)
                break;
        } else if (tok.kind != CToken::Punct) {
            d.values.push_back(tok);
            if (level >= 2)
                d.groups.back().push_back(tok);
        }
    }
    return k;
}

} // namespace

std::vector<CDeclaration> initializedDeclarations(const std::vector<CToken>& t) {
    std::vector<CDeclaration> out;
    size_t start = 0; // the first token of the statement
    int depth = 0;    // inside a function body or a struct, skipped whole
    for (size_t i = 0; i < t.size(); ++i) {
        if (depth > 0) {
            depth += isPunct(t[i], "{") ? 1 : isPunct(t[i], "}") ? -1 : 0;
            continue;
        }
        if (isPunct(t[i], ";") || isPunct(t[i], "}")) {
            start = i + 1;
            continue;
        }
        if (!isPunct(t[i], "{"))
            continue;
        // A brace at the top level: an initializer when "=" stands just before it.
        if (i == 0 || t[i - 1].text != "=") {
            ++depth;
            continue;
        }
        CDeclaration d;
        readDeclarator(t, start, i, d);
        i = readInitializer(t, i, d);
        start = i + 1;
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<std::uint8_t> byteValues(const CDeclaration& array) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(array.values.size());
    for (const CToken& v : array.values) {
        if (v.kind != CToken::Number || v.value < 0 || v.value > 255)
            throw CTextError("The array " + array.name + " holds \"" + v.text + "\", not a byte");
        bytes.push_back(static_cast<std::uint8_t>(v.value));
    }
    return bytes;
}

std::map<std::string, std::vector<std::string>> structTypedefs(const std::vector<CToken>& t) {
    std::map<std::string, std::vector<std::string>> out;
    for (size_t i = 0; i + 2 < t.size(); ++i) {
        if (t[i].text != "typedef" || t[i + 1].text != "struct")
            continue;
        size_t k = i + 2;
        while (k < t.size() && t[k].text != "{")
            ++k;
        std::vector<std::string> fields;
        std::string last;
        for (++k; k < t.size() && t[k].text != "}"; ++k) {
            if (t[k].kind == CToken::Name)
                last = t[k].text;
            else if (t[k].text == ";" && !last.empty())
                fields.push_back(std::exchange(last, {}));
        }
        if (k + 1 < t.size() && t[k + 1].kind == CToken::Name)
            out[t[k + 1].text] = std::move(fields);
        i = k;
    }
    return out;
}

std::map<std::string, std::string> cDefines(std::string_view text) {
    std::map<std::string, std::string> out;
    for (const std::string& raw : splitTextLines(text)) {
        const std::string line = trim(raw);
        if (line.rfind("#define", 0) != 0)
            continue;
        std::string rest = trim(line.substr(7));
        const size_t space = rest.find_first_of(" \t");
        if (space == std::string::npos)
            continue;
        std::string value = trim(rest.substr(space + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        out[rest.substr(0, space)] = value;
    }
    return out;
}

} // namespace glyphmill
