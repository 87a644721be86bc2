#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The code the text-drawing C of a module brings into the firmware (drawString, the glyph
// lookup, the UTF-8 reader, the run-length decoder), as avr-gcc -Os compiles it: a table kept
// in the source per option, measured by scripts/measure_decoder_sizes.sh and checked against
// avr-size by the AVR compile test, so that it cannot drift from the generated C.
namespace glyphmill::fontconv {

struct DecoderOptions {
    int packing = 0; // 0 rows (horizontal), 1 columns top row in bit 7 (vertical), 2 columns top row in bit 0 (T2B)
    bool ranged = false;
    bool cropped = false;
    bool coded = false;    // run-length coded glyphs
    bool codePage = false; // 8-bit codes: the conversion from Unicode and drawBytes
    bool split = false;
    bool operator==(const DecoderOptions&) const = default;
};

struct DecoderCode {
    std::uint64_t bytes = 0;
    std::string device;  // what it was measured for: "ATmega328P", "ATmega2560" (far reads)
    bool exact = true;   // false for split arrays of more than one part (a case a part)
};

// The code for the options, with `parts` bitmap parts (split arrays) read far when `far`;
// nullopt for field types other than uint8_t widths and uint16_t offsets (not measured).
std::optional<DecoderCode> decoderCode(const DecoderOptions& options, int parts, bool far, int widthBytes,
                                       int offsetBytes);

} // namespace glyphmill::fontconv
