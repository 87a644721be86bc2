/*
 * Writes a raster as a C array of RGB565 words in two display-library styles and reads such an
 * array back into a raster. wordArrayLines takes the picture's RGB565 bytes, low byte first, and
 * pairs them into words. For the pushImage style it can swap each word's bytes, then writes twelve
 * hex words a line. wordArrayText only puts a CR before each LF. parseWordArray looks a kind up by
 * key in the fixed table from wordArrays. decodeWordArray reverses the writer: it reads the first
 * initialized array and the _WIDTH/_HEIGHT defines, rebuilds little-endian bytes (undoing the swap
 * when asked) and decodes them as RGB565.
 */
#include "rgb/word_arrays.h"

#include "common/c_emitter.h"
#include "common/c_initializers.h"
#include "common/c_limits.h"
#include "common/text.h"
#include "rgb/colour_formats.h"
#include "rgb/rgb_format.h"

#include <stdexcept>

namespace glyphmill::rgb {
namespace {

std::uint16_t swap16(std::uint16_t w) {
    // Exchanges the two bytes: 0x12AB becomes 0xAB12; the cast drops the bits shifted past 16.
    return static_cast<std::uint16_t>((w >> 8) | (w << 8));
}

// Indexed by a nibble's value (0 to 15) to write a word as four uppercase hex digits.
const char* kHex = "0123456789ABCDEF";

} // namespace

const std::vector<WordArrayInfo>& wordArrays() {
    // Built once, on the first call; the returned reference stays valid for the rest of the
    // program.
    static const std::vector<WordArrayInfo> arrays = {
        {WordArray::GfxRgbBitmap, "gfx-rgb565", "Adafruit GFX drawRGBBitmap"},
        {WordArray::PushImage, "rgb565-words", "RGB565 words for pushImage"},
    };
    return arrays;
}

std::optional<WordArray> parseWordArray(std::string_view key) {
    // A linear search by exact key; an unknown key gives nullopt rather than throwing.
    for (const WordArrayInfo& a : wordArrays())
        if (key == a.key)
            return a.kind;
    return std::nullopt;
}

std::string wordArrayText(const Raster& picture, WordArray kind, const std::string& name, bool swapped) {
    std::string t = wordArrayLines(picture, kind, name, swapped);
    // CR LF, as the RGB page's other C texts.
    std::string out;
    // Room for about one added CR per 40 characters; a different line length only changes how
    // often the string grows.
    out.reserve(t.size() + t.size() / 40);
    for (char c : t) {
        // Each LF gets a CR in front of it; every other character passes through unchanged.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

std::string wordArrayLines(const Raster& picture, WordArray kind, const std::string& name, bool swapped) {
    if (picture.isEmpty())
        throw std::runtime_error("The picture has no width or no height: there is nothing to export.");
    // Low byte first, so byte 2i is word i's low half and byte 2i+1 its high half, which the word
    // loop below relies on.
    const std::vector<std::uint8_t> bytes = pixelBytes(picture, RgbFormat::Rgb565, ByteOrder::LittleEndian);
    // Past avr-gcc's largest object the array is for the 32-bit targets these libraries also
    // run on: an AVR build stops at a line that says why.
    const std::string avrProblem = avrObjectProblem(name, bytes.size());
    const std::string w = std::to_string(picture.width()), h = std::to_string(picture.height());
    std::string t = "// " + name + ": a " + w + " x " + h + " picture of RGB565 words";
    if (kind == WordArray::GfxRgbBitmap)
        t += " for Adafruit GFX:\n// display.drawRGBBitmap(x, y, " + name + ", " + name + "_WIDTH, " + name +
             "_HEIGHT) draws it.\n";
    else
        t += std::string(swapped ? ", each word's bytes swapped (a little-endian target's memory holds them\n"
                                   "// high byte first)"
                                 : " in the target's byte order") +
             ", for a TFT driver's\n// pushImage(x, y, " + name + "_WIDTH, " + name + "_HEIGHT, " + name + ").\n";
    t += cemit::kProgmemAnyTarget;
    if (!avrProblem.empty())
        t += "#if defined(__AVR__)\n#error \"" + name + " takes " + std::to_string(bytes.size()) +
             " bytes, more than avr-gcc's largest object (32767): a picture for a 32-bit target\"\n#endif\n\n";
    t += "#define " + name + "_WIDTH " + w + "\n#define " + name + "_HEIGHT " + h + "\n\n";
    t += "const uint16_t " + name + "[] PROGMEM = {\n";
    // Two bytes a word: a 3 x 2 picture gives 12 bytes and 6 words.
    const size_t words = bytes.size() / 2;
    for (size_t i = 0; i < words; ++i) {
        // Rebuilds the word from its two bytes, e.g. 0x1F then 0xF8 give 0xF81F. Only PushImage
        // applies the swap; GfxRgbBitmap ignores `swapped`.
        std::uint16_t v = static_cast<std::uint16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
        if (swapped && kind == WordArray::PushImage)
            v = swap16(v);
        // Words 0, 12, 24, ... open a line with three spaces of indent; every word then starts
        // with " 0x".
        t += i % 12 == 0 ? "   " : "";
        t += " 0x";
        // Four digits, most significant first, from shifts 12, 8, 4 and 0: 0xF81F is written F81F.
        for (int shift = 12; shift >= 0; shift -= 4)
            t += kHex[(v >> shift) & 0xF];
        // A comma after every word but the last. A newline after every twelfth word and after the
        // last, so a short final line still ends.
        t += i + 1 < words ? "," : "";
        t += i % 12 == 11 || i + 1 == words ? "\n" : "";
    }
    t += "};\n";
    return t;
}

Raster decodeWordArray(std::string_view text, bool swapped) {
    // Only the first initialized declaration is read, and it must be an array.
    const std::vector<CDeclaration> arrays = initializedDeclarations(tokenizeC(text));
    if (arrays.empty() || !arrays.front().array)
        throw std::runtime_error("The text holds no array of words.");
    int width = 0, height = 0;
    // Any define whose name ends in _WIDTH or _HEIGHT counts, and a later one overrides an
    // earlier. An unparsable value leaves 0, which the check below rejects.
    for (const auto& [name, value] : cDefines(text)) {
        if (name.ends_with("_WIDTH"))
            width = parseDecimalInt(value).value_or(0);
        else if (name.ends_with("_HEIGHT"))
            height = parseDecimalInt(value).value_or(0);
    }
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535)
        throw std::runtime_error("The text does not give the picture's width and height.");
    const auto& values = arrays.front().values;
    // More words than width x height are accepted. The size_t product keeps 65535 x 65535 from
    // overflowing int.
    if (values.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        throw std::runtime_error("The array holds fewer words than a " + std::to_string(width) + " x " +
                                 std::to_string(height) + " picture takes.");
    std::vector<std::uint8_t> bytes;
    bytes.reserve(values.size() * 2);
    // Every value is checked, including any past the width x height words.
    for (const CToken& v : values) {
        if (v.kind != CToken::Number || v.value < 0 || v.value > 0xFFFF)
            throw std::runtime_error("The array holds a value that is not a 16-bit word: " + v.text);
        // Swapping again undoes the writer's swap, so the bytes are back in the low-byte-first
        // order that pixelBytes gave.
        const std::uint16_t word = swapped ? swap16(static_cast<std::uint16_t>(v.value)) : static_cast<std::uint16_t>(v.value);
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
    return decodePixels(bytes.data(), bytes.size(), width, height, {PixelFormat::Rgb565});
}

} // namespace glyphmill::rgb
