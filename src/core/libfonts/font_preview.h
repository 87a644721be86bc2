#pragma once

#include "common/mono_image.h"
#include "fontconv/module_decode.h"
#include "libfonts/font_format.h"
#include "libfonts/library_font.h"

#include <string>
#include <vector>
#include <string_view>

// What the firmware will draw: the bytes a writer just wrote, decoded by the format's own
// decoder, and a sample line drawn from them as the library's draw call walks the glyphs.
namespace glyphmill::libfonts {

struct FirmwareFont {
    FontFormat format = FontFormat::Bdf;
    LibraryFont font;             // the glyphs by the codes the firmware passes
    std::string codePage;         // an 8-bit font's code page; empty for Unicode codes
    std::uint64_t flashBytes = 0; // 0 for an exchange format
    std::uint64_t cardFileBytes = 0; // a module for an SD card: its font file
};

// Decodes a library format's written text. Throws LibraryFontError.
FirmwareFont decodeWritten(FontFormat format, std::string_view written,
                           const LibraryWriteOptions& options);

// A module read back by its decoder, seen as the module's drawString draws it: the cell's
// top at the pen's row (the baseline under the cell), each glyph advancing its width and the
// interspace, the space its own pixels.
FirmwareFont firmwareFontOfModule(const fontconv::DecodedModule& module, std::uint64_t flashBytes);

struct PreviewLine {
    MonoImage picture;
    // An anti-aliased font's line as coverage (0 paper .. 255 ink), the picture's size; empty
    // at 1 bit a pixel.
    std::vector<std::uint8_t> coverage;
    std::u32string missing; // characters of the sample the font cannot draw, each once
};

// The sample as the firmware draws it: each character turned into the code the firmware
// passes (its byte in the code page of an 8-bit font), then drawn from the decoded glyphs.
PreviewLine previewLine(const FirmwareFont& font, std::u32string_view sample, int margin = 2);

// The font's own characters in a line, for a first sample (at most `count`).
std::u32string sampleOf(const FirmwareFont& font, size_t count = 48);

} // namespace glyphmill::libfonts
