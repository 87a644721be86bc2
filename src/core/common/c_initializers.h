#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Reads back the C the writers emit, as a compiler would see its tables: the initialized
// declarations with their values, the struct typedefs with their field names, and the
// numeric #defines. The decoders of the C formats are built on it, so a layout change of the
// text (spacing, comments, line breaks, type names from a profile) does not matter to them.
namespace glyphmill {

struct CToken {
    enum Kind { Name, Number, Punct, String };
    Kind kind = Punct;
    std::string text;    // a name, the punctuation, a string's contents
    long long value = 0; // a number or a character constant, its sign folded in
};

class CTextError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Comments and preprocessor lines left out. Throws CTextError for a malformed number.
std::vector<CToken> tokenizeC(std::string_view text);

// "[words] name [ [] ] [words] = { values } ;" at the top level: the words before the name
// (types, qualifiers), and every number, name and string inside the braces in order (the
// braces of the members themselves dropped; `groups` keeps the values of each inner brace).
struct CDeclaration {
    std::vector<std::string> words;
    std::string name;
    bool array = false;
    std::vector<CToken> values;
    std::vector<std::vector<CToken>> groups;
    bool hasWord(std::string_view word) const;
};
std::vector<CDeclaration> initializedDeclarations(const std::vector<CToken>& tokens);
// The values of an array of bytes, in order; throws CTextError naming a value that is not a
// number from 0 to 255.
std::vector<std::uint8_t> byteValues(const CDeclaration& array);

// "typedef struct { ... } NAME;": each type's field names in order.
std::map<std::string, std::vector<std::string>> structTypedefs(const std::vector<CToken>& tokens);

// "#define NAME value" lines whose value is a number or a string.
std::map<std::string, std::string> cDefines(std::string_view text);

} // namespace glyphmill
