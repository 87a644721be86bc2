/*
 * Estimates the flash a module's text-drawing code takes by looking its options up in a fixed
 * table of measured sizes. decoderCode accepts only the measured field widths and finds the row
 * whose options equal the request. It then picks that row's near or far figure. For split arrays
 * of several parts, it adds a per-part allowance to the near figure and marks the result inexact.
 */
#include "fontconv/decoder_size.h"

#include <vector>

namespace glyphmill::fontconv {
namespace {

// One measured build. `near` holds the size for near reads; `far` is measured only for split rows
// and is 0 in the others.
struct Measured {
    DecoderOptions options;
    std::uint64_t near; // .text on the ATmega328P (near reads)
    std::uint64_t far;  // .text on the ATmega2560 with far reads (split arrays only)
};

// avr-gcc 5.4 (Debian 12), -Os; a module of one bitmap part. Written by
// scripts/measure_decoder_sizes.sh: {{packing, ranged, cropped, coded, codePage, split}, near, far}.
const std::vector<Measured>& table() {
    // The rows cover every combination of the boolean options for packing 0. For packings 1 and 2
    // they cover only the uncoded combinations, so a coded request in a column packing finds no
    // row.
    static const std::vector<Measured> measured = {
    {{0, 0, 0, 0, 0, 0}, 1536, 0},
    {{0, 0, 0, 0, 0, 1}, 1568, 1714},
    {{0, 0, 0, 0, 1, 0}, 2584, 0},
    {{0, 0, 0, 0, 1, 1}, 2622, 2818},
    {{0, 0, 0, 1, 0, 0}, 1812, 0},
    {{0, 0, 0, 1, 0, 1}, 1820, 1962},
    {{0, 0, 0, 1, 1, 0}, 2628, 0},
    {{0, 0, 0, 1, 1, 1}, 2628, 2740},
    {{0, 0, 1, 0, 0, 0}, 1608, 0},
    {{0, 0, 1, 0, 0, 1}, 1612, 1772},
    {{0, 0, 1, 0, 1, 0}, 2716, 0},
    {{0, 0, 1, 0, 1, 1}, 2738, 2960},
    {{0, 0, 1, 1, 0, 0}, 1830, 0},
    {{0, 0, 1, 1, 0, 1}, 1830, 1974},
    {{0, 0, 1, 1, 1, 0}, 2662, 0},
    {{0, 0, 1, 1, 1, 1}, 2650, 2786},
    {{0, 1, 0, 0, 0, 0}, 1654, 0},
    {{0, 1, 0, 0, 0, 1}, 1686, 1832},
    {{0, 1, 0, 0, 1, 0}, 2702, 0},
    {{0, 1, 0, 0, 1, 1}, 2740, 2936},
    {{0, 1, 0, 1, 0, 0}, 1930, 0},
    {{0, 1, 0, 1, 0, 1}, 1938, 2080},
    {{0, 1, 0, 1, 1, 0}, 2746, 0},
    {{0, 1, 0, 1, 1, 1}, 2746, 2858},
    {{0, 1, 1, 0, 0, 0}, 1726, 0},
    {{0, 1, 1, 0, 0, 1}, 1730, 1890},
    {{0, 1, 1, 0, 1, 0}, 2834, 0},
    {{0, 1, 1, 0, 1, 1}, 2856, 3078},
    {{0, 1, 1, 1, 0, 0}, 1948, 0},
    {{0, 1, 1, 1, 0, 1}, 1948, 2092},
    {{0, 1, 1, 1, 1, 0}, 2780, 0},
    {{0, 1, 1, 1, 1, 1}, 2768, 2904},
    {{1, 0, 0, 0, 0, 0}, 1622, 0},
    {{1, 0, 0, 0, 0, 1}, 1622, 1746},
    {{1, 0, 0, 0, 1, 0}, 2706, 0},
    {{1, 0, 0, 0, 1, 1}, 2738, 2948},
    {{1, 0, 1, 0, 0, 0}, 1650, 0},
    {{1, 0, 1, 0, 0, 1}, 1672, 1802},
    {{1, 0, 1, 0, 1, 0}, 2814, 0},
    {{1, 0, 1, 0, 1, 1}, 2852, 3050},
    {{1, 1, 0, 0, 0, 0}, 1740, 0},
    {{1, 1, 0, 0, 0, 1}, 1740, 1864},
    {{1, 1, 0, 0, 1, 0}, 2824, 0},
    {{1, 1, 0, 0, 1, 1}, 2856, 3066},
    {{1, 1, 1, 0, 0, 0}, 1768, 0},
    {{1, 1, 1, 0, 0, 1}, 1790, 1920},
    {{1, 1, 1, 0, 1, 0}, 2932, 0},
    {{1, 1, 1, 0, 1, 1}, 2970, 3168},
    {{2, 0, 0, 0, 0, 0}, 1614, 0},
    {{2, 0, 0, 0, 0, 1}, 1614, 1734},
    {{2, 0, 0, 0, 1, 0}, 2690, 0},
    {{2, 0, 0, 0, 1, 1}, 2722, 2930},
    {{2, 0, 1, 0, 0, 0}, 1642, 0},
    {{2, 0, 1, 0, 0, 1}, 1662, 1794},
    {{2, 0, 1, 0, 1, 0}, 2798, 0},
    {{2, 0, 1, 0, 1, 1}, 2834, 3034},
    {{2, 1, 0, 0, 0, 0}, 1732, 0},
    {{2, 1, 0, 0, 0, 1}, 1732, 1852},
    {{2, 1, 0, 0, 1, 0}, 2808, 0},
    {{2, 1, 0, 0, 1, 1}, 2840, 3048},
    {{2, 1, 1, 0, 0, 0}, 1760, 0},
    {{2, 1, 1, 0, 0, 1}, 1780, 1912},
    {{2, 1, 1, 0, 1, 0}, 2916, 0},
    {{2, 1, 1, 0, 1, 1}, 2952, 3152},
    };
    return measured;
}

// Each bitmap part past the first is one case more of the part switch.
constexpr std::uint64_t kNearBytesPerPart = 20;

} // namespace

std::optional<DecoderCode> decoderCode(const DecoderOptions& options, int parts, bool far, int widthBytes,
                                       int offsetBytes) {
    // Only 1-byte widths and 2-byte offsets were measured; a uint32_t offset type, for one, gets
    // no estimate.
    if (widthBytes != 1 || offsetBytes != 2)
        return std::nullopt;
    for (const Measured& m : table()) {
        // Linear search using the defaulted member-wise equality of DecoderOptions over the 64
        // rows.
        if (!(m.options == options))
            continue;
        DecoderCode code;
        code.device = far ? "ATmega2560" : "ATmega328P";
        code.bytes = far ? m.far : m.near;
        // A table row is a module of one part, and each further part adds a case. For example, the
        // split row {0,0,0,0,0,1} with 3 parts gives near 1568 + 20 × 2 = 1608, inexact; far keeps
        // 1714 unchanged but is still marked inexact.
        if (options.split && parts > 1) {
            code.exact = false;
            if (!far)
                code.bytes += kNearBytesPerPart * static_cast<std::uint64_t>(parts - 1);
        }
        return code;
    }
    // No row matched, for example coded glyphs in a column packing.
    return std::nullopt;
}

} // namespace glyphmill::fontconv
