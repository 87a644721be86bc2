/*
 * Codes a glyph's pixels as alternating blank and ink runs, read row after row with the rows
 * joined end to end. glyphRuns makes the runs, and forEachRunPair splits them into fixed-width
 * pairs, which runPairs lists, codedBytes counts and encodeRuns writes most significant bit first.
 * chooseRunCoding tries every pair of widths over all glyphs, and decodeRuns reads the bytes back
 * into an image.
 */
#include "fontconv/glyph_runs.h"

#include "common/bit_stream.h"

#include <algorithm>
#include <limits>

namespace glyphmill::fontconv {

std::vector<std::uint32_t> glyphRuns(const MonoImage& image, int y0, int rows) {
    std::vector<std::uint32_t> runs;
    bool ink = false;
    std::uint32_t run = 0;
    // Runs carry on from one row's end into the next row. The first run is blank, so a glyph whose
    // first pixel is inked starts with 0: "##." gives 0, 2, 1.
    for (int y = y0; y < y0 + rows; ++y)
        for (int x = 0; x < image.width(); ++x) {
            const bool on = image.ink(x, y);
            if (on != ink) {
                runs.push_back(run);
                run = 0;
                ink = on;
            }
            ++run;
        }
    // The last run too, blank or not: the decoder stops when the pixels are covered, never
    // reading into the next glyph's bytes.
    if (run > 0)
        runs.push_back(run);
    return runs;
}

std::vector<std::pair<std::uint32_t, std::uint32_t>> runPairs(const std::vector<std::uint32_t>& runs, RunCoding c) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    forEachRunPair(runs, c, [&](std::uint32_t zeros, std::uint32_t ones) { pairs.emplace_back(zeros, ones); });
    return pairs;
}

std::uint64_t codedBytes(const std::vector<std::uint32_t>& runs, RunCoding c) {
    std::uint64_t pairs = 0;
    forEachRunPair(runs, c, [&](std::uint32_t, std::uint32_t) { ++pairs; });
    // Each pair costs zeroBits + oneBits bits, rounded up to whole bytes: 3 pairs at 3 + 2 bits
    // make 15 bits, which is 2 bytes.
    return (pairs * static_cast<std::uint64_t>(c.zeroBits + c.oneBits) + 7) / 8;
}

std::vector<std::uint8_t> encodeRuns(const std::vector<std::uint32_t>& runs, RunCoding c) {
    BitWriter out(BitOrder::MsbFirst);
    forEachRunPair(runs, c, [&](std::uint32_t zeros, std::uint32_t ones) {
        out.put(zeros, c.zeroBits);
        out.put(ones, c.oneBits);
    });
    return out.take();
}

RunCoding chooseRunCoding(const std::vector<std::vector<std::uint32_t>>& glyphs) {
    RunCoding best;
    std::uint64_t bestBytes = std::numeric_limits<std::uint64_t>::max();
    for (int zero = 1; zero <= 8; ++zero)
        for (int one = 1; one <= 8; ++one) {
            const RunCoding c{zero, one};
            std::uint64_t bytes = 0;
            for (const auto& runs : glyphs)
                bytes += codedBytes(runs, c);
            // Strict < keeps the first best, so ties go to the smaller blank width, then the
            // smaller ink width. With no glyphs every coding costs 0, and (1, 1) wins.
            if (bytes < bestBytes) {
                bestBytes = bytes;
                best = c;
            }
        }
    return best;
}

MonoImage decodeRuns(const std::uint8_t* bytes, size_t size, int width, int rows,
                     RunCoding c) {
    MonoImage image(width, rows);
    const std::uint64_t total = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(rows);
    BitReader in(bytes, size, BitOrder::MsbFirst);
    std::uint64_t pos = 0;
    // pos counts pixels row-major. A zero width makes total 0, so nothing is read and no modulo by
    // zero is taken.
    while (pos < total && in.has(static_cast<std::uint64_t>(c.zeroBits + c.oneBits))) {
        pos += in.get(c.zeroBits);
        std::uint32_t ones = in.get(c.oneBits);
        for (; ones > 0 && pos < total; --ones, ++pos)
            image.setInk(static_cast<int>(pos % static_cast<std::uint64_t>(width)),
                         static_cast<int>(pos / static_cast<std::uint64_t>(width)), true);
    }
    return image;
}

} // namespace glyphmill::fontconv
