#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the generated C can hold on the target: the integer types the profiles name, and the
// largest object avr-gcc compiles. Every C writer checks its tables against these before it
// writes a line, so that a table that cannot work is refused instead of written.
namespace glyphmill {

// avr-gcc refuses a single object (array) larger than this ("size of variable is too
// large"); no address space or PROGMEM variant lifts it.
inline constexpr std::uint64_t kAvrMaxObjectBytes = 32767;

// The largest value and the size in bytes on AVR of an integer type as a profile names it
// ("uint16_t", "unsigned int", "uint32_t", ...); nullopt for a name it does not know (a
// typedef of the user's), which is then not checked.
std::optional<std::uint64_t> cTypeMax(std::string_view type);
std::optional<int> cTypeBytes(std::string_view type);

// "63,450": a byte count as the limit messages write it.
std::string groupedNumber(std::uint64_t value);

// The refusal of an array too large for avr-gcc, empty when it fits:
// "The array Foo would take 63,450 bytes; avr-gcc compiles one object of at most 32,767
// bytes."
std::string avrObjectProblem(std::string_view array, std::uint64_t bytes);

} // namespace glyphmill
