/*
 * Maps the integer type names the profiles use to their size and signedness under avr-gcc, and
 * derives from that the largest value a type holds and the message refusing an array past the
 * avr-gcc object limit. findType normalizes a name by trimming it and dropping one leading "const
 * ", then searches kTypes linearly. cTypeMax and cTypeBytes both go through findType and return
 * nullopt for a name the table lacks.
 */
#include "common/c_limits.h"

#include "common/text.h"

#include <array>
#include <utility>

namespace glyphmill {

namespace {

struct CType {
    std::string_view name;
    int bytes;
    bool isSigned;
};

// The names the profiles use, with their sizes under avr-gcc (int is 16 bits there).
constexpr std::array kTypes = {
    CType{"uint8_t", 1, false},        CType{"int8_t", 1, true},
    CType{"unsigned char", 1, false},  CType{"char", 1, true},
    CType{"signed char", 1, true},     CType{"byte", 1, false},
    CType{"uint16_t", 2, false},       CType{"int16_t", 2, true},
    CType{"unsigned int", 2, false},   CType{"unsigned", 2, false},
    CType{"int", 2, true},             CType{"unsigned short", 2, false},
    CType{"short", 2, true},           CType{"word", 2, false},
    CType{"uint32_t", 4, false},       CType{"int32_t", 4, true},
    CType{"unsigned long", 4, false},  CType{"long", 4, true},
    CType{"uint_farptr_t", 4, false},  CType{"uint64_t", 8, false},
    CType{"int64_t", 8, true},
};

const CType* findType(std::string_view type) {
    type = trimView(type);
    // Only one leading "const " is dropped; any other qualifier or spacing makes the name unknown.
    if (type.substr(0, 6) == "const ")
        type = trimView(type.substr(6));
    for (const CType& t : kTypes)
        if (t.name == type)
            return &t;
    return nullptr;
}

} // namespace

std::optional<std::uint64_t> cTypeMax(std::string_view type) {
    const CType* t = findType(type);
    if (!t)
        return std::nullopt;
    // A signed type loses its sign bit: int16_t gives 15 bits, so (1 << 15) - 1 = 32767, while
    // uint16_t gives 65535.
    const int bits = t->bytes * 8 - (t->isSigned ? 1 : 0);
    // Shifting a 64-bit value by 64 is undefined in C++, so 64 bits (uint64_t) take all ones
    // directly.
    return bits >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << bits) - 1;
}

std::optional<int> cTypeBytes(std::string_view type) {
    const CType* t = findType(type);
    if (!t)
        return std::nullopt;
    return t->bytes;
}

std::string groupedNumber(std::uint64_t value) {
    std::string digits = std::to_string(value);
    // Inserts a comma every three digits from the right: "63450" has at = 5, so a comma goes in at
    // 2, giving "63,450". The loop stops at at <= 3, so no comma ever leads.
    for (size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

std::string avrObjectProblem(std::string_view array, std::uint64_t bytes) {
    if (bytes <= kAvrMaxObjectBytes)
        return {};
    return "The array " + std::string(array) + " would take " + groupedNumber(bytes) +
           " bytes; avr-gcc compiles one object of at most " + groupedNumber(kAvrMaxObjectBytes) +
           " bytes.";
}

} // namespace glyphmill
