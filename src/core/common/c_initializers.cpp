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

std::vector<CToken> tokenizeC(std::string_view s) {
    std::vector<CToken> out;
    size_t i = 0;
    bool lineStart = true;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n') {
            lineStart = true;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (s.compare(i, 2, "//") == 0 || (c == '#' && lineStart)) {
            // A preprocessor line may go on past a backslash at its end.
            while (i < s.size() && s[i] != '\n') {
                if (c == '#' && s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n')
                    ++i;
                ++i;
            }
        } else if (s.compare(i, 2, "/*") == 0) {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string_view::npos ? s.size() : end + 2;
        } else if (c == '"' || c == '\'') {
            lineStart = false;
            size_t k = i + 1;
            while (k < s.size() && s[k] != c && s[k] != '\n')
                k += s[k] == '\\' ? 2 : 1;
            if (k >= s.size() || s[k] != c)
                throw CTextError("an unterminated quote");
            const std::string_view body = s.substr(i + 1, k - i - 1);
            if (c == '"')
                out.push_back({CToken::String, std::string(body)});
            else
                out.push_back({CToken::Number, std::string(body), characterValue(body)});
            i = k + 1;
        } else if (isNameStart(c)) {
            lineStart = false;
            const size_t start = i;
            while (i < s.size() && isNameChar(s[i]))
                ++i;
            out.push_back({CToken::Name, std::string(s.substr(start, i - start))});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            lineStart = false;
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
            // A minus straight after a separator is the number's sign.
            if (out.size() >= 2 && out.back().kind == CToken::Punct && out.back().text == "-" &&
                out[out.size() - 2].kind == CToken::Punct &&
                std::string_view(",{(=").find(out[out.size() - 2].text) != std::string_view::npos) {
                out.pop_back();
                value = -value;
            }
            out.push_back({CToken::Number, digits, value});
        } else {
            lineStart = false;
            out.push_back({CToken::Punct, std::string(1, c)});
            ++i;
        }
    }
    return out;
}

std::vector<CDeclaration> initializedDeclarations(const std::vector<CToken>& t) {
    std::vector<CDeclaration> out;
    size_t start = 0; // the first token of the statement
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const bool punct = t[i].kind == CToken::Punct;
        if (punct && t[i].text == "{" && depth > 0) {
            ++depth;
            continue;
        }
        if (punct && t[i].text == "}" && depth > 0) {
            --depth;
            continue;
        }
        if (depth > 0)
            continue;
        if (punct && (t[i].text == ";" || t[i].text == "}")) {
            start = i + 1;
            continue;
        }
        if (!(punct && t[i].text == "{"))
            continue;
        // A brace at the top level: an initializer when "=" stands just before it.
        if (i == 0 || t[i - 1].text != "=") {
            ++depth; // a function body or a struct: skipped whole
            continue;
        }
        CDeclaration d;
        size_t nameAt = i - 1;
        for (size_t k = start; k + 1 < i; ++k)
            if (t[k].kind == CToken::Name)
                nameAt = k;
        // The name is the last name before "[" or the last one before "=" that is not a macro
        // such as PROGMEM: take the name followed by "[" when there is one.
        for (size_t k = start; k + 1 < i; ++k)
            if (t[k].kind == CToken::Name && t[k + 1].text == "[") {
                nameAt = k;
                d.array = true;
                break;
            }
        if (!d.array) {
            // "const TYPE name PROGMEM =": the name is the last but one when the last is
            // spelled in capitals (an attribute macro).
            std::vector<size_t> names;
            for (size_t k = start; k + 1 < i; ++k)
                if (t[k].kind == CToken::Name)
                    names.push_back(k);
            if (!names.empty()) {
                nameAt = names.back();
                const std::string& last = t[nameAt].text;
                const bool macro = std::all_of(last.begin(), last.end(), [](char c) {
                    return std::isupper(static_cast<unsigned char>(c)) || c == '_';
                });
                if (macro && names.size() >= 3)
                    nameAt = names[names.size() - 2];
            }
        }
        for (size_t k = start; k < nameAt; ++k)
            if (t[k].kind == CToken::Name)
                d.words.push_back(t[k].text);
        d.name = t[nameAt].text;
        int level = 0;
        size_t k = i;
        for (; k < t.size(); ++k) {
            const CToken& tok = t[k];
            if (tok.kind == CToken::Punct && tok.text == "{") {
                if (++level == 2)
                    d.groups.emplace_back();
            } else if (tok.kind == CToken::Punct && tok.text == "}") {
                if (--level == 0)
                    break;
            } else if (tok.kind != CToken::Punct) {
                d.values.push_back(tok);
                if (level >= 2)
                    d.groups.back().push_back(tok);
            }
        }
        out.push_back(std::move(d));
        i = k;
        start = k + 1;
    }
    return out;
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
